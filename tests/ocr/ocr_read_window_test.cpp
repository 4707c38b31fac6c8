// The reading window opened over fixture sheets on every database kind: its commands (editing state,
// unknown commands, shifts, ratios, marks), the mark-template move, the duplicate-number log, files dropped
// on the sheet window, the check-field list written back, the image check window, and commands from other
// processes (a second test program and the relay program), a designed sheet printed to PDF and read back.
// Every write is read back through a table opened afresh. Screenshots read_window.bmp, read_window_edit.bmp
// and with_frame.bmp are written beside the folder.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/input/scr_row.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_sheet.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/run/def.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/run/ocr_run.h"
#include "ocr/windows/ocr_view.h"
#include "ocr/design/pln.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/screens/scr_set.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/sheet/sht_tables.h"
#include "ocr/windows/with_frame.h"
#include "output/out_dev.h"
#include "tests/framework/layout_check.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/road/road_page.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "tests/support/test_windows.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr UINT COMMAND = SCRM_COMMAND;

struct OwnerLog {
    int opened = 0, notified = 0, closed = 0;
};
OwnerLog s_owner;

LRESULT CALLBACK ReadOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_OPENED)
        s_owner.opened++;
    else if (message == SCRM_NOTIFY)
        s_owner.notified++;
    else if (message == SCRM_CLOSED)
        s_owner.closed++;
    return DefWindowProcA(window, message, wparam, lparam);
}

// The messages of the test, one a line.
std::string Messages()
{
    std::string all;
    for (auto &b : RecorderBoxes())
        all += b.text + "\n";
    return all;
}

// Runs the program of the test's folder with the arguments and waits for it, dispatching the messages it
// sends meanwhile. Its exit code, or -1 when it could not start.
int RunAndPump(const std::string &program, const std::string &arguments, const std::string &folder = "")
{
    std::string line = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    for (;;) {
        DWORD rc = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000, QS_ALLINPUT | QS_SENDMESSAGE);
        if (rc == WAIT_OBJECT_0)
            break;
        if (rc == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 9);
            break;
        }
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    // Posted messages still waiting are handled too.
    MSG m;
    for (int i = 0; i < 20; i++) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
    return (int)code;
}

// A hand-built drop of the paths at a point of the sheet window.
HDROP MakeDrop(const std::vector<std::string> &paths, POINT at = {200, 200})
{
    size_t bytes = sizeof(DROPFILES) + 1;
    for (auto &p : paths)
        bytes += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto *d = (DROPFILES *)GlobalLock(memory);
    d->pFiles = sizeof(DROPFILES);
    d->pt = at;
    d->fWide = FALSE;
    char *p = (char *)(d + 1);
    for (auto &path : paths) {
        memcpy(p, path.c_str(), path.size() + 1);
        p += path.size() + 1;
    }
    *p = '\0';
    GlobalUnlock(memory);
    return (HDROP)memory;
}

// A small 24-bit BMP, black or white.
bool WriteBmp(const std::string &path, int width, int height, bool black)
{
    int row = (width * 3 + 3) & ~3;
    std::string bytes(54 + row * height, black ? '\0' : '\xff');
    BITMAPFILEHEADER f = {};
    f.bfType = 0x4D42;
    f.bfSize = (DWORD)bytes.size();
    f.bfOffBits = 54;
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    memcpy(&bytes[0], &f, sizeof f);
    memcpy(&bytes[14], &h, sizeof h);
    return TestWriteFile(path, bytes);
}

// A white 1-bit page, as the conversion writes it, with black squares (x, y, size in pixels).
bool WritePage(const std::string &path, int width, int height, const std::vector<RECT> &black)
{
    int row = ((width + 31) / 32) * 4;
    std::string bits((size_t)row * height, '\xff');
    for (const RECT &r : black)
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                bits[(size_t)(height - 1 - y) * row + x / 8] &= (char)~(0x80 >> (x % 8));
    BITMAPFILEHEADER f = {};
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 7874; // 200 dpi
    RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    f.bfType = 0x4D42;
    f.bfOffBits = sizeof f + sizeof h + sizeof palette;
    f.bfSize = f.bfOffBits + (DWORD)bits.size();
    std::string bytes((const char *)&f, sizeof f);
    bytes.append((const char *)&h, sizeof h);
    bytes.append((const char *)palette, sizeof palette);
    bytes += bits;
    return TestWriteFile(path, bytes);
}

class OcrReadWindowTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder, home;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        s_owner = OwnerLog();
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        std::string run = "ocr_read_window" + std::to_string(kind());
        ASSERT_EQ(fixture.Open(run.c_str(), SCREEN_DIR, {"NALOTERB.mdb", "SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}),
                  "");
        folder = fixture.Path();
        home = fixture.Home();
        ScrSetProgName("NaloKorve"); // works in its current folder: image and log folders of its own
        ScrPrepareWorkFolder();
        CreateDirectoryA(ScrImageFolder(), nullptr);
        CreateDirectoryA(ScrLogFolder(), nullptr);
        // The recognition engine's dictionary lies beside this program; the engine looks in the program folder.
        char self[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string dict = self;
        dict = dict.substr(0, dict.rfind('\\')) + "\\pattern.dic";
        ASSERT_TRUE(CopyFileA(dict.c_str(), (folder + "\\pattern.dic").c_str(), FALSE)) << dict;
        main = TestMainWindow("OcrReadWindowMain", ReadOwnerProc);
        OcrRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str());
        db_setserver(kind(), 7, kind() == DB_KIND_SERVER ? (std::string("127.0.0.1,") + port).c_str() : "");
        ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : folder.c_str());
        ShtSetDataDb("SHTREAD");
        ShtSetCurrentCode("0001");
        ShtSetDataKind(kind());
        OcrResetReadingState();
        if (kind() == DB_KIND_SERVER)
            RecorderScriptAnswer(IDYES); // the first run creates the database
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_IDX", "TESK_HMK", "TESK_LST", "TESK_LIN"})
            Exec(section, std::string("delete from ") + section);
        if (int tmk = db_openx(ShtDataFolder(), ShtDataDb(), "TESK_TMK", kind(), "TESKDATA", "TESK_TMK", ""); tmk > 0) {
            db_close(tmk);
            (void)db_droptblk(ShtDataFolder(), ShtDataDb(), "TESK_TMK", kind());
        }
        RecorderClear();
    }
    void TearDown() override
    {
        if (main) {
            if (HWND reading = ScrWindow(SCRW_DOVI_READ); reading && IsWindowVisible(reading))
                SendMessageA(reading, SCRM_CLOSE, 0, 0);
            ScrShutdown();
            DestroyWindow(main);
        }
        OcrSetViewerProgram(nullptr);
        ScrSetProgName("");
        fixture.Leave();
        ShtSetGeometry({});
        ShtSetScanDpi(200);
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
    }

    void Exec(const char *section, const std::string &sql)
    {
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    void Record(const std::string &columns = "", const std::string &values = "", const char *page = "0001")
    {
        Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"用紙サイズ\",\"用紙方向\"" +
                             (columns.empty() ? "" : "," + columns) + ") values (" + TestShellWord(page) +
                             ",'読取票','Ａ４','縦'" + (values.empty() ? "" : "," + values) + ")");
    }
    // A read item of page "0001": code, name, then more columns and SQL literals.
    void Item(const char *code, const char *name, const std::string &columns = "", const std::string &values = "")
    {
        Exec("TESK_FLD", std::string("insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\","
                                     "\"種別\",\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\",\"文字数\",\"タイトル位置\","
                                     "\"編集\",\"文字型\"") +
                             columns + ") values ('0001'," + TestShellWord(code) + "," + TestShellWord(name) + ",'" +
                             name + "','TESK',120,160,5,6,4,'←','左詰','文字'" + values + ")");
    }
    void IndexItem(const char *name)
    {
        Exec("TESK_IDX", std::string("insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") "
                                     "values ('0001','0001','") +
                             name + "',4)");
    }
    // A value of the first row a SELECT finds, read through a table opened afresh; "<none>" without a row.
    std::string Stored(const char *section, const std::string &where, const char *column)
    {
        int t = ShtOpenTable(section, "select * from %s where %s", ShtTableOf(section), where.c_str());
        if (t < 0)
            return "<open>";
        std::string value = db_fetch(t, 2) == 0 ? db_tostr(t, column) : "<none>";
        db_close(t);
        return value;
    }
    int Count(const char *section, const std::string &where = "1=1")
    {
        int t = ShtOpenTable(section, "select * from %s where %s", ShtTableOf(section), where.c_str());
        int n = 0;
        for (int rc = t > 0 ? db_fetch(t, 2) : -1; rc == 0; rc = db_nread(t))
            n++;
        if (t > 0)
            db_close(t);
        return n;
    }
    HWND Reading() { return ScrWindow(SCRW_DOVI_READ); }
    int ReadingSlot() { return ScrSlotOfWindow(Reading()); }
    void Open(int mode = 1)
    {
        ShowWindow(main, SW_SHOW);
        SetActiveWindow(main);
        ASSERT_EQ(OcrReadOpen("NALOTERB", "SHEET", "SHEET1", mode, 90), 0) << RecorderBoxesText();
        ASSERT_GE(ReadingSlot(), 0);
    }
    void Send(int command) { SendMessageA(Reading(), COMMAND, command, 0); }
    // A sheet of the key item "ID" and the entry item "age" apart from it, opened.
    void OpenWithItemAge()
    {
        Record();
        IndexItem("ID");
        Item("0001", "ID");
        Item("0002", "age");
        Exec("TESK_FLD", "update TESK_FLD set \"Ｘ座標\"=300,\"Ｙ座標\"=300 where \"領域名\"='age'");
        Open();
    }
    // A sheet of the key item "ID" opened in the editing state, the reading window in front.
    void OpenDesigning()
    {
        Record();
        IndexItem("ID");
        Item("0001", "ID");
        Open();
        Send(120);
        SetForegroundWindow(Reading());
    }
    std::string Text(const char *name)
    {
        char text[256] = "";
        CtlGetText(ReadingSlot(), name, text, sizeof text);
        return text;
    }
    bool Shown() const { return ScrWindow(SCRW_DOVI_READ) && IsWindowVisible(ScrWindow(SCRW_DOVI_READ)); }
    // A click at the middle of a control of the slot, or at a point of it given as fractions of its size.
    void Click(int slot, const char *name, double across = 0.5, double down = 0.5)
    {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(slot, name));
        ASSERT_TRUE(e) << name;
        HWND window = ScrSlotAt(slot)->window;
        SetActiveWindow(window);
        ScrSetCurrentSlot(slot);
        LPARAM at = MAKELPARAM(e->x + (int)(e->width * across), e->y + (int)(e->height * down));
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(window, WM_LBUTTONUP, 0, at);
    }
    // A click on item k (1-based) of a radio or check group without caption, as the group stacks its items.
    void ClickItem(int slot, const char *name, int k)
    {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(slot, name));
        ASSERT_TRUE(e) << name;
        int p = e->height / (std::max(e->decimals, 1) + 1);
        Click(slot, name, 3.0 * e->charSize / e->width, (double)k * p / e->height);
    }
    // Typed into a text control of the slot: focus, the edit box emptied, one WM_CHAR a byte, then Tab.
    void TypeInto(int slot, const char *name, const char *text)
    {
        ScrSetCurrentSlot(slot);
        FldSetFocus(name);
        HWND edit = ScrSlotAt(slot)->editBox;
        ASSERT_TRUE(edit) << name;
        SetWindowTextA(edit, "");
        for (const char *p = text; *p; p++)
            SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)*p, 0);
        SendMessageA(edit, WM_KEYDOWN, VK_TAB, 0);
        SendMessageA(edit, WM_KEYUP, VK_TAB, 0);
    }
    std::string TextOn(int slot, const char *name)
    {
        char text[256] = "";
        CtlGetText(slot, name, text, sizeof text);
        return text;
    }
    // A column of the screen rows in FLDCODE order ("a,b,"), through a connection of its own.
    std::string ScreenColumn(const char *table, const char *column, const char *code)
    {
        bool fields = strcmp(table, "S_FIELD") == 0;
        int t = db_open(ShtDataFolder(), ShtDataDb(), table, DB_KIND_JET, ScrLayoutFile(), fields ? "FLDTBL" : "SCRTBL",
                        "");
        if (t < 0)
            return "<open>";
        std::string out;
        for (int rc = db_fetch(t, 2); rc == 0; rc = db_nread(t))
            if (strcmp(db_getstr(t, "SCRCODE"), code) == 0 && (!fields || strcmp(db_getstr(t, "FLDEDT"), "BMAP") != 0))
                out += db_tostr(t, column) + std::string(",");
        db_close(t);
        return out;
    }
    // The settings screen of the input screen of the form, from the reading window's command, and from it the
    // field-order list by a click on its button; the list's slot.
    int OpenFieldOrderList(int form)
    {
        SetActiveWindow(Reading()); // the tool is clicked in the reading window
        Send(form == 2 ? 116 : 117);
        HWND set = ScrWindow(SCRW_SCRSET);
        EXPECT_TRUE(set && IsWindowVisible(set)) << Messages();
        if (ScrSetSlot() < 0)
            return -1;
        Click(ScrSetSlot(), "並び変更");
        EXPECT_FALSE(IsWindowVisible(set));
        return LstSlot();
    }
    void CloseList()
    {
        HWND list = ScrWindow(SCRW_LST);
        SetActiveWindow(list);
        ScrSetCurrentSlot(LstSlot());
        ScrSetLastKey(100);
        SendMessageA(list, COMMAND, 100, 0);
    }
    std::string Home(const char *program) { return home + "\\" + program; }
};

// ---- The window's commands ----

TEST_P(OcrReadWindowTest, CloseInTheEditingStateLeavesItFirstAndUnknownCommandsOnlyCommit)
{
    Record();
    IndexItem("氏名");
    Item("0001", "氏名");
    Open();
    EXPECT_EQ(s_owner.opened, 1);
    EXPECT_FALSE(IsWindowVisible(main)); // hidden while the reading window is open
    EXPECT_FALSE(IsWindowEnabled(main));
    TestShootWindow(Reading(), "..\\read_window.bmp");

    // An unknown command: the owner hears it, the message line is emptied, nothing else happens.
    FldSetTextOn(ReadingSlot(), "OCRMSG", "前の案内");
    int notified = s_owner.notified;
    Send(999);
    EXPECT_EQ(s_owner.notified, notified + 1);
    EXPECT_EQ(Text("OCRMSG"), "");
    EXPECT_EQ(g_reading.editing, 0);
    EXPECT_TRUE(Shown());

    Send(120);
    ASSERT_EQ(g_reading.editing, 1) << Messages();
    EXPECT_EQ(Text("EDITMSG2"), "シート全体を１mm単位でシフト");
    TestShootWindow(Reading(), "..\\read_window_edit.bmp");
    Send(100); // back to reading, the window stays
    EXPECT_EQ(g_reading.editing, 0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(s_owner.closed, 0);
    Send(100);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(s_owner.closed, 1);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(g_reading.papTable, -1);
    EXPECT_EQ(g_reading.hmkTable, -1);
    EXPECT_EQ(g_reading.idxTable, -1);
    EXPECT_EQ(Messages(), "");
}

TEST_P(OcrReadWindowTest, ShiftsAreStoredAndWarnedBeyondTwentyPixels)
{
    Record("\"横シフト\",\"縦シフト\"", "18,-20");
    Open();
    EXPECT_EQ(Text("LMGN"), "18");
    struct Step {
        int command;
        int stored;
        bool warned;
    };
    const Step steps[] = {{152, 19, false}, {152, 20, false}, {152, 21, true}, {152, 22, true}, {151, 21, true}};
    for (const auto &s : steps) {
        Send(s.command);
        EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "横シフト"), std::to_string(s.stored));
        EXPECT_EQ(MsgWinShown() == 1, s.warned) << s.stored;
        EXPECT_EQ(Text("LMGN"), std::to_string(s.stored));
    }
    Send(153); // the vertical shift goes below -20
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "縦シフト"), "-21");
    EXPECT_EQ(MsgWinShown(), 1);
    Send(154);
    EXPECT_EQ(MsgWinShown(), 0); // back within the limits: the warning closes
    EXPECT_EQ(Messages(), "");
}

