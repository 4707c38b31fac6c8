// The graph colour window Gcol, built in code from framework controls: 21 colour buttons, 7 pattern buttons
// (none for radar), SELCOL showing the code being chosen, and the cancel button. Also the main window's
// handling of the colour screens "GCOL-SET" and "GCOL-SET2" that open it.
#include "tabulation/gcol.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/prn_wnd.h"
#include "tabulation/gra.h"
#include "tabulation/tab_state.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Lets the user pick the colour and fill pattern of one graph entry and stores the choice in the
// GCOLOR table. A button on a colour screen arrives through GcolOnNotice, which makes sure the
// type's row exists, calls GcolSetEntry and then GcolOpen. While the window is open, the text of
// the SELCOL control is the code being built, and the colour and pattern buttons rewrite it.
// Accepting saves that text before the window closes, and the close notice then lets GcolOnNotice
// copy it to the clicked button. The window is created once and reused, with its state in s_gcol.
enum { GCOL_COLOURS = 21, GCOL_PATTERNS = 7, GCOL_FIRST_PATTERN = 31, GCOL_QUIT = 100 };
// The longest code, such as "07-03", takes six bytes with its terminator.
constexpr int GCOL_CODE_SIZE = 8;
constexpr int GCOL_CHAR_WIDTH = 9, GCOL_PITCH = 28;

static struct {
    HWND window, owner;
    // -1 while the window is closed; GcolOpen refuses a second opening, and commands and closes
    // are ignored, by this value.
    int slot = -1;
    int type;
    char typeCode[4];
    int entry;
    char code[GCOL_CODE_SIZE]; // the entry's code as the main window gave it
    // Choices made since opening; zero on accept means nothing is written, and zero on close means
    // the preview is not invalidated.
    int colour, pattern, changes;
    int lastCommand;
    // Stays readable after the window has closed, because the close notice is answered from it;
    // cleared at the next opening.
    char chosen[GCOL_CODE_SIZE];
} s_gcol;

HWND GcolWindow() { return s_gcol.window; }
int GcolLastCommand() { return s_gcol.lastCommand; }
const char *GcolChosenCode() { return s_gcol.chosen; }

HWND GcolRegisterClass()
{
    HWND active = GetActiveWindow();
    HINSTANCE instance = active ? (HINSTANCE)GetWindowLongPtrA(active, GWLP_HINSTANCE) : GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GcolWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = "Gcol";
    // An existing class is accepted, so a repeated call still goes on to create a window.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    s_gcol.window = CreateWindowA("Gcol", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, ScrMainWindow(), nullptr,
                                  instance, nullptr);
    return s_gcol.window;
}

// Must come before GcolOpen, as the opening handler reads the code from here and the save takes
// its entry number. A null code is stored as empty.
void GcolSetEntry(int entry, const char *code)
{
    s_gcol.entry = entry;
    StrCopy(s_gcol.code, sizeof s_gcol.code, code ? code : "");
}

static CtlEntry *GcolControl(const char *name) { return CtlAt(CtlIndexInSlot(s_gcol.slot, name)); }

// The text a G button shows as its sample; the window repainted.
static void GcolShow(const char *name, const char *code)
{
    if (CtlEntry *e = GcolControl(name))
        StrCopy(e->join, sizeof e->join, code);
    if (s_gcol.window)
        InvalidateRect(s_gcol.window, nullptr, FALSE);
}

static const char *GcolSelected()
{
    // The pointer leads into the control's own text, so it changes with the next GcolShow on
    // SELCOL and must be copied to outlive the window.
    const CtlEntry *e = GcolControl("SELCOL");
    return e ? e->join : "";
}

static void GcolAddText(const char *name, int column, int row, int length)
{
    (void)CtlAdd("", name, column, row, 0, length, length, GCOL_CHAR_WIDTH - 2, CTL_TYPE_HALF, 0, 1, 0, 'L', 0, 0,
                 CTL_KIND_MESSAGE, 0, 0, "", "");
}

