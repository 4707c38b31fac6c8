// Page acquisition.
//   ScnInitScanners .. ScnLoadScannerList   the kit's source list and the choice field "SCANER"
//   ScnScanPages, ScnPageCallback           one scan, page by page into the reading run
//   ScnSwapSides                            a two-sided sheet fed back first
//   OcrLoadPage, OcrRotatePage              a scanned page turned to the paper's direction
//   OcrReadTiffFile, OcrReadBmpFile         dropped files read as sheets
#include "ocr/run/scn.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr.h"
#include <cstdio>
#include <cstring>
#include <string>

ScnState g_scn;
static long s_lastPage = 0; // the page the callback was handed last

namespace
{

unsigned char s_record[IK_SCAN_RECORD_SIZE];

// The kit's entry point of the name, typed; null after the kit's one message when it lacks it.
template <class Fn> Fn KitEntry(const char *name)
{
    FARPROC entry = ScrKitEntry(name);
    if (ScrKitNeed((const void *)entry, name) != 0)
        return nullptr;
    Fn fn;
    memcpy(&fn, &entry, sizeof fn);
    return fn;
}

// The folder scanner's own calls (holding and releasing pages), which no other source has: null without
// them.
template <class Fn> Fn FolderScannerEntry(const char *name)
{
    HMODULE scanner = g_ikModules[2]; // IK7SCAN.DLL
    FARPROC entry = scanner ? GetProcAddress(scanner, name) : nullptr;
    Fn fn;
    memcpy(&fn, &entry, sizeof fn);
    return fn;
}

std::string ScannerListFile() { return std::string(ScrWorkFolder()) + "\\SCANERS"; }

bool TwoSided() { return g_ocrRun.sides == 3 || g_ocrRun.sides == 4; }

template <class T> void Put(unsigned char *record, int offset, T value)
{
    memcpy(record + offset, &value, sizeof value);
}

// The record's paper code by the sheet's paper.
short PaperCode(const OcrPaper &paper)
{
    if (paper.nonStandard)
        return 0;
    switch (paper.code) {
    case 2:
        return 1; // A4
    case 6:
        return 5; // A5
    case 3:
        return 38; // B4
    case 4:
        return 2; // B5, B6
    default:
        return 0; // A3 and the rest
    }
}

// The drop-out colour of the print colour: red 0, green 1, blue 2, black 3.
short DropOutColour(int colour)
{
    if (colour == 44 || colour == 45)
        return 0;
    if (colour == 47 || colour == 48)
        return 1;
    if (colour == 41 || colour == 42)
        return 2;
    return 3;
}

bool FreeImage(IKIMAGE image)
{
    auto free = KitEntry<IKFreeMemoryFn>("IKFreeMemory");
    if (free && free(image))
        return true;
    MsgReadInfo("", "イメージファイル・メモリーを解放できません。");
    return false;
}

// A page of the shape turned against the sheet's paper direction.
bool NeedsTurning(long width, long height)
{
    bool landscape = g_reading.paper.orientation == 2;
    return (landscape && height > width) || (!landscape && width > height);
}

// A 1-bit page already in the paper's direction, which the run can take as it is.
bool UprightOneBit(IKIMAGE image)
{
    auto type = KitEntry<IKGetImageTypeFn>("IKGetImageType");
    long info[IK_TYPE_INTS] = {};
    return type && type(image, info) && info[1] == 1 && !NeedsTurning(info[4], info[5]);
}

bool Move(const char *from, const char *to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0; }

void SwapFailed(const char *file)
{
    MsgReadInfo("", "表面と裏面のイメージファイルを入れ替えできません。\n“%s”を確認してください。", file);
}

// The side's work files, else -1 after the message.
int SideFiles(int side, char *scan, char *conv)
{
    if (OcrWorkFiles(ScrImageFolder(), side, ShtScanDpi(), scan, conv, MAX_PATH) == 0)
        return 0;
    MsgReadInfo("", "イメージフォルダー“%s”の名前が長すぎます。", ScrImageFolder());
    return -1;
}

// Both sides of the sheet in turn through the run; 0 or -1.
int ConvertBothSides()
{
    for (int side = 1; side <= 2; side++) {
        if (OcrSetSideFiles(side) != 0)
            return -1;
        g_ocrRun.side = side;
        if (OcrConvertSheet() != 0)
            return -1;
    }
    return 0;
}

// Key numbering without index inputs takes the next number before a dropped file is read.
int NextNumberForFiles()
{
    if (g_reading.keyNumbering == 2 && ShtIndex().initialCount == 0)
        return OcrNextCode();
    return 0;
}

// The page's print: its size and bits hashed (FNV-1a, 64 bits) into 16 hex digits; "" when the kit's
// image is no bitmap with bits.
std::string PagePrint(IKIMAGE image)
{
    DIBSECTION dib;
    HBITMAP bitmap = OcrKitBitmap(image);
    if (!image || GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib ||
        !dib.dsBm.bmBits || dib.dsBm.bmWidthBytes <= 0 || dib.dsBm.bmHeight <= 0)
        return std::string();
    GdiFlush();
    unsigned long long hash = 1469598103934665603ULL;
    auto mix = [&](const unsigned char *bytes, size_t n) {
        for (size_t i = 0; i < n; i++)
            hash = (hash ^ bytes[i]) * 1099511628211ULL;
    };
    long shape[3] = {dib.dsBm.bmWidth, dib.dsBm.bmHeight, dib.dsBm.bmBitsPixel};
    mix((const unsigned char *)shape, sizeof shape);
    mix((const unsigned char *)dib.dsBm.bmBits, (size_t)dib.dsBm.bmWidthBytes * (size_t)dib.dsBm.bmHeight);
    char text[17];
    snprintf(text, sizeof text, "%016llx", hash);
    return text;
}

void ShowPageAfterFiles()
{
    if (!TwoSided())
        return;
    if (g_ocrRun.readKind == 1 && g_ocrRun.subMode == 7)
        OcrShowPage1();
    else if (g_ocrRun.readKind == 2)
        OcrShowPage2();
}

} // namespace

