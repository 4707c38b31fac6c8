// Reading settings of the reading state: the sheet record's columns (TESK_PAP), the paper table, the icon
// flags, "USER.INI", ratios and shifts per resolution with the registered marks (TESK_HMK), and the viewer
// of the error log. Reads TESK_PAP and TESK_HMK; writes only the reading window's display fields.
#include "ocr/sheet/ocr_settings.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/paint/img.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_print.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Fills the shared g_reading state from stored settings and shows the result on the reading
// window. ShtLoadSettings takes the sheet's row and OcrReadUserIni lays lines of a text file over
// some of the same fields, so the later call that sets a field wins. OcrLoadRatioShift works for
// the page that is current at the call and builds the condition by which the registered mark is
// looked up. OcrShowSide therefore sets the page first, then loads ratios and dpi, and only then
// forms the image's file name from that dpi. The viewer functions at the end use none of this
// state.
static void GetText(char *dest, size_t size, int table, const char *column)
{
    StrCopy(dest, size, db_getstr(table, column));
}

// ---- The sheet record ----

int OcrPaperOf(OcrPaper &paper, const char *size, const char *orientation, int definedWidth, int definedHeight)
{
    // Sizes are upright. The centimetres are the millimetres rounded up to whole ones, so 148 by
    // 210 gives 15 by 21.
    static const struct {
        const char *word;
        int code, width, height, widthCm, heightCm, nonStandard;
    } PAPERS[] = {
        {"Ａ４", 2, 210, 297, 21, 30, 0}, {"Ａ５", 6, 148, 210, 15, 21, 0}, {"Ａ３", 1, 297, 420, 30, 42, 0},
        {"Ｂ４", 3, 257, 364, 26, 37, 0}, {"Ｂ５", 4, 182, 257, 19, 26, 0}, {"Ｂ６", 4, 128, 182, 13, 19, 0},
        {"葉書", 4, 100, 147, 10, 15, 1},
    };
    // Worked out in a local and handed over in one assignment at the end, which keeps the caller's
    // paper whole on an early return.
    OcrPaper p = {};
    if (strcmp(size, "定義") == 0) {
        if (definedWidth <= 0 || definedHeight <= 0) {
            MsgError("", "用紙サイズ“定義”の横幅（%d）と縦幅（%d）は、１mm以上を設定してください。", definedWidth,
                     definedHeight);
            return -1;
        }
        // The code follows the width as entered, before any turning: 296 mm gives 4, 297 mm gives
        // 1. Adding 9 before dividing rounds up, so 200 mm takes 20 cm and 201 mm takes 21.
        p = {definedWidth < 297 ? 4 : 1, 1, definedWidth, definedHeight, (definedWidth + 9) / 10,
             (definedHeight + 9) / 10,   1};
    } else {
        bool found = false;
        for (const auto &k : PAPERS)
            if (strcmp(size, k.word) == 0) {
                p = {k.code, 1, k.width, k.height, k.widthCm, k.heightCm, k.nonStandard};
                found = true;
            }
        if (!found)
            return -1;
    }
    // Any other word leaves orientation 1 and the upright size. Both pairs must turn together: A4
    // becomes 297 by 210 mm and 30 by 21 cm.
    if (strcmp(orientation, "横") == 0) {
        p.orientation = 2;
        std::swap(p.widthMm, p.heightMm);
        std::swap(p.widthCm, p.heightCm);
    }
    paper = p;
    return 0;
}

// The stored length tells which digits are absent. Zeros go in at index 5 for seven or eight
// digits, so the digits behind them move to their places at the end: "1111111" becomes
// "111110011". For each length handled here the digit at index 5 ends as 0; a text of another
// length is copied as it is.
void ShtWidenIconFlags(char *dest, const char *stored)
{
    std::string flags = stored;
    switch (flags.size()) {
    case 0:
        flags = "111110111";
        break;
    case 5:
        flags += "0000";
        break;
    case 7:
        flags.insert(5, "00");
        break;
    case 8:
        flags.insert(5, "0");
        break;
    case 9:
        flags[5] = '0';
        break;
    }
    StrCopy(dest, SHT_ICONFLAGS_SIZE, flags.c_str());
}

