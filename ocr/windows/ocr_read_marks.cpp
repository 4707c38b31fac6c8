// The reading window's page corrections: shifts and image ratios of the shown page, the registered
// correction-mark positions (and their old template), and the duplicate-number check of sheet reading.
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Corrects how a scanned page lies on its sheet, and checks sheet numbers for duplicates. The
// corrections share g_reading: a shift or ratio command changes it, shows the value on the tool
// screen, stores it in the page's TESK_PAP row and warns when it is out of range. The mark
// commands keep the analysed corner positions in TESK_HMK and mirror the first one in g_reading,
// and the template migration fills the same table from TESK_TMK in a transaction. The duplicate
// check stands apart: it walks an output table in ID order, writes a log and hands it to a
// separate viewer process.
constexpr int SHIFT_LIMIT = 20;
constexpr double RATIO_LOW = 0.9, RATIO_HIGH = 1.1;
constexpr int MSGWIN_CHAR_WIDTH = 7;
constexpr int POINTER_DROP = 60; // the warning stands this far below the pointer

std::string s_viewerProgram = "NOTEPAD.EXE";
std::string s_lastViewerCommand;

// The field calls that follow name only a field, not a screen, so the tool screen's slot has to be
// current first. Without the window or its slot the current slot stays as it is.
void SelectReading()
{
    if (HWND reading = ScrWindow(SCRW_DOVI_READ)) {
        int slot = ScrSlotOfWindow(reading);
        if (slot >= 0)
            ScrSetCurrentSlot(slot);
    }
}

void RepaintSheet()
{
    // This only queues a paint; the new shift or ratio is read from g_reading when the sheet
    // handles WM_PAINT.
    if (HWND sheet = ScrWindow(SCRW_OCR))
        InvalidateRect(sheet, nullptr, TRUE);
}

// The warning beside the pointer, or the warning window closed when the value is sound.
void Warn(bool warn, const char *text)
{
    // A warning left by an earlier step goes away as soon as the value is back in range.
    if (!warn) {
        MsgWinClose();
        return;
    }
    POINT p = {0, 0};
    GetCursorPos(&p);
    (void)MsgWinShow(text, MSGWIN_CHAR_WIDTH, p.x, p.y + POINTER_DROP);
}

// The shown page's row of the sheet record held by the window; -1 when it has none.
int PageRow()
{
    // The search leaves the table on the page's row, and that is the row the callers then set and
    // rewrite. The result is above 0 or exactly -1, so testing for > 0 and for < 0 come to the
    // same.
    int t = g_reading.papTable;
    if (t <= 0 || db_search(t, ShtCurrentCode(), "ＯＣＲコード") != 0)
        return -1;
    return t;
}

// The top left mark is required in any mode, the top right from mode 2 on, and the bottom left in
// mode 3 alone.
bool MarksMissing(const OcrCornerMarks &m, int mode)
{
    // A mark the edges cut has a coordinate or both below 0 (never both -1) and is found.
    if (!OcrMarkFound(m.topLeftX, m.topLeftY))
        return true;
    if (mode >= 2 && !OcrMarkFound(m.topRightX, m.topRightY))
        return true;
    if (mode == 3 && !OcrMarkFound(m.bottomLeftX, m.bottomLeftY))
        return true;
    return false;
}

void ShowMarkState(int colour, const char *text)
{
    SelectReading();
    FldSetText("位置記憶", text);
    FldSetTextColor("位置記憶", colour);
}