TEST_P(OcrReadWindowTest, RatiosAreStoredInHundredthsAndShownAgainstTheResolution)
{
    Record();
    Open();
    EXPECT_EQ(Text("IMGRATE1"), "1.00"); // 200 dpi, the default ratio 2.00
    Send(156);
    EXPECT_EQ(Text("IMGRATE1"), "1.01");
    EXPECT_EQ(atof(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "イメージ割合01").c_str()), 1.99);
    EXPECT_EQ(MsgWinShown(), 0);
    for (int i = 0; i < 10; i++)
        Send(156);
    EXPECT_EQ(Text("IMGRATE1"), "1.11");
    EXPECT_EQ(MsgWinShown(), 1);
    EXPECT_NEAR(atof(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "イメージ割合01").c_str()), 1.89, 1e-9);
    Send(159); // vertical, stored with the code + 10
    EXPECT_EQ(Text("IMGRATE2"), "0.99");
    EXPECT_NEAR(atof(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "イメージ割合11").c_str()), 2.01, 1e-9);
}

TEST_P(OcrReadWindowTest, TheMarkTemplateMovesOnceIntoThePositionsOfTheFirstPage)
{
    Record();
    Exec("TESK_TMK", "insert into TESK_TMK (\"コード\",\"Ｘ１\",\"Ｙ１\",\"Ｘ２\",\"Ｙ２\",\"横幅\",\"高さ\") values "
                     "('01',40,41,1500,42,1654,2339),('02',60,61,2300,62,2480,3508)");
    Open();
    Send(100);
    EXPECT_EQ(Count("TESK_HMK"), 2);
    EXPECT_EQ(Stored("TESK_HMK", "\"コード\"='02'", "ＯＣＲコード"), "0001");
    EXPECT_EQ(Stored("TESK_HMK", "\"コード\"='02'", "Ｘ２"), "2300");
    EXPECT_EQ(Stored("TESK_HMK", "\"コード\"='01'", "高さ"), "2339");
    EXPECT_LT(db_openx(ShtDataFolder(), ShtDataDb(), "TESK_TMK", kind(), "TESKDATA", "TESK_TMK", ""), 0);
    Open(); // nothing more to move
    Send(100);
    EXPECT_EQ(Count("TESK_HMK"), 2);
    EXPECT_EQ(Messages(), "");
}

TEST_P(OcrReadWindowTest, RegisteringMarksNeedsBothMarksOfModeTwo)
{
    Record("LINESTYLE", "2");
    IndexItem("番号");
    Item("0001", "番号");
    Open();
    // No converted page: its message, nothing stored.
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(OcrRegisterMarks(1), -1);
    EXPECT_NE(Messages().find("イメージファイルが作成されていません。"), std::string::npos) << Messages();
    // A page with the top-left mark alone.
    int width = 1654, height = 2339;
    std::string page = std::string(ScrImageFolder()) + "\\CONV_200.BMP";
    ASSERT_TRUE(WritePage(page, width, height, {{47, 47, 63, 63}}));
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(OcrRegisterMarks(1), -1);
    EXPECT_NE(Messages().find("読み取ったイメージを補正するためのマーク“■”を認識できません。"), std::string::npos)
        << Messages();
    EXPECT_EQ(Count("TESK_HMK"), 0);
    // Erasing without a registration says so.
    RecorderClear();
    EXPECT_EQ(OcrRegisterMarks(2), -1);
    EXPECT_EQ(Messages(), "基準位置は登録されていません。\n");
}

// ---- The duplicate-number check ----

TEST_P(OcrReadWindowTest, EachRunOfEqualIdsIsLoggedOnceAndTheViewerStartedWithTheLogQuoted)
{
    Record("\"プレプリント\",\"プレプリント欄\"", "1,'ＩＤ'");
    IndexItem("氏名");
    Exec("TESK_LST", "drop table if exists OUTROWS");
    Exec("TESK_LST", "create table OUTROWS (\"氏名\" varchar(20), \"ＩＤ\" varchar(10))");
    Exec("TESK_LST", "insert into OUTROWS values ('あ','1'),('い','1'),('う','1'),('え','2'),('お','3'),('か','3')");
    int out = db_open(ShtDataFolder(), ShtDataDb(), "OUTROWS", kind(), "", "", "select * from OUTROWS");
    ASSERT_GT(out, 0) << RecorderBoxesText();
    OcrSetViewerProgram((home + "\\viewer_stub.exe").c_str());
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(OcrCheckDuplicateIds(out, ShtDataFolder(), ShtDataDb()), 0);
    std::string log = std::string(ScrLogFolder()) + "\\SHTREAD_ID.LOG";
    EXPECT_EQ(TestReadFile(log), "氏名 ＩＤ\r\n"
                                 "---------\r\n"
                                 "あ   1   \r\n"
                                 "い   1   \r\n"
                                 "う   1   \r\n"
                                 "---------\r\n"
                                 "お   3   \r\n"
                                 "か   3   \r\n");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("「ＩＤ」に重複する番号が登録されています。"), std::string::npos);
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(OcrCheckDuplicateIds(out, ShtDataFolder(), ShtDataDb()), 1);
    EXPECT_EQ(std::string(OcrLastViewerCommand()), home + "\\viewer_stub.exe \"" + log + "\"");
    db_close(out);
    // Without the flag the check does nothing.
    Exec("TESK_PAP", "update TESK_PAP set \"プレプリント\"=0");
    out = db_open(ShtDataFolder(), ShtDataDb(), "OUTROWS", kind(), "", "", "select * from OUTROWS");
    RecorderClear();
    EXPECT_EQ(OcrCheckDuplicateIds(out, ShtDataFolder(), ShtDataDb()), 0);
    EXPECT_TRUE(RecorderBoxes().empty());
    db_close(out);
    Exec("TESK_LST", "drop table OUTROWS");
    // The stand-in viewer closes with its window.
    if (HWND viewer = FindWindowA(nullptr, "SHTREAD_ID.LOG - ﾒﾓ帳"))
        PostMessageA(viewer, WM_CLOSE, 0, 0);
}

// ---- Files dropped on the sheet window ----

TEST_P(OcrReadWindowTest, DroppedFilesInTheEditingStateBecomeItemsWithinTheLimit)
{
    Record();
    Item("0001", "氏名");
    Open();
    Send(120);
    ASSERT_EQ(g_reading.editing, 1);
    RecorderClear();
    // Paths of exactly 100, 101 and 200 bytes, in a short folder wherever the build folder lies.
    std::string shortFolder = TestShortFolder("ocr_drop");
    auto pathOf = [&](size_t length) {
        std::string stem = shortFolder + "\\";
        return stem + std::string(length - stem.size() - 4, 'p') + ".BMP";
    };
    std::string p100 = pathOf(100), p101 = pathOf(101), p200 = pathOf(200);
    for (auto &p : {p100, p101, p200})
        ASSERT_TRUE(WriteBmp(p, 8, 8, true)) << p;
    ASSERT_EQ(p100.size(), 100u);
    EXPECT_EQ(OcrDropFiles(MakeDrop({p100})), 0) << Messages();
    EXPECT_EQ(Count("TESK_FLD", "\"領域コード\" like 'B%'"), 1);
    EXPECT_EQ(Messages(), "");
    for (auto &p : {p101, p200}) {
        RecorderClear();
        EXPECT_EQ(OcrDropFiles(MakeDrop({p})), -1);
        EXPECT_EQ(Messages(),
                  "ファイル名（フォルダ名を含む）は、100バイト以内の長さにしてください。\n\n〔" + p + "〕\n");
    }
    EXPECT_EQ(Count("TESK_FLD", "\"領域コード\" like 'B%'"), 1);
    // Other extensions and a folder are refused with their message.
    std::string doc = shortFolder + "\\memo.doc";
    ASSERT_TRUE(TestWriteFile(doc, "x"));
    RecorderClear();
    EXPECT_EQ(OcrDropFiles(MakeDrop({doc})), -1);
    EXPECT_EQ(Messages(), "拡張子“DOC”のファイルは使えません。\n\n〔" + doc + "〕\n");
    RecorderClear();
    EXPECT_EQ(OcrDropFiles(MakeDrop({shortFolder})), -1);
    EXPECT_NE(Messages().find("のファイルは使えません。"), std::string::npos);
    // A missing file named .BMP: the item editor's message, no row.
    RecorderClear();
    EXPECT_EQ(OcrDropFiles(MakeDrop({shortFolder + "\\none.BMP"})), -1);
    EXPECT_NE(Messages(), "");
    EXPECT_EQ(Count("TESK_FLD", "\"領域コード\" like 'B%'"), 1);
}

// ---- The check-field list written back ----

TEST_P(OcrReadWindowTest, TheCheckFieldListBecomesCheckFieldsInOneTransaction)
{
    Record();
    Item("0001", "氏名");
    Item("0002", "旧設問", ",\"重ね文字\"", ",'1,2'");
    Exec("TESK_FLD", "update TESK_FLD set \"編集\"='ﾁｪｯｸ' where \"領域コード\"='0002'");
    Exec("TESK_LST", "insert into TESK_LST (\"一覧コード\",\"領域コード\",\"領域名\",\"重ね文字\",\"横幅\") values "
                     "('001','','問１','1,2,3',0),('002','','問２','ABC',6),('003','','問３','',0)");
    Open();
    ShtCheckFieldLayout() = {30, 40, 12};
    ASSERT_EQ(ShtWriteCheckFields(), 0) << Messages();
    struct Expected {
        const char *code, *name, *boxes, *width;
    };
    const Expected rows[] = {{"0003", "問１", "3", "5"}, {"0004", "問２", "3", "6"}, {"0005", "問３", "1", "5"}};
    for (const auto &e : rows) {
        std::string where = std::string("\"領域コード\"='") + e.code + "'";
        EXPECT_EQ(Stored("TESK_FLD", where, "領域名"), e.name);
        EXPECT_EQ(Stored("TESK_FLD", where, "文字数"), e.boxes) << e.name;
        EXPECT_EQ(Stored("TESK_FLD", where, "横幅"), e.width) << e.name;
        EXPECT_EQ(Stored("TESK_FLD", where, "編集"), "ﾁｪｯｸ");
        EXPECT_EQ(Stored("TESK_FLD", where, "有効文字種"), "1100000000");
    }
    EXPECT_EQ(Stored("TESK_FLD", "\"領域コード\"='0004'", "Ｙ座標"), std::to_string(40 * 4 + 12 * 4));
    EXPECT_EQ(Stored("TESK_FLD", "\"領域コード\"='0002'", "領域名"), "<none>"); // no longer listed
    EXPECT_EQ(Stored("TESK_FLD", "\"領域コード\"='0001'", "領域名"), "氏名");   // not a check field
    EXPECT_EQ(Count("TESK_LST"), 0);

    // A write the database refuses: nothing of the sheet changes and the list keeps its rows.
    Exec("TESK_LST", "insert into TESK_LST (\"一覧コード\",\"領域コード\",\"領域名\",\"重ね文字\") values "
                     "('001','','問４','1,2'),('002','','拒否','1,2')");
    if (kind() == DB_KIND_SERVER)
        Exec("TESK_FLD", "alter table tesk_fld add constraint refuse_name check (\"領域名\" <> '拒否')");
    else
        Exec("TESK_FLD", "create trigger refuse_name before insert on TESK_FLD when new.\"領域名\"='拒否' "
                         "begin select raise(abort, 'refused'); end");
    RecorderClear();
    EXPECT_EQ(ShtWriteCheckFields(), -1);
    EXPECT_EQ(Count("TESK_LST"), 2);
    EXPECT_EQ(Count("TESK_FLD", "\"領域名\"='問４'"), 0);
    EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 3);
    if (kind() == DB_KIND_SERVER)
        Exec("TESK_FLD", "alter table tesk_fld drop constraint refuse_name");
}

// Questions imported from a file into the check-field list of the editing state: saving the list puts them
// on the sheet at the list's start and pitch; cancelling asks first and leaves the sheet as it was.
TEST_P(OcrReadWindowTest, ImportedQuestionsAreSavedOnTheSheetOrDiscardedOnCancel)
{
    Record();
    IndexItem("ID");
    Item("0001", "ID");
    ASSERT_TRUE(TestWriteFile(folder + "\\q.csv", "Q1,色は,\"赤,青,黄\"\r\nQ2,味は,\"甘,辛\"\r\n"));
    Open();
    Send(120);
    auto press = [](int code) { // a click on the list's button
        SetActiveWindow(ScrWindow(SCRW_LST));
        ScrSetCurrentSlot(LstSlot());
        ScrSetLastKey(code);
        SendMessageA(ScrWindow(SCRW_LST), COMMAND, code, 0);
    };
    for (int closing : {100, 24}) {
        SCOPED_TRACE(closing);
        Send(134);
        ASSERT_GE(LstSlot(), 0) << Messages();
        press(21);
        HWND csv = ScrWindow(SCRW_CSVINP);
        ASSERT_GE(ScrSlotOfWindow(csv), 0) << Messages();
        FldSetTextOn(ScrSlotOfWindow(csv), "TXTFILE", "q.csv");
        ScrSetCurrentSlot(ScrSlotOfWindow(csv));
        RecorderScriptAnswer(IDYES);
        SendMessageA(csv, COMMAND, 112, 0);
        FldSetTextOn(LstSlot(), "Ｘ座標", "30");
        FldSetTextOn(LstSlot(), "Ｙ座標", "60");
        FldSetTextOn(LstSlot(), "行送り", "12");
        RecorderClear();
        RecorderScriptAnswer(IDYES); // cancel: the changes are discarded
        press(closing);
        EXPECT_LT(LstSlot(), 0) << Messages();
        if (closing == 100) {
            EXPECT_NE(Messages().find("変更された内容を破棄してもよろしいですか？"), std::string::npos) << Messages();
            EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 0);
        }
    }
    EXPECT_EQ(Stored("TESK_FLD", "\"領域名\"='Q1'", "文字数"), "3");
    EXPECT_EQ(Stored("TESK_FLD", "\"領域名\"='Q2'", "Ｙ座標"), std::to_string((60 + 12) * 4));
    EXPECT_EQ(Stored("TESK_FLD", "\"領域名\"='Q2'", "Ｘ座標"), "120");
    EXPECT_EQ(Count("TESK_LST"), 0);
}

