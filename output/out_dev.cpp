// The output device: preview into the preview page window (Fom), printer jobs with the print dialog and
// the abort box "ABORTDLG", and CSV text files. Owns g_out; resets the report writer's cursor (g_rpt).
#include "output/out_dev.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <commdlg.h>
#include <winspool.h>
#include <cmath>
#include <cstdio>
#include <cstring>

OutDevice g_out = {OUT_NONE,   nullptr, nullptr, 'T',     2,  11, 1,       0, 0,     0,     0,     9,
                   0,          nullptr, false,   nullptr, 0,  -1, nullptr, 0, false, false, false, INVALID_HANDLE_VALUE,
                   "Document", nullptr, nullptr, -1,      -1, 0,  0,       2, 1,     0,     1.0,   0,
                   1,          0,       0};
OutDocCalls g_outDocCalls;

constexpr int OUT_SHEET_GRID = 4; // sheet pixels per millimetre: the grid divisor of the O scale
constexpr int OUT_DEVICE_SIZE = 64;

static int s_source = OUT_PRINTER_DIALOG;
static HDC s_given;
static char s_device[OUT_DEVICE_SIZE * 3];
static int s_mapMode = MM_TWIPS;

void OutSetPrinterSource(int source, HDC given, const char *device)
{
    s_source = source;
    s_given = given;
    StrCopy(s_device, sizeof s_device, device ? device : "");
}

static bool OutGiven() { return s_source == OUT_PRINTER_GIVEN; }

// The wait (0) or arrow (1) pointer loaded at start-up, the system's own before it.
static void OutSetCursor(int which)
{
    HCURSOR cursor = ScrCursor(which);
    SetCursor(cursor ? cursor : LoadCursorA(nullptr, which == 0 ? IDC_WAIT : IDC_ARROW));
}

void OutScaleOf(char letter, int jobKind, int *selector, int *mapMode, int *factor)
{
    int sel = 2, map = MM_TWIPS, f = 11;
    bool relvan = ScrIsRelvan();
    switch (letter) {
    case 'L':
        sel = 0, map = MM_LOMETRIC, f = 2;
        break;
    case 'H':
        sel = 1, map = MM_HIMETRIC, f = 20;
        break;
    case 'P':
        sel = 3, map = 0, f = -1;
        break;
    case 'O':
    case 'o':
        sel = 4, map = relvan ? MM_LOMETRIC : MM_HIMETRIC, f = relvan ? 10 : 100;
        break;
    case 'R':
        if (!relvan)
            sel = 0, map = MM_LOMETRIC, f = 2;
        break;
    default: // T, C and any other letter: twips
        break;
    }
    // Label and postcard jobs are laid out in 0.1 mm whatever the letter.
    if (jobKind == 4 || jobKind == 15 || jobKind == 17 || jobKind == 20)
        sel = 0, map = MM_LOMETRIC, f = 2;
    *selector = sel;
    *mapMode = map;
    *factor = f;
}

// The default printer as "name,driver,port": WIN.INI's device, else the spooler's default printer.
static void OutDefaultDevice(char *name, char *driver, char *port)
{
    char line[OUT_DEVICE_SIZE * 3] = "";
    if (s_device[0])
        StrCopy(line, sizeof line, s_device);
    else
        GetProfileStringA("windows", "device", "", line, OUT_DEVICE_SIZE);
    name[0] = driver[0] = port[0] = '\0';
    char *parts[3] = {name, driver, port};
    int part = 0, at = 0;
    for (const char *p = line; *p && part < 3; p++) {
        if (*p == ',') {
            parts[part][at] = '\0';
            part++, at = 0;
        } else if (at < OUT_DEVICE_SIZE - 1) {
            parts[part][at++] = *p, parts[part][at] = '\0';
        }
    }
    if (!name[0]) {
        DWORD size = OUT_DEVICE_SIZE;
        if (!GetDefaultPrinterA(name, &size))
            name[0] = '\0';
        StrCopy(driver, OUT_DEVICE_SIZE, "winspool");
    }
}

