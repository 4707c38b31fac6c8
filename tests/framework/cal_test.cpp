// The calendar over a date field of data/screens/CAL.sql: the month grid, the start date and its era form,
// stepping, picking into the field, closing, and the refused open; the era conversions of the era file.
#include "common/dat.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "entry/records/cad.h"
#include "entry/card/cad_wnd.h"
#include "db/dat_era.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_edit.h"
#include "framework/edit/scr_menu.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/cal.h"
#include "framework/screen/hlp_manual.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/rec.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

static const char *ERAS_NEWEST_FIRST = "2019,05,01,令和,R\r\n1989,01,08,平成,H\r\n1926,12,25,昭和,S\r\n";

static std::vector<UINT> s_heard;
static WNDPROC s_ownerProc;
static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_DATESET || message == SCRM_CLOSED)
        s_heard.push_back(message);
    return CallWindowProcA(s_ownerProc, window, message, wparam, lparam);
}

class CalTest : public testing::Test
{
  protected:
    HWND main = nullptr, owner = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    int slot = -1;

    void SetUp() override
    {
        RecorderClear();
        s_heard.clear();
        // a program folder with a blank
        ASSERT_EQ(fixture.Open("cal run", SCREEN_DIR, {"CAL.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", ERAS_NEWEST_FIRST));
        main = TestMainWindow("CalTestMain", DefWindowProcA);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str());
        ASSERT_EQ(ScrOpenByName("", "CAL", "CALSCR", -1, -1, ""), 0);
        slot = ScrCurrentSlot();
        owner = ScrSlotAt(slot)->window;
        ASSERT_NE(owner, nullptr);
        s_ownerProc = (WNDPROC)SetWindowLongPtrA(owner, GWLP_WNDPROC, (LONG_PTR)RecordingProc);
        SetForegroundWindow(owner);
        SetActiveWindow(owner);
        FldSetFocus("DAY");
    }
    void TearDown() override
    {
        if (CalGetState().window)
            SendMessageA(CalGetState().window, WM_CLOSE, 0, 0);
        SetWindowLongPtrA(owner, GWLP_WNDPROC, (LONG_PTR)s_ownerProc);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
    // Opens the calendar on the date field holding text.
    void OpenOn(const char *text)
    {
        FldSetText("DAY", text);
        FldSetFocus("DAY");
        ASSERT_EQ(SelOpenCandidates(CtlIndexInSlot(slot, "DAY")), 0);
        ASSERT_NE(CalGetState().window, nullptr);
    }
    void Command(int code) { SendMessageA(CalGetState().window, SCRM_COMMAND, (WPARAM)code, 0); }
    std::string Day() { return FldTextOn("DAY"); }
    std::string FldTextOn(const char *name)
    {
        char text[64] = "";
        int keep = ScrCurrentSlot();
        ScrSetCurrentSlot(slot);
        FldGetText(name, text, sizeof text);
        ScrSetCurrentSlot(keep);
        return text;
    }
    int DayState(int k)
    {
        char name[16];
        snprintf(name, sizeof name, "CALDAY%02d", k);
        return CtlAt(CtlIndexInSlot(CalGetState().slot, name))->state;
    }
};

TEST_F(CalTest, StartMonthFromTheFieldOrToday)
{
    char today[DAT_TEXT_SIZE];
    DatToday(today);
    struct Case {
        const char *field;
        int year, month; // 0: today's
        const char *after;
    } cases[] = {
        {"2024/13/05", 2024, 1, "2024/13/05"},
        {"", 0, 0, ""},
        {"abcd", 0, 0, "abcd"},
        {"2024", 2024, 1, "2024"},
        {"h10/4/1", 1998, 4, "1998/04/01"},
        {"Q10/4/1", 0, 0, "Q10/4/1"}, // a letter the era file does not hold stays as typed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        OpenOn(c.field);
        EXPECT_EQ(CalGetState().year, c.year ? c.year : DatPart(today, 1));
        EXPECT_EQ(CalGetState().month, c.month ? c.month : DatPart(today, 2));
        EXPECT_EQ(Day(), c.after);
        Command(CAL_CLOSE_CODE);
        EXPECT_EQ(CalGetState().window, nullptr);
    }
    // Today's month focuses and colours today's button.
    OpenOn("");
    std::string name = CalGetState().focusName;
    ASSERT_EQ(name.substr(0, 6), "CALDAY");
    const CtlEntry *e = CtlAt(CtlIndexInSlot(CalGetState().slot, name.c_str()));
    EXPECT_EQ(e->backColour, 2);
    EXPECT_EQ(std::atoi(name.c_str() + 6) - (CalGetState().firstWeekday - 1), DatPart(today, 3));
    EXPECT_EQ(CtlGetCurrent(), CtlIndexInSlot(CalGetState().slot, name.c_str()));
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(CalTest, MonthGridAndStepping)
{
    OpenOn("2025/03/10"); // starts on a Saturday, 31 days
    EXPECT_EQ(CalGetState().firstWeekday, 7);
    for (int k = 1; k <= CAL_DAY_BUTTONS; k++)
        EXPECT_EQ(DayState(k), k >= 7 && k <= 37 ? CTL_ENABLED : CTL_DISABLED) << k;
    EXPECT_EQ(FldTextOf("CALDATE"), std::string("2025年 3月"));

    Command(CAL_MONTH_CODE + 2); // February of a common year, then a leap one
    EXPECT_EQ(CalGetState().days, 28);
    Command(CAL_BACK_CODE), Command(CAL_BACK_CODE);
    EXPECT_EQ(CalGetState().year, 2024);
    EXPECT_EQ(CalGetState().month, 12);
    for (int i = 0; i < 10; i++)
        Command(CAL_BACK_CODE);
    EXPECT_EQ(CalGetState().month, 2);
    EXPECT_EQ(CalGetState().days, 29);
    EXPECT_EQ(CalGetState().firstWeekday, 5); // 2024-02-01 was a Thursday
    EXPECT_EQ(DayState(33), CTL_ENABLED);
    EXPECT_EQ(DayState(34), CTL_DISABLED);
    Command(CAL_MONTH_CODE + 1), Command(CAL_BACK_CODE);
    EXPECT_EQ(CalGetState().year, 2023);
    EXPECT_EQ(CalGetState().month, 12);
    Command(CAL_FORWARD_CODE);
    EXPECT_EQ(CalGetState().year, 2024);
    EXPECT_EQ(CalGetState().month, 1);
}

TEST_F(CalTest, PickWritesTheFieldAndEscLeavesIt)
{
    OpenOn("2024/05/20");
    ASSERT_FALSE(IsWindowEnabled(owner));
    Command(3 + 3); // May 2024 starts on a Wednesday: the 3rd is button 6
    EXPECT_EQ(CalGetState().window, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Day(), "2024/05/03");
    EXPECT_EQ(CtlIsChanged(), 1);
    EXPECT_EQ(s_heard, std::vector<UINT>{SCRM_DATESET});
    char picked[DAT_TEXT_SIZE];
    EXPECT_STREQ(CalGetPicked(picked), "2024/05/03");
    EXPECT_EQ(FindWindowA("CaleWindow", nullptr), nullptr);

    s_heard.clear();
    OpenOn("2024/05/20");
    Command(1); // outside May: nothing picked, still open
    EXPECT_NE(CalGetState().window, nullptr);
    Command(CAL_CLOSE_CODE);
    EXPECT_EQ(Day(), "2024/05/20");
    EXPECT_TRUE(s_heard.empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(CalTest, ReportModeTellsTheActiveWindowEvenWithoutAPick)
{
    ASSERT_EQ(CalOpen(CAL_MODE_REPORT), 0);
    SendMessageA(CalGetState().window, WM_CLOSE, 0, 0);
    EXPECT_EQ(s_heard, std::vector<UINT>{SCRM_CLOSED});
    char picked[DAT_TEXT_SIZE];
    EXPECT_STREQ(CalGetPicked(picked), "");
    EXPECT_EQ(Day(), ""); // the field is not touched
}

TEST_F(CalTest, RefusedOpenLeavesTheOwnerEnabled)
{
    HWND windows[] = {ScrWindow(SCRW_CTR), ScrWindow(SCRW_JOBWIN), ScrWindow(SCRW_SCH), ScrWindow(SCRW_DEF),
                      ScrWindow(SCRW_PLN)};
    for (HWND w : windows) {
        if (ScrFreeSlot() < 0)
            break;
        ScrOpenArgs a = {w, 0, 0, 100, 100, 0, 50, 2, 1, -1, "x"};
        ASSERT_EQ(ScrOpen(a), 0);
    }
    ASSERT_EQ(ScrFreeSlot(), -1);
    SetActiveWindow(owner);
    HWND active = GetActiveWindow();
    int total = CtlTotal();
    EXPECT_EQ(CalOpen(CAL_MODE_FIELD), -1);
    EXPECT_EQ(CalGetState().window, nullptr);
    EXPECT_EQ(FindWindowA("CaleWindow", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(active));
    EXPECT_EQ(CtlTotal(), total); // the calendar's controls are given up
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "画面をこれ以上開けません。(5)");
}

TEST_F(CalTest, AFullControlTableRefusesTheOpenWithOneMessage)
{
    while (CtlTotal() < SCR_CONTROLS - 10)
        ASSERT_GE(CtlAdd("", "FILL", 0, 0, 0, 1, 1, 6, 'X', 0, 0, 0, 'L', 0, 0, 1, 0, 0, "", ""), 0);
    CtlBeginOpen(); // the fillers stand for other screens' controls
    int total = CtlTotal();
    FldSetFocus("DAY");
    SetActiveWindow(owner);
    EXPECT_EQ(CalOpen(CAL_MODE_FIELD), -1);
    EXPECT_EQ(CalGetState().window, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(CtlTotal(), total);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "入力項目(コントロール)の最大数 (2100) を越えました。");
}

TEST_F(CalTest, ScreenshotOverTheField)
{
    OpenOn("2025/03/10");
    TestShootWindow(GetDesktopWindow(), "..\\calendar.bmp");
}

// Era dates: the file's lines newest first decide which era a date falls in.
TEST_F(CalTest, EraConversions)
{
    struct Case {
        const char *date;
        int result;
        const char *era;
    } toEra[] = {
        {"2019/04/30", 0, "平成31年 4月30日"},
        {"2019/05/01", 0, "令和 1年 5月 1日"},
        {"1926/12/24", -1, ""},
        {"abcd", -1, ""},
        {"2019/5/1", -1, ""},
    };
    char out[DAT_ERA_SIZE];
    for (const Case &c : toEra) {
        EXPECT_EQ(DatWesternToEra(out, sizeof out, c.date), c.result) << c.date;
        EXPECT_STREQ(out, c.era) << c.date;
    }
    EXPECT_EQ(DatWesternToEraFmt(out, sizeof out, "2024/01/05", 2), 0);
    EXPECT_STREQ(out, "令和  6 年  1 月  5 日");

    struct Back {
        const char *era;
        int result;
        const char *date;
    } toWestern[] = {
        {"h10/4/1", 0, "1998/04/01"},
        {"H10/4/1", 0, "1998/04/01"},
        {"R1 5 1", 0, "2019/05/01"},
        {"Q1/1/1", -1, ""},
        {"Habc", -1, ""},
        {"", -1, ""},
        // Days that do not exist, days outside their era and over-long parts convert to nothing.
        {"H4/2/29", 0, "1992/02/29"},
        {"H31/4/30", 0, "2019/04/30"},
        {"H1/1/8", 0, "1989/01/08"},
        {"S64/1/7", 0, "1989/01/07"},
        {"H10/13/1", -1, ""},
        {"H10/4/45", -1, ""},
        {"H10/2/30", -1, ""},
        {"H10/0/1", -1, ""},
        {"H5/2/29", -1, ""},
        {"H31/5/1", -1, ""},
        {"H1/1/7", -1, ""},
        {"R1/4/30", -1, ""},
        {"S65/1/1", -1, ""},
        {"R2/0229", -1, ""},
        {"H1/4/100", -1, ""},
        {"H99999", -1, ""},
        {"H10/4", -1, ""},
        {"H0/4/1", -1, ""},
    };
    char western[DAT_TEXT_SIZE];
    for (const Back &c : toWestern) {
        EXPECT_EQ(DatEraToWestern(western, c.era), c.result) << c.era;
        EXPECT_STREQ(western, c.date) << c.era;
    }

    // Oldest first: every later date takes the first line's era.
    ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", "1926,12,25,昭和,S\n1989,01,08,平成,H\n"));
    EXPECT_EQ(DatWesternToEra(out, sizeof out, "2000/01/01"), 0);
    EXPECT_STREQ(out, "昭和75年 1月 1日");
    // Fields longer than their widths are cut; quoted fields lose their quotes.
    ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", "\"1989\",01,08,平成元号,HX\n"));
    EXPECT_EQ(DatWesternToEra(out, sizeof out, "1990/02/03"), 0);
    EXPECT_STREQ(out, "平成 2年 2月 3日");
    EXPECT_EQ(DatEraToWestern(western, "H2/2/3"), 0);

    DeleteFileA((folder + "\\西暦和暦.txt").c_str());
    EXPECT_EQ(DatWesternToEra(out, sizeof out, "2020/01/01"), -1);
    EXPECT_EQ(DatEraToWestern(western, "H1/1/8"), -1);
    EXPECT_STREQ(western, "");
    EXPECT_TRUE(RecorderBoxes().empty()); // a missing file fails quietly
}

// A NUL byte on the newest era's line (a damaged copy) hides neither that era nor the next one.
TEST_F(CalTest, ADamagedEraLineKeepsEveryEra)
{
    std::string eras = ERAS_NEWEST_FIRST;
    eras.insert(eras.find(",R"), 1, '\0');
    ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", eras));
    char out[DAT_ERA_SIZE], western[DAT_TEXT_SIZE];
    EXPECT_EQ(DatWesternToEra(out, sizeof out, "2019/04/30"), 0);
    EXPECT_STREQ(out, "平成31年 4月30日");
    EXPECT_EQ(DatWesternToEra(out, sizeof out, "2019/05/01"), 0);
    EXPECT_STREQ(out, "令和 1年 5月 1日");
    EXPECT_EQ(DatEraToWestern(western, "H10/4/1"), 0);
    EXPECT_STREQ(western, "1998/04/01");
}

TEST(DatSplitDate, PartsAtSlashesAndBlanks)
{
    struct Case {
        const char *text, *year, *month, *day;
    } cases[] = {
        {"2024/1/5", "2024", "1", "5"},
        {"H10 4 1", "10", "4", "1"},
        {"24/1/5/9", "24", "1", "5"},
        {"2024/01/05X", "", "", ""},
        {"", "", "", ""},
        {"12", "12", "", ""},
        {"R1//2", "1", "2", ""},
    };
    for (const Case &c : cases) {
        char y[DAT_PART_SIZE], m[DAT_PART_SIZE], d[DAT_PART_SIZE];
        DatSplitDate(y, m, d, c.text);
        EXPECT_STREQ(y, c.year) << c.text;
        EXPECT_STREQ(m, c.month) << c.text;
        EXPECT_STREQ(d, c.day) << c.text;
    }
}

// The message window, the hover balloon and the release of a slot's controls, on the same screen.
using ScreenHelpTest = CalTest;

TEST_F(ScreenHelpTest, MessageWindowSizesToItsLinesAndOnlyRepaintsWhileShown)
{
    HWND window = ScrWindow(SCRW_MESSGWND);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(MsgWinShow("ABC|DEFGH", 8, -2, -2), 0);
    EXPECT_EQ(MsgWinShown(), 1);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 8 * 5 + 16);
    EXPECT_EQ(r.bottom - r.top, 2 * 16 + 4 + 16);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 56) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 52) / 2);
    EXPECT_EQ(MsgWinShow("a much longer text than before", 8, 0, 0), 0); // in place, same size
    RECT again;
    GetWindowRect(window, &again);
    EXPECT_TRUE(EqualRect(&r, &again));
    MsgWinClose();
    EXPECT_EQ(MsgWinShown(), 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(MsgWinShow("", 7, -3, -4), 0); // an empty text is one empty line
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 16);
    EXPECT_EQ(r.bottom - r.top, 14 + 16);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN) - 2);
    // At the screen's foot, kept above the client height of a full-screen window (the work area less a caption).
    EXPECT_EQ(r.bottom, std::min(GetSystemMetrics(SM_CYSCREEN) - 2, ScrClientHeight()));
    MsgWinClose();
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ScreenHelpTest, HoverBalloonFromTheSecondTickForEnabledButtonsOnly)
{
    ScrSlot &s = *ScrSlotAt(slot);
    const CtlEntry &ok = *CtlAt(CtlIndexInSlot(slot, "OK"));
    HWND balloon = s.cursorBars[0];
    auto Width = [&] {
        RECT r;
        GetWindowRect(balloon, &r);
        return r.right - r.left;
    };
    auto Hover = [&] {
        ScrMouseMoveAt(ok.x + 3 - s.drawX, ok.y + 3 - s.drawY);
        ASSERT_EQ(ScrHoverControl(), CtlIndexInSlot(slot, "OK"));
    };
    auto Tick = [&] { SendMessageA(owner, WM_TIMER, SCR_TIMER_ID, 0); };
    Hover();
    Tick();
    EXPECT_EQ(Width(), 0); // one second: not yet
    Tick();
    int c = s.charWidth;
    EXPECT_EQ(Width(), (3 + 2) * c - 2); // "行1|行2": two lines of three bytes
    RECT r;
    GetWindowRect(balloon, &r);
    EXPECT_EQ(r.bottom - r.top, 2 * (2 * c + 4) + 2 * 5);
    for (int i = 0; i < 11; i++)
        Tick();
    EXPECT_EQ(ScrHoverCount(), 13);

    ScrMouseMoveAt(1, s.clientHeight - 2); // away: hidden, the count starts again on the next control
    EXPECT_EQ(Width(), 0);
    CtlAt(CtlIndexInSlot(slot, "OK"))->state = CTL_DISABLED;
    Hover();
    Tick(), Tick();
    EXPECT_EQ(Width(), 0);
    CtlAt(CtlIndexInSlot(slot, "OK"))->state = CTL_ENABLED;
    ScrMouseMoveAt(1, s.clientHeight - 2);
    Hover();
    ASSERT_EQ(MsgWinShow("作業中", 7, 0, 0), 0); // while the message window is shown nothing counts
    ScrSelectSlot(slot);
    Tick(), Tick();
    EXPECT_EQ(ScrHoverCount(), 0);
    EXPECT_EQ(Width(), 0);
    MsgWinClose();
}

