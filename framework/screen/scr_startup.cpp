// Framework start-up and shutdown: owns the run-wide values (instance, cursors, metrics, folders, the
// .MEM name) and the global tables allocated once at start-up. Creates the framework windows in order.
#include "framework/screen/scr.h"
#include "common/fil.h"
#include "common/mem.h"
#include "common/msg_title.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/dat_era.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/paint/img.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr_hooks.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include <cstdio>
#include <cstring>

int ScrProgKind = 0;
int ScrWinVersion = 0;

static HINSTANCE s_instance;
static HWND s_main;
static HCURSOR s_cursors[6];
static char s_layoutFile[16] = "FSCRTBL2.SPC";
static int s_layoutFlag;
static int s_screenWidth, s_screenHeight, s_clientHeight;
static int s_baseCharWidth = 8;
static char s_progName[SCR_PATH_SIZE];
static bool s_relvan;
static char s_programFolder[SCR_PATH_SIZE];
static char s_workFolder[SCR_PATH_SIZE];
static char s_imageFolder[SCR_PATH_SIZE];
static char s_logFolder[SCR_PATH_SIZE];
static char s_memName[MAX_PATH];
static int s_postalPos;
static bool s_started;

// The global tables, allocated in this order and kept locked until shutdown. Their modules take their
// blocks from here as they are built.
struct ScrBlock {
    SIZE_T size;
    HGLOBAL handle;
};
static ScrBlock s_blocks[] = {
    {SCR_SLOTS * SCR_PATH_SIZE, nullptr},           // definition-database folder per slot
    {SCR_SLOTS * SCR_PATH_SIZE, nullptr},           // definition-database name per slot
    {SCR_LINEFILE_SIZE, nullptr},                   // line-file read buffer
    {5 * SCR_WORK_TEXT_SIZE, nullptr},              // work texts
    {SCR_CANDIDATES * SCR_CANDIDATE_SIZE, nullptr}, // candidate item texts
    {SCR_CANDIDATES * sizeof(char *), nullptr},     // their pointers
    {SCR_CANDIDATES * sizeof(char *), nullptr},     // the second candidate table
    {3 * SCR_ROWSEL_ROWS * sizeof(int), nullptr},   // row geometry of row selection
    {201, nullptr},                                 // field-definition help text
    {1025, nullptr},                                // field-definition candidate text
    {4 * SCR_LIST_COLUMNS * sizeof(int), nullptr},  // list and entry column tables
    {2 * SCR_LIST_COLUMNS * 8, nullptr},
    {SCR_WORK_TEXT_SIZE, nullptr}, // the further work text, after the windows
};
constexpr int SCR_BLOCKS_CONTROLS = 7; // the control table (CtlInit) is allocated before this block
constexpr int SCR_BLOCKS_BEFORE_WINDOWS = (int)(sizeof s_blocks / sizeof s_blocks[0]) - 1;

// The program names that run from a network share on a local copy of their databases.
static const char *const LOCAL_COPY_PROGRAMS[] = {"NaloKorve", "NaloBrume", "NaloGrisp(M)", "Dremic"};

void ScrSetProgName(const char *name)
{
    StrCopy(s_progName, sizeof s_progName, name ? name : "");
    MsgSetProgramName(s_progName); // the boxes' titles name the program
}
void ScrSetRelvan(bool relvan) { s_relvan = relvan; }
bool ScrIsRelvan() { return s_relvan; }
HINSTANCE ScrInstance() { return s_instance; }
HWND ScrMainWindow() { return s_main; }
const char *ScrLayoutFile() { return s_layoutFile; }
int ScrLayoutFlag() { return s_layoutFlag; }
int ScrScreenWidth() { return s_screenWidth; }
int ScrScreenHeight() { return s_screenHeight; }
void ScrGrowScreenHeight(int pixels) { s_screenHeight += pixels; }
int ScrClientHeight() { return s_clientHeight; }
int ScrBaseCharWidth() { return s_baseCharWidth; }
const char *ScrProgramFolder() { return s_programFolder; }
const char *ScrWorkFolder() { return s_workFolder; }
const char *ScrImageFolder() { return s_imageFolder; }
const char *ScrLogFolder() { return s_logFolder; }
const char *ScrMemName() { return s_memName; }
int ScrPostalPos() { return s_postalPos; }
HCURSOR ScrCursor(int which) { return (which >= 0 && which < 6) ? s_cursors[which] : nullptr; }

int SysWinVersion()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return 10;
    DWORD v = info.dwMajorVersion * 100 + info.dwMinorVersion;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return v == 400 ? 1 : v == 410 ? 2 : v == 490 ? 3 : 10;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        switch (v) {
        case 400:
            return 4;
        case 500:
            return 5;
        case 501:
            return 6;
        case 600:
            return 7;
        case 601:
            return 8;
        case 602:
            return s_relvan ? 0 : 9;
        }
    }
    return s_relvan ? 0 : 10;
}

void ScrDisplayMetrics() { s_baseCharWidth = 8; }