static void GcolAddButton(const char *caption, const char *name, int column, int row, int yOffset, int length, int code,
                          char edit)
{
    (void)CtlAdd(caption, name, column, row, yOffset, length, GCOL_PITCH - 4, GCOL_CHAR_WIDTH - 2, CTL_TYPE_BUTTON, 0,
                 8, code, edit, 0, 0, CTL_KIND_FT, 0, 0, "", "");
}

// The command numbers given here are what GcolOnCommand sorts by: 1 to 21 for colours, 31 to 37
// for patterns, then GCOL_KEY and GCOL_QUIT. Radar leaves out the pattern row and moves the two
// bottom buttons up from row 10 to row 8.
static void GcolAddControls(bool radar)
{
    GcolAddText("GMSG1", 2, 0, 46);
    GcolAddText("GMSG2", 2, 1, 46);
    GcolAddText("TTL01", 2, 2, 12);
    if (!radar)
        GcolAddText("TTL02", 2, 7, 20);
    char name[8];
    for (int i = 1; i <= GCOL_COLOURS; i++) {
        snprintf(name, sizeof name, "COL%02d", i);
        // Seven buttons to a line: button 10 has (10 - 1) % 7 = 2 and (10 - 1) / 7 = 1, so it
        // stands at column 16, 34 below the first line.
        GcolAddButton("", name, 6 + 5 * ((i - 1) % 7), 3, 34 * ((i - 1) / 7), 4, i, 'G');
    }
    for (int p = 0; !radar && p < GCOL_PATTERNS; p++) {
        snprintf(name, sizeof name, "HAT%02d", p);
        GcolAddButton("", name, 6 + 5 * p, 8, 0, 4, GCOL_FIRST_PATTERN + p, 'G');
    }
    GcolAddButton("選択を有効にする", "SELCOL", 6, radar ? 8 : 10, 0, 18, GCOL_KEY, 'G');
    GcolAddButton("キャンセル", "QUIT", 26, radar ? 8 : 10, 0, 10, GCOL_QUIT, 'S');
}

int GcolOpen(int type)
{
    // Needs GcolRegisterClass to have made the window, and the previous opening to be over.
    if (!s_gcol.window || s_gcol.slot >= 0 || type < 1 || type > GRA_TYPES)
        return -1;
    bool radar = type == 4;
    s_gcol.type = type;
    // GcolSaveColour searches GCOLOR by this text, so a save relies on an earlier GcolOpen having
    // set the type.
    snprintf(s_gcol.typeCode, sizeof s_gcol.typeCode, "%02d", type);
    int slot = ScrFreeSlot();
    // The width and pitch belong to the slot and are set before the controls are added to it.
    ScrSetCharWidth(slot, GCOL_CHAR_WIDTH);
    ScrSetPitch(slot, GCOL_PITCH);
    // The helpers that add controls drop the result of CtlAdd, so a refusal is noticed by
    // comparing this count before and after.
    int before = CtlRefusals();
    GcolAddControls(radar);
    if (CtlRefusals() != before)
        return -1;
    s_gcol.owner = GetActiveWindow();
    // Disabling the owner makes the colour window modal; both the failure path below and GcolClose
    // have to enable it again.
    if (s_gcol.owner)
        EnableWindow(s_gcol.owner, FALSE);
    ScrOpenArgs args = {s_gcol.window, SCR_CENTRE, SCR_CENTRE, 384, radar ? 290 : 336, 0,
                        GCOL_KEY,      2,          1,          0,   "グラフの色"};
    if (ScrOpen(args) != 0) {
        if (s_gcol.owner)
            EnableWindow(s_gcol.owner, TRUE);
        s_gcol.owner = nullptr;
        return -1;
    }
    return 0;
}

// The pattern samples in the current colour.
static void GcolShowPatterns()
{
    char name[8], code[GCOL_CODE_SIZE];
    // Radar has no pattern buttons, so the loop does not run for type 4.
    for (int p = 0; s_gcol.type != 4 && p < GCOL_PATTERNS; p++) {
        snprintf(name, sizeof name, "HAT%02d", p);
        snprintf(code, sizeof code, "%02d-%02d", s_gcol.colour, p);
        GcolShow(name, code);
    }
}