TEST_F(ScreenHelpTest, ClearCtlsTakesTheCurrentSlotForMinusOneAndRefusesOthers)
{
    EXPECT_EQ(CtlCurKind(), CtlAt(CtlGetCurrent())->kind);
    int before = CtlTotal(), mine = ScrSlotAt(slot)->controlCount;
    ASSERT_GT(mine, 0);
    EXPECT_EQ(ScrClearCtls(7), -1);
    EXPECT_EQ(ScrClearCtls(-2), -1);
    EXPECT_EQ(CtlTotal(), before);
    EXPECT_EQ(ScrClearCtls(-1), slot);
    EXPECT_EQ(CtlTotal(), before - mine);
    EXPECT_EQ(ScrSlotAt(slot)->editBox, nullptr);
    EXPECT_EQ(ScrClearCtls(slot), slot); // twice is harmless
    EXPECT_TRUE(RecorderBoxes().empty());
}

// The context menus: what lies under the pointer decides the list offered.
using DesignMenuTest = CalTest;

TEST_F(DesignMenuTest, PopupTextsByScreenKindItemAndMode)
{
    ScrSlot &s = *ScrSlotAt(slot);
    auto PointAt = [&](int x, int y) { // a content point of the screen
        POINT p = {x - s.scrollX, y - s.scrollY};
        ClientToScreen(s.window, &p);
        SetCursorPos(p.x, p.y);
    };
    // What the last menu offered; the list is closed again, as a click elsewhere would, since a right click
    // while it is open only closes it.
    auto Last = [] {
        std::string text = SelLastPopupText();
        SelCloseIfOpen();
        return text;
    };
    auto Rows = [] {
        int rows = SelLastPopupRows();
        SelCloseIfOpen();
        return rows;
    };
    int emptyX = 20, emptyY = s.clientHeight - 10;

    s.kind = SCR_KIND_CARD;
    PointAt(emptyX, emptyY);
    EXPECT_EQ(ScrDesignMenu(2), 0);
    EXPECT_EQ(Last(), "フォーム編集開始");
    EXPECT_EQ(ScrPopup().area, SCR_POPUP_EMPTY);
    EXPECT_EQ(ScrPopup().control, s.firstControl + s.controlCount);
    s.layoutEdit = true;
    EXPECT_EQ(ScrDesignMenu(1), -1);
    EXPECT_EQ(Last(), "スクリーン,フィールド配置終了");
    EXPECT_EQ(Rows(), 2);
    s.layoutEdit = false;
    s.kind = SCR_KIND_MENU;
    EXPECT_EQ(ScrDesignMenu(2), 0);
    EXPECT_EQ(Last(), "スクリーン,ボタン配置開始,ボタン作成");

    // Items of a sheet in layout-edit mode: a check item over a text item offers the check item's menu.
    s.kind = SCR_KIND_SHEET;
    s.layoutEdit = true;
    CtlEntry &day = *CtlAt(CtlIndexInSlot(slot, "DAY")), &note = *CtlAt(CtlIndexInSlot(slot, "NOTE"));
    strcpy(day.fldCode, "T001");
    strcpy(note.fldCode, "0002");
    note.x = day.x, note.y = day.y, note.width = day.width, note.height = day.height;
    note.edit = 'C', note.length = 4, note.perLine = 2;
    PointAt(day.x + 2, day.y + 2);
    EXPECT_EQ(ShtContextMenu(), CtlIndexInSlot(slot, "NOTE"));
    EXPECT_EQ(Last(), "チェック欄編集,チェック欄削除,チェック欄複製");
    EXPECT_EQ(ScrPopup().itemKind, SCR_ITEM_MENU_ENTRY);
    note.perLine = 0;
    EXPECT_EQ(ShtContextMenu(), CtlIndexInSlot(slot, "NOTE"));
    EXPECT_EQ(Rows(), 4);
    note.edit = 'X';
    ScrProgKind = 2;
    ShtContextMenu();
    EXPECT_EQ(Last(), "記 入 欄 編 集,繰り返し項目定義,記 入 欄 削 除,記 入 欄 複 製");
    ScrProgKind = 0;
    ShtContextMenu();
    EXPECT_EQ(Rows(), 5);
    note.state = CTL_HIDDEN; // now the text item is the one under the pointer
    EXPECT_EQ(ShtContextMenu(), CtlIndexInSlot(slot, "DAY"));
    EXPECT_EQ(Last(), "テキスト項目編集,繰り返し項目定義,テキスト項目削除,テキスト項目複製");
    EXPECT_EQ(ScrPopup().itemKind, SCR_ITEM_MENU_TEXT);
    EXPECT_EQ(ScrDesignMenu(1), 0);
    EXPECT_EQ(Last(), "テキスト項目編集,テキスト項目削除");
    PointAt(emptyX, emptyY);
    EXPECT_EQ(ShtContextMenu(), 0);
    EXPECT_EQ(Last(), "記  入  欄 作 成,チェック欄 作 成,テキスト項目作成,フォーム編集終了");
    s.layoutEdit = false; // outside layout-edit mode a sheet offers only the start of editing
    PointAt(day.x + 2, day.y + 2);
    EXPECT_EQ(ShtContextMenu(), 0);
    EXPECT_EQ(Last(), "フォーム編集開始");
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(DesignMenuTest, FixedControlsAndAnOpenListOfferNothing)
{
    ScrSlot &s = *ScrSlotAt(slot);
    s.kind = SCR_KIND_CARD;
    CtlEntry &note = *CtlAt(CtlIndexInSlot(slot, "NOTE"));
    note.kind = CTL_KIND_MESSAGE; // a message line never offers a menu
    POINT p = {note.x + 2, note.y + 2};
    ClientToScreen(s.window, &p);
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(ScrDesignMenu(2), -3);

    ShowWindow(main, SW_SHOWNA);
    HWND sel = ScrWindow(SCRW_SEL); // an open candidate list is only closed
    MoveWindow(sel, 0, 0, 50, 50, FALSE);
    ShowWindow(sel, SW_SHOWNA);
    ASSERT_TRUE(CtlCandidateOpen());
    ASSERT_EQ(SelOpenPopupList("x", 1), 0);
    EXPECT_EQ(ScrDesignMenu(2), -1);
    EXPECT_FALSE(CtlCandidateOpen());
    ASSERT_EQ(SelOpenPopupList("y", 1), 0);
    EXPECT_EQ(ShtContextMenu(), 0);
    EXPECT_FALSE(CtlCandidateOpen());
    EXPECT_EQ(std::string(SelLastPopupText()), "y"); // neither right click offered a menu of its own
    MoveWindow(sel, 0, 0, 0, 0, FALSE);
    EXPECT_EQ(SelOpenPopupList("", 1), -1);
}

// The manual launcher with a stand-in reader in folders with blanks and Japanese names.
using ManualTest = CalTest;

static std::string StubReader()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return std::string(path) + "\\stub_reader.exe";
}

