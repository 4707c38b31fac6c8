// The calendar over a date field of data/screens/CAL.sql: the month grid, the start date and its era form,
// stepping, picking into the field, closing, and the refused open; the era conversions of the era file.
#include "common/dat.h"
#include "db/db.h"
#include "entry/dat_era.h"
#include "entry/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/cal.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include <gtest/gtest.h>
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
        ASSERT_EQ(fixture.Open("cal_run", SCREEN_DIR, {"CAL.mdb", "FSCRTBL3.SPC"}), "");
        folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", ERAS_NEWEST_FIRST));
        main = TestMainWindow("CalTestMain", DefWindowProcA);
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