static void GcolOnOpen(int slot)
{
    // Set first, because GcolControl looks the buttons up in this slot and the calls below would
    // not find them otherwise.
    s_gcol.slot = slot;
    s_gcol.lastCommand = 0;
    s_gcol.chosen[0] = '\0';
    // The owner is hidden while colours are chosen; GcolClose shows it again.
    if (s_gcol.owner)
        ShowWindow(s_gcol.owner, SW_HIDE);
    bool radar = s_gcol.type == 4;
    CtlPutText(slot, "GMSG1",
               radar ? "【カラー】を選択し､[選択を有効にする]を押し" : "【カラー】および【塗り潰しパターン】を選択し､");
    CtlPutText(slot, "GMSG2", radar ? "てください。" : " [選択を有効にする] を押してください。");
    CtlPutText(slot, "TTL01", "【カラー】");
    if (!radar)
        CtlPutText(slot, "TTL02", "【塗り潰しパターン】");
    char name[8], code[GCOL_CODE_SIZE];
    for (int i = 1; i <= GCOL_COLOURS; i++) {
        snprintf(name, sizeof name, "COL%02d", i);
        snprintf(code, sizeof code, "%02d", i);
        GcolShow(name, code);
    }
    // The first two characters are the colour and those from the fourth on the pattern: "07-03"
    // gives 7 and 3. A code shorter than five characters, such as "07", gives pattern 0.
    s_gcol.colour = atoi(std::string(s_gcol.code, strnlen(s_gcol.code, 2)).c_str());
    s_gcol.pattern = strlen(s_gcol.code) >= 5 ? atoi(s_gcol.code + 3) : 0;
    GcolShow("SELCOL", s_gcol.code[0] ? s_gcol.code : "01");
    GcolShowPatterns();
    // Filling in the samples is not a choice by the user, so counting starts after it.
    s_gcol.changes = 0;
}

static void GcolChooseColour(int colour)
{
    s_gcol.colour = colour;
    GcolShowPatterns();
    char code[GCOL_CODE_SIZE];
    // A code without a pattern stays without one: choosing 12 turns "07" into "12", but "07-03"
    // into "12-03". This keeps radar codes at two digits.
    if (strlen(GcolSelected()) < 3)
        snprintf(code, sizeof code, "%02d", colour);
    else
        snprintf(code, sizeof code, "%02d-%02d", colour, s_gcol.pattern);
    GcolShow("SELCOL", code);
    s_gcol.changes++;
}

static void GcolChoosePattern(int pattern)
{
    s_gcol.pattern = pattern;
    // The new code is built in a separate buffer, since current points at the text that GcolShow
    // is about to overwrite.
    const char *current = GcolSelected();
    char code[GCOL_CODE_SIZE];
    if (!current[0])
        snprintf(code, sizeof code, "01-%02d", pattern);
    else if (strlen(current) == 2)
        snprintf(code, sizeof code, "%s-%02d", current, pattern);
    else
        snprintf(code, sizeof code, "%02d-%02d", s_gcol.colour, pattern);
    GcolShow("SELCOL", code);
    s_gcol.changes++;
}