// The scanner type of 予備１: 4 is the two-sheet set, held as type 3; 5 and more count as 2.
static void ShtScannerType(int stored)
{
    // A stored 3 and a stored 4 both give type 3, so only twoSheet tells them apart.
    g_reading.twoSheet = stored == 4 ? 1 : 0;
    g_reading.scannerType = stored == 4 ? 3 : stored >= 5 ? 2 : stored < 0 ? 0 : stored;
}

// Reads by column name without searching, so the slot must already stand on the wanted row.
// lineEditing and the mark offsets change only when their column holds a value that counts as set;
// otherwise they keep what they held before the call.
int ShtLoadSettings(int t)
{
    ReadingState &r = g_reading;
    char text[SHT_TEXT_SIZE];
    GetText(text, sizeof text, t, "ＯＣＲコード");
    if (text[0])
        ShtSetCurrentCode(text);
    GetText(r.sheetName, sizeof r.sheetName, t, "ＯＣＲ用紙名");
    if (!r.sheetName[0])
        FilTitle(r.sheetName, ShtDataDb());
    GetText(r.outputTable, sizeof r.outputTable, t, "テーブル");
    GetText(r.verifyTable, sizeof r.verifyTable, t, "ORGTABLE");
    ShtScannerType(db_getint(t, "予備１"));
    r.markMode = db_getint(t, "LINESTYLE") == 0 ? 0 : 2;
    r.scannerSettingsMode = db_getint(t, "スキャナ設定画面");
    r.numberInput = db_getint(t, "Ｎｏ入力画面");
    r.keyNumbering = db_getint(t, "予備３");
    int brightness = db_getint(t, "明るさ");
    r.brightness = brightness <= 0 ? 5 : brightness;
    if (db_getint(t, "罫線") == 1)
        r.lineEditing = 1;
    // The offset is held two above the column, so 3 gives 5. A 0 here counts as not set, whereas
    // HMX=0 in USER.INI does set the offset, to 2.
    int marginX = db_getint(t, "補正Ｘ余白"), marginY = db_getint(t, "補正Ｙ余白");
    if (marginX != 0)
        r.markOffsetX = marginX + 2;
    if (marginY != 0)
        r.markOffsetY = marginY + 2;
    // The columns count in eights: 25 gives 200 and 18 gives 144, the same sizes that a 0 falls
    // back to.
    int areaX = db_getint(t, "補正Ｘエリア１"), areaY = db_getint(t, "補正Ｙエリア１");
    r.markAreaWidth = areaX == 0 ? 200 : areaX * 8;
    r.markAreaHeight = areaY == 0 ? 144 : areaY * 8;
    ShtSetGuideSpacing(db_getint(t, "横間隔"), db_getint(t, "縦間隔"));
    r.frameLineSize = db_getint(t, "印字サイズ");
    r.noiseSize = db_getint(t, "ノイズサイズ");
    r.preprint = db_getint(t, "プレプリント");
    r.tableCreation = db_getint(t, "テーブル作成");
    r.duplicateRule = db_getint(t, "既存データ");
    // Areas below 2 add no margin; from there each step adds 2, so 2 gives 2 and 4 gives 6. The
    // raw number is kept as well, in recognitionArea.
    int area = db_getint(t, "認識エリア");
    r.recognitionMargin = area < 2 ? 0 : (area - 1) * 2;
    r.marginWidened = area < 2 ? 0 : 1;
    r.unclearMark = db_getint(t, "不明瞭マーク境界値");
    r.compareForm = db_getint(t, "画面の形式");
    ShtSetCardImagesShown(r.compareForm);
    r.compareImagePath = db_getint(t, "比較イメージパス");
    GetText(text, sizeof text, t, "アイコン表示");
    ShtWidenIconFlags(r.iconFlags, text);
    r.int6 = db_getint(t, "ＩＮＴ６");
    r.int7 = db_getint(t, "ＩＮＴ７");
    r.int8 = db_getint(t, "ＩＮＴ８");
    r.int9 = db_getint(t, "ＩＮＴ９");
    r.spare2 = db_getint(t, "予備２");
    r.spare3 = db_getint(t, "予備３");
    r.recognitionArea = area;
    ShtSetLook(r.int8, r.spare3, area);
    // A refused or unknown size does not stop the load: r.paper keeps its former contents and the
    // return is still 0.
    char size[SHT_TEXT_SIZE], orientation[SHT_TEXT_SIZE];
    GetText(size, sizeof size, t, "用紙サイズ");
    GetText(orientation, sizeof orientation, t, "用紙方向");
    (void)OcrPaperOf(r.paper, size, orientation, db_getint(t, "ＩＮＴ１"), db_getint(t, "ＩＮＴ２"));
    r.sheetKind = 1;
    return 0;
}