static std::string WaitForFile(const std::string &path)
{
    for (int i = 0; i < 100; i++) {
        std::string text = TestReadFile(path);
        if (text != "<missing>")
            return text;
        Sleep(50);
    }
    return "<missing>";
}

TEST_F(ManualTest, KeptReaderElseTheShellsViewerOpensTheManualAndAMissingOneIsSaid)
{
    const char *base = "users\\Public\\fw マニュアル試験";
    std::string root = std::string("C:\\") + base;
    std::string readerDir = root + "\\Adobe\\Reader 11\\Reader";
    int made = SHCreateDirectoryExA(nullptr, readerDir.c_str(), nullptr); // a failed run may have left it
    ASSERT_TRUE(made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS) << made;
    std::string reader = readerDir + "\\AcroRd32.exe";
    ASSERT_TRUE(CopyFileA(StubReader().c_str(), reader.c_str(), FALSE));

    char path[HLP_READER_PATH_SIZE] = "x";
    EXPECT_EQ(HlpFindReaderIn(base, path), 0);
    EXPECT_EQ(std::string(path), reader);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + root + "\\Adobe\\*.*”を探索します。");
    EXPECT_EQ(HlpFindReaderIn("users\\Public\\fw no reader here", path), -1);
    EXPECT_STREQ(path, "");

    // The kept reader is started on the manual of the program folder.
    std::string manuals = std::string(ScrProgramFolder()) + "\\マニュアル";
    CreateDirectoryA(manuals.c_str(), nullptr);
    std::string manual = manuals + "\\操作 説明書.fwmanual", other = manuals + "\\fw 見る物なし.fwnoviewer";
    ASSERT_TRUE(TestWriteFile(manual, "%PDF-1.4\n") && TestWriteFile(other, "%PDF-1.4\n"));
    int set = db_open(ScrWorkFolder(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
    ASSERT_GE(set, 0);
    db_clear(set);
    db_setstr(set, "設定コード", "1");
    db_setstr(set, "LKPATH2", reader.c_str());
    ASSERT_EQ(db_write(set), 0);
    db_close(set);
    RecorderClear();
    DeleteFileA((readerDir + "\\args.txt").c_str());
    EXPECT_EQ(HlpOpenManual("操作 説明書.fwmanual"), 0);
    EXPECT_EQ(WaitForFile(readerDir + "\\args.txt"), "\"" + reader + "\" \"" + manual + "\"");
    EXPECT_TRUE(RecorderBoxes().empty());

    // A kept reader that is gone is said; the shell's open verb then opens the manual with the viewer the
    // machine has for its kind (here the stand-in reader, a copy elsewhere, registered for the test's kind).
    std::string viewer = std::string(ScrProgramFolder()) + "\\fw_manual_viewer.exe";
    ASSERT_TRUE(CopyFileA(StubReader().c_str(), viewer.c_str(), FALSE));
    std::string open = "\"" + viewer + "\" \"%1\"";
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".fwmanual", REG_SZ, "fwmanualfile", 12), ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, "fwmanualfile\\shell\\open\\command", REG_SZ, open.c_str(), (DWORD)open.size()),
        ERROR_SUCCESS);
    DeleteFileA(reader.c_str());
    std::string viewerArgs = std::string(ScrProgramFolder()) + "\\args.txt";
    DeleteFileA(viewerArgs.c_str());
    RecorderClear();
    EXPECT_EQ(HlpOpenManual("操作 説明書.fwmanual"), 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "フォルダ“" + reader + "”は存在しません。PDFを開く既定のプログラムで開きます。");
    EXPECT_NE(WaitForFile(viewerArgs).find(manual), std::string::npos);

    // No viewer for the kind, and no manual at all: each said plainly, nothing started.
    RecorderClear();
    EXPECT_EQ(HlpOpenManual("fw 見る物なし.fwnoviewer"), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text.rfind("PDFを表示するプログラムがないため、マニュアルを開けません。", 0), 0u);
    RecorderClear();
    EXPECT_EQ(HlpOpenManual("ない.pdf"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "マニュアル“" + manuals + "\\ない.pdf”がありません。");

    RegDeleteTreeA(HKEY_CLASSES_ROOT, "fwmanualfile");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".fwmanual");
    DeleteFileA(viewerArgs.c_str());
    DeleteFileA(viewer.c_str());
    DeleteFileA(manual.c_str());
    DeleteFileA(other.c_str());
    DeleteFileA((readerDir + "\\args.txt").c_str());
    RemoveDirectoryA(readerDir.c_str());
    RemoveDirectoryA((root + "\\Adobe\\Reader 11").c_str());
    RemoveDirectoryA((root + "\\Adobe").c_str());
    RemoveDirectoryA(root.c_str());
}

