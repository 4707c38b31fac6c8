// The kit's open dialog for image files, driven from a second thread on the shared display.
#include "framework/paint/scr_kit.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{

// Fills the file name of the open dialog with that title and presses OK (or Cancel when name is null).
DWORD WINAPI AnswerDialog(void *name)
{
    for (int tries = 0; tries < 200; tries++) {
        HWND dialog = FindWindowA("#32770", "画像を選ぶ");
        if (dialog && IsWindowVisible(dialog)) {
            Sleep(100);
            if (name)
                SetDlgItemTextA(dialog, 1148, (const char *)name); // the file name box
            PostMessageA(dialog, WM_COMMAND, name ? IDOK : IDCANCEL, 0);
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

} // namespace

TEST(ScrKit, OpenFileDialogGivesTheChosenImage)
{
    std::string kit = AllKit("kit_dialog");
    ScrBindImageKit(kit.c_str());
    ASSERT_NE(g_ik.IKOpenFileDlg, nullptr);
    std::string folder = TestFolder("kit_dialog_img");
    TestWriteFile(folder + "\\表紙.bmp", BmpOneBit({"#"}));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);

    char result[MAX_PATH] = "unchanged";
    HANDLE answer = CreateThread(nullptr, 0, AnswerDialog, (void *)"表紙.bmp", 0, nullptr);
    EXPECT_EQ(g_ik.IKOpenFileDlg(nullptr, result, folder.c_str(), "画像を選ぶ", 1), 1);
    EXPECT_EQ(WaitForSingleObject(answer, 10000), WAIT_OBJECT_0);
    CloseHandle(answer);
    EXPECT_STREQ(result, (folder + "\\表紙.bmp").c_str());

    answer = CreateThread(nullptr, 0, AnswerDialog, nullptr, 0, nullptr);
    strcpy(result, "unchanged");
    EXPECT_EQ(g_ik.IKOpenFileDlg(nullptr, result, folder.c_str(), "画像を選ぶ", 1), 0);
    WaitForSingleObject(answer, 10000);
    CloseHandle(answer);
    EXPECT_STREQ(result, "unchanged");
    char after[MAX_PATH];
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(after, current);
    ScrFreeImageKit();
}