// Nothing is stored until the sheet check, the user's yes, the image analysis and the test for
// missing marks have all passed. A refusal by the user returns -1 like a failure.
int RegisterMarks()
{
    ReadingState &r = g_reading;
    if (ShtCheckSheet() != 0)
        return -1;
    if (MsgYesNo("", "読み取ったイメージのズレを自動補正するための基準になる位置を登録します。\nこの処理は、読み取った"
                     "イメージの位置合わせを行い、正しく認識される状態で実行してください。\nここで、基準位置を登録"
                     "した後、再度、位置合わせをやり直す場合は、一旦、登録されている基準位置を消去してから行って"
                     "ください。") != IDYES)
        return -1;
    char image[MAX_PATH];
    // At 200 dpi page "0002" gives CONV2_200.BMP in a test read with scanner type 3, and
    // CONV_200.BMP in the other cases.
    int page = strcmp(ShtCurrentCode(), "0002") == 0 ? 2 : 1;
    int n = r.readingMode == 1 && r.scannerType == 3
                ? snprintf(image, sizeof image, "%s\\CONV%d_%d.BMP", ScrImageFolder(), page, ShtScanDpi())
                : snprintf(image, sizeof image, "%s\\CONV_%d.BMP", ScrImageFolder(), ShtScanDpi());
    // snprintf returns the length the full name needs, so a value at or above the buffer size
    // means the path was cut; that is answered like a missing image.
    if (n < 0 || (size_t)n >= sizeof image || FilExists(image) != 0) {
        MsgInfo("", "イメージファイルが作成されていません。\nイメージスキャナによる読み取り処理を行ってください。");
        return -1;
    }
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    int analysed = OcrAnalyseFile(image);
    SetCursor(old);
    if (analysed != 0)
        return -1;
    // One copy of the shared analysis result serves the check, the stored row, g_reading and the
    // message, so all four agree.
    const OcrCornerMarks m = g_ocrMarks;
    if (MarksMissing(m, r.markMode)) {
        MsgInfo("", "読み取ったイメージを補正するためのマーク“■”を認識できません。");
        return -1;
    }
    int t = ShtOpenTable("TESK_HMK", "select * from TESK_HMK where %s", r.markCondition);
    if (t < 0)
        return -1;
    bool found = db_toppos(t, "\"コード\"") == 0;
    // A row whose marks were erased is still found here and is rewritten, so registering again
    // does not add a second row.
    if (!found) {
        db_clear(t);
        char code[8];
        snprintf(code, sizeof code, "%02d", r.resolutionCode);
        db_setstr(t, "コード", code);
        db_setstr(t, "ＯＣＲコード", ShtCurrentCode());
    }
    // The order must match COLUMNS below. All eight values are stored whatever the mode, so in
    // mode 1 the second and third marks go in as analysed, found or not.
    const int values[] = {m.topLeftX,    m.topLeftY,    m.topRightX,  m.topRightY,
                          m.bottomLeftX, m.bottomLeftY, m.imageWidth, m.imageHeight};
    static const char *const COLUMNS[] = {"Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２", "Ｘ３", "Ｙ３", "横幅", "高さ"};
    for (int i = 0; i < 8; i++)
        db_setint(t, COLUMNS[i], values[i]);
    int written = found ? db_rewrite(t) : db_write(t);
    db_close(t);
    if (written != 0)
        return -1;
    // The state follows only after the row is written, so a failed write leaves the marks in use
    // as they were.
    r.firstMarkX = m.topLeftX;
    r.firstMarkY = m.topLeftY;
    ShowMarkState(1, "登録済み");
    char detail[160];
    if (r.markMode == 3)
        snprintf(detail, sizeof detail, "\n\nＸ１＝%d Ｙ１＝%d ／ Ｘ２＝%d Ｙ２＝%d ／ Ｘ３＝%d Ｙ３＝%d", m.topLeftX,
                 m.topLeftY, m.topRightX, m.topRightY, m.bottomLeftX, m.bottomLeftY);
    else if (r.markMode == 2)
        snprintf(detail, sizeof detail, "\n\nＸ１＝%d Ｙ１＝%d ／ Ｘ２＝%d Ｙ２＝%d", m.topLeftX, m.topLeftY,
                 m.topRightX, m.topRightY);
    else
        snprintf(detail, sizeof detail, "\n\nＸ１＝%d Ｙ１＝%d", m.topLeftX, m.topLeftY);
    MsgInfo("",
            "読み取ったイメージのズレを自動補正するための基準になる位置を登録しました。\n以降は、登録された情報を"
            "基に、イメージの位置補正を行います。%s",
            detail);
    return 0;
}