TEST_F(ManualTest, DropTableAsksAndCountsFirst)
{
    std::string spc = "FIELD\n\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\nINDEX\n\"CODE\",\"\"\nEND\n";
    ASSERT_TRUE(TestWriteFile(folder + "\\表 TBL.SPC", spc));
    int h = db_open(folder.c_str(), "DROPDB", "表 TBL", DB_KIND_JET, "表 TBL", "", "");
    ASSERT_GE(h, 0);
    db_setstr(h, "CODE", "0001");
    ASSERT_EQ(db_write(h), 0);
    db_close(h);
    db_setdir(folder.c_str());

    EXPECT_EQ(RecDropTableAsk("", "表 TBL"), -1);
    EXPECT_EQ(RecDropTableAsk("DROPDB", ""), -1);
    EXPECT_EQ(RecDropTableAsk("DROPDB", "表 TBL"), 0); // unscripted questions answer no
    RecorderScriptAnswer(6);
    EXPECT_EQ(RecDropTableAsk("DROPDB", "表 TBL"), 0); // no to the second question
    RecorderScriptAnswer(6);
    RecorderScriptAnswer(6);
    EXPECT_EQ(RecDropTableAsk("DROPDB", "表 TBL"), 0);
    std::vector<std::string> texts;
    for (const auto &b : RecorderBoxes())
        texts.push_back(b.text);
    std::vector<std::string> expected = {
        "データベース名が設定されていません。",
        "テーブル名が設定されていません。",
        "データベース“DROPDB”のテーブル“表 TBL”を削除してもよろしいですか？",
        "データベース“DROPDB”のテーブル“表 TBL”を削除してもよろしいですか？",
        "“1”件のデータが登録されていますが、削除してもよろしいですか？",
        "データベース“DROPDB”のテーブル“表 TBL”を削除してもよろしいですか？",
        "“1”件のデータが登録されていますが、削除してもよろしいですか？",
        "データベース“DROPDB”のテーブル“表 TBL”を削除しました。",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_LT(db_openx(folder.c_str(), "DROPDB", "表 TBL", DB_KIND_JET, "表 TBL", "", ""), 0); // gone
    RecorderClear();
    RecorderScriptAnswer(6);
    EXPECT_EQ(RecDropTableAsk("DROPDB", "表 TBL"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_EQ(RecorderBoxes()[1].text, "テーブル“表 TBL”は作成されていません。");
}

TEST_F(CalTest, CardDateHandlersNormalizeTheFocusedField)
{
    // A real day is written "YYYY/MM/DD"; a text that names none is refused with the message and kept as
    // typed (the issue's mistyped dates among them).
    struct Case {
        const char *typed, *stored;
    } cases[] = {
        {"2024/1/5", "2024/01/05"},
        {"h10/4/1", "1998/04/01"},
        {"2024/02/29", "2024/02/29"},
        {"24 1 5", "0024/01/05"},
        {"", ""},
        {"2024/13/5", nullptr},
        {"2024/13/05", nullptr},
        {"2024/2/45", nullptr},
        {"2023/2/29", nullptr},
        {"2024/0/1", nullptr},
        {"あいう", nullptr},
        {"24 1 x", nullptr},
        {"24/001/5", nullptr},
        {"0/1/1", nullptr},
        {"H10/2/30", nullptr},
        {"Q1/1/1", nullptr},
    };
    for (const Case &c : cases) {
        RecorderClear();
        FldSetText("DAY", c.typed);
        FldSetFocus("DAY");
        EXPECT_EQ(CadDateNormalize(), c.stored ? 0 : -1) << c.typed;
        EXPECT_EQ(Day(), c.stored ? c.stored : c.typed) << c.typed;
        if (c.stored) {
            EXPECT_TRUE(RecorderBoxes().empty()) << c.typed << RecorderBoxesText();
        } else {
            ASSERT_EQ(RecorderBoxes().size(), 1u) << c.typed;
            EXPECT_EQ(RecorderBoxes()[0].text, std::string("“") + c.typed + "”は入力できません。");
        }
    }
    char today[DAT_TEXT_SIZE];
    DatToday(today);
    CtlAt(CtlIndexInSlot(slot, "NOTE"))->type = CTL_TYPE_AGE;
    FldSetText("DAY", "2000/01/01");
    FldSetFocus("DAY");
    CadAgeShow();
    EXPECT_EQ(FldTextOn("NOTE"), std::to_string(DatPart(today, 1) - 2000 - (strcmp(today + 5, "01/01") < 0)));
}