static short OutPaperSize(int paper)
{
    switch (paper) {
    case 1:
        return DMPAPER_A3;
    case 3:
        return DMPAPER_B4;
    case 4:
        return DMPAPER_B5;
    case 6:
        return DMPAPER_A5;
    default:
        return DMPAPER_A4;
    }
}

// The printer driver's own DEVMODE at its real size with only paper and orientation changed; a bare
// DEVMODE when the driver gives none. Movable global memory, as the print dialog takes it.
static HGLOBAL OutJobDevMode(HWND owner, const char *device)
{
    LONG size = device[0] ? DocumentPropertiesA(owner, nullptr, (LPSTR)device, nullptr, nullptr, 0) : -1;
    bool driver = size >= (LONG)sizeof(DEVMODEA);
    HGLOBAL memory = GlobalAlloc(GHND, driver ? size : sizeof(DEVMODEA));
    DEVMODEA *dm = memory ? (DEVMODEA *)GlobalLock(memory) : nullptr;
    if (!dm)
        return memory;
    if (!driver || DocumentPropertiesA(owner, nullptr, (LPSTR)device, dm, nullptr, DM_OUT_BUFFER) != IDOK) {
        memset(dm, 0, sizeof(DEVMODEA));
        dm->dmSize = sizeof(DEVMODEA);
    }
    dm->dmFields |= DM_PAPERSIZE;
    dm->dmPaperSize = OutPaperSize(g_out.paper);
    if (g_out.orientation == 1 || g_out.orientation == 2) {
        dm->dmFields |= DM_ORIENTATION;
        dm->dmOrientation = (short)g_out.orientation;
    }
    GlobalUnlock(memory);
    return memory;
}

// The printer DC of a job with a dialog: the print dialog, or in tests the default printer with the same
// paper and orientation. Null when the user cancelled (no message) or the dialog failed (its message).
static HDC OutAskPrinter(char letter, const char *name, const char *driver, const char *port)
{
    bool relvan = ScrIsRelvan();
    bool paper = relvan || letter != 'R';
    HGLOBAL devMode = paper ? OutJobDevMode(g_out.owner, name) : nullptr;
    if (s_source == OUT_PRINTER_DEFAULT) {
        DEVMODEA *dm = devMode ? (DEVMODEA *)GlobalLock(devMode) : nullptr;
        HDC dc = name[0] ? CreateDCA(driver, name, port[0] ? port : nullptr, dm) : nullptr;
        if (devMode) {
            GlobalUnlock(devMode);
            GlobalFree(devMode);
        }
        return dc;
    }
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = g_out.owner;
    pd.hDevMode = devMode;
    pd.Flags = relvan ? PD_RETURNDC | PD_PRINTSETUP | PD_NOPAGENUMS : PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    BOOL chosen = PrintDlgA(&pd);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (devMode && devMode != pd.hDevMode)
        GlobalFree(devMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    if (!chosen) {
        DWORD error = CommDlgExtendedError();
        if (error)
            MsgInfo("", "印刷ﾀﾞｲｱﾛｸﾞﾎﾞｯｸｽを表示できません。(%d)", (int)error);
        return nullptr;
    }
    return pd.hDC;
}

// RELVAN's PRNT.INI in its program folder: "ENDPAGE" with '1' as the ninth character prints every page
// as a document of its own.
static bool OutRelvanEveryPageDoc()
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\PRNT.INI", ScrProgramFolder());
    FILE *file = fopen(path, "r");
    if (!file)
        return false;
    char line[256];
    bool every = false;
    while (fgets(line, sizeof line, file))
        if (strncmp(line, "ENDPAGE", 7) == 0 && strlen(line) >= 9)
            every = line[8] == '1';
    fclose(file);
    return every;
}

// The printer of the open job, named in its messages.
static char s_jobDevice[OUT_DEVICE_SIZE];

static int OutStartDoc()
{
    if (OutGiven()) {
        g_outDocCalls.startDoc++;
        return 1;
    }
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = g_out.docName;
    return StartDocA(g_out.dc, &info);
}