int EraseMarks()
{
    ReadingState &r = g_reading;
    int t = ShtOpenTable("TESK_HMK", "select * from TESK_HMK where %s", r.markCondition);
    if (t < 0)
        return -1;
    if (db_toppos(t, "\"コード\"") != 0 || db_getint(t, "Ｘ１") == -1) {
        db_close(t);
        MsgInfo("", "基準位置は登録されていません。");
        return -1;
    }
    if (MsgYesNo("", "登録されている基準位置を消去します。") != IDYES) {
        db_close(t);
        return -1;
    }
    // The row itself stays, with its width and height; only the six coordinates become -1.
    for (const char *column : {"Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２", "Ｘ３", "Ｙ３"})
        db_setint(t, column, -1);
    int written = db_rewrite(t);
    db_close(t);
    if (written != 0)
        return -1;
    r.firstMarkX = r.firstMarkY = -1;
    ShowMarkState(2, "未登録");
    MsgInfo("", "登録されている基準位置を消去しました。");
    return 0;
}
} // namespace

int OcrRegisterMarks(int row)
{
    OcrReadStepBegin();
    // The helpers return early in many places, so the step is opened and closed around the call to
    // keep the pair balanced. A row other than 1 or 2 gives -1 without a message.
    int result = row == 1 ? RegisterMarks() : row == 2 ? EraseMarks() : -1;
    OcrReadStepEnd();
    return result;
}

void OcrShiftImage(int command)
{
    ReadingState &r = g_reading;
    bool horizontal = command == 151 || command == 152;
    int step = command == 151 || command == 153 ? -1 : 1;
    // A reference, so the one addition changes g_reading itself. Command 151 lowers shiftX, 152
    // raises it, 153 lowers shiftY and 154 raises it. The shift is changed and shown even when the
    // page has no row; only storing and warning need one.
    int &shift = horizontal ? r.shiftX : r.shiftY;
    shift += step;
    SelectReading();
    FldSetInt("LMGN", r.shiftX);
    FldSetInt("TMGN", r.shiftY);
    int t = PageRow();
    if (t > 0) {
        db_setint(t, horizontal ? "横シフト" : "縦シフト", shift);
        (void)db_rewrite(t);
        char text[256];
        if (horizontal)
            snprintf(text, sizeof text,
                     "左側余白が“%d”は異常な値です。|シートが左右にずれてスキャニングされていないか確認してください。",
                     shift);
        else
            snprintf(text, sizeof text,
                     "上部余白が“%d”は異常な値です。|シートが天地方向にずれてスキャニングされていないか確認してくだ"
                     "さい。",
                     shift);
        // 20 and -20 still pass, 21 and -21 warn. The call is made for sound values too, since
        // that is what closes an old warning.
        Warn(shift > SHIFT_LIMIT || shift < -SHIFT_LIMIT, text);
    }
    RepaintSheet();
}

void OcrChangeRatio(int command)
{
    ReadingState &r = g_reading;
    // Unlike a shift, a ratio is left unchanged when the page has no row.
    int t = PageRow();
    if (t < 0) {
        RepaintSheet();
        return;
    }
    bool horizontal = command == 156 || command == 157;
    double &ratio = horizontal ? r.ratioX : r.ratioY;
    // 156 and 158 lower the ratio by a hundredth, the other commands raise it.
    ratio += command == 156 || command == 158 ? -0.01 : 0.01;
    ratio = std::round(ratio * 100) / 100; // kept in hundredths, as stored and shown
    int dpi = ShtScanDpi();
    // The user sees the ratio turned round: at 200 dpi a ratio of 1.97 is shown as 2 - 1.97 + 1 =
    // 1.03, so lowering the ratio raises the shown figure.
    double shown = std::round((dpi / 100 - ratio + 1) * 100) / 100;
    char text[32];
    snprintf(text, sizeof text, "%.2f", shown);
    SelectReading();
    FldSetText(horizontal ? "IMGRATE1" : "IMGRATE2", text);
    if (r.resolutionCode >= 1) {
        // One column holds both directions by index: with resolution code 3 the horizontal ratio
        // is element 3 and the vertical one element 13. With a code below 1 the ratio lives in
        // g_reading alone.
        db_setdbln(t, "イメージ割合", horizontal ? r.resolutionCode : r.resolutionCode + 10, ratio);
        (void)db_rewrite(t);
    }
    char warning[512];
    snprintf(warning, sizeof warning,
             "イメージの割合が“%.2f”は異常な値です。(通常：1.02～1.04)|｢解像度｣が“200dpi”で読み取られているか確認"
             "してください。%s",
             shown,
             r.scannerSettingsMode == 2 ? ""
                                        : "|自動モード(｢設定画面｣のチェックがOFF)では、｢解像度｣や｢画像タイプ｣|など"
                                          "自動で設定されます。");
    // The shown figure is judged, not the ratio. Being rounded to hundredths, 1.10 equals the
    // limit and passes, while 1.11 warns.
    Warn(shown > RATIO_HIGH || shown < RATIO_LOW, warning);
    RepaintSheet();
}