int GcolSaveColour(int entry, const char *code)
{
    if (entry < 1 || entry > GRA_ENTRIES)
        return -1;
    int table = db_open(g_tab.defFolder, g_tab.defDatabase, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
    if (table < 0)
        return -1;
    int rc = -1;
    // Rewrites an existing row and does not create one; GcolScreenButton has added a missing row
    // before the window opened.
    if (db_search(table, s_gcol.typeCode, "CODE") == 0) {
        char column[16];
        snprintf(column, sizeof column, "GCOL%02d", entry);
        db_setstr(table, column, code);
        rc = db_rewrite(table);
    }
    db_close(table);
    // The charts draw from colours held in memory, so these are read again after the write. The
    // table is closed first because GraLoadColours opens it itself.
    if (rc == 0)
        (void)GraLoadColours(g_tab.defFolder, g_tab.defDatabase, s_gcol.type);
    return rc;
}

// Ends the modal state in a fixed order. Slot and owner are copied and cleared first, so a further
// close message that arrives during these steps finds slot -1 and does nothing.
static void GcolClose()
{
    int slot = s_gcol.slot;
    HWND owner = s_gcol.owner;
    s_gcol.slot = -1;
    s_gcol.owner = nullptr;
    // Enabled before the colour window goes away, so that Windows can give the activation back to
    // the owner instead of to another program.
    if (owner)
        EnableWindow(owner, TRUE);
    ScrClose(slot);
    if (owner)
        ShowWindow(owner, SW_SHOW);
    // The code and the last command must be settled by now, because GcolOnNotice reads both when
    // it handles this notice.
    LstNotify(owner, SCRM_CLOSED, GCOL_KEY);
    HWND preview = ScrWindow(SCRW_FOM);
    if (preview && s_gcol.changes > 0)
        InvalidateRect(preview, nullptr, TRUE);
    // Paints at once whatever is waiting to be redrawn; with nothing invalid it does nothing.
    if (preview)
        UpdateWindow(preview);
    if (HWND main = ScrMainWindow())
        SendMessageA(main, SCRM_PREVIEW, (WPARAM)g_prnWnd.requestCode, 0);
}

static void GcolOnCommand(int code)
{
    if (code >= 1 && code <= GCOL_COLOURS) {
        GcolChooseColour(code);
    } else if (code >= GCOL_FIRST_PATTERN && code < GCOL_FIRST_PATTERN + GCOL_PATTERNS && s_gcol.type != 4) {
        GcolChoosePattern(code - GCOL_FIRST_PATTERN);
    } else if (code == GCOL_KEY) {
        // Set before the close is sent, or the close handler would take the zero for a cancel.
        s_gcol.lastCommand = GCOL_KEY;
        // Copied before closing, while the SELCOL control is still there to be read.
        StrCopy(s_gcol.chosen, sizeof s_gcol.chosen, GcolSelected());
        if (s_gcol.changes > 0)
            (void)GcolSaveColour(s_gcol.entry, s_gcol.chosen); // a failed write has shown its message
        SendMessageA(s_gcol.window, SCRM_CLOSE, 0, 0);
    } else if (code == GCOL_QUIT) {
        s_gcol.lastCommand = GCOL_QUIT;
        // Dropping the count keeps a cancelled choice from invalidating the preview.
        s_gcol.changes = 0;
        SendMessageA(s_gcol.window, SCRM_CLOSE, 0, 0);
    } else {
        CtlCommitEdit();
    }
}

LRESULT CALLBACK GcolWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        GcolOnOpen((int)wparam);
        return 0;
    case SCRM_COMMAND:
        // A command that arrives before SCRM_OPEN has set the slot goes to the common screen
        // procedure.
        if (s_gcol.slot < 0)
            break;
        GcolOnCommand((int)wparam);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_gcol.slot >= 0) {
            // Closing from the title bar comes here without a command and is reported as a cancel.
            if (s_gcol.lastCommand == 0)
                s_gcol.lastCommand = GCOL_QUIT;
            GcolClose();
        }
        // Returning here keeps WM_CLOSE from the default handling, which would destroy the window
        // that the next GcolOpen reuses.
        return 0;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}

// ---- The main window's colour screens ----

enum { GCOL_FIRST_SCREEN_KEY = 61, GCOL_LAST_SCREEN_KEY = 64 };

// Remembers which button opened the colour window, so that the chosen code can be put back on it
// when the window closes.
static struct {
    int button;
    char code[GCOL_CODE_SIZE];
} s_clicked;