static int OutEndDoc()
{
    g_out.docOpen = g_out.pageOpen = false;
    if (OutGiven()) {
        g_outDocCalls.endDoc++;
        return 1;
    }
    int ended = EndDoc(g_out.dc);
    // The spooler can refuse a job only at its end (a print system that stopped): the pages are lost.
    if (ended <= 0 && !g_out.cancelled)
        MsgError("", "“%s”に印刷できませんでした。", s_jobDevice);
    return ended;
}

// Undoes an open that failed after the DC was taken: abort box, disabled owner, DC.
static void OutUndoOpen()
{
    if (g_out.abortBox && IsWindow(g_out.abortBox))
        DestroyWindow(g_out.abortBox);
    g_out.abortBox = nullptr;
    if (g_out.ownerDisabled)
        EnableWindow(g_out.owner, TRUE);
    g_out.ownerDisabled = false;
    if (g_out.dc && !OutGiven())
        DeleteDC(g_out.dc);
    g_out.dc = nullptr;
}

static INT_PTR OutOpenPrinter(const char *text, int xOrigin, int yOrigin, int factor)
{
    char letter = text && text[0] ? text[0] : 'T';
    int selector, mapMode, defaultFactor;
    OutScaleOf(letter, g_out.jobKind, &selector, &mapMode, &defaultFactor);
    g_out.letter = letter;
    g_out.scale = selector;
    s_mapMode = mapMode;
    if (factor != -1)
        g_out.factor = factor;
    else if (defaultFactor != -1)
        g_out.factor = defaultFactor;
    g_out.ySign = -1;
    g_out.xOrigin = xOrigin;
    g_out.yOrigin = yOrigin;
    g_out.everyPageDoc = ScrIsRelvan() && OutRelvanEveryPageDoc();
    StrCopy(g_out.docName, sizeof g_out.docName, g_out.everyPageDoc ? "RUD Document" : "Document");

    char name[OUT_DEVICE_SIZE], driver[OUT_DEVICE_SIZE], port[OUT_DEVICE_SIZE];
    OutDefaultDevice(name, driver, port);
    bool relvan = ScrIsRelvan();
    bool noDialog = letter == 'C' || letter == 'o';
    if (OutGiven())
        g_out.dc = s_given;
    else if (noDialog)
        g_out.dc = name[0] ? CreateDCA(driver, name, port[0] ? port : nullptr, nullptr) : nullptr;
    else if (!(g_out.dc = OutAskPrinter(letter, name, driver, port)) && s_source == OUT_PRINTER_DIALOG)
        return 0; // cancelled, or the dialog's message was shown

    bool abortBox = !noDialog && (relvan || letter != 'R') && g_out.abortState != -1;
    if (g_out.dc && abortBox) {
        g_out.abortBox = CreateDialogA(GetModuleHandleA(nullptr), "ABORTDLG", g_out.owner, OutAbortDlgProc);
        if (g_out.owner && IsWindowEnabled(g_out.owner)) {
            EnableWindow(g_out.owner, FALSE);
            g_out.ownerDisabled = true;
        }
        if (!OutGiven())
            SetAbortProc(g_out.dc, OutAbortProc);
    }
    StrCopy(s_jobDevice, sizeof s_jobDevice, name);
    if (!g_out.dc || OutStartDoc() <= 0) {
        MsgError("", "“%s”の初期化ができません。", name);
        OutUndoOpen();
        return 0;
    }
    g_out.docOpen = true;
    OutSetupPage();
    return (INT_PTR)g_out.dc;
}

static INT_PTR OutOpenTextFile(const char *name)
{
    if (!name || !name[0]) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ名が設定されていません。");
        return 0;
    }
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        MsgError("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をｵｰﾌﾟﾝできません。", name);
        return 0;
    }
    g_out.textFile = file;
    g_rpt.csvLine[0] = '\0';
    return 1;
}

