// NaloTerb.exe started as a process from its program folder: its menu window appears, a second start is
// refused with the system's message and ends, and closing the window ends the program with no window left.
// Every wait has a limit; a program that does not end is killed and the test fails.
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_windows.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>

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

TEST(NaloTerbProgram, ShowsItsMenuRefusesASecondStartAndEndsOnClose)
{
    char full[MAX_PATH] = "";
    ASSERT_GT(GetFullPathNameA(NT_BIN_DIR, sizeof full, full, nullptr), 0u);
    ASSERT_EQ(FindWindowA(TEST_NALOTERB_CLASS, nullptr), nullptr) << "a NaloTerb runs already";
    // The installation's folders: the definition files' standard folders and the scanner's folder.
    for (const char *made : {"teigi", "join", "SCANIN"}) {
        DWORD attributes = GetFileAttributesA((std::string(full) + "\\" + made).c_str());
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << made;
    }

    Program first;
    ASSERT_TRUE(first.Start(full));
    // The window shows before its start-up checks run; the title with the version comes last.
    HWND main = nullptr;
    char title[256] = "";
    EXPECT_TRUE(PumpUntil(
        [&] {
            main = FindWindowA(TEST_NALOTERB_CLASS, nullptr);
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
    EXPECT_EQ(TestWindowOf(first.pi.dwProcessId, "#32770"), nullptr);
    Sleep(300); // the menu painted
    RECT area;
    GetWindowRect(main, &area);
    EXPECT_TRUE(TestShootScreen(area, "naloterb_menu.bmp"));

    Program second;
    ASSERT_TRUE(second.Start(full));
    HWND box = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return (box = TestWindowOf(second.pi.dwProcessId, "#32770")) != nullptr; }, 20000));
    if (box) {
        EXPECT_EQ(TestBoxText(box), "集計表印刷 は稼働中です。");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_TRUE(second.WaitEnd(10000));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(FindWindowA(TEST_NALOTERB_CLASS, nullptr), main); // the first one runs on

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(first.WaitEnd(15000));
    EXPECT_EQ(first.ExitCode(), 0u);
    EXPECT_EQ(FindWindowA(TEST_NALOTERB_CLASS, nullptr), nullptr);
}
