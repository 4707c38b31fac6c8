// NaloTerb's main window "集計表印刷": owns its class, its window and the program-wide state (g_tab); shows
// the start menu screen, reads the start-up files when it opens, and owns no table beyond that call.
#include "tabulation/tab_main.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/hlp_manual.h"
#include "framework/paint/drw.h"
#include "framework/controls/lin.h"
#include "framework/screen/scr.h"
#include "framework/input/scr_bar.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/windows/ocr_read.h"
#include "output/prn_wnd.h"
#include "tabulation/gcol.h"
#include "tabulation/tab_files.h"
#include "tabulation/tab_join.h"
#include "tabulation/tab_memo.h"
#include "tabulation/tab_notify.h"
#include "tabulation/tab_output_cmd.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_relvan.h"
#include "tabulation/tab_sheet.h"
#include "tabulation/tab_survey.h"
#include "tabulation/tab_state.h"
#include <cstdio>

TabState g_tab;
static HWND s_main;

void TabResetState()
{
    g_tab = TabState{};
    g_tab.progMode = 2;
    g_tab.mainSlot = -1;
    TabResetSurvey();
}

HWND TabMainWindow() { return s_main; }

int TabRegisterMainClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = TabMainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = TAB_TITLE;
    wc.lpszClassName = TAB_TITLE;
    return RegisterClassA(&wc) ? 0 : -1;
}

HWND TabCreateMainWindow(HINSTANCE instance)
{
    s_main = CreateWindowA(TAB_TITLE, TAB_TITLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
    return s_main;
}

void TabRegister()
{
    OcrRegister();
    OcrReadSetExtraCommand(TabExtraCommand); // the reading window's command 119
    PrnSetQuestionLoader(TabLoadQuestionFlags);
}

HWND TabStartProgram(HINSTANCE instance, const char *commandLine)
{
    TabResetState();
    TabScanSwitches(commandLine, &g_tab.progMode, &g_tab.labelMode);
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof registered;
    // A second start in one process finds the class already there.
    if (TabRegisterMainClass(instance) != 0 && !GetClassInfoExA(instance, TAB_TITLE, &registered))
        return nullptr;
    HWND main = TabCreateMainWindow(instance);
    if (!main)
        return nullptr;
    ScrProgKind = 2;
    TabRegister(); // the sheet, data-entry and output windows, before the framework creates them
    ScrStartup(main);
    (void)GcolRegisterClass(); // without it the colour screens cannot open the window, and say nothing
    StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
    char sibling[MAX_PATH];
    snprintf(sibling, sizeof sibling, "%s\\NALOKORVE.EXE", ScrProgramFolder());
    g_tab.sibling = FilExists(sibling) == 0 ? 1 : 0;
    TabChooseStart(g_tab.progMode, g_tab.labelMode, g_tab.sibling, g_tab.pathFile, g_tab.startScreen);
    if (ScrOpenByName("", g_tab.screenDb, g_tab.startScreen, -1, -1, "") == 0)
        return main;
    ScrShutdown();
    DestroyWindow(main);
    return nullptr;
}

int TabReadPathFile()
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", ScrWorkFolder(), g_tab.pathFile);
    (void)TabParsePathFile(path, g_tab.labelMode, g_tab.defFolder, g_tab.defDatabase);
    char title[2 * TAB_PATH_SIZE + 64];
    if (g_tab.defDatabase[0])
        snprintf(title, sizeof title, "%s %s 〔%s\\%s〕", TAB_TITLE, TAB_VERSION, g_tab.defFolder, g_tab.defDatabase);
    else
        snprintf(title, sizeof title, "%s %s", TAB_TITLE, TAB_VERSION);
    SetWindowTextA(GetActiveWindow(), title);
    return 0;
}