int OcrMigrateMarkTemplate()
{
    const char *folder = ShtDataFolder(), *database = ShtDataDb();
    int kind = ShtDataKind();
    int tmk = db_openx(folder, database, "TESK_TMK", kind, "TESKDATA", "TESK_TMK", "");
    if (tmk < 0)
        return 0; // no template: nothing to move
    int hmk = ShtOpenTable("TESK_HMK", "");
    if (hmk < 0) {
        db_close(tmk);
        return -1;
    }
    int copied = 0;
    // Rows move only from a filled template into an empty TESK_HMK, so a repeated call cannot copy
    // them twice or mix them with registered marks.
    bool move = db_toppos(tmk, "\"コード\"") == 0 && db_toppos(hmk, "\"コード\"") != 0;
    if (move) {
        bool failed = db_begintran(hmk) != 0;
        static const char *const COLUMNS[] = {"Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２", "Ｘ３", "Ｙ３", "横幅", "高さ"};
        for (int rc = db_toppos(tmk, "\"コード\""); rc == 0 && !failed; rc = db_nread(tmk)) {
            db_clear(hmk);
            db_setstr(hmk, "ＯＣＲコード", "0001");
            db_setstr(hmk, "コード", db_getstr(tmk, "コード"));
            for (const char *column : COLUMNS)
                db_setint(hmk, column, db_getint(tmk, column));
            if (db_write(hmk) != 0)
                failed = true;
            else
                copied++;
        }
        // A failed begin, write or commit all end here, so TESK_HMK gets every row or none and the
        // template is kept.
        if (failed || db_commit(hmk) != 0) {
            (void)db_rollback(hmk);
            db_close(hmk);
            db_close(tmk);
            MsgError("", "補正マークの位置をTESK_TMKからTESK_HMKに移せません。TESK_TMKはそのまま残します。");
            return -1;
        }
    }
    db_close(hmk);
    db_close(tmk);
    // The drop comes after the commit and after both handles are closed. If it fails the result is
    // -1 although the rows have moved; the next call finds TESK_HMK filled and copies nothing.
    if (move && db_droptblk(folder, database, "TESK_TMK", kind) != 0)
        return -1;
    return copied;
}

// ---- The duplicate-number check ----

void OcrSetViewerProgram(const char *program) { s_viewerProgram = program && program[0] ? program : "NOTEPAD.EXE"; }

const char *OcrLastViewerCommand() { return s_lastViewerCommand.c_str(); }