int GcolOpenScreen(int job)
{
    // The key is the graph type plus 60, which GcolOnNotice undoes: job 7 gives key 62, hence type
    // 2. A job outside 4 to 12 gives 0 and opens nothing.
    int key = job == 4 || job == 5     ? 61
              : job == 6 || job == 7   ? 62
              : job == 8 || job == 9   ? 63
              : job >= 10 && job <= 12 ? 64
                                       : 0;
    if (!key)
        return -1;
    return ScrOpenByName("", g_tab.screenDb, key == 64 ? "GCOL-SET2" : "GCOL-SET", key, SCR_OPEN_SETTINGS, "");
}

static int GcolOpenTable()
{
    return db_open(g_tab.defFolder, g_tab.defDatabase, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
}

// The stored colours shown on the screen's buttons; an empty value as "01".
static void GcolScreenOpened(int type)
{
    int table = GcolOpenTable();
    if (table < 0)
        return;
    char code[4], column[16];
    snprintf(code, sizeof code, "%02d", type);
    if (db_search(table, code, "CODE") == 0)
        for (int e = 1; e <= GRA_ENTRIES; e++) {
            snprintf(column, sizeof column, "GCOL%02d", e);
            const char *value = db_getstr(table, column);
            // The column name serves as the button's field name too, so GCOL05 in the table fills
            // the button GCOL05.
            FldSetBitmap(column, value[0] ? value : "01");
        }
    db_close(table);
}

// A colour button: its row made sure of (from the buttons' texts), then the colour window for it.
static void GcolScreenButton(int type, int button)
{
    char column[16], code[4];
    snprintf(column, sizeof column, "GCOL%02d", button);
    s_clicked.button = button;
    FldGetBitmap(column, s_clicked.code, sizeof s_clicked.code);
    int table = GcolOpenTable();
    if (table < 0)
        return;
    snprintf(code, sizeof code, "%02d", type);
    int rc = 0;
    // The later save can only rewrite, so a missing row is added now with the codes of all the
    // buttons, not just the clicked one.
    if (db_search(table, code, "CODE") != 0) {
        db_clear(table);
        db_setstr(table, "CODE", code);
        for (int e = 1; e <= GRA_ENTRIES; e++) {
            char text[GCOL_CODE_SIZE];
            snprintf(column, sizeof column, "GCOL%02d", e);
            FldGetBitmap(column, text, sizeof text);
            db_setstr(table, column, text);
        }
        rc = db_write(table);
    }
    db_close(table);
    // Without a row the choice could not be stored, so the colour window is not opened.
    if (rc != 0)
        return;
    GcolSetEntry(button, s_clicked.code);
    (void)GcolOpen(type);
}

int GcolOnNotice(HWND window, UINT message, int key)
{
    (void)window;
    if (key == GCOL_KEY) {
        // After a cancel the last command is GCOL_QUIT and the button keeps its old code.
        if (message == SCRM_CLOSED && GcolLastCommand() == GCOL_KEY && s_clicked.button > 0) {
            char column[16];
            snprintf(column, sizeof column, "GCOL%02d", s_clicked.button);
            FldSetBitmap(column, GcolChosenCode());
        }
        return 1;
    }
    if (key < GCOL_FIRST_SCREEN_KEY || key > GCOL_LAST_SCREEN_KEY)
        return 0;
    int type = key - GCOL_FIRST_SCREEN_KEY + 1;
    switch (message) {
    case SCRM_OPENED:
        GcolScreenOpened(type);
        break;
    case SCRM_NOTIFY: {
        int command = ScrLastKey();
        // The screen's button commands are the entry numbers themselves; other keys are left alone
        // here but still count as handled.
        if (command >= 1 && command <= GRA_ENTRIES)
            GcolScreenButton(type, command);
        break;
    }
    case SCRM_CLOSED:
        if (HWND preview = ScrWindow(SCRW_FOM))
            UpdateWindow(preview);
        if (HWND main = ScrMainWindow())
            SendMessageA(main, SCRM_PREVIEW, (WPARAM)g_prnWnd.requestCode, 0);
        break;
    }
    return 1;
}