// ---- USER.INI ----

// The number after a key; false when the value is no number.
static bool NumberOf(const char *value, int &number)
{
    // strtol leaves end at value when it read no digits. Text after the number is accepted, so
    // "12mm" gives 12, and the range check also catches overflow, where strtol returns its limit.
    // On false the caller's number is untouched.
    char *end = nullptr;
    long n = strtol(value, &end, 10);
    if (end == value || n < -10000 || n > 10000)
        return false;
    number = (int)n;
    return true;
}

// Keys are matched at the start of the line, case included, and the first match ends the search. A
// key's index in KEYS is its case in the switch, so a new key needs an entry at the same place in
// both and a higher loop bound.
static void OcrUserIniLine(const char *line)
{
    ReadingState &r = g_reading;
    static const char *const KEYS[] = {"LINE", "PFONT", "CHARCHG", "CUTIMGPATH", "DPI", "HMX", "HMY"};
    for (int k = 0; k < 7; k++) {
        size_t length = strlen(KEYS[k]);
        if (strncmp(line, KEYS[k], length) != 0)
            continue;
        // One separator character (normally '=') lies between the key and its value.
        const char *value = line[length] ? line + length + 1 : line + length;
        int number = 0;
        switch (k) {
        case 0:
            // Only the first character counts; anything but a digit leaves lineEditing as it was.
            if (value[0] >= '0' && value[0] <= '9')
                r.lineEditing = value[0] - '0';
            break;
        case 1:
            ShtSetPrintFace(value);
            break;
        case 2:
            StrCopy(r.charChange, sizeof r.charChange, value);
            break;
        case 3:
            StrCopy(r.cutImagePath, sizeof r.cutImagePath, value);
            ShtSetCardImageFolder(value);
            break;
        case 4:
            number = atoi(value);
            // Any value other than 300 or 400 gives code 1, also text without a number, for which
            // atoi returns 0.
            r.resolutionCode = number == 300 ? 2 : number == 400 ? 3 : 1;
            break;
        case 5:
            if (NumberOf(value, number))
                r.markOffsetX = number + 2;
            break;
        case 6:
            if (NumberOf(value, number))
                r.markOffsetY = number + 2;
            break;
        }
        return;
    }
}

int OcrReadUserIni()
{
    char path[MAX_PATH];
    const char *folder = ScrWorkFolder();
    // With an empty folder no backslash is written, so the name is relative to the current
    // directory and not to the drive's root.
    snprintf(path, sizeof path, "%s%sUSER.INI", folder, folder[0] ? "\\" : "");
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    char line[SHT_USERINI_LINE];
    while (FilReadLine(file, line, sizeof line)) {
        StrCutWhole(line);
        OcrUserIniLine(line);
    }
    fclose(file);
    return 0;
}

// ---- Ratios, shifts and marks ----

// The reading window's slot, or -1 when it shows no screen.
static int OcrReadingSlot()
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    return reading ? ScrSlotOfWindow(reading) : -1;
}