void ScnCutSourceName(char *dest, const char *name) { StrCopy(dest, sizeof g_scn.source, name); }

int ScnInitScanners()
{
    auto init = KitEntry<IKScanInitializeFn>("IKScanInitialize");
    auto list = KitEntry<IKScanListFn>("IKScanList");
    if (!init || !list)
        return -1;
    HCURSOR old = SetCursor(ScrCursor(0));
    if (!g_scn.handle)
        g_scn.handle = init(ScrMainWindow(), 1, 0, "ImageKit7", "NEWTONE Corp.", "ImageKit", "ImageKit7");
    char text[IK_SCAN_LIST_SIZE] = "";
    long length = 0;
    bool filled = g_scn.handle && list(g_scn.handle, text, &length);
    SetCursor(old);
    if (!filled) {
        MsgReadInfo("", "スキャナが見つかりません。");
        return -1;
    }
    std::string file = ScannerListFile();
    FILE *f = fopen(file.c_str(), "wb");
    size_t size = strnlen(text, sizeof text - 1);
    bool written = f && fwrite(text, 1, size, f) == size;
    if (f && fclose(f) != 0)
        written = false;
    if (!written) {
        MsgReadInfo("", "“%s”を保存できません。", file.c_str());
        return -1;
    }
    return 0;
}

void ScnTerminate()
{
    if (!g_scn.handle)
        return;
    if (auto terminate = KitEntry<IKScanTerminateFn>("IKScanTerminate"))
        terminate(g_scn.handle);
    g_scn.handle = 0;
}

int ScnLoadScannerList()
{
    char text[IK_SCAN_LIST_SIZE + 1] = "";
    FILE *f = fopen(ScannerListFile().c_str(), "rb");
    size_t n = f ? fread(text, 1, IK_SCAN_LIST_SIZE, f) : 0;
    if (f)
        fclose(f);
    text[n] = '\0';
    if (n == 0 || !text[0]) {
        g_scn.source[0] = '\0';
        g_scn.fields = g_scn.sourceCount = 0;
        return -1;
    }
    text[strlen(text) - 1] = '\0'; // the list's closing separator
    g_scn.choices[0] = '\0';
    int count = 0, fields = 0;
    std::string choices;
    CsvScanner scanner;
    for (int more = 1; more > 0 && fields < 21;) {
        char field[129];
        more = CsvNextFieldOn(scanner, field, 128, text);
        fields++;
        if (fields == 1) {
            ScnCutSourceName(g_scn.source, field);
        } else if (field[0] && count < 20) {
            ScnCutSourceName(g_scn.sources[count++], field);
            choices += (choices.empty() ? "" : ",") + std::string(g_scn.sources[count - 1]);
        }
    }
    g_scn.fields = fields;
    g_scn.sourceCount = count;
    if (fields >= 3)
        snprintf(g_scn.choices, sizeof g_scn.choices, "%s,(%d)", choices.c_str(), fields - 1);
    CtlSetListByName("SCANER", g_scn.choices);
    return 0;
}