INT_PTR OutOpen(int mode, const char *text, int xOrigin, int yOrigin, int factor)
{
    OutSetCursor(0);
    g_out.mode = mode;
    g_out.font = g_out.displacedFont = nullptr;
    g_out.cancelled = 0;
    g_out.docOpen = g_out.pageOpen = false;
    g_out.fontFace = g_out.fontHeight = -1;
    RptResetJob();
    INT_PTR result = 0;
    switch (mode) {
    case OUT_PREVIEW:
        g_out.factor = 1;
        g_out.ySign = 1;
        // The page's shift of report pages, not whatever the last printer job left.
        g_out.xShift = 9;
        g_out.gridDivisor = 0;
        if (OutOpenPreview(ScrWindow(SCRW_FOM), g_out.previewX, g_out.previewY)) {
            OutSetFont(0, 2 * g_rpt.fontSize);
            result = 1;
        }
        break;
    case OUT_PRINTER:
        result = OutOpenPrinter(text, xOrigin, yOrigin, factor);
        break;
    case OUT_TEXTFILE:
        result = OutOpenTextFile(text);
        break;
    case OUT_NONE:
        return 1;
    }
    if (!result)
        OutSetCursor(1);
    return result;
}

INT_PTR OutBegin(int mode, const char *text) { return OutOpen(mode, text, 0, 0, -1); }

// On a given DC the page calls are counted, and marked in its metafile as comments, so that each page's
// drawing is read back between the calls that began and ended it.
static void OutMarkGiven(const char *call) { GdiComment(g_out.dc, (UINT)strlen(call), (const BYTE *)call); }

int OutStartPage()
{
    if (OutGiven()) {
        g_outDocCalls.startPage++;
        OutMarkGiven("StartPage");
    } else if (StartPage(g_out.dc) <= 0)
        return -1;
    g_out.pageOpen = true;
    return 0;
}

int OutBeginPage()
{
    if (g_out.mode != OUT_PRINTER || !g_out.dc || !g_out.docOpen || g_out.pageOpen)
        return 0;
    return OutSetupPage();
}