// The registration state field 位置記憶 from TESK_HMK for the stored condition.
static void OcrShowMarkState(int slot)
{
    ReadingState &r = g_reading;
    bool sheetRead = r.readingMode == 2;
    const char *text;
    int colour = 2;
    int table = -1;
    if (r.markMode == 0) {
        text = sheetRead ? "(補正無効)" : "補正無効";
    } else {
        // This text and colour 2 stand unless a row is found whose coordinates both differ from
        // -1.
        text = sheetRead ? "(補正：×)" : "未登録";
        table = ShtOpenTable("TESK_HMK", "select * from TESK_HMK where %s", r.markCondition);
        if (table > 0 && db_toppos(table, "\"コード\"") == 0) {
            r.firstMarkX = db_getint(table, "Ｘ１");
            r.firstMarkY = db_getint(table, "Ｙ１");
            if (r.firstMarkX != -1 && r.firstMarkY != -1) {
                colour = 1;
                text = sheetRead ? "" : "登録済み";
            }
        }
        if (table > 0)
            db_close(table);
    }
    // The coordinates are loaded by now in either case. Only the display is skipped, for want of a
    // screen or while editing, when ShtSetToolStates has hidden the field.
    if (slot < 0 || r.editing)
        return;
    FldSetTextOn(slot, "位置記憶", text);
    FldSetTextColorOn(slot, "位置記憶", colour);
}

int OcrLoadRatioShift(int code)
{
    ReadingState &r = g_reading;
    // Taken before the code is corrected below: a code outside 1 to 3 already has 400 here and
    // then becomes 4.
    int dpi = code == 1 ? 200 : code == 2 ? 300 : 400;
    if (code < 1 || code > 3)
        code = 4;
    r.resolutionCode = code;
    ShtSetScanDpi(dpi);
    int pap = ShtOpenTable("TESK_PAP", "");
    if (pap > 0 && db_search(pap, ShtCurrentCode(), "ＯＣＲコード") == 0) {
        // The resolution code selects the X ratio and the code plus 10 the Y ratio, so 300 dpi
        // reads numbers 2 and 12.
        r.ratioX = db_getdbln(pap, "イメージ割合", code);
        r.ratioY = db_getdbln(pap, "イメージ割合", code + 10);
        r.shiftX = db_getint(pap, "横シフト");
        r.shiftY = db_getint(pap, "縦シフト");
    }
    if (pap > 0)
        db_close(pap);
    int slot = OcrReadingSlot();
    if (slot >= 0) {
        FldSetIntOn(slot, "LMGN", r.shiftX);
        FldSetIntOn(slot, "TMGN", r.shiftY);
    }
    // Must come before the ratios are shown, since the display subtracts them: at 300 dpi an unset
    // ratio becomes 3.0 and shows as 1.00, where a 0 would show as 4.00.
    if (r.ratioX == 0)
        r.ratioX = dpi / 100;
    if (r.ratioY == 0)
        r.ratioY = dpi / 100;
    if (slot >= 0) {
        char shown[32];
        // The shown number runs against the stored one: at 300 dpi a ratio of 2.9 shows as 1.10.
        snprintf(shown, sizeof shown, "%.2f", dpi / 100 - r.ratioX + 1);
        FldSetTextOn(slot, "IMGRATE1", shown);
        snprintf(shown, sizeof shown, "%.2f", dpi / 100 - r.ratioY + 1);
        FldSetTextOn(slot, "IMGRATE2", shown);
    }
    // Room for a code in which each character is doubled by the escaping, plus the terminator.
    char literal[2 * SHT_CODE_SIZE + 1];
    if (DbEscapeLiteral(literal, sizeof literal, ShtCurrentCode()) != 0)
        literal[0] = '\0';
    // Set before OcrShowMarkState, which queries with it. The code is written in two digits, so 2
    // is looked up as '02'.
    snprintf(r.markCondition, sizeof r.markCondition, "\"ＯＣＲコード\"='%s' and \"コード\"='%02d'", literal, code);
    OcrShowMarkState(slot);
    return 0;
}