const char *ScnSourceName(int n) { return n >= 1 && n <= g_scn.sourceCount ? g_scn.sources[n - 1] : ""; }

int ScnQueryBrightness()
{
    auto range = KitEntry<IKScanGetCapRangeFn>("IKScanGetCapRange");
    if (!range)
        return -1;
    short container = 0;
    float limits[4] = {};
    if (!range(g_scn.handle, 0, g_scn.source, IK_CAP_BRIGHTNESS, &container, limits))
        return -1;
    g_scn.minimum = (int)limits[0];
    g_scn.maximum = (int)limits[1];
    if (container == 3 || container == 4) {
        auto values = KitEntry<IKScanGetCapEnumFn>("IKScanGetCapEnum");
        static float list[512];
        long current = 0, count = 0;
        long n = values ? values(g_scn.handle, 0, g_scn.source, IK_CAP_BRIGHTNESS, &container, list, 0, &current,
                                 &count, 512)
                        : 0;
        if (n >= 1 && n <= 512) {
            g_scn.minimum = (int)list[0];
            g_scn.maximum = (int)list[n - 1];
        }
    }
    return 0;
}

int ScnBrightnessValue(int maximum, int brightness)
{
    // maximum x 2 / 100 x B x 10 - maximum, in one exact step: B = 5 gives 0, B = 10 the maximum.
    return (int)((double)maximum * (20.0 * brightness - 100.0) / 100.0);
}

void ScnFillRecord(unsigned char *record, int maximum)
{
    const ReadingState &r = g_reading;
    memset(record, 0, IK_SCAN_RECORD_SIZE);
    Put<short>(record, IK_SR_SIZE, IK_SCAN_RECORD_SIZE);
    const char *source = g_scn.source;
    Put(record, IK_SR_SOURCE, source);
    int dpi = ShtScanDpi();
    Put<int>(record, IK_SR_DPI_X, dpi);
    Put<int>(record, IK_SR_DPI_Y, dpi);
    Put<float>(record, IK_SR_SCALE_X, 1.0f);
    Put<float>(record, IK_SR_SCALE_Y, 1.0f);
    Put<short>(record, IK_SR_BRIGHTNESS, (short)ScnBrightnessValue(maximum, r.brightness));
    Put<short>(record, IK_SR_BITS, 128);
    Put<short>(record, IK_SR_PIXEL, 1);
    short feeder = r.scannerType == 1 ? 0 : r.scannerType == 2 ? 1 : r.twoSheet ? 1 : 2;
    Put<short>(record, IK_SR_FEEDER, feeder);
    Put<short>(record, IK_SR_SOURCE_DIALOG, (short)(r.paper.nonStandard || r.scannerSettingsMode == 1 ? 1 : 2));
    Put<short>(record, IK_SR_PAPER, PaperCode(r.paper));
    Put<short>(record, IK_SR_DROPOUT, DropOutColour(ShtPrintColour()));
}

int ScnScanPages(int paperWidth, int paperHeight)
{
    (void)paperWidth; // the kit scans the whole page of the paper the record names
    (void)paperHeight;
    auto exec = KitEntry<IKScanExecFn>("IKScanExec");
    if (!exec)
        return -1;
    // The folder a folder-fed source reads is made at its first read; one that cannot be made is named.
    std::string folder;
    if (auto sourceFolder = FolderScannerEntry<IKScanSourceFolderFn>("IKScanSourceFolder")) {
        char path[MAX_PATH] = "";
        if (sourceFolder(g_scn.handle, g_scn.source, path, sizeof path))
            folder = path;
    }
    if (!folder.empty() && GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES &&
        (FilMakePath(folder.c_str()) != 0 || GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)) {
        MsgReadInfo("",
                    "スキャナ“%s”のフォルダ“%s”を作成できません。\n"
                    "フォルダを作成できる場所か、書き込みできるドライブかを確認してください。",
                    g_scn.source, folder.c_str());
        return -1;
    }
    ScnQueryBrightness();
    ScnFillRecord(s_record, g_scn.maximum);
    // A continuous read keeps each page in the source until its row is committed.
    auto hold = FolderScannerEntry<IKScanHoldFn>("IKScanHold");
    if (hold && !hold(g_scn.handle, g_ocrRun.readKind == 2 ? 1 : 0))
        return -1;
    s_lastPage = 0;
    long result = exec(g_scn.handle, 0, s_record, 0, 0, ScnPageCallback, 0);
    if (result != 0)
        return (int)result;
    if (!folder.empty())
        MsgReadInfo("",
                    "スキャナ“%s”から読み取れるページがありません。\n"
                    "用紙がセットされているか、イメージが壊れていないか確認してください。\n"
                    "（ページのファイルは、フォルダ“%s”に置きます）",
                    g_scn.source, folder.c_str());
    else
        MsgReadInfo("",
                    "スキャナ“%s”から読み取れるページがありません。\n"
                    "用紙がセットされているか、イメージが壊れていないか確認してください。",
                    g_scn.source);
    return -1;
}