// The settings row "1" of TESK_SET in the work folder's TESKINIT, written when missing.
static void TabEnsureSettingsRow()
{
    int set = db_open(ScrWorkFolder(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
    if (set < 0)
        return;
    if (db_search(set, "1", "設定コード") != 0) {
        db_clear(set);
        db_setstr(set, "設定コード", "1");
        db_setint(set, "ＤＢ種別", 1);
        db_setint(set, "読取解像度", 1);
        (void)db_write(set);
    }
    db_close(set);
}

// The menu screen opened in the given slot: the start-up checks.
static void TabMainOnOpen(HWND window, int slot)
{
    g_tab.mainSlot = slot;
    if (TabPathHasBlank(ScrProgramFolder())) {
        MsgInfo("",
                "このプログラムは“%s”のように空白を含むパス(フォルダ)では、正常に動作できません。\n"
                "一旦、アンインストールを行ってから、再度、空白を含まないパスにインストールしてください。",
                ScrProgramFolder());
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    StrCopy(g_tab.sheetCode, sizeof g_tab.sheetCode, "0001");
    TabReadServerFile();
    (void)LinLoad(slot); // -1: the menu stores no lines
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    SetWindowTextA(GetActiveWindow(), TAB_TITLE);
    TabReadPathFile();
    TabEnsureSettingsRow();
}

static void TabMainOnPaint(HWND window)
{
    if (g_tab.mainSlot < 0) { // nothing shown yet: only validate
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return;
    }
    DrwBeginPaint(window, g_tab.mainSlot);
    ScrPaint(window, g_tab.mainSlot);
    DrwEndPaint();
}

static void TabMainOnClose(HWND window)
{
    if (g_tab.mainSlot >= 0)
        ScrClose(g_tab.mainSlot);
    g_tab.mainSlot = -1;
    DestroyWindow(window);
}

// Command 24: the manual of the program mode, or with Ctrl held the choice of the PDF reader.
static void TabOpenManual()
{
    if (ScrCtrlHeld())
        (void)HlpChooseReader(); // a cancelled choice keeps the reader as it was
    else
        (void)HlpOpenManual(g_tab.progMode == 1 ? "アンケート処理.PDF" : "複数枚＆時系列.PDF"); // failures say why
}

// The menu commands; those whose work is not built yet only end the edit, as the framework does.
static void TabMainOnCommand(HWND window, WPARAM command)
{
    if (TabRunSurveyCommand(window, (int)command) || TabRunOutputCommand(window, (int)command) ||
        TabRunSheetCommand(window, (int)command))
        return;
    switch (command) {
    case 24:
        TabOpenManual();
        break;
    case 99:
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        break;
    default:
        CtlCommitEdit();
        break;
    }
}

static void TabMainOnScroll(HWND window, int bar, WPARAM wparam)
{
    if (bar == SB_HORZ)
        ScrBarOnHScroll(window, g_tab.mainSlot, SB_HORZ, wparam, -1, 10, 1, -1, -1);
    else
        ScrBarOnVScroll(window, g_tab.mainSlot, SB_VERT, wparam, -1, 10, 1, -1, -1);
}

LRESULT CALLBACK TabMainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    ScrCommonProc(window, message, wparam, lparam);
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        TabMainOnPaint(window);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        TabMainOnClose(window);
        return 0;
    case WM_HSCROLL:
        TabMainOnScroll(window, SB_HORZ, wparam);
        return 0;
    case WM_VSCROLL:
        TabMainOnScroll(window, SB_VERT, wparam);
        return 0;
    case SCRM_COMMAND:
        TabMainOnCommand(window, wparam);
        return 0;
    case SCRM_OPEN:
        TabMainOnOpen(window, (int)wparam);
        return 0;
    case SCRM_NOTIFY:
    case SCRM_SHOWN:
    case SCRM_OPENED:
    case SCRM_CLOSED:
    case SCRM_QUERYCLOSE:
        if (!GcolOnNotice(window, message, (int)wparam) && !TabOnJoinSettingsNotice(message, (int)wparam) &&
            !TabOnSurveyNotice(window, message, (int)wparam))
            TabOnOutputNotice(window, message, (int)wparam);
        return 0;
    case SCRM_PRINTREQ:
        if (wparam == 3)
            (void)GcolOpenScreen(g_prnWnd.requestCode); // a missing screen has shown its message
        else
            TabOnOutputMessage(window, message, wparam);
        return 0;
    case SCRM_PRINT:
    case SCRM_PREVIEW:
        if (wparam == 51)
            (void)TabImageListOutput(message == SCRM_PRINT ? 1 : 0);
        else
            TabOnOutputMessage(window, message, wparam);
        return 0;
    case SCRM_PRINTCLOSED:
        if (wparam == 51) {
            TabCloseSurveyDef();
            TabImageListClosed();
        } else {
            TabOnOutputMessage(window, message, wparam);
        }
        return 0;
    case SCRM_BUILD:
        TabOnOutputMessage(window, message, wparam);
        return 0;
    // The other notifications are handled as the commands that start them are built.
    case SCRM_KEYFOUND:
    case SCRM_TABLECHOICE:
    case SCRM_RBUTTON:
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