// The index values not on the sheet taken from the list window's initial values: all or nothing stored.
TEST_P(OcrReadWindowTest, IndexValuesFromTheListAreStoredOnlyWhenEveryItemHasOne)
{
    Record();
    std::string date = "日付" + std::to_string(kind()); // never given a value before this test
    Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\",\"初期値\") values "
                     "('0001','0001','組',2,'1'),('0001','0002','" +
                         date + "',8,''),('0001','0003','ID',4,'')");
    Item("0001", "ID");
    Open();
    LstSetInitialValue("組", "");
    RecorderClear();
    EXPECT_EQ(OcrIndexValuesFromList(), -1);
    EXPECT_EQ(Messages(), "“組”に値が設定されていません。\n");
    LstSetInitialValue("組", "3");
    RecorderClear();
    EXPECT_EQ(OcrIndexValuesFromList(), -1);
    EXPECT_EQ(Messages(), "“" + date + "”に値が設定されていません。\n");
    EXPECT_EQ(Stored("TESK_IDX", "\"項目名\"='組'", "初期値"), "1"); // nothing stored
    LstSetInitialValue(date.c_str(), "20261216");
    RecorderClear();
    EXPECT_EQ(OcrIndexValuesFromList(), 0) << Messages();
    EXPECT_EQ(Stored("TESK_IDX", "\"項目名\"='組'", "初期値"), "3");
    EXPECT_EQ(Stored("TESK_IDX", "\"項目名\"=" + TestShellWord(date) + "", "初期値"), "20261216");
    EXPECT_EQ(Stored("TESK_IDX", "\"項目名\"='ID'", "初期値"), ""); // on the sheet: not an initial value
}

// ---- The input-screen settings ----

// The settings above the list screen's field-order list, typed and clicked, are written back when the list
// closes: a changed heading first refits the column widths and keeps the list open once. The names are
// copied into the headings only after the question. Read back through tables opened afresh.
TEST_P(OcrReadWindowTest, TheListScreensFieldOrderSettingsAreWrittenBackWhenTheListCloses)
{
    Record("\"テーブル\",\"商品番号項目\",\"顧客番号項目\"", "'KEKKA','CODE','氏名,年齢'");
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "氏名");
    Item("0003", "年齢");
    Exec("TESK_FLD", "update TESK_FLD set \"タイトル\"='あなたの年齢を記入してください' where \"領域名\"='年齢'");
    Open();
    ShtSetHeadingSettings(1, 0);
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Messages();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Messages();
    // A width narrowed below its heading, as typed in the list's width column.
    {
        int t = db_open(ShtDataFolder(), ShtDataDb(), "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL", "");
        ASSERT_GT(t, 0);
        EXPECT_EQ(db_exec(t, "update S_FIELD set FLDSMSU=4 where SCRCODE='101' and FLDNAME='年齢'"), 0);
        db_close(t);
    }
    std::string widths = ScreenColumn("S_FIELD", "FLDSMSU", "101");
    int list = OpenFieldOrderList(1);
    ASSERT_GE(list, 0) << Messages();
    EXPECT_EQ(TextOn(list, "商品番号項目"), "CODE");
    EXPECT_EQ(TextOn(list, "顧客番号項目"), "氏名,年齢");
    EXPECT_EQ(atoi(TextOn(list, "タイトル高さ").c_str()), 1);
    EXPECT_EQ(atoi(TextOn(list, "行送り").c_str()), 24);
    EXPECT_EQ(TextOn(list, "一覧表項目種別"), "0");
    UpdateWindow(ScrWindow(SCRW_LST));
    TestShootWindow(ScrWindow(SCRW_LST), "..\\field_order_list.bmp");

    TypeInto(list, "商品番号項目", "NO");
    TypeInto(list, "顧客番号項目", "ID,SEI");
    TypeInto(list, "タイトル高さ", "2");
    TypeInto(list, "行送り", "30");
    ClickItem(list, "タイトル向き", 1);
    ClickItem(list, "一覧表項目種別", 2);
    EXPECT_EQ(TextOn(list, "一覧表項目種別"), "2");
    // The heading height changed: the widths are refitted, said, and the list stays open.
    RecorderClear();
    CloseList();
    EXPECT_EQ(LstSlot(), list);
    EXPECT_EQ(Messages(),
              "「横幅」(列幅)の調整を行いました。\n画面を閉じる場合は、もう一度、終了ボタンをクリックしてください。\n");
    EXPECT_EQ(ScreenColumn("S_SCREEN", "READER", "101"), "2,");
    EXPECT_EQ(ScreenColumn("S_SCREEN", "COMPORT", "101"), "1,");
    EXPECT_EQ(ScreenColumn("S_SCREEN", "SCRLPCH", "101"), "30,");
    // 15 full-width characters stood two to a column (two heading rows): 8 columns of two bytes.
    std::string fitted = ScreenColumn("S_FIELD", "FLDSMSU", "101");
    EXPECT_NE(fitted, widths);
    EXPECT_EQ(fitted.substr(fitted.rfind(',', fitted.size() - 2) + 1), "16,") << fitted;
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "商品番号項目"), "CODE"); // not yet
    CloseList();
    EXPECT_LT(LstSlot(), 0) << Messages();
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "商品番号項目"), "NO");
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "顧客番号項目"), "ID,SEI");
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "一覧表項目種別"), "2");

    // The settings come back as stored; the names go into the headings only when the user says yes.
    list = OpenFieldOrderList(1);
    ASSERT_GE(list, 0) << Messages();
    EXPECT_EQ(atoi(TextOn(list, "タイトル高さ").c_str()), 2);
    EXPECT_EQ(TextOn(list, "タイトル向き"), "1");
    EXPECT_EQ(TextOn(list, "顧客番号項目"), "ID,SEI");
    std::string titles = ScreenColumn("S_FIELD", "FLDTITLE", "101");
    RecorderClear();
    RecorderScriptAnswer(IDNO);
    Click(list, "KOMCOPY");
    EXPECT_NE(Messages().find("｢項目名｣の列を｢見出し｣にコピーします。"), std::string::npos) << Messages();
    EXPECT_EQ(ScreenColumn("S_FIELD", "FLDTITLE", "101"), titles);
    RecorderScriptAnswer(IDYES);
    Click(list, "KOMCOPY");
    EXPECT_EQ(ScreenColumn("S_FIELD", "FLDTITLE", "101"), ScreenColumn("S_FIELD", "FLDNAME", "101"));
    EXPECT_NE(titles, ScreenColumn("S_FIELD", "FLDTITLE", "101"));
    CloseList();
    CloseList();
    EXPECT_LT(LstSlot(), 0) << Messages();
}

// The card screen's settings: the comparison box enables the size and folder controls; line pitch, image size
// and both boxes are written back when the list closes.
TEST_P(OcrReadWindowTest, TheCardScreensFieldOrderSettingsAreWrittenBackWhenTheListCloses)
{
    Record("\"テーブル\"", "'KEKKA'");
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "氏名");
    Open();
    ASSERT_EQ(ShtBuildScreenRecord(2), 0) << Messages();
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Messages();
    // The settings window, opened by a click on the reading window's card button, takes clicks on its rebuild
    // tick through the input queue, on and off, the first one too.
    SetForegroundWindow(Reading());
    Pump(200);
    const ScrSlot &reading = *ScrSlotAt(ReadingSlot());
    const CtlEntry *card = nullptr;
    for (int i = reading.firstControl; i < reading.firstControl + reading.controlCount && !card; i++)
        if (CtlIsButton(CtlAt(i)->type) && CtlAt(i)->returnCode == 116 && CtlAt(i)->state == CTL_ENABLED)
            card = CtlAt(i);
    ASSERT_TRUE(card);
    POINT at = {card->x + card->width / 2, card->y + card->height / 2};
    if (!card->keyButton)
        at.x -= reading.drawX, at.y -= reading.drawY;
    ClickClient(Reading(), at);
    ASSERT_TRUE(PumpUntil([&] { return ScrSetSlot() >= 0; }, 3000)) << Messages();
    UpdateWindow(ScrWindow(SCRW_SCRSET));
    TestShootWindow(ScrWindow(SCRW_SCRSET), "..\\screen_settings.bmp");
    Pump(200);
    // Anywhere on the lone tick: its box, its foot, the blank square left of it (where the first click of a walk
    // went and was lost) and its label.
    const CtlEntry *tick = CtlAt(CtlIndexInSlot(ScrSetSlot(), "更新"));
    ASSERT_TRUE(tick);
    int c = tick->charSize;
    const POINT points[] = {{c + 1, c + 1}, {3 * c + 1, c + 1}, {3 * c + 1, tick->height - 2}, {9 * c, c + 1}};
    const char *shown = "1";
    for (const POINT &at : points) {
        POINT p = {tick->x + at.x, tick->y + at.y};
        ClientToScreen(ScrWindow(SCRW_SCRSET), &p);
        ClickScreen(p);
        EXPECT_TRUE(PumpUntil([&] { return TextOn(ScrSetSlot(), "更新") == shown; }, 2000))
            << at.x << "," << at.y << " of " << tick->width << " x " << tick->height << ": "
            << TextOn(ScrSetSlot(), "更新");
        shown = shown[0] == '1' ? "0" : "1";
        Pump(GetDoubleClickTime() + 100); // no double click
    }
    SendMessageA(ScrWindow(SCRW_SCRSET), COMMAND, 100, 0);
    ASSERT_LT(ScrSetSlot(), 0);
    int list = OpenFieldOrderList(2);
    ASSERT_GE(list, 0) << Messages();
    auto enabled = [&](const char *name) { return CtlAt(CtlIndexInSlot(list, name))->state == CTL_ENABLED; };
    EXPECT_EQ(TextOn(list, "ｲﾒｰｼﾞ比較修正"), "0");
    EXPECT_FALSE(enabled("ｲﾒｰｼﾞｻｲｽﾞ"));
    EXPECT_EQ(atoi(TextOn(list, "ｲﾒｰｼﾞｻｲｽﾞ").c_str()), 73);
    // The usual folder by its drive and last folder, within the field's width of 60 however deep it lies.
    std::string usual = ScrImageFolder(), hint = TextOn(list, "PATHMSG");
    EXPECT_EQ(hint.find("(通常は“" + usual.substr(0, 3)), 0u) << hint;
    EXPECT_NE(hint.find(usual.substr(usual.rfind('\\')) + "”)"), std::string::npos) << hint;
    EXPECT_LE(hint.size(), std::string("(通常は“”)").size() + 60) << hint;
    ClickItem(list, "ｲﾒｰｼﾞ比較修正", 1);
    EXPECT_EQ(TextOn(list, "ｲﾒｰｼﾞ比較修正"), "1");
    EXPECT_TRUE(enabled("ｲﾒｰｼﾞｻｲｽﾞ"));
    EXPECT_TRUE(enabled("比較イメージパス"));
    UpdateWindow(ScrWindow(SCRW_LST));
    TestShootWindow(ScrWindow(SCRW_LST), "..\\field_order_card.bmp");
    TypeInto(list, "ｲﾒｰｼﾞｻｲｽﾞ", "120");
    TypeInto(list, "行送り", "28");
    ClickItem(list, "比較イメージパス", 1);
    EXPECT_EQ(TextOn(list, "比較イメージパス"), "1");
    CloseList();
    EXPECT_LT(LstSlot(), 0) << Messages();
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "画面の形式"), "1");
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "比較イメージパス"), "1");
    EXPECT_EQ(ScreenColumn("S_SCREEN", "LINCNT", "201"), "120,");
    EXPECT_EQ(ScreenColumn("S_SCREEN", "SCRLPCH", "201"), "28,");
}

TEST(OcrCheckFieldChoices, CountsOfChoicesAndItemNames)
{
    RecorderInstall();
    struct Case {
        const char *overlay;
        int count;
    };
    for (const Case &c : {Case{"1,2,3", 3}, Case{"ABC", 3}, Case{"", 1}, Case{"男,^,女", 3}, Case{"はい", 4}})
        EXPECT_EQ(ShtChoiceCount(c.overlay), c.count) << c.overlay;
    struct Name {
        const char *name;
        int result;
        bool message;
    };
    for (const Name &n :
         {Name{"date", -1, true}, Name{"Image", -1, true}, Name{"１組", 0, true}, Name{"組１", 0, false}}) {
        RecorderClear();
        EXPECT_EQ(ShtCheckItemName(n.name, "001"), n.result) << n.name;
        EXPECT_EQ(!RecorderBoxes().empty(), n.message) << n.name;
    }
}

// ---- The designer under real input ----

namespace
{
HWND Popup() { return ScrWindow(SCRW_SEL); }
bool PopupShown() { return CtlCandidateOpen(); }
// The list of a tool's choices shown.
bool ChoicesShown()
{
    RECT r;
    return Popup() && IsWindowVisible(Popup()) && GetClientRect(Popup(), &r) && r.bottom > 10;
}
// A click on a row of the shown popup list (rows counted from 1 of count).
void ChoosePopupRow(int row, int count)
{
    RECT client;
    GetClientRect(Popup(), &client);
    ClickClient(Popup(), {client.right / 2, (2 * row - 1) * client.bottom / (2 * count)});
}
// A real click on a control of a slot: its middle, in the window's client area.
void ClickControl(int slot, const char *name)
{
    const ScrSlot *s = ScrSlotAt(slot);
    const CtlEntry *e = CtlAt(CtlIndexInSlot(slot, name));
    ASSERT_TRUE(s && e) << name;
    bool fixed = e->keyButton || e->kind == CTL_KIND_STANDARD || e->kind == CTL_KIND_FT;
    POINT p = {e->x + e->width / 2 - (fixed ? 0 : s->scrollX), e->y + e->height / 2 - (fixed ? 0 : s->scrollY)};
    ClickClient(s->window, p);
}
// The PDF printer made the default, its dialog skipped, for the life of the object; folder() is where its
// files arrive (empty without one).
class PdfPrinter
{
  public:
    PdfPrinter()
    {
        std::string answer = std::string(BUILD_DIR_UNIX) + "/read_window_printer.txt";
        if (TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(answer),
                        BUILD_DIR_UNIX))
            pdfFolder = TestTrimmed(TestReadFile(TestHostPath(answer)));
        OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    }
    ~PdfPrinter() { OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr); }
    const std::string &folder() const { return pdfFolder; }
    // The first PDF new since the files of before whose text holds the words (on any page); "" when none came.
    std::string Printed(std::set<std::string> before, const std::string &words) const
    {
        for (std::string file = TestWaitNewPdf(pdfFolder, before); !file.empty();
             file = TestWaitNewPdf(pdfFolder, before)) {
            before.insert(file.substr(file.rfind('/') + 1));
            RoadPdf pdf(file, BUILD_DIR_UNIX);
            for (int page = 1; page <= pdf.Pages(); page++)
                if (pdf.Text(page).find(words) != std::string::npos)
                    return file;
        }
        return "";
    }

  private:
    std::string pdfFolder;
};

// The sheet print dialog's margins and scale taken as where the page is printed, then its [実 行] clicked: the
// new PDF whose text holds the words, "" when the dialog stayed open or no such PDF came.
std::string PrintFromDialog(const PdfPrinter &printer, const std::set<std::string> &before, const std::string &words,
                            RoadPrintPlace &place)
{
    auto number = [](const char *name) {
        char text[16] = "";
        CtlGetText(PrnSheetSlot(), name, text, sizeof text);
        return atoi(text);
    };
    place.shiftX = number("LFTMGN") - 5;
    place.shiftY = number("TOPMGN") - 5;
    place.scale = number("WARIAI");
    ClickControl(PrnSheetSlot(), "DEF01");
    if (!PumpUntil([] { return PrnSheetSlot() < 0; }, 30000))
        return "";
    return printer.Printed(before, words);
}
} // namespace