// Logical units per inch of the metric mapping modes.
static int OutUnitsPerInch(int mapMode)
{
    switch (mapMode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// The metric mapping modes scale by the page size the driver reports in whole millimetres: an A4 page of
// 209.9 mm reported as 209 mm stretches every x by 0.43 %. Where that rounding distorts by more than a
// twentieth of a millimetre, a printer's page is mapped at the same scale from its pixels per inch instead.
static void OutExactMetricMapping(HDC dc, int mapMode)
{
    int perInch = OutUnitsPerInch(mapMode);
    if (!perInch || GetDeviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER)
        return;
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return;
    double trueWidth = GetDeviceCaps(dc, HORZRES) * 25.4 / dpiX, trueHeight = GetDeviceCaps(dc, VERTRES) * 25.4 / dpiY;
    if (fabs(trueWidth - GetDeviceCaps(dc, HORZSIZE)) <= 0.05 && fabs(trueHeight - GetDeviceCaps(dc, VERTSIZE)) <= 0.05)
        return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, perInch, perInch, nullptr);
    SetViewportExtEx(dc, dpiX, -dpiY, nullptr); // y counts upwards, as in the metric modes
}

int OutSetupPage()
{
    if (OutStartPage() != 0)
        return -1;
    if (s_mapMode) {
        SetMapMode(g_out.dc, s_mapMode);
        OutExactMetricMapping(g_out.dc, s_mapMode);
    }
    if (g_out.scale == 4) {
        g_out.xShift = 0;
        g_out.gridDivisor = OUT_SHEET_GRID;
    } else {
        g_out.xShift = 9;
        g_out.gridDivisor = 0;
    }
    SetViewportOrgEx(g_out.dc, g_out.xOrigin, g_out.yOrigin, nullptr);
    bool fontless = g_out.jobKind == 3 || (!ScrIsRelvan() && g_out.jobKind == 37);
    if (!fontless) {
        g_out.fontFace = -1;
        OutSetFont(0, 2 * g_rpt.fontSize * g_out.factor);
    }
    return 0;
}

int OutEndPage()
{
    if (g_out.mode == OUT_PRINTER && g_out.dc && g_out.docOpen) {
        int ended;
        if (OutGiven()) {
            g_outDocCalls.endPage++;
            OutMarkGiven("EndPage");
            ended = OutAbortProc(g_out.dc, 0) ? 1 : 0; // as the spooler does: the abort box's chance
        } else {
            ended = EndPage(g_out.dc);
        }
        g_out.pageOpen = false;
        // A job cancelled while its page was spooled has been ended by the spooler.
        if (ended <= 0 && g_out.cancelled && !OutGiven())
            g_out.docOpen = false;
        if (g_out.everyPageDoc && g_out.docOpen) {
            if (!db_prnflag()) {
                OutEndDoc();
                g_out.docOpen = OutStartDoc() > 0;
            }
            if (g_out.docOpen)
                OutSetupPage();
        }
    }
    RptResetPage();
    return 0;
}

int OutAbortIfCancelled()
{
    if (g_out.mode != OUT_PRINTER || !g_out.cancelled)
        return 0;
    if (g_out.docOpen) {
        if (OutGiven())
            g_outDocCalls.abortDoc++;
        else
            AbortDoc(g_out.dc);
        g_out.docOpen = g_out.pageOpen = false;
    }
    return -1;
}

static void OutEndPrinter()
{
    if (!g_out.dc)
        return;
    if (g_out.docOpen)
        OutEndDoc();
    OutReleaseFont();
    if (!OutGiven())
        DeleteDC(g_out.dc);
    g_out.dc = nullptr;
    if (g_out.ownerDisabled)
        EnableWindow(g_out.owner, TRUE);
    g_out.ownerDisabled = false;
    if (g_out.abortState != -1 && g_out.abortBox && IsWindow(g_out.abortBox))
        DestroyWindow(g_out.abortBox);
    g_out.abortBox = nullptr;
    if (g_out.abortState == 0) {
        HWND preview = ScrWindow(SCRW_FOM);
        if (preview) {
            InvalidateRect(preview, nullptr, TRUE);
            UpdateWindow(preview);
        }
        if (g_out.notifyWindow)
            SendMessageA(g_out.notifyWindow, SCRM_PREVIEW, (WPARAM)g_out.notifyCode, 0);
    }
}

void OutEnd()
{
    switch (g_out.mode) {
    case OUT_PREVIEW:
        OutClosePreview();
        break;
    case OUT_PRINTER:
        OutEndPrinter();
        break;
    case OUT_TEXTFILE:
        if (g_out.textFile != INVALID_HANDLE_VALUE)
            CloseHandle(g_out.textFile);
        g_out.textFile = INVALID_HANDLE_VALUE;
        break;
    }
    OutSetCursor(1);
}

HDC OutOpenPreview(HWND window, int xScroll, int yScroll)
{
    g_out.mode = OUT_PREVIEW;
    g_out.previewWindow = window;
    g_out.dc = window ? GetDC(window) : nullptr;
    if (!g_out.dc)
        return nullptr;
    RECT client = {};
    GetClientRect(window, &client);
    double zoom = g_out.zoom > 0 ? g_out.zoom : 1.0;
    SetMapMode(g_out.dc, MM_ANISOTROPIC);
    SetWindowExtEx(g_out.dc, (int)NumRound(client.right * zoom, 0), (int)NumRound(client.bottom * zoom, 0), nullptr);
    SetViewportExtEx(g_out.dc, client.right, client.bottom, nullptr);
    SetViewportOrgEx(g_out.dc, -xScroll, -yScroll, nullptr);
    g_out.penStyle = 0;
    SelectObject(g_out.dc, GetStockObject(SYSTEM_FIXED_FONT));
    return g_out.dc;
}

void OutClosePreview()
{
    if (!g_out.dc)
        return;
    OutReleaseFont();
    ReleaseDC(g_out.previewWindow, g_out.dc);
    g_out.dc = nullptr;
}

int OutPageWidth() { return g_out.pageWidth; }
int OutPageHeight() { return g_out.pageHeight; }

INT_PTR CALLBACK OutAbortDlgProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        ShowWindow(box, SW_SHOWNORMAL);
        SetFocus(box);
        UpdateWindow(box);
        return TRUE;
    case WM_COMMAND:
        g_out.cancelled = 1;
        DestroyWindow(box);
        g_out.abortBox = nullptr;
        return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK OutAbortProc(HDC dc, int error)
{
    MSG msg;
    while (!g_out.cancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!g_out.abortBox || !IsDialogMessageA(g_out.abortBox, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return !g_out.cancelled;
}