long WINAPI ScnPageCallback(IKIMAGE image, long reserved1, long page, long reserved2)
{
    (void)reserved1;
    (void)reserved2;
    OcrRun &run = g_ocrRun;
    s_lastPage = page;
    if (++g_ocrCounts.pages == 1)
        g_ocrCounts.start = OcrRunClock();
    short dialog;
    memcpy(&dialog, s_record + IK_SR_SOURCE_DIALOG, sizeof dialog);
    if (dialog == 1)
        MsgWinClose();
    bool continuous = run.readKind == 2;
    if (TwoSided()) {
        // A continuous feed alternates front and back; a single read scans the side shown.
        int side = continuous ? (page % 2 == 1 ? 1 : 2) : (strcmp(run.page, "0002") == 0 ? 2 : 1);
        if (OcrSetSideFiles(side) != 0)
            return 0;
        run.side = side;
    }
    // A one-sided page of a continuous read that needs no turning goes to the run in memory; its scan file
    // is written only when its preparation fails (where the reading window looks for it).
    bool inMemory = continuous && !TwoSided() && run.subMode != 7 && page >= 1 && UprightOneBit(image);
    if (!inMemory && ScnSavePage(image, g_ocrFiles.scanFile) != 0) {
        g_ocrCounts.failed = 1;
        return 0;
    }
    bool loaded = true;
    if (continuous && TwoSided())
        loaded = OcrLoadPage(g_ocrFiles.scanFile) == 0;
    else if (!continuous && run.subMode == 1)
        loaded = OcrLoadPage(g_ocrFiles.scanFile) == 0 && OcrDeskewFile(g_ocrFiles.scanFile) >= 0;
    if (!loaded) {
        g_ocrCounts.failed = 1;
        return 0;
    }
    if (page < 1)
        return page;
    run.runError = 0;
    if (continuous) {
        // A page whose row a run before committed, left in the source by a stop before its move, is not read
        // again.
        std::string print = PagePrint(image);
        if (OcrSkipStoredPage(page, print.c_str()))
            return page;
        OcrTakePage(page, print.c_str());
    }
    if (continuous && TwoSided()) {
        if (run.side == 1)
            return page; // the front waits for its back
        if (ScnSwapSides() != 0 || ConvertBothSides() != 0) {
            g_ocrCounts.failed = 1;
            return 0;
        }
        return page;
    }
    OcrSetScannedPage(inMemory ? image : 0);
    int converted = OcrConvertSheet();
    OcrSetScannedPage(0);
    if (converted == 0)
        return page;
    g_ocrCounts.failed = 1;
    return 0;
}

int ScnReleasePage(long page)
{
    auto release = FolderScannerEntry<IKScanReleaseFn>("IKScanRelease");
    return !release || release(g_scn.handle, page) ? 0 : -1;
}

long ScnLastPage() { return s_lastPage; }

std::string ScnPageFile(long page)
{
    auto pageFile = FolderScannerEntry<IKScanPageFileFn>("IKScanPageFile");
    char file[MAX_PATH] = "";
    return pageFile && pageFile(g_scn.handle, page, file, sizeof file) ? file : "";
}

int ScnSetAsidePage(long page, std::string &moved)
{
    auto setAside = FolderScannerEntry<IKScanSetAsideFn>("IKScanSetAside");
    char path[MAX_PATH] = "";
    if (!setAside || !setAside(g_scn.handle, page, SCN_ASIDE_FOLDER, path, sizeof path))
        return -1;
    moved = path;
    return 0;
}