// ---- The viewer of the error log ----

void OcrViewerCommand(char *dest, size_t size, const char *path) { snprintf(dest, size, "NOTEPAD.EXE \"%s\"", path); }

// The window title is the only sign that a viewer is open, because nothing of the started process
// is kept.
int OcrToggleViewer(const char *command, const char *title, const char *path)
{
    if (FilExists(path) != 0) {
        MsgInfo("", "“%s”は作成されていません。", path);
        return -1;
    }
    // A second press closes the viewer; it is asked to close as its own close button would.
    if (HWND viewer = FindWindowA(nullptr, title)) {
        // Posted, not sent: the call returns at once, and the window may still be open when 0 is
        // returned.
        PostMessageA(viewer, WM_CLOSE, 0, 0);
        return 0;
    }
    // A process of its own, the command line as given (the path in it quoted), never waited for.
    std::string line = command;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The command line parameter is a writable buffer, hence the copy in line.
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        // Closing the handles does not end the viewer; keeping them would leak two handles per
        // start.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 0;
    }
    // Read before any other call, which could replace the thread's last error.
    DWORD result = GetLastError();
    if (result == ERROR_FILE_NOT_FOUND)
        MsgInfo("", "起動するプログラムが設定されていません。(%s)", command);
    else if (result == ERROR_PATH_NOT_FOUND)
        MsgInfo("", "プログラムのフォルダが見つかりません。(%s)", command);
    else
        MsgInfo("", "“%s”を起動できません。(%d)", command, (int)result);
    return -1;
}

// ---- The shown side ----

int OcrShowSide(const char *code)
{
    ReadingState &r = g_reading;
    // The ratios are searched by the current code, so it has to change first.
    if (ShtSetCurrentCode(code) != 0)
        return -1;
    (void)OcrLoadRatioShift(r.resolutionCode);
    HWND sheet = ScrWindow(SCRW_OCR);
    int sheetSlot = sheet ? ScrSlotOfWindow(sheet) : -1;
    // Without a screen on the sheet window the rebuild is skipped, but the image below is still
    // loaded.
    if (sheetSlot >= 0) {
        if (ShtRebuildScreen(sheetSlot, 0) != 0)
            return -1;
        if (IsWindowVisible(sheet))
            SetFocus(sheet);
    }
    int page = strcmp(code, "0002") == 0 ? 2 : 1;
    char image[MAX_PATH];
    // The dpi was set by OcrLoadRatioShift above. At 300 dpi, page 2 of type 3 gives
    // CONV2_300.BMP; other types give CONV_300.BMP for either page.
    int n = r.scannerType == 3
                ? snprintf(image, sizeof image, "%s\\CONV%d_%d.BMP", ScrImageFolder(), page, ShtScanDpi())
                : snprintf(image, sizeof image, "%s\\CONV_%d.BMP", ScrImageFolder(), ShtScanDpi());
    if (r.scannerType == 3) {
        OcrSideCorrection &c = r.side[page - 1];
        if (c.extraWidth == 0)
            c.extraWidth = 1.0;
        if (c.extraHeight == 0)
            c.extraHeight = 1.0;
    }
    if (int held = OcrShownPageImage())
        (void)ImgFree(held); // a failed free has said so; the view lets go of it either way
    // Cleared at once, so that the freed image is not left as the shown one when the path below is
    // too long.
    OcrSetShownPageImage(0);
    // snprintf returns the length it needed, so a result of the buffer's size or more means a cut
    // path, and nothing is loaded.
    if (n > 0 && (size_t)n < sizeof image) {
        ImgFreeName(image);
        OcrSetShownPageImage(FilExists(image) == 0 ? ImgLoad(image) : 0);
    }
    if (sheet)
        InvalidateRect(sheet, nullptr, TRUE);
    return 0;
}
