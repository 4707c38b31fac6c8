// DOVIMELK started as a process against a fake reading window: a window of class DOVI_READ in this test
// that logs every command it is sent. The test pumps its messages while the program runs, so that the
// program's SendMessage calls are answered.
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

constexpr UINT SCRM_COMMAND = WM_USER + 101;

static std::vector<int> s_commands;
static COLORREF s_pixels[2];
static bool s_sampled;
static const char *s_shot; // where the sampled popup is saved to be looked at, or null

// On command 130 the popup has just painted its bitmap: two chosen points of it are sampled.
static void SamplePopup()
{
    HWND popup = FindWindowA("DOVIMELK", nullptr);
    if (!popup)
        return;
    POINT points[2] = {{14, 4}, {22, 18}}; // the white sheet, the red arrow
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < 2; i++) {
        POINT p = points[i];
        ClientToScreen(popup, &p);
        s_pixels[i] = GetPixel(screen, p.x, p.y);
    }
    ReleaseDC(nullptr, screen);
    s_sampled = true;
    if (s_shot) {
        RECT area;
        GetWindowRect(popup, &area);
        TestShootScreen(area, s_shot);
    }
}

static LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_COMMAND) {
        s_commands.push_back((int)wparam);
        if (wparam == 130)
            SamplePopup();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class DovimelkTest : public ::testing::Test
{
  protected:
    HWND receiver = nullptr;
    std::string bin, folder;
    void SetUp() override
    {
        char full[MAX_PATH] = "";
        ASSERT_GT(GetFullPathNameA(DM_BIN_DIR, sizeof full, full, nullptr), 0u);
        bin = full;
        folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        char path[MAX_PATH];
        GetFullPathNameA(folder.c_str(), sizeof path, path, nullptr);
        folder = path;
        ASSERT_TRUE(CopyFileA((bin + "\\DOVIMELK.BMP").c_str(), (folder + "\\DOVIMELK.BMP").c_str(), FALSE));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DOVI_READ";
        RegisterClassA(&wc);
        receiver = CreateWindowA("DOVI_READ", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(receiver, nullptr);
        s_commands.clear();
        s_sampled = false;
        s_shot = nullptr;
    }
    void TearDown() override
    {
        if (receiver)
            DestroyWindow(receiver);
    }
    // Runs DOVIMELK with the arguments in the folder, answering its messages; true when it ended with 0.
    bool Run(const std::string &arguments)
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        std::string command = "\"" + bin + "\\DOVIMELK.exe\"" + (arguments.empty() ? "" : " " + arguments);
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
            return false;
        DWORD start = GetTickCount(), code = 999;
        bool ended = false;
        while (GetTickCount() - start < 20000) {
            DWORD rc = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 200, QS_ALLINPUT);
            if (rc == WAIT_OBJECT_0) {
                ended = true;
                break;
            }
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        if (!ended)
            TerminateProcess(pi.hProcess, 1);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        return ended && code == 0;
    }
    std::string Written() { return TestReadFile(folder + "\\IMGFOLDER"); }
};

TEST_F(DovimelkTest, SwitchesSendTheirCommandsInOrder)
{
    struct Case {
        const char *arguments;
        std::vector<int> commands;
        const char *written; // IMGFOLDER afterwards: one text line
    } cases[] = {
        {"/EQ", {130, 100}, "<missing>"},
        {"/QE", {130, 100}, "<missing>"},
        {"/E /Q", {130, 100}, "<missing>"},
        {"/q /e", {130, 100}, "<missing>"},
        {"/Fc:\\img /Q", {100}, "c:\\img\r\n"},
        {"/F c:\\img", {}, "<missing>"},      // the path is empty, the next word is no switch
        {"/Fc:\\queue", {}, "c:\\queue\r\n"}, // the letters of the path set no switch
        {"/X", {}, "<missing>"},
        {"Q", {}, "<missing>"},
        {"E Q /", {}, "<missing>"},
        {"", {}, "<missing>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        DeleteFileA((folder + "\\IMGFOLDER").c_str());
        s_commands.clear();
        EXPECT_TRUE(Run(c.arguments));
        EXPECT_EQ(s_commands, c.commands);
        EXPECT_EQ(Written(), c.written);
    }
}

TEST_F(DovimelkTest, PopupShowsItsBitmapWhileCommandsAreSent)
{
    s_shot = "dovimelk_popup.bmp";
    ASSERT_TRUE(Run("/E"));
    ASSERT_TRUE(s_sampled);
    EXPECT_EQ(s_pixels[0], RGB(0xFF, 0xFF, 0xFF));        // the sheet
    EXPECT_EQ(s_pixels[1], RGB(0xD8, 0x38, 0x38));        // the arrow
    EXPECT_EQ(FindWindowA("DOVIMELK", nullptr), nullptr); // gone with the process
}

TEST_F(DovimelkTest, MissingOrDamagedBitmapLeavesThePopupBlank)
{
    ASSERT_TRUE(TestWriteFile(folder + "\\DOVIMELK.BMP", std::string("BM") + std::string(60, '\x7f')));
    EXPECT_TRUE(Run("/E /Q"));
    EXPECT_EQ(s_commands, (std::vector<int>{130, 100}));
    EXPECT_NE(s_pixels[1], RGB(0xD8, 0x38, 0x38));
    DeleteFileA((folder + "\\DOVIMELK.BMP").c_str());
    s_commands.clear();
    EXPECT_TRUE(Run("/E /Q"));
    EXPECT_EQ(s_commands, (std::vector<int>{130, 100}));
}

TEST_F(DovimelkTest, NoReadingWindowMeansNothingWrittenOrSent)
{
    DestroyWindow(receiver);
    receiver = nullptr;
    EXPECT_TRUE(Run("/Fc:\\img /E /Q"));
    EXPECT_TRUE(s_commands.empty());
    EXPECT_EQ(Written(), "<missing>");
}

TEST_F(DovimelkTest, LongPathsAreCutAndAnUnwritableFileIsPassedOver)
{
    // 127 bytes at most, never half a character.
    std::string path = "c:\\";
    while (path.size() < 400)
        path += "画像";
    EXPECT_TRUE(Run("/F" + path + " /Q"));
    std::string written = Written();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written, path.substr(0, 127) + "\r\n"); // 3 + 62 whole characters: 127 bytes, a text line
    EXPECT_EQ(s_commands, std::vector<int>{100});
    EXPECT_TRUE(Run("/Fc:\\x" + path.substr(3) + " /Q")); // here byte 127 would be a lead byte
    EXPECT_EQ(Written(), "c:\\x" + path.substr(3, 122) + "\r\n");

    // A 10,000-byte command line.
    s_commands.clear();
    EXPECT_TRUE(Run("/Q " + std::string(10000, 'x')));
    EXPECT_EQ(s_commands, std::vector<int>{100});

    // IMGFOLDER that cannot be opened as a file: nothing written, no message, the command still sent.
    DeleteFileA((folder + "\\IMGFOLDER").c_str());
    ASSERT_TRUE(CreateDirectoryA((folder + "\\IMGFOLDER").c_str(), nullptr));
    s_commands.clear();
    EXPECT_TRUE(Run("/Fc:\\img /Q"));
    EXPECT_EQ(s_commands, std::vector<int>{100});
    DWORD attributes = GetFileAttributesA((folder + "\\IMGFOLDER").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}