int ScnSavePage(IKIMAGE image, const char *file)
{
    auto save = KitEntry<IKBmpFileSaveFn>("IKBmpFileSave");
    if (save && save(file, image, 0, 0))
        return 0;
    if (save)
        MsgReadInfo("", "“%s”をセーブできません。", file);
    return -1;
}

int ScnSwapSides()
{
    char scan0[MAX_PATH], scan1[MAX_PATH], scan2[MAX_PATH], conv[MAX_PATH];
    if (SideFiles(0, scan0, conv) != 0 || SideFiles(1, scan1, conv) != 0 || SideFiles(2, scan2, conv) != 0)
        return -1;
    int back = OcrDeskewFile(scan1);
    if (back < 0)
        return -1;
    if (back != 1)
        return 0;
    // A side-0 file left by an earlier failure would be taken for a side: it goes first.
    if (GetFileAttributesA(scan0) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(scan0)) {
        SwapFailed(scan0);
        return -1;
    }
    if (!Move(scan2, scan0)) {
        SwapFailed(scan2);
        return -1;
    }
    if (!Move(scan1, scan2)) {
        SwapFailed(scan1);
        Move(scan0, scan2); // the sides as they were
        return -1;
    }
    if (!Move(scan0, scan1)) {
        SwapFailed(scan0);
        if (Move(scan2, scan1))
            Move(scan0, scan2);
        return -1;
    }
    return 0;
}

int ScnSetScannerType(int type)
{
    int table = ShtOpenTable("TESK_PAP", "");
    if (table < 0)
        return -1;
    int result = 0;
    if (db_search(table, "0001", "ＯＣＲコード") == 0) {
        db_setint(table, "予備１", type);
        result = db_rewrite(table) == 0 ? 0 : -1;
    }
    db_close(table);
    if (result != 0)
        return -1;
    g_reading.twoSheet = type == 4 ? 1 : 0;
    g_reading.scannerType = type == 4 ? 3 : type;
    ScnShowScannerType(type);
    return 0;
}

void ScnShowScannerType(int type)
{
    static const char *const NAMES[] = {"", "フラットベッド", "ＡＤＦ", "ＡＤＦ両面", "ＡＤＦ２枚１組"};
    FldSetCaptionNow("SCNTYPE", type >= 1 && type <= 4 ? NAMES[type] : "");
}

void ScnShowBrightness(int brightness)
{
    char shown[16];
    snprintf(shown, sizeof shown, "%d", brightness);
    FldSetCaptionNow("BRIGHT", shown);
}

int ScnSetBrightness(int brightness)
{
    int table = ShtOpenTable("TESK_PAP", "");
    if (table < 0)
        return -1;
    int result = 0;
    if (db_search(table, "0001", "ＯＣＲコード") == 0) {
        db_setint(table, "明るさ", brightness);
        result = db_rewrite(table) == 0 ? 0 : -1;
    }
    db_close(table);
    if (result != 0)
        return -1;
    g_reading.brightness = brightness <= 0 ? 5 : brightness;
    ScnShowBrightness(brightness);
    return 0;
}

void ScnShowSideControls()
{
    const ReadingState &r = g_reading;
    if (r.scannerType != 3) {
        FldSetState("RYOUMEN", 3);
        FldSetState("RYOUTTL", 3);
        CtlSetListByName("PRINT", "");
        return;
    }
    CtlSetListByName("RYOUMEN", r.twoSheet ? "１枚目,２枚目" : "表面,裏面");
    FldSetState("RYOUMEN", 1);
    FldSetState("RYOUTTL", 1);
    FldSetInt("RYOUMEN", atoi(ShtCurrentCode()));
    CtlSetListByName("PRINT", r.twoSheet ? "" : "片面のみ印刷,両面同時印刷");
}

