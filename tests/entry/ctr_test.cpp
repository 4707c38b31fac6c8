// The field-definition editor on the entry screen of data/screens/INPUT.sql: the form shows the field under
// the pointer, a changed name and title are written to its S_FIELD row (read back through a slot of its
// own) and taken by the screen's control, and a deleted field is marked and leaves the rebuilt screen.
// The candidate window on the same screen: a menu button's choice becomes a command, long texts are bounded.
#include "db/db.h"
#include "entry/fields/ctr.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

class CtrTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    char saved[MAX_PATH] = "";
    int slot = -1;

    void SetUp() override
    {
        RecorderClear();
        GetCurrentDirectoryA(sizeof saved, saved);
        std::string from = std::string(saved) + "\\" SCREEN_DIR "\\";
        std::string folder = TestFolder("ctr_run");
        for (const char *file : {"INPUT.mdb", "FSCRTBL3.SPC"})
            ASSERT_TRUE(CopyFileA((from + file).c_str(), (folder + "\\" + file).c_str(), FALSE)) << file;
        SetCurrentDirectoryA(folder.c_str());
        db_setdir(folder.c_str());
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        ASSERT_EQ(ScrOpenByName("", "INPUT", "INP1", -1, -1, ""), 0);
        slot = ScrCurrentSlot();
    }
    void TearDown() override
    {
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        SetCurrentDirectoryA(saved);
    }
    // The pointer on the control, as a click on it leaves it.
    void PointAt(const char *name)
    {
        int index = CtlIndexInSlot(slot, name);
        ASSERT_GE(index, 0) << name;
        CtlSetPointerControl(index);
        const CtlEntry *e = CtlAt(index);
        ScrSlot *s = ScrSlotAt(slot);
        POINT p = {e->x - s->drawX + 2, e->y + s->topMargin - s->drawY + 2};
        ClientToScreen(s->window, &p);
        SetCursorPos(p.x, p.y);
    }
    std::string Form(const char *name)
    {
        char text[256] = "";
        CtlGetText(CtrFormSlot(), name, text, sizeof text);
        return text;
    }
    std::string Row(const char *code, const char *column)
    {
        int h = ScrOpenFieldRows(ScrProgramFolder(), "INPUT", "I01");
        if (h <= 0)
            return "(not opened)";
        std::string value = db_search(h, code, "FLDCODE") == 0 ? db_tostr(h, column) : "(no row)";
        db_close(h);
        return value;
    }
};

TEST_F(CtrTest, AChangedFieldIsWrittenAndADeletedOneLeavesTheScreen)
{
    PointAt("D");
    ASSERT_EQ(FldEditOpen(), 0);
    ASSERT_GE(CtrFormSlot(), 0);
    EXPECT_EQ(Form("FLDCODE"), "0004");
    EXPECT_EQ(Form("FLDNAME"), "D");
    EXPECT_EQ(Form("FLDTYPE"), "2"); // 全角 is the second kind
    CtlPutText(CtrFormSlot(), "FLDNAME", "DD");
    CtlPutText(CtrFormSlot(), "FLDTITLE", "Ｄ２");
    CtlPutText(CtrFormSlot(), "FLDTYPE", "1");
    SendMessageA(ScrWindow(SCRW_CTR), SCRM_COMMAND, 100, 0);
    EXPECT_EQ(CtrFormSlot(), -1);
    EXPECT_EQ(Row("0004", "FLDNAME"), "DD");
    EXPECT_EQ(Row("0004", "FLDTITLE"), "Ｄ２");
    EXPECT_EQ(Row("0004", "FLDTYPE"), "半角");
    EXPECT_EQ(Row("0003", "FLDNAME"), "C"); // the other rows stay
    EXPECT_GE(CtlIndexInSlot(slot, "DD"), 0);
    EXPECT_TRUE(IsWindowEnabled(main));

    PointAt("DD");
    ASSERT_EQ(FldEditOpen(), 0);
    RecorderScriptAnswer(IDYES);
    SendMessageA(ScrWindow(SCRW_CTR), SCRM_COMMAND, 'p', 0);
    EXPECT_EQ(CtrFormSlot(), -1);
    EXPECT_EQ(Row("0004", "FLDLOCK"), "＃");
    slot = ScrCurrentSlot();
    EXPECT_LT(CtlIndexInSlot(slot, "DD"), 0); // the rebuilt screen has no such field
    EXPECT_GE(CtlIndexInSlot(slot, "C"), 0);
}

// The form is refused on a full-screen launcher screen, with nothing shown and the owner left enabled.
TEST_F(CtrTest, AFullScreenLauncherScreenIsNotEdited)
{
    PointAt("D");
    ScrSlotAt(slot)->pageCode = SCR_PAGE_EXEC;
    EXPECT_EQ(FldEditOpen(), -1);
    EXPECT_EQ(CtrFormSlot(), -1);
    EXPECT_TRUE(RecorderBoxes().empty());
}

static WNDPROC s_screenProc;
static WPARAM s_command;
static LRESULT CALLBACK Heard(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_FKEYCMD)
        s_command = wparam;
    return CallWindowProcA(s_screenProc, window, message, wparam, lparam);
}

TEST_F(CtrTest, AMenuButtonsChoiceIsACommandAndLongTextsAreBounded)
{
    HWND window = ScrSlotAt(slot)->window;
    s_screenProc = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)Heard);
    int button = CtlIndexInSlot(slot, "BTN");
    ASSERT_GE(button, 0);
    CtlSetList(button, "CSVﾌｧｲﾙ 入力(201),CSVﾌｧｲﾙ 出力(202)");
    ASSERT_EQ(SelOpenCandidates(button), 0);
    EXPECT_STREQ(SelRowText(2), "CSVﾌｧｲﾙ 出力");
    HWND sel = ScrWindow(SCRW_SEL);
    UpdateWindow(sel);
    SendMessageA(sel, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(sel, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(s_command, 202u);
    // 305 tokens: 300 are read; a token of 450 bytes is cut at 400.
    std::string text = "a";
    for (int i = 1; i < 305; i++)
        text += ",a";
    CtlSetList(button, text.c_str());
    ASSERT_EQ(SelOpenCandidates(button), 0);
    EXPECT_EQ(SelRowCount(), 300);
    SendMessageA(sel, SCRM_CLOSE, 0, 0);
    CtlSetList(button, (std::string(450, 'x') + ",y").c_str());
    ASSERT_EQ(SelOpenCandidates(button), 0);
    EXPECT_EQ(SelRowCount(), 2);
    EXPECT_EQ(strlen(SelRowText(1)), 400u);
    EXPECT_STREQ(SelRowText(2), "y");
    EXPECT_EQ(SelVisibleRows(), 2);
    SendMessageA(sel, SCRM_CLOSE, 0, 0);
    EXPECT_FALSE(CtlCandidateOpen());
    SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)s_screenProc);
}