// Right clicks on the sheet in the editing state open the menu of the place clicked every time, whichever
// screen was current before; its choices open the item editor on a new item or the one under the pointer,
// and the new item is on the sheet at once and passes the sheet check.
TEST_P(OcrReadWindowTest, RightClicksOpenTheMenuOfThePlaceAndItsChoicesOpenTheEditor)
{
    Record();
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    Send(120);
    ASSERT_EQ(g_reading.editing, 1);
    HWND sheet = ScrWindow(SCRW_OCR);
    ASSERT_TRUE(sheet && IsWindowVisible(sheet));
    SetForegroundWindow(Reading());
    RECT client;
    GetClientRect(sheet, &client);
    ASSERT_GT(client.right, 300);
    ASSERT_GT(client.bottom, 300);
    const std::string emptyMenu = "記  入  欄 作 成,チェック欄 作 成,テキスト項目作成,フォーム編集終了";
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) // the reading window's commands leave its own screen current
            ScrSetCurrentSlot(ReadingSlot());
        POINT at = {client.right / 2 + (i % 5) * client.right / 12, client.bottom / 2 + (i / 5) * client.bottom / 10};
        ClickClient(sheet, at, true);
        ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
        EXPECT_EQ(SelLastPopupText(), emptyMenu);
        ClickClient(sheet, {client.right / 3, client.bottom / 3}); // a left click elsewhere closes it
        ASSERT_TRUE(PumpUntil([] { return !PopupShown(); }, 2000));
    }
    EXPECT_LT(PlnPanelSlot(), 0);

    // "記入欄作成": the editor on a new entry box where the menu was opened.
    ScrSetCurrentSlot(ReadingSlot());
    ClickClient(sheet, {client.right / 2, client.bottom / 2}, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000));
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_menu.bmp");
    ChoosePopupRow(1, 4);
    ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() >= 0; }, 2000)) << Messages();
    CtlPutText(PlnPanelSlot(), "領域名", "AGE");
    CtlPutText(PlnPanelSlot(), "文字数", "3");
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
    ASSERT_LT(PlnPanelSlot(), 0) << Messages();
    EXPECT_EQ(Count("TESK_FLD", "\"領域名\"='AGE'"), 1);
    int age = CtlIndexInSlot(ShtSheetSlot(), "AGE");
    ASSERT_GE(age, 0) << "the new item is on the sheet";
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), 0) << Messages();

    // "記入欄編集" on the new item: the editor opens on it.
    int left, top, right, bottom;
    CtlHitRect(age, &left, &top, &right, &bottom);
    const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
    POINT on = {(left + right) / 2 - s->scrollX, (top + bottom) / 2 - s->scrollY};
    ScrSetCurrentSlot(ReadingSlot());
    ClickClient(sheet, on, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000));
    EXPECT_EQ(std::string(SelLastPopupText()).find("記 入 欄 編 集"), 0u) << SelLastPopupText();
    ChoosePopupRow(1, ScrProgKind == 2 ? 4 : 5);
    ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() >= 0; }, 2000)) << Messages();
    char name[64] = "";
    CtlGetText(PlnPanelSlot(), "領域名", name, sizeof name);
    EXPECT_STREQ(name, "AGE");
    // A right click while the editor is open changes nothing.
    ClickClient(sheet, {client.right / 2, client.bottom / 2}, true);
    Pump(200);
    if (PopupShown()) {
        ChoosePopupRow(1, 4);
        Pump(200);
    }
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
    EXPECT_LT(PlnPanelSlot(), 0) << Messages();
    EXPECT_EQ(Count("TESK_FLD"), 2);
}

// Every choice of both menus does its work under real clicks: on an empty place the item editor of each kind
// (closed untouched, it asks whether the new item is dropped, and writes nothing) and the end of the editing state, and
// in the reading state the editing state; on an item its editor, its repeat settings, a copy and its deletion, read
// back afresh.
TEST_P(OcrReadWindowTest, EveryChoiceOfTheMenusDoesItsWork)
{
    struct AsNaloTerb { // the program that hosts the designer: its item menu has no master definition
        int kept = ScrProgKind;
        AsNaloTerb() { ScrProgKind = 2; }
        ~AsNaloTerb() { ScrProgKind = kept; }
    } program;
    OpenWithItemAge();
    HWND sheet = ScrWindow(SCRW_OCR);
    RECT client;
    GetClientRect(sheet, &client);
    const POINT empty = {client.right / 2, client.bottom / 5};
    auto choose = [&](POINT at, int row, int rows) {
        SetForegroundWindow(Reading());
        ScrSetCurrentSlot(ReadingSlot());
        ClickClient(sheet, at, true);
        ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
        ChoosePopupRow(row, rows);
        Pump(200);
    };
    auto closeEditor = [&] {
        SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
        ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() < 0; }, 2000)) << Messages();
    };
    // The reading state's menu: its first row enters the editing state.
    choose(empty, 1, 1);
    ASSERT_EQ(g_reading.editing, 1) << Messages();
    struct Editor {
        int row, kind;
    } editors[] = {{1, PLN_ENTRY}, {2, PLN_CHECK}, {3, PLN_TEXT}};
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.row);
        choose(empty, e.row, 4);
        ASSERT_GE(PlnPanelSlot(), 0) << Messages();
        EXPECT_EQ(PlnKind(), e.kind);
        RecorderClear();
        RecorderScriptAnswer(IDYES);
        closeEditor();
        EXPECT_NE(Messages().find("追加されません"), std::string::npos) << Messages();
        EXPECT_EQ(Count("TESK_FLD"), 2);
    }
    // The item's menu, on "age".
    int age = CtlIndexInSlot(ShtSheetSlot(), "age");
    ASSERT_GE(age, 0);
    auto onAge = [&] {
        int left, top, right, bottom;
        CtlHitRect(CtlIndexInSlot(ShtSheetSlot(), "age"), &left, &top, &right, &bottom);
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        return POINT{(left + right) / 2 - s->scrollX, (top + bottom) / 2 - s->scrollY};
    };
    choose(onAge(), 1, 4); // 編集
    ASSERT_GE(PlnPanelSlot(), 0) << Messages();
    EXPECT_EQ(PlnKind(), PLN_ENTRY);
    char name[64] = "";
    CtlGetText(PlnPanelSlot(), "領域名", name, sizeof name);
    EXPECT_STREQ(name, "age");
    closeEditor();
    choose(onAge(), 2, 4); // 繰返し項目
    ASSERT_GE(PlnPanelSlot(), 0) << Messages();
    EXPECT_EQ(PlnKind(), PLN_REPEAT);
    closeEditor();
    EXPECT_EQ(Count("TESK_FLD"), 2);
    // 複写: a copy of the same name beside it, on the sheet at once.
    choose(onAge(), 4, 4);
    EXPECT_EQ(Count("TESK_FLD", "\"領域名\"='age'"), 2) << Messages();
    auto onSheet = [](const char *code) {
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
            if (strcmp(CtlAt(i)->fldCode, code) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(onSheet("0003"));
    // 削除 of the item under the pointer, asked first.
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    choose(onAge(), 3, 4);
    EXPECT_NE(Messages().find("を削除してもよろしいですか？"), std::string::npos) << Messages();
    EXPECT_EQ(Count("TESK_FLD"), 2);
    EXPECT_EQ(Count("TESK_FLD", "\"領域コード\"='0002'"), 0);
    EXPECT_FALSE(onSheet("0002"));
    EXPECT_TRUE(onSheet("0003"));
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_menu_done.bmp");
    // The empty place's last row ends the editing state.
    choose(empty, 4, 4);
    EXPECT_EQ(g_reading.editing, 0) << Messages();
}

// In the editing state the empty place's menu of a sheet that names its output table offers the table's
// columns; the column chosen becomes an entry box named after it where the menu was opened, of its type and
// width, read back from TESK_FLD opened afresh. A sheet without an output table has no such row, and a table
// not there (dropped behind the window) is said and makes nothing.
TEST_P(OcrReadWindowTest, AColumnOfTheOutputTableBecomesAnEntryBoxWhereTheMenuWasOpened)
{
    auto sql = [&](const char *text) {
        int h = db_connect(ShtDataFolder(), ShtDataDb(), "KEKKA", kind());
        ASSERT_GT(h, 0) << Messages();
        db_runsql(h, text, 1);
        db_disconn(h);
    };
    sql("drop table if exists KEKKA");
    sql("create table KEKKA (ID varchar(6), NAME varchar(12), AGE integer)");
    Record("\"テーブル\"", "'KEKKA'");
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "OCREDT"); // 編集
    ASSERT_TRUE(PumpUntil([] { return g_reading.editing == 1; }, 3000)) << Messages();
    HWND sheet = ScrWindow(SCRW_OCR);
    RECT client;
    GetClientRect(sheet, &client);
    struct Case {
        int row;
        POINT at;
        const char *name, *type;
        int boxes;
    } cases[] = {{2, {client.right / 2, client.bottom / 3}, "NAME", "文字", 12},
                 {3, {client.right / 3, client.bottom / 2}, "AGE", "数値", 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetForegroundWindow(Reading());
        ClickClient(sheet, c.at, true);
        ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
        EXPECT_STREQ(SelLastPopupText(),
                     "記  入  欄 作 成,チェック欄 作 成,テキスト項目作成,フォーム編集終了,出力項目から記入欄作成");
        ChoosePopupRow(5, 5);
        ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no column list" << Messages();
        EXPECT_STREQ(SelLastPopupText(), "\"ID\",\"NAME\",\"AGE\"");
        if (kind() == DB_KIND_JET && c.row == 2)
            TestShootWindow(Reading(), "..\\output_column_list.bmp");
        ChoosePopupRow(c.row, 3);
        ASSERT_TRUE(PumpUntil([&] { return CtlIndexInSlot(ShtSheetSlot(), c.name) >= 0; }, 2000)) << Messages();
        std::string where = std::string("\"領域名\"='") + c.name + "'";
        EXPECT_EQ(Stored("TESK_FLD", where, "文字型"), c.type);
        EXPECT_EQ(Stored("TESK_FLD", where, "文字数"), std::to_string(c.boxes));
        EXPECT_EQ(Stored("TESK_FLD", where, "領域コード").substr(0, 1), "0"); // an entry box
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        int x = atoi(Stored("TESK_FLD", where, "Ｘ座標").c_str()),
            y = atoi(Stored("TESK_FLD", where, "Ｙ座標").c_str());
        EXPECT_NEAR(x, c.at.x + s->scrollX, 2);
        EXPECT_NEAR(y, c.at.y + s->scrollY, 2);
    }
    EXPECT_EQ(Count("TESK_FLD"), 3);
    EXPECT_EQ(Messages(), "");
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\output_column_items.bmp");

    // The table gone: the list cannot be shown, and nothing is made.
    sql("drop table KEKKA");
    SetForegroundWindow(Reading());
    ClickClient(sheet, {client.right / 4, client.bottom / 4}, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
    ChoosePopupRow(5, 5);
    ASSERT_TRUE(PumpUntil([] { return Messages() != ""; }, 2000));
    EXPECT_EQ(Messages(), "“KEKKA”をオープンできません。\n");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Count("TESK_FLD"), 3);

    // A sheet that names no output table: the menu of four rows.
    Exec("TESK_PAP", "update TESK_PAP set \"テーブル\"=''");
    SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
    Open();
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "OCREDT");
    ASSERT_TRUE(PumpUntil([] { return g_reading.editing == 1; }, 3000)) << Messages();
    ClickClient(ScrWindow(SCRW_OCR), {client.right / 4, client.bottom / 4}, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
    EXPECT_STREQ(SelLastPopupText(), "記  入  欄 作 成,チェック欄 作 成,テキスト項目作成,フォーム編集終了");
}

// The card opened from the reading window's tools: the menu of its empty part lists the card's fields
// ("スクリーン"); a field marked ＃ (無効) in the list's 使用 column, by the input mode's key, a click, F11 and
// the candidate, is stored in its definition row and is gone from the card built again on closing the list.
TEST_P(OcrReadWindowTest, TheCardsScreenMenuListsItsFieldsAndOneLeftOffLeavesTheCard)
{
    Record("\"テーブル\"", "'KEKKA'");
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "氏名");
    Item("0003", "年齢");
    Open();
    ASSERT_EQ(ShtBuildScreenRecord(2), 0) << Messages();
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Messages();
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "CARDINP");
    ASSERT_TRUE(PumpUntil([] { return ScrSetSlot() >= 0; }, 3000)) << Messages();
    // 〔実行〕 with Ctrl held: the screen opens as it was generated, without the comparison with the sheet.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(ScrWindow(SCRW_SCRSET), SCRM_COMMAND, 112, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    HWND card = ScrWindow(SCRW_CAD);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(card) && ScrSlotOfWindow(card) >= 0; }, 3000)) << Messages();
    int cardSlot = ScrSlotOfWindow(card);
    ASSERT_GE(CtlIndexInSlot(cardSlot, "年齢"), 0);
    RECT before;
    GetWindowRect(card, &before);
    if (kind() == DB_KIND_JET) {
        UpdateWindow(card);
        TestShootWindow(card, "..\\card_field_before.bmp");
    }
    // A place of the card's client area below its band that no control covers, high up so that the menu
    // opened there has room below it.
    auto emptyPlace = [&] {
        const ScrSlot *s = ScrSlotAt(ScrSlotOfWindow(card));
        RECT client;
        GetClientRect(card, &client);
        for (int y = s->topBand + 12; y < client.bottom - 12; y += 10)
            for (int x = client.right - 12; x > 12; x -= 10) {
                bool covered = false;
                for (int i = s->firstControl; i < s->firstControl + s->controlCount && !covered; i++) {
                    const CtlEntry *e = CtlAt(i);
                    covered = e->state != CTL_HIDDEN && x + s->scrollX >= e->x - 4 &&
                              x + s->scrollX <= e->x + e->width + 4 && y + s->scrollY >= e->y - 4 &&
                              y + s->scrollY <= e->y + e->height + 4;
                }
                if (!covered)
                    return POINT{x, y};
            }
        return POINT{-1, -1};
    };
    POINT empty = emptyPlace();
    ASSERT_GE(empty.x, 0);
    SetForegroundWindow(card);
    ClickClient(card, empty, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu" << Messages();
    EXPECT_STREQ(SelLastPopupText(), "スクリーン,フィールド配置開始");
    ChoosePopupRow(1, 2);
    ASSERT_TRUE(PumpUntil([] { return LstSlot() >= 0; }, 3000)) << Messages();
    int list = LstSlot();
    HWND listWindow = ScrWindow(SCRW_LST);
    int row = 0;
    for (int r = 1; r <= 20 && !row; r++)
        if (TextOn(list, ("FLDTITLE" + std::string(r < 10 ? "0" : "") + std::to_string(r)).c_str()) == "年齢")
            row = r;
    ASSERT_GT(row, 0);
    char cell[16];
    snprintf(cell, sizeof cell, "FLDLOCK%02d", row);
    EXPECT_EQ(TextOn(list, cell), "○");
    if (kind() == DB_KIND_JET) {
        UpdateWindow(listWindow);
        TestShootWindow(listWindow, "..\\card_field_list.bmp");
    }
    SetForegroundWindow(listWindow);
    ClickControl(list, "FKEY12"); // out of the drag mode: the cells take input
    ClickControl(list, cell);
    Keys({VK_F11});
    ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no candidates" << Messages();
    ChoosePopupRow(2, 2); // ＃=無効
    ASSERT_TRUE(PumpUntil([&] { return TextOn(list, cell) == "＃"; }, 2000)) << Messages();
    ClickControl(list, "FKEY00"); // close
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    // Read back through the definition table opened afresh; the card built again without the field.
    int t = db_open(ShtDataFolder(), ShtDataDb(), "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL",
                    "select * from S_FIELD where SCRCODE='201' and FLDNAME='年齢'");
    ASSERT_GT(t, 0);
    ASSERT_EQ(db_fetch(t, 2), 0);
    EXPECT_STREQ(db_getstr(t, "FLDLOCK"), "＃");
    db_close(t);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(card) && ScrSlotOfWindow(card) >= 0; }, 3000)) << Messages();
    cardSlot = ScrSlotOfWindow(card);
    EXPECT_LT(CtlIndexInSlot(cardSlot, "年齢"), 0);
    EXPECT_GE(CtlIndexInSlot(cardSlot, "氏名"), 0);
    RECT after;
    GetWindowRect(card, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_EQ(Messages(), "");
    if (kind() == DB_KIND_JET) {
        UpdateWindow(card);
        TestShootWindow(card, "..\\card_field_left_off.bmp");
    }
    SendMessageA(card, SCRM_CLOSE, 0, 0);
}