int OcrLoadPage(const char *scanFile)
{
    // The headers tell the page's shape; the image is loaded only when it must turn.
    auto type = KitEntry<IKFileTypeFn>("IKFileType");
    auto load = KitEntry<IKFileLoadFn>("IKFileLoad");
    if (!type || !load)
        return -1;
    static unsigned char info[IK_FILETYPE_SIZE];
    int width = 0, height = 0;
    if (!type(scanFile, 0, info)) {
        MsgReadInfo("", "イメージファイルをロードできません。");
        return -1;
    }
    memcpy(&width, info + IK_FT_WIDTH, sizeof width);
    memcpy(&height, info + IK_FT_HEIGHT, sizeof height);
    if (!NeedsTurning(width, height))
        return 0;
    IKIMAGE image = load(scanFile, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    if (!image) {
        MsgReadInfo("", "イメージファイルをロードできません。");
        return -1;
    }
    int result = OcrRotatePage(image, scanFile, g_ocrRun.side == 2 ? 270 : 90);
    if (!FreeImage(image))
        return -1;
    return result;
}

int OcrRotatePage(IKIMAGE image, const char *file, int angle)
{
    IKIMAGE turned = ImgRotate(image, angle * 100);
    auto save = KitEntry<IKBmpFileSaveFn>("IKBmpFileSave");
    // The kit writes the new file beside the old one and replaces it only once whole: a failed save
    // keeps the scanned page.
    if (!turned || !save || !save(file, turned, 0, 0)) {
        MsgReadInfo("", "イメージファイルを90度回転できません。");
        if (turned)
            FreeImage(turned);
        return -1;
    }
    ImgForget(file);
    return FreeImage(turned) ? 0 : -1;
}

int OcrCheckFilePages(int pages)
{
    if (pages > 1 || !TwoSided())
        return 0;
    if (g_ocrRun.sides == 4)
        MsgReadInfo("", "２枚１組シートの読み取りを行う場合は、１ファイルに複数ページが保存されたマルチページTIFFファイ"
                        "ルを使用してください。");
    else if (g_ocrRun.readKind == 2)
        MsgReadInfo("", "両面シートの読み取りを行う場合は、１ファイルに複数ページが保存されたマルチページTIFFファイル"
                        "を使用してください。");
    else
        MsgReadInfo("", "両面シートの位置合わせを行う場合は、１ファイルに「表面」と「裏面」が保存されたマルチページTIFF"
                        "ファイルを使用してください。");
    return -1;
}

int OcrTiffPageToBmp(const char *file, int index, const char *target)
{
    auto load = KitEntry<IKTiffFileLoadFn>("IKTiffFileLoad");
    auto save = KitEntry<IKBmpFileSaveFn>("IKBmpFileSave");
    if (!load || !save)
        return -1;
    IKIMAGE image = load(file, index, 0);
    if (!image) {
        MsgReadInfo("", "イメージ“%s”をロードできません。", file);
        return -1;
    }
    bool saved = save(target, image, 0, 0) != 0;
    ImgForget(target);
    if (!FreeImage(image))
        return -1;
    if (!saved) {
        MsgReadInfo("", "“%s”をセーブできません。", target);
        return -1;
    }
    return 0;
}

int OcrReadTiffFile(const char *file, int pages)
{
    OcrRun &run = g_ocrRun;
    if (NextNumberForFiles() != 0 || OcrBeginFileRun() != 0)
        return -1;
    bool continuous = run.readKind == 2;
    int result = 0;
    for (int i = 1; i <= pages; i++) {
        run.runError = 0;
        run.side = TwoSided() ? (i % 2 == 1 ? 1 : 2) : 0;
        if (OcrSetSideFiles(run.side) != 0 || OcrTiffPageToBmp(file, i - 1, g_ocrFiles.scanFile) != 0 ||
            OcrLoadPage(g_ocrFiles.scanFile) != 0) {
            result = -1;
            break;
        }
        if (!TwoSided()) {
            result = OcrConvertSheet();
            if (continuous)
                FilDelete(g_ocrFiles.scanFile);
        } else if (run.side == 2) {
            result = ScnSwapSides() == 0 ? ConvertBothSides() : -1;
            for (int side = 1; side <= 2 && continuous; side++)
                if (OcrSetSideFiles(side) == 0)
                    FilDelete(g_ocrFiles.scanFile);
        }
        if (result != 0)
            break;
    }
    int end = OcrEndFileRun();
    ShowPageAfterFiles();
    return result != 0 || end != 0 ? -1 : 0;
}

int OcrReadBmpFile(const char *file)
{
    OcrRun &run = g_ocrRun;
    if (NextNumberForFiles() != 0 || OcrBeginFileRun() != 0)
        return -1;
    run.side = 0;
    int result = -1;
    if (OcrSetSideFiles(0) == 0 && OcrCopyFile(file, g_ocrFiles.scanFile) == 0 &&
        OcrLoadPage(g_ocrFiles.scanFile) == 0) {
        result = OcrConvertSheet();
        if (run.readKind == 2)
            FilDelete(g_ocrFiles.scanFile);
    }
    int end = OcrEndFileRun();
    return result != 0 || end != 0 ? -1 : 0;
}