int ScrDisplayClassFor(int width)
{
    if (width <= 640)
        return 1;
    switch (width) {
    case 800:
        return 2;
    case 1024:
        return 3;
    case 1280:
        return 4;
    case 1600:
        return 5;
    default:
        return 6;
    }
}

int ScrDisplayClass() { return ScrDisplayClassFor(GetSystemMetrics(SM_CXSCREEN)); }

void ScrSetMemName(const char *text) { snprintf(s_memName, sizeof s_memName, "%s.MEM", text); }

int ScrCopyToWork(const char *sourceFolder, const char *fileName)
{
    char from[MAX_PATH], to[MAX_PATH];
    snprintf(from, sizeof from, "%s\\%s", sourceFolder, fileName);
    snprintf(to, sizeof to, "%s\\%s", s_workFolder, fileName);
    return FilLzCopy(from, to);
}

static char ScrWindowsDrive()
{
    char windows[MAX_PATH] = "C";
    GetWindowsDirectoryA(windows, sizeof windows);
    return windows[0];
}

void ScrMakeWorkSubfolder(const char *format)
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, format, ScrWindowsDrive(), s_progName);
    if (FilExists(path) != 0)
        FilMakePath(path);
}

int ScrCopyDefDatabases(const char *sourceFolder)
{
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\teigi\\*.MDB", sourceFolder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    int copied = 0;
    do {
        char from[MAX_PATH], to[MAX_PATH];
        snprintf(from, sizeof from, "%s\\teigi\\%s", sourceFolder, found.cFileName);
        snprintf(to, sizeof to, "%s\\teigi\\%s", s_workFolder, found.cFileName);
        if (FilLzCopy(from, to) != 0) {
            copied = -1;
            break;
        }
        copied++;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

void ScrPrepareWorkFolder()
{
    bool localCopy = false;
    for (const char *name : LOCAL_COPY_PROGRAMS)
        localCopy = localCopy || strcmp(s_progName, name) == 0;
    if (!localCopy) {
        // The program works in its own folder; the page images and the reading logs lie beside it, never in
        // the drive's root.
        StrCopy(s_workFolder, sizeof s_workFolder, s_programFolder);
        snprintf(s_imageFolder, sizeof s_imageFolder, "%s\\image", s_programFolder);
        snprintf(s_logFolder, sizeof s_logFolder, "%s\\log", s_programFolder);
        for (const char *folder : {s_imageFolder, s_logFolder})
            if (FilExists(folder) != 0)
                FilMakePath(folder);
        return;
    }
    char startFolder[SCR_PATH_SIZE];
    FilCurrentDir(startFolder);
    if (strncmp(startFolder, "\\\\", 2) != 0) {
        StrCopy(s_workFolder, sizeof s_workFolder, startFolder);
        snprintf(s_imageFolder, sizeof s_imageFolder, "%s\\image", startFolder);
        snprintf(s_logFolder, sizeof s_logFolder, "%s\\log", startFolder);
        return;
    }
    // Run from a network share: work on a local copy under the Windows drive.
    char drive = ScrWindowsDrive();
    snprintf(s_workFolder, sizeof s_workFolder, "%c:\\%s", drive, s_progName);
    if (FilExists(s_workFolder) == 0)
        return;
    FilMakePath(s_workFolder);
    snprintf(s_imageFolder, sizeof s_imageFolder, "%c:\\%s\\image", drive, s_progName);
    snprintf(s_logFolder, sizeof s_logFolder, "%c:\\%s\\log", drive, s_progName);
    for (const char *sub : {"image", "log", "teigi", "join", "data", "fonts"}) {
        char format[32];
        snprintf(format, sizeof format, "%%c:\\%%s\\%s", sub);
        ScrMakeWorkSubfolder(format);
    }
    ScrCopyToWork(startFolder, "TESKDATA.SPC");
    ScrCopyToWork(startFolder, "FSCRTBL3.SPC");
    if (strcmp(s_progName, "NaloKorve") == 0)
        ScrCopyToWork(startFolder, "全国住所.SPC");
    if (strcmp(s_progName, "NaloBrume") == 0) {
        ScrCopyToWork(startFolder, "調査項目.SPC");
        ScrCopyToWork(startFolder, "調査定義.SPC");
    }
    if (strcmp(s_progName, "NaloGrisp(M)") == 0)
        for (const char *f : {"TESK_SAI.SPC", "採点科目.SPC", "採点解答.SPC", "採点正答.SPC", "採点総計.SPC"})
            ScrCopyToWork(startFolder, f);
    if (strcmp(s_progName, "NaloKorve") == 0 || strcmp(s_progName, "NaloBrume") == 0)
        ScrCopyToWork(startFolder, "fonts\\NALOTESK.TTF");
    ScrCopyDefDatabases(startFolder);
}

static void ScrAllocBlocks(int from, int to)
{
    for (int i = from; i < to; i++) {
        s_blocks[i].handle = MemAlloc(s_blocks[i].size);
        if (s_blocks[i].handle)
            GlobalLock(s_blocks[i].handle);
    }
}

static void ScrFreeBlocks()
{
    for (ScrBlock &block : s_blocks) {
        if (!block.handle)
            continue;
        GlobalUnlock(block.handle);
        GlobalFree(block.handle);
        block.handle = nullptr;
    }
}

// Windows 1 to 22 of the start-up order, each made by what its subsystem registered (the message window
// is the framework's own); Cad (23) comes after the postal-code position is set. RELVAN has no sheet windows.
static void ScrMakeWindow(int which, HWND main)
{
    ScrWindowMaker make = which == SCRW_MESSGWND ? MsgWndRegisterClass : ScrHookedWindow(which);
    if (make)
        ScrSetWindow((ScrWindowId)which, make(main));
}

static void ScrCreateWindows(HWND main)
{
    for (int which = SCRW_MEN; which < SCRW_CAD; which++)
        if (!s_relvan || which <= SCRW_SCH)
            ScrMakeWindow(which, main);
}

int ScrStartup(HWND main)
{
    s_instance = (HINSTANCE)GetWindowLongPtrA(main, GWLP_HINSTANCE);
    s_cursors[0] = LoadCursorA(nullptr, IDC_WAIT);
    s_cursors[1] = LoadCursorA(nullptr, IDC_ARROW);
    const char *resourceCursors[] = {"CTRMOVE", "PBUTTN", "HOSEI", "FINGER"};
    for (int i = 0; i < 4; i++)
        s_cursors[2 + i] = LoadCursorA(s_instance, resourceCursors[i]);
    SetCursor(s_cursors[0]);

    s_layoutFlag = FilExists("FSCRTBL3.SPC") == 0 ? 1 : 0;
    StrCopy(s_layoutFile, sizeof s_layoutFile, s_layoutFlag ? "FSCRTBL3.SPC" : "FSCRTBL2.SPC");

    s_main = main;
    // The work area is what windows may cover: SM_CYFULLSCREEN is its height less a caption on Windows,
    // but Wine gives more than the screen itself (779 on a 768-pixel screen), so windows ran off it.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    (void)SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    s_screenWidth = work.right - work.left;
    s_screenHeight = work.bottom - work.top;
    s_clientHeight = s_screenHeight - GetSystemMetrics(SM_CYCAPTION);

    ScrWinVersion = SysWinVersion();
    ScrDisplayMetrics();
    FilCurrentDir(s_programFolder);
    DatSetEraFolder(s_programFolder);

    ScrBindImageKit(nullptr);
    SetErrorMode(SEM_FAILCRITICALERRORS);

    ScrAllocBlocks(0, 2);
    (void)ImgInit(); // reports its own failure; start-up goes on
    ScrAllocBlocks(2, SCR_BLOCKS_CONTROLS);
    (void)CtlInit(); // the control table, between the candidate tables and the row geometry
    ScrAllocBlocks(SCR_BLOCKS_CONTROLS, SCR_BLOCKS_BEFORE_WINDOWS);

    ScrCreateWindows(main);
    s_postalPos = (ScrProgKind == 1 || ScrProgKind == 2) ? 3 : 9;
    if (!s_relvan)
        ScrMakeWindow(SCRW_CAD, main);

    ScrResetAllSlots();
    ScrAllocBlocks(SCR_BLOCKS_BEFORE_WINDOWS, SCR_BLOCKS_BEFORE_WINDOWS + 1);

    char module[MAX_PATH] = "", title[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    FilTitle(title, module);
    snprintf(s_memName, sizeof s_memName, "%s\\%s.MEM", s_programFolder, title);

    db_init();
    if (!s_relvan)
        ScrPrepareWorkFolder();
    s_started = true;
    return 0;
}

// The order in which shutdown destroys the framework windows.
static const ScrWindowId DESTROY_ORDER[] = {
    SCRW_MEN,      SCRW_SEL,       SCRW_LST,       SCRW_PRN,    SCRW_FOM,   SCRW_CAD,      SCRW_SUP,   SCRW_CTR,
    SCRW_JOBWIN,   SCRW_SCH,       SCRW_DOVI_READ, SCRW_OCR,    SCRW_DEF,   SCRW_SCRSET,   SCRW_HOSEI, SCRW_PLN,
    SCRW_PRNSHEET, SCRW_WITHFRAME, SCRW_WITHIMAGE, SCRW_CSVINP, SCRW_MEDIT, SCRW_MESSGWND, SCRW_CLIP};

void ScrShutdown()
{
    if (!s_started)
        return;
    s_started = false;
    // The cached images are freed through the kit, so before the kit is unloaded.
    ImgTerm();
    ScrFreeImageKit();
    db_term();
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        ScrClearCtls(slot);
    CtlTerm();
    ScrFreeBlocks();
    for (ScrWindowId id : DESTROY_ORDER) {
        if (ScrWindow(id))
            DestroyWindow(ScrWindow(id));
        ScrSetWindow(id, nullptr);
    }
}