// The input screens of a sheet without screens, by real clicks: the first click on [ｶｰﾄﾞ] or [一覧] makes the
// screen and opens it; closed and clicked again, the settings window's [実 行] opens it with no advice to
// rebuild, the sheet being unchanged (its items named in small letters, which a server reports in capitals).
// The card opened for layout keeps its window from one close to the next open: its stored size, read back
// through a table opened afresh, gives the same window every time.
TEST_P(OcrReadWindowTest, AScreenJustMadeOpensAgainFromItsSettingsAndTheCardKeepsItsSize)
{
    Record("\"テーブル\"", "'scrrun'");
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "name");
    Item("0003", "num1");
    Exec("TESK_FLD", "update TESK_FLD set \"文字型\"='数値',\"最小値\"='0',\"最大値\"='9999',\"編集\"='右詰' "
                     "where \"領域名\"='num1'");
    Item("0004", "q1");
    Exec("TESK_FLD", "update TESK_FLD set \"文字型\"='数値',\"編集\"='ﾁｪｯｸ',\"少数部桁数\"=5,\"しきい値\"=30,"
                     "\"文字数\"=1 where \"領域名\"='q1'");
    {
        // The screen definitions of an earlier run (a server's lie in the kept test folder) are gone.
        int t = db_open(ShtDataFolder(), ShtDataDb(), "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL", "");
        ASSERT_GT(t, 0) << Messages();
        EXPECT_EQ(db_exec(t, "delete from S_FIELD where SCRCODE in ('101','201')"), 0);
        db_close(t);
        t = db_open(ShtDataFolder(), ShtDataDb(), "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
        ASSERT_GT(t, 0) << Messages();
        EXPECT_EQ(db_exec(t, "delete from S_SCREEN where SCRCODE in ('101','201')"), 0);
        db_close(t);
    }
    Open();
    for (int form : {2, 1}) {
        SCOPED_TRACE(form);
        const char *tool = form == 2 ? "CARDINP" : "LISTINP";
        HWND screen = ScrWindow(form == 2 ? SCRW_CAD : SCRW_LST);
        auto shown = [&] { return IsWindowVisible(screen) && ScrSlotOfWindow(screen) >= 0; };
        auto close = [&] {
            SetForegroundWindow(screen);
            ClickControl(ScrSlotOfWindow(screen), "FKEY00");
            ASSERT_TRUE(PumpUntil([&] { return !shown(); }, 3000)) << Messages();
        };
        // Opened through the settings window's [実 行]: its window rectangle.
        auto openFromSettings = [&](RECT &frame) {
            SetForegroundWindow(Reading());
            ClickControl(ReadingSlot(), tool);
            ASSERT_TRUE(PumpUntil([] { return ScrSetSlot() >= 0; }, 3000)) << Messages();
            SetForegroundWindow(ScrWindow(SCRW_SCRSET));
            ClickControl(ScrSetSlot(), "SCRDISP");
            ASSERT_TRUE(PumpUntil(shown, 3000)) << Messages();
            EXPECT_LT(ScrSetSlot(), 0);
            EXPECT_EQ(Messages(), "");
            GetWindowRect(screen, &frame);
        };
        SetForegroundWindow(Reading());
        ClickControl(ReadingSlot(), tool);
        ASSERT_TRUE(PumpUntil(shown, 3000)) << Messages();
        RECT first, second, third;
        GetWindowRect(screen, &first);
        const ScrSlot metrics = *ScrSlotAt(ScrSlotOfWindow(screen));
        ASSERT_NO_FATAL_FAILURE(close());
        EXPECT_EQ(Messages(), "");
        ASSERT_NO_FATAL_FAILURE(openFromSettings(second));
        ASSERT_NO_FATAL_FAILURE(close());
        if (form == 1)
            continue;
        ASSERT_NO_FATAL_FAILURE(openFromSettings(third));
        ASSERT_NO_FATAL_FAILURE(close());
        // Made as large as the screen first, then kept to whole characters and rows of that size.
        int width = second.right - second.left, height = second.bottom - second.top;
        EXPECT_LE(width, first.right - first.left);
        EXPECT_GT(width, first.right - first.left - metrics.charWidth);
        EXPECT_LE(height, first.bottom - first.top);
        EXPECT_GT(height, first.bottom - first.top - metrics.rowPitch);
        EXPECT_EQ(third.right - third.left, width);
        EXPECT_EQ(third.bottom - third.top, height);
        EXPECT_EQ(ScreenColumn("S_SCREEN", "SCRWID", "201"), std::to_string(width / metrics.charWidth) + ",");
    }
}

// Outside NaloTerb an entry item's menu has the master definition as its second row: it opens 記入欄一覧,
// where the master columns are, and the rows after it keep their work (repeat settings, deletion, copy).
TEST_P(OcrReadWindowTest, TheFiveRowItemMenuOfOtherProgramsDoesEachRowsWork)
{
    ASSERT_NE(ScrProgKind, 2);
    OpenWithItemAge();
    Send(120);
    HWND sheet = ScrWindow(SCRW_OCR);
    auto choose = [&](int row) {
        int left, top, right, bottom;
        CtlHitRect(CtlIndexInSlot(ShtSheetSlot(), "age"), &left, &top, &right, &bottom);
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        SetForegroundWindow(Reading());
        ScrSetCurrentSlot(ReadingSlot());
        ClickClient(sheet, {(left + right) / 2 - s->scrollX, (top + bottom) / 2 - s->scrollY}, true);
        ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
        EXPECT_EQ(std::string(SelLastPopupText()).find("記 入 欄 編 集,参照マスター定義"), 0u) << SelLastPopupText();
        ChoosePopupRow(row, 5);
        Pump(200);
    };
    choose(2);
    ASSERT_GE(LstSlot(), 0) << Messages();
    EXPECT_EQ(TestWindowText(ScrWindow(SCRW_LST)), "記入欄一覧");
    ClickControl(LstSlot(), "FKEY00");
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    choose(3);
    ASSERT_GE(PlnPanelSlot(), 0) << Messages();
    EXPECT_EQ(PlnKind(), PLN_REPEAT);
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() < 0; }, 2000)) << Messages();
    EXPECT_EQ(Count("TESK_FLD"), 2);
    choose(5);
    EXPECT_EQ(Count("TESK_FLD", "\"領域名\"='age'"), 2) << Messages();
}

// The key item field made on entering the editing state has as many boxes as the definition gives the key;
// a key item wider than that is refused when the sheet is checked, before any sheet is read.
TEST_P(OcrReadWindowTest, TheKeyItemKeepsTheDefinitionsLength)
{
    Record();
    IndexItem("ID"); // 4 characters
    Open();
    RecorderClear();
    Send(120);
    ASSERT_EQ(g_reading.editing, 1);
    EXPECT_EQ(Stored("TESK_FLD", "\"領域名\"='ID'", "文字数"), "4") << Messages();
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), 0) << Messages();
    Exec("TESK_FLD", "update TESK_FLD set \"文字数\"=6 where \"領域名\"='ID'");
    ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_NE(Messages().find("キー項目“ID”の桁数(6)が、シート定義の「キー項目」の桁数(4)を越えています。"),
              std::string::npos)
        << Messages();
    // The editing ended and the print tool clicked, as a user meets the check: the message on screen and no
    // print dialog.
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "OCREDT");
    ASSERT_TRUE(PumpUntil([] { return g_reading.editing == 0; }, 3000)) << Messages();
    RecorderClear();
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "PRINT");
    EXPECT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); }, 3000));
    EXPECT_LT(PrnSheetSlot(), 0);
    EXPECT_NE(Messages().find("キー項目“ID”の桁数(6)"), std::string::npos) << Messages();
}

// The check-field list under real input: its five buttons shown with their captions within a 1024 x 768
// screen; a question typed and saved through "保存して終了" becomes a check field that passes the sheet
// check; "キャンセル" asks and keeps the sheet as it was; × asks whether to save.
TEST_P(OcrReadWindowTest, TheCheckFieldListSavesThroughItsButtonAndAsksBeforeItCloses)
{
    OpenDesigning();
    // A question typed in the first empty row, below the sheet's check fields, its last cell left in the
    // edit; with a pitch, the row pitch is typed first.
    auto typeQuestion = [&](const char *name, const char *pitch = "") {
        int fields = Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'");
        Send(134);
        ASSERT_GE(LstSlot(), 0) << Messages();
        SetForegroundWindow(ScrWindow(SCRW_LST));
        Pump(100);
        if (pitch[0]) {
            ClickControl(LstSlot(), "行送り");
            Type(pitch);
        }
        char cell[32];
        snprintf(cell, sizeof cell, "領域名%02d", fields + 1);
        ClickControl(LstSlot(), cell);
        Type(name);
        Keys({VK_TAB, VK_TAB});
        Type("123");
    };
    typeQuestion("q");
    HWND list = ScrWindow(SCRW_LST);
    if (kind() == DB_KIND_JET)
        TestShootWindow(list, "..\\check_list.bmp");
    RECT frame;
    GetWindowRect(list, &frame);
    EXPECT_LE(frame.right - frame.left, 1024);
    EXPECT_LE(frame.bottom - frame.top, 768);
    // Every cell, heading and help line within the window.
    RECT client;
    GetClientRect(list, &client);
    const ScrSlot *grid = ScrSlotAt(LstSlot());
    for (int i = grid->firstControl; i < grid->firstControl + grid->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (e->state != CTL_HIDDEN && !e->keyButton) {
            EXPECT_LE(e->x + e->width, client.right) << e->name;
        }
    }
    for (const char *button : {"HOZON", "CANSEL", "TXTINP", "RECDDEL", "SETUMON"}) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(LstSlot(), button));
        ASSERT_TRUE(e) << button;
        EXPECT_NE(e->caption[0], '\0') << button;
        EXPECT_NE(e->state, CTL_HIDDEN) << button;
        EXPECT_LE(e->x + e->width, frame.right - frame.left) << button;
        // Not under a key of the function-key bar.
        const ScrSlot *s = ScrSlotAt(LstSlot());
        for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
            const CtlEntry *k = CtlAt(i);
            if (!k->keyButton || k->state == CTL_HIDDEN)
                continue;
            RECT a = {e->x, e->y, e->x + e->width, e->y + e->height},
                 b = {k->x, k->y, k->x + k->width, k->y + k->height};
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &a, &b)) << button << " under " << k->name;
        }
    }
    RecorderClear();
    ClickControl(LstSlot(), "HOZON");
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 1) << Messages();
    EXPECT_EQ(Stored("TESK_FLD", "\"編集\"='ﾁｪｯｸ'", "重ね文字"), "123");
    EXPECT_EQ(Stored("TESK_FLD", "\"編集\"='ﾁｪｯｸ'", "少数部桁数"), "1"); // typed without 最大数
    std::string name = Stored("TESK_FLD", "\"編集\"='ﾁｪｯｸ'", "領域名");
    EXPECT_GE(CtlIndexInSlot(ShtSheetSlot(), name.c_str()), 0) << name;
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), 0) << Messages();

    // キャンセル: asked, answered yes, nothing saved.
    typeQuestion("r");
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    ClickControl(LstSlot(), "CANSEL");
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    EXPECT_NE(Messages().find("変更された内容を破棄してもよろしいですか？"), std::string::npos) << Messages();
    EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 1);

    // ×: asked whether to save; no discards, yes saves.
    for (int answer : {IDNO, IDYES}) {
        // One check field on the sheet gives no pitch for the next: typed before saving.
        typeQuestion(answer == IDNO ? "s" : "t", answer == IDNO ? "" : "16");
        RecorderClear();
        RecorderScriptAnswer(answer);
        PostMessageA(ScrWindow(SCRW_LST), WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
        EXPECT_NE(Messages().find("変更された内容を保存しますか？"), std::string::npos) << Messages();
        EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), answer == IDNO ? 1 : 2) << Messages();
    }
}

// A row typed into 記入欄一覧 or テキスト項目一覧 under real input is on the sheet as soon as the list closes,
// with the defaults a new item gets, and the sheet passes its check.
TEST_P(OcrReadWindowTest, ARowTypedInTheFieldListIsDrawnAndPassesTheCheck)
{
    Record();
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    Send(120);
    struct List {
        int row;            // the tool's choice
        const char *column; // the column typed into
        const char *typed;
    } lists[] = {{1, "領域名", "age"}, {2, "重ね文字", "note"}};
    for (const List &l : lists) {
        SCOPED_TRACE(l.column);
        SetForegroundWindow(Reading());
        ScrSetLastRow(l.row);
        Send(123);
        ASSERT_GE(LstSlot(), 0) << Messages();
        SetForegroundWindow(ScrWindow(SCRW_LST));
        Pump(100);
        std::string cell;
        for (int row = 1; row <= 30 && cell.empty(); row++) {
            char name[32], text[64] = "";
            snprintf(name, sizeof name, "%s%02d", l.column, row);
            CtlGetText(LstSlot(), name, text, sizeof text);
            if (!text[0])
                cell = name;
        }
        ASSERT_FALSE(cell.empty());
        ClickControl(LstSlot(), "FKEY12"); // 入力: from choosing rows to typing
        ClickControl(LstSlot(), cell.c_str());
        Type(l.typed);
        Keys({VK_TAB});
        EXPECT_EQ(Messages(), "");
        if (kind() == DB_KIND_JET)
            TestShootWindow(ScrWindow(SCRW_LST), l.row == 1 ? "..\\field_list.bmp" : "..\\text_list.bmp");
        RecorderClear();
        ClickControl(LstSlot(), "FKEY00");
        ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
        std::string where = std::string("\"") + l.column + "\"=" + TestShellWord(l.typed) + "";
        EXPECT_EQ(Count("TESK_FLD", where), 1) << Messages();
        EXPECT_EQ(Stored("TESK_FLD", where, "種別"), "TESK");
        std::string code = Stored("TESK_FLD", where, "領域コード");
        EXPECT_EQ(code[0], l.row == 1 ? '0' : 'T') << code;
        if (l.row == 1) {
            EXPECT_EQ(Stored("TESK_FLD", where, "文字型"), "文字");
        }
        const ScrSlot *sheet = ScrSlotAt(ShtSheetSlot());
        int item = -1;
        for (int i = sheet->firstControl; i < sheet->firstControl + sheet->controlCount; i++)
            if (code == CtlAt(i)->fldCode)
                item = i;
        ASSERT_GE(item, 0) << "drawn on the sheet";
        EXPECT_GT(CtlAt(item)->width, 0);
        EXPECT_GT(CtlAt(item)->height, 0);
        RecorderClear();
        EXPECT_EQ(ShtCheckSheet(), 0) << Messages();
    }
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_list_rows.bmp");
}