int OcrStartViewer(const char *path)
{
    // The quotes keep a path with spaces together as one argument.
    std::string line = s_viewerProgram + " \"" + path + "\"";
    s_lastViewerCommand = line;
    // CreateProcessA takes a non-const command line, so it gets a writable copy. With no
    // application name given, the program is taken from the first word of the line.
    std::string buffer = line;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &buffer[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    // Closing the handles does not end the viewer; it runs on and nobody waits for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

namespace
{
// Closes the log on any return. After the explicit fclose the pointer must be set to null, or the
// destructor would close the file twice.
struct IdLog {
    FILE *file = nullptr;
    ~IdLog()
    {
        if (file)
            fclose(file);
    }
};

void WriteRow(FILE *f, int indexWidth, const std::string &index, int idWidth, const std::string &id)
{
    fprintf(f, "%-*s %-*s\n", indexWidth, index.c_str(), idWidth, id.c_str());
}
} // namespace

int OcrCheckDuplicateIds(int table, const char *folder, const char *database)
{
    int pap = db_open(folder, database, "TESK_PAP", ShtDataKind(), "TESKDATA", "TESK_PAP", "");
    if (pap < 0)
        return -1;
    int flag = 0;
    char idName[SHT_NAME_SIZE] = "";
    if (db_search(pap, "0001", "ＯＣＲコード") == 0) {
        flag = db_getint(pap, "プレプリント");
        StrCopy(idName, sizeof idName, db_getstr(pap, "プレプリント欄"));
    }
    db_close(pap);
    // A sheet without the flag or without an ID item name has nothing to check, and no log is
    // touched.
    if (flag == 0 || !idName[0])
        return 0;
    char indexName[SHT_NAME_SIZE] = "";
    int idx = db_open(folder, database, "TESK_IDX", ShtDataKind(), "TESKDATA", "TESK_IDX",
                      "select * from TESK_IDX where \"ＯＣＲコード\"='0001'");
    if (idx > 0) {
        if (db_toppos(idx, "\"ＩＤＸコード\"") == 0)
            StrCopy(indexName, sizeof indexName, db_getstr(idx, "項目名"));
        db_close(idx);
    }
    char order[2 * SHT_NAME_SIZE + 8];
    if (indexName[0])
        snprintf(order, sizeof order, "\"%s\",\"%s\"", idName, indexName);
    else
        snprintf(order, sizeof order, "\"%s\"", idName);
    // Sorting by ID puts equal IDs next to each other, so comparing each row with the one before
    // is enough. An empty table also leaves here.
    if (db_toppos(table, order) != 0)
        return 0;
    char title[MAX_PATH], log[MAX_PATH];
    if (FilTitle(title, sizeof title, database) != 0 || !title[0])
        StrCopy(title, sizeof title, database);
    snprintf(log, sizeof log, "%s\\%s_ID.LOG", ScrLogFolder(), title);
    IdLog out;
    // Mode "w" replaces the log of the previous check; without duplicates the new file stays
    // empty.
    out.file = fopen(log, "w");
    if (!out.file) {
        MsgInfo("", "重複する番号を出力するファイル“%s”を作成できません。\n番号の重複は確認していません。", log);
        return -1;
    }
    int indexWidth = (int)strlen(indexName), idWidth = (int)strlen(idName);
    std::string separator(indexWidth + idWidth + 1, '-');
    std::string previousId, previousIndex;
    bool havePrevious = false, inRun = false, headerWritten = false;
    int runs = 0;
    // With IDs 5, 7, 7, 7, 9 the second 7 writes the heading, a separator, the row before it and
    // itself, the third 7 adds one row, and 9 ends the run: runs is 1. havePrevious keeps the
    // first row from matching the empty start value.
    for (int rc = 0; rc == 0; rc = db_nread(table)) {
        std::string id = db_getstr(table, idName);
        std::string index = indexName[0] ? db_getstr(table, indexName) : "";
        if (havePrevious && id == previousId) {
            if (!inRun) {
                if (!headerWritten) {
                    fprintf(out.file, "%s %s\n", indexName, idName);
                    headerWritten = true;
                }
                fprintf(out.file, "%s\n", separator.c_str());
                WriteRow(out.file, indexWidth, previousIndex, idWidth, previousId);
                inRun = true;
                runs++;
            }
            WriteRow(out.file, indexWidth, index, idWidth, id);
        } else {
            inRun = false;
        }
        previousId = id, previousIndex = index;
        havePrevious = true;
    }
    // Closed before the viewer starts, so that the buffered rows are in the file it opens.
    fclose(out.file);
    out.file = nullptr;
    if (runs == 0)
        return 0;
    OcrReadStepBegin();
    int answer = MsgYesNo("",
                          "「%s」に重複する番号が登録されています。\n「%s」が重複していると複数の頁を連結する際に矛盾が"
                          "生じます。\nデータの確認・修正をを行ってください？",
                          idName, idName);
    OcrReadStepEnd();
    if (answer != IDYES)
        return 0;
    // Marks the list's closing as dealt with, which keeps it open for the correction.
    LstSetHandled();
    (void)LstRefresh();
    if (OcrStartViewer(log) != 0)
        MsgInfo("", "重複する番号は、“%s”に出力しました。", log);
    return 1;
}
