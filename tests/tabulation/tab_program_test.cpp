// NaloTerb.exe started as a process from its program folder: its menu window appears, a second start is
// refused with the system's message and ends, and closing the window ends the program with no window left.
// Every wait has a limit; a program that does not end is killed and the test fails.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>

static const char *const MAIN_CLASS = "集計表印刷";

struct Program {
    PROCESS_INFORMATION pi = {};
    bool Start(const std::string &folder)
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::string command = "\"" + folder + "\\NaloTerb.exe\"";
        return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi);
    }
    // true when the program ended within the time; otherwise it is killed.
    bool WaitEnd(DWORD ms)
    {
        if (WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0)
            return true;
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
        return false;
    }
    DWORD ExitCode()
    {
        DWORD code = 999;
        GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
    ~Program()
    {
        if (!pi.hProcess)
            return;
        if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
};

// Polls every 100 ms until the test holds or the time is up.
template <typename F> static bool WaitFor(F test, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (test())
            return true;
        Sleep(100);
    }
    return test();
}

struct FoundBox {
    DWORD pid;
    HWND box;
};

static BOOL CALLBACK FindBox(HWND window, LPARAM data)
{
    FoundBox &f = *(FoundBox *)data;
    DWORD owner = 0;
    char cls[64] = "";
    GetWindowThreadProcessId(window, &owner);
    GetClassNameA(window, cls, sizeof cls);
    if (owner == f.pid && strcmp(cls, "#32770") == 0 && IsWindowVisible(window)) {
        f.box = window;
        return FALSE;
    }
    return TRUE;
}

// The dialog box window of a process.
static HWND BoxOf(DWORD pid)
{
    FoundBox found = {pid, nullptr};
    EnumWindows(FindBox, (LPARAM)&found);
    return found.box;
}

static BOOL CALLBACK AddStaticText(HWND child, LPARAM data)
{
    char cls[64] = "", text[512] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (_stricmp(cls, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        *(std::string *)data += text;
    return TRUE;
}

// The texts of a window's static children, joined.
static std::string StaticTexts(HWND box)
{
    std::string all;
    EnumChildWindows(box, AddStaticText, (LPARAM)&all);
    return all;
}

// Copies the window's screen area into a 24-bit BMP file, for looking at.
static bool SaveWindowPicture(HWND window, const char *path)
{
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return false;
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    int rowBytes = (w * 3 + 3) & ~3;
    std::string pixels((size_t)rowBytes * h, '\0');
    GetDIBits(memory, bitmap, 0, h, &pixels[0], (BITMAPINFO *)&info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = (DWORD)(sizeof file + sizeof info);
    file.bfSize = file.bfOffBits + (DWORD)pixels.size();
    FILE *out = fopen(path, "wb");
    if (!out)
        return false;
    bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
              fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return fclose(out) == 0 && ok;
}

TEST(NaloTerbProgram, ShowsItsMenuRefusesASecondStartAndEndsOnClose)
{
    char full[MAX_PATH] = "";
    ASSERT_GT(GetFullPathNameA(NT_BIN_DIR, sizeof full, full, nullptr), 0u);
    ASSERT_EQ(FindWindowA(MAIN_CLASS, nullptr), nullptr) << "a NaloTerb runs already";

    Program first;
    ASSERT_TRUE(first.Start(full));
    // The window shows before its start-up checks run; the title with the version comes last.
    HWND main = nullptr;
    char title[256] = "";
    EXPECT_TRUE(WaitFor(
        [&] {
            main = FindWindowA(MAIN_CLASS, nullptr);
            return main && IsWindowVisible(main) && GetWindowTextA(main, title, sizeof title) > 0 &&
                   std::string(title).rfind("集計表印刷 2.6", 0) == 0;
        },
        30000))
        << title;
    ASSERT_NE(main, nullptr) << "no menu window";
    RECT r;
    GetClientRect(main, &r);
    EXPECT_GT(r.right, 200); // sized to the menu's buttons
    EXPECT_GT(r.bottom, 200);
    EXPECT_EQ(BoxOf(first.pi.dwProcessId), nullptr);
    Sleep(300); // the menu painted
    EXPECT_TRUE(SaveWindowPicture(main, "naloterb_menu.bmp"));

    Program second;
    ASSERT_TRUE(second.Start(full));
    HWND box = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (box = BoxOf(second.pi.dwProcessId)) != nullptr; }, 20000));
    if (box) {
        EXPECT_EQ(StaticTexts(box), "集計表印刷 は稼働中です。");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_TRUE(second.WaitEnd(10000));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(FindWindowA(MAIN_CLASS, nullptr), main); // the first one runs on

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(first.WaitEnd(15000));
    EXPECT_EQ(first.ExitCode(), 0u);
    EXPECT_EQ(FindWindowA(MAIN_CLASS, nullptr), nullptr);
}