// The reading window's list editors lie within the work area of the screen they open on, their scroll bars
// included, pass the layout check, and reach their last column by clicks on the scroll bar's arrow; in
// 記入欄一覧 a value typed there is stored; the input-screen settings window passes the layout check too. Run on
// the test display and, as ocr_small_screen_test, on a screen of 1024 x 768.
TEST_P(OcrReadWindowTest, TheListEditorsFitTheScreenAndScrollToTheirLastColumns)
{
    TestCopyProgramPictures(folder); // the buttons' pictures, as users have them
    Record("\"テーブル\"", "'KEKKA'");
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    auto within = [&](const RECT &r) {
        return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
    };
    auto shoot = [&](HWND window, const std::string &name) {
        RECT frame;
        GetWindowRect(window, &frame);
        if (kind() == DB_KIND_JET)
            TestShootScreen(frame,
                            ("..\\" + name + (GetSystemMetrics(SM_CXSCREEN) <= 1024 ? "_small" : "") + ".bmp").c_str());
    };
    // Built at run time, these lists are met by no check of the screen databases: their layout is checked here.
    auto layout = [](int slot, const char *name) {
        std::string failures;
        for (const std::string &f : LayoutCheckSlot(slot, name))
            failures += f + "\n";
        return failures;
    };
    struct Editor {
        const char *title;
        int command, row, editing; // the tool command and its choice, in the editing state or not
        const char *close;         // the button that closes it
    } editors[] = {
        {"記入欄一覧", 123, 1, 1, "FKEY00"},
        {"テキスト項目一覧", 123, 2, 1, "FKEY00"},
        {"チェック欄一覧", 134, 0, 1, "CANSEL"},
        {"記入欄並び順変更", 133, 1, 1, "FKEY00"},
        {"記入欄・チェック欄移動", 121, 1, 1, "FKEY00"},
        {"マーク欄一覧", 134, 1, 0, "FKEY00"},
        {"質問内容一覧", 134, 2, 0, "FKEY00"},
        {"説明文等一覧", 134, 3, 0, "FKEY00"},
        {"囲み枠一覧", 134, 4, 0, "FKEY00"},
    };
    // The status line holds the message of a run stopped on a key already stored, a key of ten digits
    // included; the words it had were cut at "(書込みをキャンセルし", and the check names the cut.
    auto status = [this](const char *text) {
        std::string all;
        for (const std::string &f : LayoutCheckFieldTexts(ReadingSlot(), "reading", "OCRMSG", {text}))
            all += f + "\n";
        return all;
    };
    EXPECT_EQ(status("“1234567890”は登録済み(書込みをキャンセルしました)"), "");
    EXPECT_NE(status("“101”は、すでに登録されています。(書込みをキャンセルしました)")
                  .find("OCRMSG: text cut after 56 of its 63 bytes"),
              std::string::npos)
        << status("“101”は、すでに登録されています。(書込みをキャンセルしました)");
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.title);
        if (g_reading.editing != e.editing)
            Send(120);
        ASSERT_EQ(g_reading.editing, e.editing);
        SetForegroundWindow(Reading());
        ScrSetLastRow(e.row);
        Send(e.command);
        ASSERT_GE(LstSlot(), 0) << Messages();
        HWND list = ScrWindow(SCRW_LST);
        EXPECT_EQ(TestWindowText(list), e.title);
        SetForegroundWindow(list);
        Pump(100);
        RECT frame, client;
        GetWindowRect(list, &frame);
        GetClientRect(list, &client);
        EXPECT_TRUE(within(frame)) << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom
                                   << " on " << work.right << " x " << work.bottom;
        EXPECT_EQ(layout(LstSlot(), e.title), "");
        // The last cell of the first row, and the horizontal bar when the columns run past the window.
        const ScrSlot *s = ScrSlotAt(LstSlot());
        const CtlEntry *last = nullptr;
        for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
            const CtlEntry *c = CtlAt(i);
            size_t n = strlen(c->name);
            if (n > 2 && strcmp(c->name + n - 2, "01") == 0 && c->state != CTL_HIDDEN && (!last || c->x > last->x))
                last = c;
        }
        ASSERT_TRUE(last);
        auto inView = [&] {
            const ScrSlot *now = ScrSlotAt(LstSlot());
            return last->x - now->scrollX >= 0 && last->x - now->scrollX + last->width <= client.right;
        };
        if (!inView()) {
            SCROLLBARINFO bar = {};
            bar.cbSize = sizeof bar;
            ASSERT_TRUE(GetScrollBarInfo(list, OBJID_HSCROLL, &bar));
            EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no scroll bar";
            EXPECT_TRUE(within(bar.rcScrollBar)) << bar.rcScrollBar.bottom << " below " << work.bottom;
            POINT arrow = {bar.rcScrollBar.right - GetSystemMetrics(SM_CXHSCROLL) / 2,
                           (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
            for (int i = 0; i < 300 && !inView(); i++) {
                ClickScreen(arrow);
                Pump(10);
            }
        }
        ASSERT_TRUE(inView()) << "scrolled to " << ScrSlotAt(LstSlot())->scrollX << " of " << last->name << " at "
                              << last->x;
        if (e.command == 123 && e.row == 1) {
            ClickControl(LstSlot(), "FKEY12"); // 入力: from choosing rows to typing
            ClickControl(LstSlot(), last->name);
            Type("12");
            Keys({VK_TAB});
        }
        shoot(list, "list_" + std::to_string(e.command) + "_" + std::to_string(e.row));
        RecorderClear();
        ClickControl(LstSlot(), e.close);
        ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
        if (e.command == 123 && e.row == 1) {
            EXPECT_EQ(Stored("TESK_FLD", "\"領域名\"='ID'", "行文字数"), "12") << Messages();
        }
    }
    // The input-screen settings window of the card form, and the field-order list it opens (the list form's
    // screen record is left to its own test: on the server kind it lies in the test folder, kept between runs).
    for (int form : {2}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(ShtBuildScreenRecord(form), 0) << Messages();
        ASSERT_EQ(ShtRebuildScreenFields(form), 0) << Messages();
        SetActiveWindow(Reading());
        Send(form == 2 ? 116 : 117);
        ASSERT_GE(ScrSetSlot(), 0) << Messages();
        HWND set = ScrWindow(SCRW_SCRSET);
        RECT frame;
        GetWindowRect(set, &frame);
        EXPECT_TRUE(within(frame)) << frame.right << "," << frame.bottom;
        shoot(set, "screen_settings_" + std::to_string(form));
        EXPECT_EQ(layout(ScrSetSlot(), "screen_settings"), "");
        SendMessageA(set, COMMAND, 100, 0);
        ASSERT_LT(ScrSetSlot(), 0);
        ASSERT_GE(OpenFieldOrderList(form), 0) << Messages();
        HWND list = ScrWindow(SCRW_LST);
        Pump(100);
        GetWindowRect(list, &frame);
        EXPECT_TRUE(within(frame)) << frame.right << "," << frame.bottom;
        shoot(list, "field_order_" + std::to_string(form));
        EXPECT_EQ(layout(LstSlot(), "field_order"), "");
        CloseList();
        ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    }
}

// Bad input in the designer under real input: right clicks on the rulers and on the tools open no menu
// and change nothing; an item dragged off the page, out of the window or onto the paper's margin beyond the
// page, stays whole on the page where it was let go (stored so), no longer follows the pointer, and the
// sheet passes its check.
TEST_P(OcrReadWindowTest, BadInputInTheDesignerGetsItsMessageAndLosesNothing)
{
    Record();
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    Send(120);
    ASSERT_EQ(g_reading.editing, 1);
    SetForegroundWindow(Reading());
    for (POINT p : {POINT{OCR_SHEET_LEFT + 100, OCR_SHEET_TOP - 8}, POINT{OCR_SHEET_LEFT - 15, OCR_SHEET_TOP + 100},
                    POINT{300, 20}}) {
        SCOPED_TRACE(p.x);
        RecorderClear();
        ClickClient(Reading(), p, true);
        Pump(300);
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(Messages(), "");
    }
    EXPECT_EQ(Count("TESK_FLD"), 1);

    HWND sheet = ScrWindow(SCRW_OCR);
    RECT view;
    GetWindowRect(sheet, &view);
    int id = CtlIndexInSlot(ShtSheetSlot(), "ID");
    ASSERT_GE(id, 0);
    const int pageWidth = 210 * 4, pageHeight = 297 * 4;
    struct Drop {
        const char *where;
        POINT to; // on the screen
    } drops[] = {
        {"right of the window", {view.right + 60, (view.top + view.bottom) / 2}},
        {"the margin beyond the page", {view.right - 30, view.top + 200}},
        {"above and left of the window", {view.left - 30, view.top - 40}},
    };
    for (const Drop &d : drops) {
        SCOPED_TRACE(d.where);
        ScrSetCurrentSlot(ReadingSlot()); // the tools were used last
        int left, top, right, bottom;
        CtlHitRect(id, &left, &top, &right, &bottom);
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        POINT from = {(left + right) / 2 - s->scrollX, (top + bottom) / 2 - s->scrollY};
        ClientToScreen(sheet, &from);
        RecorderClear();
        DragScreen(from, d.to);
        Pump(200);
        int x = atoi(Stored("TESK_FLD", "\"領域名\"='ID'", "Ｘ座標").c_str());
        int y = atoi(Stored("TESK_FLD", "\"領域名\"='ID'", "Ｙ座標").c_str());
        const CtlEntry *e = CtlAt(id);
        EXPECT_EQ(x, e->x);
        EXPECT_GE(x, 0);
        EXPECT_LE(x + e->width, pageWidth);
        EXPECT_GE(y, 0);
        EXPECT_LE(y + e->height, pageHeight);
        EXPECT_NE(x, 120) << "moved";
        // The pointer back over the sheet without a button: the item stays.
        SetCursorPos((view.left + view.right) / 2, (view.top + view.bottom) / 2);
        Pump(200);
        EXPECT_EQ(CtlAt(id)->x, x);
        RecorderClear();
        EXPECT_EQ(ShtCheckSheet(), 0) << Messages();
    }
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_drag.bmp");
    EXPECT_EQ(Count("TESK_FLD"), 1);
}

// Names a list cannot take, typed by real input: in 記入欄一覧 a duplicate name and a row without a name
// are stored as typed and the sheet check names each; in the check-field list a reserved name keeps the
// list open with its message and saves nothing until it is changed.
TEST_P(OcrReadWindowTest, BadNamesInTheListsGetTheirMessagesAndLoseNothing)
{
    Record();
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "age");
    Exec("TESK_FLD", "update TESK_FLD set \"Ｘ座標\"=200 where \"領域名\"='age'");
    Open();
    Send(120);
    SetForegroundWindow(Reading());
    ScrSetLastRow(1); // 記入欄一覧
    Send(123);
    ASSERT_GE(LstSlot(), 0) << Messages();
    SetForegroundWindow(ScrWindow(SCRW_LST));
    Pump(100);
    ClickControl(LstSlot(), "FKEY12"); // 入力: from choosing rows to typing
    ClickControl(LstSlot(), "領域名03");
    Type("age");
    Keys({VK_TAB});
    ClickControl(LstSlot(), "タイトル04");
    Type("q");
    Keys({VK_TAB});
    RecorderClear();
    ClickControl(LstSlot(), "FKEY00");
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(Count("TESK_FLD"), 4);
    EXPECT_EQ(Count("TESK_FLD", "\"領域名\"='age'"), 2);
    EXPECT_EQ(Count("TESK_FLD", "coalesce(\"領域名\",'')='' and \"タイトル\"='q'"), 1);
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_EQ(Messages(), "フィールド名“age”は、重複しています。〔0002＝0003〕\n");
    Exec("TESK_FLD", "update TESK_FLD set \"領域名\"='age2' where \"領域コード\"='0003'");
    ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_EQ(Messages(), "No.0004のフィールド名が空白です。\n");

    // The check-field list: "date" is refused when saving and the list stays; the name changed, it saves.
    SetForegroundWindow(Reading());
    Send(134);
    ASSERT_GE(LstSlot(), 0) << Messages();
    SetForegroundWindow(ScrWindow(SCRW_LST));
    Pump(100);
    ClickControl(LstSlot(), "領域名01");
    Type("date");
    Keys({VK_TAB, VK_TAB});
    Type("12");
    RecorderClear();
    ClickControl(LstSlot(), "HOZON");
    Pump(300);
    ASSERT_GE(LstSlot(), 0) << "the list stays open";
    EXPECT_EQ(Messages(), "「項目名」に“date”は使用できません。\n　[001]\n");
    EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 0);
    ClickControl(LstSlot(), "領域名01");
    Keys({VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
    Type("q");
    Keys({VK_TAB});
    RecorderClear();
    ClickControl(LstSlot(), "HOZON");
    ASSERT_TRUE(PumpUntil([] { return LstSlot() < 0; }, 3000)) << Messages();
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(Count("TESK_FLD", "\"編集\"='ﾁｪｯｸ'"), 1);
    EXPECT_EQ(Stored("TESK_FLD", "\"編集\"='ﾁｪｯｸ'", "領域名"), "q");
    EXPECT_GE(CtlIndexInSlot(ShtSheetSlot(), "q"), 0);
}

// ---- A designed sheet printed ----

// A sheet designed by hand and printed through the window's print tool and its dialog to the PDF printer:
// the item made through the menu's "記入欄作成" and the item editor stands on the printed page beside the key
// item, its boxes and its title, in the dialog's PDF set of margins and scale.
TEST_P(OcrReadWindowTest, AnItemMadeThroughTheMenuIsPrintedBesideTheKeyItem)
{
    PdfPrinter printer;
    ASSERT_FALSE(printer.folder().empty()) << "no PDF printer";
    RoadPrintPlace place;
    ASSERT_TRUE(PrinterOffset(place.offsetX, place.offsetY)) << "no default printer";
    Record();
    IndexItem("ID");
    Open();
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "OCREDT"); // 編集: the key item's field is made
    ASSERT_TRUE(PumpUntil([] { return g_reading.editing == 1; }, 3000)) << Messages();
    HWND sheet = ScrWindow(SCRW_OCR);
    RECT client;
    GetClientRect(sheet, &client);
    ClickClient(sheet, {client.right / 2, client.bottom / 3}, true);
    ASSERT_TRUE(PumpUntil(PopupShown, 2000)) << "no menu";
    ChoosePopupRow(1, 4); // 記入欄作成
    ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() >= 0; }, 2000)) << Messages();
    SetForegroundWindow(ScrWindow(SCRW_PLN));
    for (auto [field, text] :
         {std::pair<const char *, const char *>{"領域名", "age"}, {"タイトル", "years"}, {"文字数", "3"}}) {
        ClickControl(PlnPanelSlot(), field);
        Keys({VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
        Type(text);
    }
    if (kind() == DB_KIND_JET)
        TestShootWindow(ScrWindow(SCRW_PLN), "..\\entry_editor.bmp");
    ClickControl(PlnPanelSlot(), "C00");
    ASSERT_TRUE(PumpUntil([] { return PlnPanelSlot() < 0; }, 3000)) << Messages();
    ASSERT_EQ(Count("TESK_FLD", "\"領域名\"='age' and \"タイトル\"='years' and \"文字数\"=3"), 1) << Messages();
    RecorderClear();

    // The editing ended by [編集]; [印刷] and the dialog's [実 行]: the new PDF whose page holds the new item's
    // title.
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "OCREDT");
    ASSERT_TRUE(PumpUntil([] { return g_reading.editing == 0; }, 3000)) << Messages();
    EXPECT_EQ(Messages(), "");
    std::set<std::string> before = TestPdfFiles(printer.folder());
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "PRINT");
    ASSERT_TRUE(PumpUntil([] { return PrnSheetSlot() >= 0; }, 3000)) << Messages();
    SetForegroundWindow(ScrWindow(SCRW_PRNSHEET));
    Pump(100);
    // "ＰＤＦファイルに出力" ticked: the PDF set of margins and scale (103 %), as for the PDF printer.
    const CtlEntry *pdfSet = CtlAt(CtlIndexInSlot(PrnSheetSlot(), "PDFPUT"));
    ASSERT_TRUE(pdfSet);
    ClickClient(ScrWindow(SCRW_PRNSHEET), {pdfSet->x + 3 * pdfSet->charSize, pdfSet->y + pdfSet->height / 2});
    EXPECT_EQ(TextOn(PrnSheetSlot(), "WARIAI"), "103");
    if (kind() == DB_KIND_JET)
        TestShootWindow(ScrWindow(SCRW_PRNSHEET), "..\\prn_sheet_dialog.bmp");
    std::string pdf = PrintFromDialog(printer, before, "years", place);
    EXPECT_EQ(Messages(), "");
    ASSERT_FALSE(pdf.empty()) << "no PDF with the new item's title came";
    RoadPdf printed(pdf, BUILD_DIR_UNIX);
    EXPECT_EQ(printed.Pages(), 1);
    RoadPage page;
    ASSERT_TRUE(printed.Render(1, page));
    for (const char *name : {"ID", "age"}) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ShtSheetSlot(), name));
        ASSERT_TRUE(e) << name;
        for (int n : {1, e->length}) {
            RoadBox box = PrintedBox(*e, n, place);
            EXPECT_TRUE(page.FrameAt(box, 0.5, true)) << name << " box " << n << " at " << box.x << "," << box.y;
        }
    }
}

// [印刷] as the scanner type leaves it, by real clicks: a sheet whose type is not chosen yet, a one-sided one and
// a set of two sheets open the print dialog at the click, for the page shown; a two-sided sheet offers its
// sides first, and the dialog prints the side or sides chosen.
TEST_P(OcrReadWindowTest, ThePrintToolOffersTheSidesOnlyForATwoSidedSheet)
{
    Record();
    Record("", "", "0002");
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    // The print tool clicked: the dialog, or the list of sides, shows; the dialog's sheet mode.
    auto clickPrint = [&] {
        SetForegroundWindow(Reading());
        ClickControl(ReadingSlot(), "PRINT");
        PumpUntil([] { return ChoicesShown() || PrnSheetSlot() >= 0; }, 3000);
    };
    auto cancel = [&] {
        ASSERT_GE(PrnSheetSlot(), 0) << Messages();
        ClickControl(PrnSheetSlot(), "DEF00");
        ASSERT_TRUE(PumpUntil([] { return PrnSheetSlot() < 0; }, 3000));
    };
    auto chooseType = [&](int row) {
        SetForegroundWindow(Reading());
        ClickControl(ReadingSlot(), "SCNTYPE");
        ASSERT_TRUE(PumpUntil(ChoicesShown, 2000)) << "no list of scanner types";
        ChoosePopupRow(row, 4);
        ASSERT_TRUE(PumpUntil([] { return !ChoicesShown(); }, 2000));
    };
    clickPrint();
    EXPECT_FALSE(ChoicesShown()) << "no scanner type yet";
    EXPECT_EQ(PrnSheetSettings().sheetMode, 0);
    cancel();
    for (int type : {2, 4}) { // ＡＤＦ, ＡＤＦ２枚１組
        SCOPED_TRACE(type);
        chooseType(type);
        EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "予備１"), std::to_string(type));
        clickPrint();
        EXPECT_FALSE(ChoicesShown());
        EXPECT_EQ(PrnSheetSettings().sheetMode, 0);
        cancel();
    }
    chooseType(3); // ＡＤＦ両面
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "予備１"), "3");
    clickPrint();
    ASSERT_TRUE(ChoicesShown()) << "no choice of sides";
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_print_sides.bmp");
    ChoosePopupRow(1, 2); // 片面のみ印刷
    ASSERT_TRUE(PumpUntil([] { return PrnSheetSlot() >= 0; }, 3000)) << Messages();
    EXPECT_EQ(PrnSheetSettings().sheetMode, 1);
    cancel();
    clickPrint();
    ASSERT_TRUE(ChoicesShown());
    ChoosePopupRow(2, 2); // 両面同時印刷
    ASSERT_TRUE(PumpUntil([] { return PrnSheetSlot() >= 0; }, 3000)) << Messages();
    EXPECT_EQ(PrnSheetSettings().sheetMode, 2);
    cancel();
    EXPECT_EQ(Messages(), "");
}

// The scanner tools show the choices they hold on their buttons: the stored scanner type's name and the
// brightness when the window opens, the type chosen by a click; a sheet with no type yet shows an empty
// button. Checked in the window's pixels too: the type's button shows text and no other screen's red mark.
TEST_P(OcrReadWindowTest, TheScannerToolsShowTheTypeAndBrightnessHeld)
{
    Record("\"予備１\",\"スキャナ設定画面\",\"明るさ\"", "2,2,7");
    IndexItem("ID");
    Item("0001", "ID");
    Open();
    auto shows = [&](const char *name) {
        char text[CTL_VALUE_SIZE];
        CtlDisplayText(CtlIndexInSlot(ReadingSlot(), name), text, sizeof text);
        return std::string(text);
    };
    // Pixels of the type's button in its text colour, and in red.
    auto inks = [&](int &text, int &red) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ReadingSlot(), "SCNTYPE"));
        ASSERT_TRUE(e);
        RedrawWindow(Reading(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump(100);
        HDC dc = GetDC(Reading());
        text = red = 0;
        for (int y = e->y + 2; y < e->y + e->height - 2; y++)
            for (int x = e->x + 2; x < e->x + e->width - 2; x++) {
                COLORREF c = GetPixel(dc, x, y);
                text += c == DrwColorRgb(e->textColour);
                red += c == DrwColorRgb(2);
            }
        ReleaseDC(Reading(), dc);
    };
    int text = 0, red = 0;
    EXPECT_EQ(shows("SCNTYPE"), "ＡＤＦ");
    EXPECT_EQ(shows("BRIGHT"), "7");
    ASSERT_NO_FATAL_FAILURE(inks(text, red));
    EXPECT_GT(text, 0);
    EXPECT_EQ(red, 0);
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_scanner_type.bmp");
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "SCNTYPE");
    ASSERT_TRUE(PumpUntil(ChoicesShown, 2000)) << "no list of scanner types";
    ChoosePopupRow(3, 4);
    ASSERT_TRUE(PumpUntil([] { return !ChoicesShown(); }, 2000));
    EXPECT_EQ(shows("SCNTYPE"), "ＡＤＦ両面");
    EXPECT_EQ(Stored("TESK_PAP", "\"ＯＣＲコード\"='0001'", "予備１"), "3");
    // No type chosen yet: nothing on the button.
    SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
    Exec("TESK_PAP", "update TESK_PAP set \"予備１\"=0");
    Open();
    EXPECT_EQ(shows("SCNTYPE"), "");
    ASSERT_NO_FATAL_FAILURE(inks(text, red));
    EXPECT_EQ(red, 0);
    EXPECT_EQ(Messages(), "");
}

// The run kit of a test: at its end the reading window is closed and the kit let go.
struct KitInUse {
    RunKit kit;
    ~KitInUse()
    {
        if (HWND reading = ScrWindow(SCRW_DOVI_READ); reading && IsWindowVisible(reading))
            SendMessageA(reading, SCRM_CLOSE, 0, 0);
        kit.Close();
    }
};

// On open the scanner tool shows the scanner chosen last time (chosen by a click, the window closed and opened
// again), and the side choice shows for the two-sided types only: by its state and in the window's pixels
// (no text where a hidden choice stands).
TEST_P(OcrReadWindowTest, OnOpenTheScannerToolsShowTheStoredScannerAndTheSidesThereAre)
{
    KitInUse use; // two scanners: TRAY and OTHER
    RunKit &kit = use.kit;
    ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
    Record("\"予備１\"", "2");
    IndexItem("ID");
    Item("0001", "ID");
    Exec("TESK_SET", "delete from TESK_SET");
    Exec("TESK_SET", "insert into TESK_SET (\"設定コード\",\"ＤＢ種別\",\"読取解像度\") values ('1',1,1)");
    Open();
    auto caption = [&](const char *name) { return std::string(CtlAt(CtlIndexInSlot(ReadingSlot(), name))->caption); };
    EXPECT_EQ(caption("SCANER"), "TRAY");
    SetForegroundWindow(Reading());
    ClickControl(ReadingSlot(), "SCANER");
    ASSERT_TRUE(PumpUntil(ChoicesShown, 2000)) << "no list of scanners";
    ChoosePopupRow(2, 2);
    ASSERT_TRUE(PumpUntil([] { return !ChoicesShown(); }, 2000));
    EXPECT_EQ(caption("SCANER"), "OTHER");
    EXPECT_EQ(Stored("TESK_SET", "\"設定コード\"='1'", "スキャナＮｏ"), "2");
    SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
    Open();
    EXPECT_EQ(caption("SCANER"), "OTHER");

    // Pixels in the side choice's text colour in its place, as painted.
    auto inked = [&] {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ReadingSlot(), "RYOUMEN"));
        RedrawWindow(Reading(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump(100);
        HDC dc = GetDC(Reading());
        int n = 0;
        for (int y = e->y + 2; y < e->y + e->height - 2; y++)
            for (int x = e->x + 2; x < e->x + e->width - 2; x++)
                n += GetPixel(dc, x, y) == DrwColorRgb(e->textColour);
        ReleaseDC(Reading(), dc);
        return n;
    };
    static const struct {
        int type;
        const char *items; // nullptr: one-sided, no choice
    } TYPES[] = {{1, nullptr}, {2, nullptr}, {3, "表面,裏面"}, {4, "１枚目,２枚目"}};
    for (const auto &t : TYPES) {
        SCOPED_TRACE(t.type);
        SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
        Exec("TESK_PAP", "update TESK_PAP set \"予備１\"=" + std::to_string(t.type));
        Open();
        const CtlEntry *sides = CtlAt(CtlIndexInSlot(ReadingSlot(), "RYOUMEN"));
        ASSERT_TRUE(sides);
        if (t.items) {
            EXPECT_NE(sides->state, CTL_HIDDEN);
            EXPECT_EQ(std::string(sides->list).rfind(t.items, 0), 0u) << sides->list;
            EXPECT_GT(inked(), 0);
        } else {
            EXPECT_EQ(sides->state, CTL_HIDDEN);
            EXPECT_EQ(CtlAt(CtlIndexInSlot(ReadingSlot(), "RYOUTTL"))->state, CTL_HIDDEN);
            EXPECT_EQ(inked(), 0);
        }
        if (kind() == DB_KIND_JET)
            TestShootWindow(Reading(), ("..\read_window_sides_" + std::to_string(t.type) + ".bmp").c_str());
    }
    EXPECT_EQ(Messages(), "");
}

// A two-sided sheet with items on both sides printed to the PDF printer by real clicks on [印刷], its list of
// sides and the dialog, the PDF read back: "片面のみ印刷" prints the side shown alone; "両面同時印刷" the front
// and then the back on a page of its own (its third corner mark below the first), also when the back is
// shown, which ends with the front shown; numbered, each number's front is followed by its back.
TEST_P(OcrReadWindowTest, BothSidesOfATwoSidedSheetPrintOnPagesOfTheirOwn)
{
    PdfPrinter printer;
    ASSERT_FALSE(printer.folder().empty()) << "no PDF printer";
    RoadPrintPlace place;
    ASSERT_TRUE(PrinterOffset(place.offsetX, place.offsetY)) << "no default printer";
    Record("\"予備１\",LINESTYLE", "3,1");
    Record("", "", "0002");
    IndexItem("ID");
    Item("0001", "ID");
    Item("0002", "frontside");
    Item("0003", "backside");
    Exec("TESK_FLD", "update TESK_FLD set \"Ｙ座標\"=400 where \"領域名\"='frontside'");
    Exec("TESK_FLD", "update TESK_FLD set \"ＯＣＲコード\"='0002' where \"領域名\"='backside'");
    // Titles of size 10, but one stored without a size, as a row written outside the designer can be.
    Exec("TESK_FLD", "update TESK_FLD set \"サイズ\"=10 where \"領域名\"<>'frontside'");
    Open();
    ASSERT_EQ(g_reading.scannerType, 3);
    // [印刷], the row of the list of sides, the dialog's numbers when it asks for them, [実 行]: the new PDF
    // whose text holds words.
    auto print = [&](int row, const char *words, std::string &pdf, const char *start = nullptr,
                     const char *end = nullptr) {
        std::set<std::string> before = TestPdfFiles(printer.folder());
        SetForegroundWindow(Reading());
        ClickControl(ReadingSlot(), "PRINT");
        ASSERT_TRUE(PumpUntil(ChoicesShown, 3000)) << "no choice of sides";
        ChoosePopupRow(row, 2);
        ASSERT_TRUE(PumpUntil([] { return PrnSheetSlot() >= 0; }, 3000)) << Messages();
        SetForegroundWindow(ScrWindow(SCRW_PRNSHEET));
        Pump(100);
        for (auto [field, text] : {std::pair<const char *, const char *>{"PRESNO", start}, {"PREENO", end}}) {
            if (!text)
                continue;
            ClickControl(PrnSheetSlot(), field);
            Keys({VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
            Type(text);
        }
        pdf = PrintFromDialog(printer, before, words, place);
        EXPECT_EQ(Messages(), "");
        ASSERT_FALSE(pdf.empty()) << "no PDF with \"" << words << "\" came";
    };
    // Whether a page carries the back's third mark, 4 mm below the first (sheet 6, 10 mm, 2 mm square).
    auto thirdMark = [&](RoadPdf &pdf, int page) {
        RoadPage render;
        EXPECT_TRUE(pdf.Render(page, render)) << page;
        double x = place.offsetX + (7 + place.shiftX) * place.scale / 100.0;
        double y = place.offsetY + (11 + place.shiftY) * place.scale / 100.0, cx, cy;
        return render.InkCentre(x, y, 1.5, cx, cy) && fabs(cx - x) < 0.5 && fabs(cy - y) < 0.5;
    };
    // Each page's side, "front" or "back" by its items, "?" for a page with neither or both.
    auto sides = [&](RoadPdf &pdf) {
        std::string all;
        for (int page = 1; page <= pdf.Pages(); page++) {
            std::string text = pdf.Text(page);
            bool front = text.find("frontside") != std::string::npos && text.find("ID") != std::string::npos;
            bool back = text.find("backside") != std::string::npos;
            all += std::string(front == back ? "?"
                               : front       ? "front"
                                             : "back") +
                   (thirdMark(pdf, page) ? "+" : "") + ",";
        }
        return all;
    };
    auto shownSide = [&] { return ShtCurrentCode() + std::string(",") + Text("RYOUMEN"); };
    std::string pdf;

    print(1, "frontside", pdf); // 片面のみ印刷, the front shown
    ASSERT_FALSE(HasFatalFailure());
    RoadPdf front(pdf, BUILD_DIR_UNIX);
    EXPECT_EQ(sides(front), "front,");

    // The back shown by a click on its side, printed alone.
    const CtlEntry *side = CtlAt(CtlIndexInSlot(ReadingSlot(), "RYOUMEN"));
    ASSERT_TRUE(side);
    SetForegroundWindow(Reading());
    ClickClient(Reading(),
                {side->x + 3 * side->charSize, side->y + 2 * side->height / (std::max(side->decimals, 1) + 1)});
    ASSERT_TRUE(PumpUntil([] { return strcmp(ShtCurrentCode(), "0002") == 0; }, 3000)) << Messages();
    print(1, "backside", pdf);
    ASSERT_FALSE(HasFatalFailure());
    RoadPdf back(pdf, BUILD_DIR_UNIX);
    EXPECT_EQ(sides(back), "back+,");
    EXPECT_EQ(shownSide(), "0002,2");

    // Both sides from the back shown: the front first, and the front shown afterwards.
    print(2, "backside", pdf);
    ASSERT_FALSE(HasFatalFailure());
    RoadPdf both(pdf, BUILD_DIR_UNIX);
    EXPECT_EQ(sides(both), "front,back+,");
    EXPECT_EQ(shownSide(), "0001,1");

    // Numbered sheets on both sides, the window opened again on the sheet that prints numbers: 0001's front
    // and back, then 0002's.
    Exec("TESK_PAP", "update TESK_PAP set \"プレプリント\"=1 where \"ＯＣＲコード\"='0001'");
    SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
    ASSERT_FALSE(Shown());
    Open();
    ShtSetFontProbe([](const char *) { return 0; }); // the handwriting face taken as installed
    print(2, "backside", pdf, "1", "2");
    ShtSetFontProbe(nullptr);
    ASSERT_FALSE(HasFatalFailure());
    RoadPdf numbered(pdf, BUILD_DIR_UNIX);
    EXPECT_EQ(sides(numbered), "front,back+,front,back+,");
    const CtlEntry *id = CtlAt(CtlIndexInSlot(ShtSheetSlot(), "ID"));
    ASSERT_TRUE(id);
    RoadBox keyBox = PrintedBox(*id, 1, place);
    RoadBox last = PrintedBox(*id, id->length, place);
    keyBox.w = last.x + last.w - keyBox.x;
    std::string numbers;
    for (int page = 1; page <= numbered.Pages(); page++)
        numbers += numbered.TextIn(page, keyBox) + ",";
    EXPECT_EQ(numbers, "0001,,0002,,");
}

// ---- The reading run from the window's tools ----

// A continuous read as a user starts it: a real click on "読取", one on the run dialog's "実 行": every page
// of the scanner's folder is read in that one run, its rows stored (read back through a connection of its
// own) and the statistics line whole on the message line; a page whose key is blank stops the next run with
// its message on screen, and so does a file of the folder that is not an image, the pages after it kept.
TEST_P(OcrReadWindowTest, OneReadTakesEveryPageOfTheFolderAndShowsItsStatistics)
{
    KitInUse use;
    RunKit &kit = use.kit;
    ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
    Exec("TESK_PAP", "drop table if exists OUTT");
    Exec("TESK_PAP", "create table OUTT (ID varchar(10) primary key, NAME varchar(20))");
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << Messages();
    for (int i = 0; i < 12; i++)
        kit.Feed("page", RunKit::SPECKED);
    kit.AnswerByPage();
    Open(2);
    ScrSetLastRow(1); // the scanner choice's first source: the test's folder
    Send(125);
    RecorderClear();
    auto rows = [&] {
        int t = db_openx(ShtDataFolder(), ShtDataDb(), "OUTT", kind(), "", "", "");
        std::vector<std::string> found;
        for (int rc = t > 0 ? db_fetch(t, 2) : -1; rc == 0; rc = db_nread(t))
            found.push_back(std::string(db_getstr(t, "ID")) + "," + db_getstr(t, "NAME") + ",;");
        if (t > 0)
            db_close(t);
        std::sort(found.begin(), found.end());
        std::string all;
        for (auto &r : found)
            all += r;
        return all;
    };
    auto readThroughTheDialog = [&] {
        SetForegroundWindow(Reading());
        ClickControl(ReadingSlot(), "OCRREAD");
        ASSERT_TRUE(PumpUntil([] { return DefSlot() >= 0; }, 3000)) << Messages();
        SetForegroundWindow(ScrWindow(SCRW_DEF));
        ClickControl(DefSlot(), "DEF01");
        ASSERT_TRUE(PumpUntil([] { return DefSlot() < 0 && g_ocrCounts.done; }, 60000)) << Messages();
        Pump(100);
    };
    readThroughTheDialog();
    EXPECT_EQ(rows(), RunKit::PageAnswers(12));
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 12);
    EXPECT_EQ(Messages(), "");
    std::string stats = Text("OCRMSG");
    EXPECT_EQ(stats.find("登録件数：12件 ／ "), 0u) << stats;
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), (folder + "\\..\\read_window_stats.bmp").c_str());

    // A blank key on the second page: the run stops there with the key's message on screen.
    kit.Feed("page", RunKit::SPECKED);
    kit.Feed("blank", RunKit::PLAIN);
    kit.Feed("page", RunKit::SPECKED);
    kit.AnswerByPage();
    RecorderClear();
    readThroughTheDialog();
    EXPECT_NE(Messages().find("「キー項目欄：ID」には、何も記入されていません。"), std::string::npos) << Messages();
    EXPECT_EQ(RecorderBoxes().size(), 1u) << Messages();
    EXPECT_EQ(rows().size(), RunKit::PageAnswers(13).size());
    // The page that stopped it is set aside and named, in the message and the status line, and shown.
    EXPECT_NE(Messages().find("p14_blank.BMP"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("stopped”に移しました"), std::string::npos) << Messages();
    EXPECT_NE(Text("OCRMSG").find("p14_blank.BMP"), std::string::npos) << Text("OCRMSG");
    char readingTitle[256] = "";
    GetWindowTextA(Reading(), readingTitle, sizeof readingTitle);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_NE(readingTitle[0], '\0');
    EXPECT_EQ(RecorderBoxes()[0].title, "NaloKorve - " + std::string(readingTitle)); // program and window
    EXPECT_EQ(OcrShownPageImage(), (int)ImgLoad(g_ocrFiles.convFile));
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), (folder + "\\..\\read_window_stopped.bmp").c_str());
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(kit.Aside(), 1);

    // A file of the folder that is not an image among the pages.
    kit.EmptyTray();
    kit.FeedFrom(20);
    kit.Feed("page", RunKit::SPECKED);
    ASSERT_TRUE(TestWriteFile(kit.TrayFile("p21_notes.BMP"), "not an image\r\n"));
    ASSERT_TRUE(TestWriteFile(kit.TrayFile("p21_readme.txt"), "not an image\r\n"));
    kit.FeedFrom(22);
    kit.Feed("page", RunKit::SPECKED);
    kit.AnswerByPage();
    RecorderClear();
    readThroughTheDialog();
    EXPECT_EQ(Messages(), "スキャナ“TRAY”から読み取れるページがありません。\n"
                          "用紙がセットされているか、イメージが壊れていないか確認してください。\n"
                          "（ページのファイルは、フォルダ“" +
                              kit.TrayFile("").substr(0, kit.TrayFile("").size() - 1) + "”に置きます）\n");
    EXPECT_EQ(rows().size(), RunKit::PageAnswers(13).size() + strlen("0020,140,;")); // the page before it
    EXPECT_EQ(kit.Done(), 1);
    EXPECT_EQ(kit.TrayLeft(), 3); // the file, the text file beside it and the page after it
}

// The window fits a 1024 x 768 screen with every tool inside it and the A4 sheet scrolling below them; the
// statistics line of a run of four-digit counts and three-digit minutes, and the record count of a
// five-digit table, are drawn whole (an output field draws as many bytes as its length).
TEST_P(OcrReadWindowTest, TheWindowFitsASmallScreenAndItsMessageLineHoldsTheLongestStatisticsLine)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "the window's layout does not depend on the database kind";
    Record();
    Open();
    RECT frame, client;
    GetWindowRect(Reading(), &frame);
    GetClientRect(Reading(), &client);
    EXPECT_LE(frame.right - frame.left, 1024);
    EXPECT_LE(frame.bottom - frame.top, 768);
    const ScrSlot *tools = ScrSlotAt(ReadingSlot());
    for (int i = tools->firstControl; i < tools->firstControl + tools->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (e->state != CTL_HIDDEN) {
            EXPECT_LE(e->x + e->width, client.right) << e->name;
        }
    }
    const ScrSlot *sheet = ScrSlotAt(ShtSheetSlot());
    ASSERT_TRUE(sheet);
    // The sheet view with its scroll bars inside the window; a click on its vertical bar's lower arrow
    // scrolls the page.
    HWND view = ScrWindow(SCRW_OCR);
    RECT outer, inner;
    GetWindowRect(view, &outer);
    POINT corner = {client.right, client.bottom};
    ClientToScreen(Reading(), &corner);
    EXPECT_LE(outer.right, corner.x);
    EXPECT_LE(outer.bottom, corner.y);
    EXPECT_GT(sheet->contentHeight, sheet->clientHeight);
    GetClientRect(view, &inner);
    POINT arrow = {inner.right + GetSystemMetrics(SM_CXVSCROLL) / 2, inner.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
    ClientToScreen(view, &arrow);
    SetForegroundWindow(Reading());
    ClickScreen(arrow);
    EXPECT_TRUE(PumpUntil([view] { return GetScrollPos(view, SB_VERT) > 0; }, 2000));
    EXPECT_EQ(g_reading.rulerOffsetY, 1);
    if (kind() == DB_KIND_JET)
        TestShootWindow(Reading(), "..\\read_window_scrolled.bmp");
    char stats[160];
    OcrRunStatsText(stats, sizeof stats, 4567, 0, 100ul * 60 * 1000 + 59 * 1000);
    for (auto [name, text] :
         {std::pair<const char *, const char *>{"OCRMSG", stats}, {"RECCNT", "(登録件数：12345)"}}) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ReadingSlot(), name));
        ASSERT_TRUE(e) << name;
        EXPECT_GE(e->length, (int)strlen(text)) << name << " " << text;
        EXPECT_LE(e->x + e->width, client.right) << name;
    }
}

// ---- The image check window ----

TEST_P(OcrReadWindowTest, TheImageCheckShowsThePageWiderByHalfTheRatioAndSkipsDisabledChoices)
{
    Record();
    Item("0001", "性別", ",\"重ね文字\",\"Ｂサイズ\"", ",'男,^,女',4");
    Exec("TESK_FLD", "update TESK_FLD set \"編集\"='ﾁｪｯｸ',\"文字数\"=3 where \"領域コード\"='0001'");
    Open();
    // Without a converted page.
    ASSERT_EQ(WithFrameOpen(), 0) << Messages();
    HWND frame = ScrWindow(SCRW_WITHFRAME), image = ScrWindow(SCRW_WITHIMAGE);
    int frameSlot = ScrSlotOfWindow(frame);
    char text[256] = "";
    CtlGetText(frameSlot, "WIMGMSG1", text, sizeof text);
    EXPECT_STREQ(text, "表示するイメージは作成されていません。");
    EXPECT_EQ(CtlAt(CtlIndexInSlot(frameSlot, "WIMGMSG1"))->textColour, 2);
    EXPECT_FALSE(IsWindowEnabled(Reading()));
    // The boxes: the first and the last drawn in purple, the disabled middle one not.
    UpdateWindow(image);
    const ScrSlot *sheet = ScrSlotAt(ShtSheetSlot());
    const CtlEntry *item = CtlAt(sheet->firstControl);
    ASSERT_TRUE(item);
    HDC dc = GetDC(image);
    COLORREF purple = DrwColorRgb(3);
    for (int i = 1; i <= 3; i++) {
        RECT b;
        ASSERT_TRUE(DrwSheetBoxRect(*item, 4, i, &b));
        COLORREF left = GetPixel(dc, b.left * 2, (b.top + b.bottom));
        EXPECT_EQ(left == purple, i != 2) << i;
    }
    ReleaseDC(image, dc);
    SendMessageA(frame, SCRM_COMMAND, 100, 0);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(IsWindowEnabled(Reading()));

    // A black page of 200 pixels at the shown ratio 1.04: drawn 204 pixels wide.
    ASSERT_TRUE(WriteBmp(std::string(ScrImageFolder()) + "\\CONV_200.BMP", 200, 100, true));
    for (int i = 0; i < 4; i++)
        Send(156);
    EXPECT_EQ(Text("IMGRATE1"), "1.04");
    ASSERT_EQ(WithFrameOpen(), 0);
    EXPECT_DOUBLE_EQ(WithShownRatioX(), 1.04);
    CtlGetText(ScrSlotOfWindow(frame), "WIMGMSG1", text, sizeof text);
    EXPECT_STREQ(text, "紫色の枠内に、ノイズ(斑点)が残っていないか確認してください。");
    UpdateWindow(image);
    TestShootWindow(frame, "..\\with_frame.bmp");
    dc = GetDC(image);
    EXPECT_EQ(GetPixel(dc, 202, 50), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 206, 50), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 50, 99), RGB(0, 0, 0)); // the height ratio is 1.00: 100 pixels high
    EXPECT_EQ(GetPixel(dc, 50, 102), RGB(255, 255, 255));
    ReleaseDC(image, dc);
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(Reading()));
}

// ---- Commands from other processes ----

TEST_P(OcrReadWindowTest, OnlyTheRelaysCommandsAreTakenFromAnotherProcess)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "the window's commands do not depend on the database kind";
    Record();
    Item("0001", "氏名");
    Open();
    std::string sender = Home("read_sender.exe");
    for (const char *how : {"send", "post"}) {
        FldSetTextOn(ReadingSlot(), "OCRMSG", "前の案内");
        int notified = s_owner.notified;
        EXPECT_EQ(RunAndPump(sender, std::string(how) + " 113 115 120 999 1"), 0) << how;
        EXPECT_EQ(s_owner.notified, notified) << how;
        EXPECT_EQ(Text("OCRMSG"), "前の案内") << how;
        EXPECT_EQ(g_reading.editing, 0) << how;
        EXPECT_EQ(RunAndPump(sender, std::string(how) + " 130"), 0);
        EXPECT_EQ(s_owner.notified, notified + 1) << how; // taken: it commits the edit
        EXPECT_EQ(Text("OCRMSG"), "") << how;
        EXPECT_TRUE(Shown());
    }
    EXPECT_EQ(Messages(), "");
    // A close sent while a step of the window runs waits for its end.
    OcrReadStepBegin();
    EXPECT_EQ(RunAndPump(sender, "send 100"), 0);
    EXPECT_TRUE(Shown());
    EXPECT_GT(g_reading.papTable, 0);
    OcrReadStepEnd();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(g_reading.papTable, -1);
    EXPECT_EQ(s_owner.closed, 1);
    // Posted, it closes at once.
    Open();
    EXPECT_EQ(RunAndPump(sender, "post 100"), 0);
    EXPECT_FALSE(Shown());
}

TEST_P(OcrReadWindowTest, TheRelayProgramRecordsItsFolderAndClosesTheWindow)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "the window's commands do not depend on the database kind";
    Record();
    Item("0001", "氏名");
    Open();
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string relay = self;
    relay = relay.substr(0, relay.rfind('\\')) + "\\DOVIMELK.exe"; // beside this program
    int notified = s_owner.notified;
    EXPECT_EQ(RunAndPump(relay, "/FC:\\scans /E /Q", folder), 0);
    EXPECT_EQ(s_owner.notified, notified + 2); // 130 and 100 were taken; 100 closed the window
    EXPECT_FALSE(Shown());
    EXPECT_EQ(g_reading.papTable, -1);
    EXPECT_EQ(s_owner.closed, 1);
    EXPECT_EQ(TestReadFile(folder + "\\IMGFOLDER"), "C:\\scans\r\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrReadWindowTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) { return "Kind" + std::to_string(info.param); });

} // namespace
