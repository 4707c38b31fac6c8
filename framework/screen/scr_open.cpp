// The screen opener: reads a screen's definition (scr_def), derives the slot's metrics, hands list, card
// and single-record screens to their windows (entry/), builds the controls and places the window. Writes
// the slot it opens into; the controls go through the field builders and the function-key bar.
#include "framework/screen/scr_open.h"
#include "common/msg.h"
#include "common/scoped.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/screen/fkey.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include <cstring>

static char s_title[SCR_TITLE_SIZE];

const char *ScrCurTitle() { return s_title; }

static bool Is(const char *word, const char *a, const char *b = nullptr, const char *c = nullptr)
{
    return strcmp(word, a) == 0 || (b && strcmp(word, b) == 0) || (c && strcmp(word, c) == 0);
}

static int ScrKindOf(const char *type)
{
    if (Is(type, "N", "ﾒﾆｭｰ"))
        return SCR_KIND_MENU;
    if (Is(type, "CI", "ｶｰﾄﾞ", "OCRｶｰﾄﾞ"))
        return SCR_KIND_CARD;
    if (Is(type, "SU", "ｾｯﾄ", "ｾｯﾄE"))
        return SCR_KIND_SINGLE;
    if (Is(type, "MF", "ﾌｫｰﾑ"))
        return SCR_KIND_FORM;
    if (Is(type, "PROJ"))
        return SCR_KIND_SHEET;
    return SCR_KIND_LIST;
}

static int ScrListSubKind(const char *type, int &listC)
{
    listC = Is(type, "ﾘｽﾄc") ? 1 : 0;
    if (Is(type, "SI", "ﾘｽﾄS"))
        return 1;
    if (Is(type, "DI", "ﾘｽﾄI"))
        return 2;
    if (Is(type, "ﾘｽﾄC", "ﾘｽﾄc"))
        return 4;
    return 0;
}

struct ScrPlacement {
    int x, y, width, height, stdMode;
};

// Page code, size and standard-control mode from PAPSIZE, then the position from SCRPOS.
static ScrPlacement ScrPlaceFromDef(ScrSlot &s, const ScrDef &d)
{
    static const struct {
        const char *word;
        int page;
        double width, height;
    } papers[] = {{"B5縦", 7, 873.6, 1233.6},  {"B5横", 8, 1233.6, 873.6}, {"B4縦", 5, 1233.6, 1747.2},
                  {"B4横", 6, 1747.2, 1233.6}, {"A4縦", 3, 1008, 1425.6},  {"A4横", 4, 1425.6, 1008},
                  {"A3縦", 1, 1425.6, 2016},   {"A3横", 2, 2016, 1425.6},  {"CD縦", 9, 264, 436.8},
                  {"CD横", 10, 436.8, 264}};
    ScrPlacement p = {0, 0, 0, 0, -1};
    bool full = false;
    int baseWidth = GetSystemMetrics(SM_CXVSCROLL) + 2 * s.charWidth;
    int baseHeight = s.textHeight + GetSystemMetrics(SM_CXHSCROLL) + 52;
    bool paper = false;
    for (const auto &pp : papers) {
        if (strcmp(d.paperWord, pp.word) != 0)
            continue;
        s.pageCode = pp.page;
        p.width = (int)(baseWidth + pp.width);
        p.height = (int)(baseHeight + pp.height);
        p.stdMode = -2;
        full = pp.page == 9 || pp.page == 10;
        paper = true;
    }
    if (paper) {
    } else if (Is(d.paperWord, "EXEC")) {
        s.pageCode = SCR_PAGE_EXEC;
        p.width = p.height = SCR_FULL;
        p.stdMode = 0;
        full = true;
    } else if (Is(d.paperWord, "PANL")) {
        p.width = SCR_FULL;
        p.height = SCR_CASCADE;
        p.stdMode = 0;
        full = true;
    } else if (Is(d.paperWord, "IMAG")) {
        s.pageCode = SCR_PAGE_PICTURE; // ScrOpen sizes the window to the background picture; 0 x 0 measures without one
    } else {
        p.width = s.screenColumns > 0 ? s.screenColumns * s.charWidth : 0;
        p.height = s.screenRows > 0 ? s.screenRows * s.rowPitch : 0;
    }
    if (s.kind == SCR_KIND_FORM) {
        s.pageCode = SCR_PAGE_FORM;
        full = true;
    }
    const char *pos = full ? "最大" : d.positionWord;
    static const struct {
        const char *word;
        int x, y;
    } positions[] = {{"最大", SCR_FULL, SCR_FULL},
                     {"右上", SCR_RIGHT_EDGE, 0},
                     {"左上", 0, 0},
                     {"右下", SCR_RIGHT_EDGE, SCR_BOTTOM},
                     {"左下", 0, SCR_BOTTOM},
                     {"中央", SCR_CENTRE, SCR_CENTRE},
                     {"ｶｰｿﾙ", SCR_AT_POINTER, SCR_AT_POINTER}};
    p.x = d.x * s.charWidth;
    p.y = d.y * s.rowPitch;
    for (const auto &w : positions) {
        if (strcmp(pos, w.word) == 0) {
            p.x = w.x;
            p.y = w.y;
        }
    }
    return p;
}

// Character size, width, text height and row pitch; SCRHIG -1 as many rows as the client height holds.
static void ScrSetMetrics(ScrSlot &s, const ScrDef &d, int displayClass)
{
    int size = d.charSize > 0 ? d.charSize : s.kind == SCR_KIND_MENU ? 8 : 7;
    s.charWidth = displayClass == 1 ? size - 1 : size;
    s.textHeight = 3 * s.charWidth - 1;
    s.rowPitch = d.linePitch > 0 ? d.linePitch : s.textHeight + 2;
    s.screenColumns = d.width;
    // A pitch of 0 in the row would divide by zero: the computed pitch stands in for it.
    s.screenRows = d.height == -1 ? ScrClientHeight() / s.rowPitch : d.height;
}

// The sixteen key digits: defaults for list, card and single-record screens whose row has fewer.
static void ScrSetKeyDigits(ScrSlot &s, const ScrDef &d, int key)
{
    memset(s.fkeys, 0, sizeof s.fkeys);
    if (s.kind == SCR_KIND_MENU) {
        ScrWriteKeyDigits(""); // menus have no bar: their row keeps blanks
        return;
    }
    StrCopy(s.fkeys, sizeof s.fkeys, d.fkeys);
    if (strlen(s.fkeys) < SCR_FKEYS) {
        const char *defaults = s.kind == SCR_KIND_LIST     ? "2222222222122000"
                               : s.kind == SCR_KIND_CARD   ? "2222211222122000"
                               : s.kind == SCR_KIND_SINGLE ? "2111111111122000"
                                                           : nullptr;
        if (defaults)
            StrCopy(s.fkeys, sizeof s.fkeys, defaults);
    }
    if (strlen(s.fkeys) > 12 && (key == 91 || key == 92 || s.ocrCardMode != 0))
        s.fkeys[12] = '1';
    if (strlen(d.fkeys) < SCR_FKEYS && strlen(s.fkeys) == SCR_FKEYS)
        ScrWriteKeyDigits(s.fkeys); // the next open reads the full pattern
}

// Steps that a failed open undoes: the slot's values, the entries of this open, the list binding. Run on
// every failed return of the open, by a guard that the successful build dismisses.
struct ScrOpenUndo {
    int slot;
    ScrSlot saved;
    int keep;
    bool boundList;
    void run()
    {
        ScrCloseDefTables();
        CtlDropOpenTo(keep);
        if (const ScrEntrySteps *list = ScrHookedEntry(SCR_KIND_LIST); boundList && list && list->clearBinding)
            list->clearBinding();
        if (ScrSlot *s = ScrSlotAt(slot))
            *s = saved;
        SetCursor(ScrCursor(1));
    }
};

// Lists: columns, where text, rows within the control limit, grid. 0 or -1 (undone by the caller).
static int ScrBuildList(int slot, const ScrDef &d, const ScrEntrySteps &list, const char *specFile, const char *table,
                        const char *screen)
{
    ScrSlot &s = *ScrSlotAt(slot);
    if (list.bind)
        (void)list.bind(d, table, specFile, s.listSubKind); // a refused binding leaves the list empty
    if (FldBuildEntry(slot) != 0) {
        MsgInfo("", "スクリーン%sはオープンできません。", screen);
        return -1;
    }
    if (list.buildWhere)
        list.buildWhere(slot);
    int rows = d.lineCount > 0 ? d.lineCount : 10;
    int base = CtlTotal() + SCR_STD_CONTROLS, columns = FldEntryColumnCount();
    if ((rows + 1) * columns + base > SCR_CONTROLS) {
        int r = rows;
        while (r > 0 && !(r * (columns + 1) + base < SCR_CONTROLS))
            r--;
        rows = r > 0 ? r - 1 : 0;
    }
    int column, row, blockRows;
    FldEntryLayout(&column, &row, &blockRows);
    return list.buildGrid ? list.buildGrid(slot, d, column, row, rows, blockRows) : -1;
}

static HWND ScrMenuWindow(const ScrSlot &s, int slot, int openMode)
{
    if (openMode == SCR_OPEN_REBUILD)
        return s.ownerWindow;
    HWND main = ScrMainWindow();
    if (main && !IsWindowVisible(main) && slot == 0)
        return main;
    return ScrWindow(SCRW_MEN);
}

// 1 when the window that shows screens of this kind shows one already.
static bool ScrWindowTaken(int kind, HWND menuWindow)
{
    HWND window = kind == SCR_KIND_MENU     ? menuWindow
                  : kind == SCR_KIND_LIST   ? ScrWindow(SCRW_LST)
                  : kind == SCR_KIND_CARD   ? ScrWindow(SCRW_CAD)
                  : kind == SCR_KIND_SINGLE ? ScrWindow(SCRW_SUP)
                  : kind == SCR_KIND_SHEET  ? ScrWindow(SCRW_OCR)
                                            : nullptr;
    return window && ScrSlotOfWindow(window) >= 0;
}

// The sheet window: hidden at full size while a sheet is read (reading states 1 and 2), hidden with size 0
// in state 3, shown otherwise; then a child of the reading window. RELVAN has no sheet window.
static void ScrPlaceSheetScreen(int slot, int callerKey)
{
    if (ScrIsRelvan())
        return;
    int state = ShtGeometry().readState;
    bool hide = state >= 1 && state <= 3;
    if (ScrPlaceSheet(-1, ShtGeometry().contentWidth, ShtGeometry().contentHeight, callerKey, hide ? 1 : 0) != 0)
        return;
    HWND sheet = ScrWindow(SCRW_OCR);
    if (state == 3) {
        MoveWindow(sheet, ShtGeometry().x, ShtGeometry().y, 0, 0, FALSE);
        ScrSlot &s = *ScrSlotAt(slot);
        s.windowWidth = s.windowHeight = s.clientWidth = s.clientHeight = 0;
    }
    if (HWND reading = ScrWindow(SCRW_DOVI_READ))
        SetParent(sheet, reading);
}

// Places the built screen by its kind; ScrOpen's failures have shown their message and count as opened.
static void ScrPlaceByKind(int slot, int openMode, const ScrPlacement &p, HWND menuWindow)
{
    ScrSlot &s = *ScrSlotAt(slot);
    // Every window that shows a screen carries the screen's title.
    ScrOpenArgs a = {nullptr,     p.x,         p.y,          p.width,   p.height, s.rowPitch,
                     s.callerKey, s.inputMode, s.cursorMode, p.stdMode, s_title};
    switch (s.kind) {
    case SCR_KIND_MENU:
        a.window = menuWindow;
        if (openMode == SCR_OPEN_REBUILD) {
            s.state = SCR_SLOT_OPEN;
            ScrAddStdCtls(menuWindow, slot, 0);
            return;
        }
        if (openMode == SCR_OPEN_HIDDEN_MENU) {
            a.x = a.y = a.width = a.height = 0;
            a.rowPitch = -1;
        }
        (void)ScrOpen(a);
        return;
    case SCR_KIND_LIST:
        if (openMode == SCR_OPEN_REBUILD) {
            ScrAddStdCtls(ScrWindow(SCRW_LST), slot, 0);
            return;
        }
        a.window = ScrWindow(SCRW_LST);
        (void)ScrOpen(a);
        return;
    case SCR_KIND_CARD:
        a.window = ScrWindow(SCRW_CAD);
        if (openMode == SCR_OPEN_CARD_KEY11 || openMode == SCR_OPEN_CARD_PRINT) {
            const ScrEntrySteps *card = ScrHookedEntry(SCR_KIND_CARD);
            int command = card && card->beginCommand ? card->beginCommand() : 0;
            a.rowPitch = -1;
            if (ScrOpen(a) == 0)
                SendMessageA(a.window, SCRM_FKEYCMD, openMode == SCR_OPEN_CARD_KEY11 ? command : 211, 0);
            return;
        }
        (void)ScrOpen(a);
        return;
    case SCR_KIND_SINGLE:
        a.window = ScrWindow(SCRW_SUP);
        (void)ScrOpen(a);
        return;
    case SCR_KIND_SHEET:
        ScrPlaceSheetScreen(slot, s.callerKey);
        return;
    default:
        return; // forms: the caller prints or reads the controls
    }
}

// Slot values from the row: keys, flags, kind and modes (steps before the build).
static void ScrSlotFromDef(ScrSlot &s, const ScrDef &d, int key, int openMode, int displayClass)
{
    StrCopy(s.screenName, sizeof s.screenName, d.name);
    StrCopy(s.keyField, sizeof s.keyField, d.keyField);
    StrCopy(s.screenCode, sizeof s.screenCode, d.code);
    s.callerKey = key == -1 ? d.number : key;
    const char *type = openMode == SCR_OPEN_BY_CODE ? "MF" : openMode == SCR_OPEN_SHEET ? "PROJ" : d.type;
    s.kind = ScrKindOf(type);
    if (Is(d.type, "OCRｶｰﾄﾞ")) {
        s.ocrCardMode = key == 91 ? 2 : 1;
        s.imageScale = d.lineCount != 0 ? d.lineCount : 73;
    } else {
        s.ocrCardMode = 0;
    }
    s.scrtrnFlag = d.trans == '1' ? 1 : 0;
    s.borateFlag = (s.kind == SCR_KIND_LIST || s.kind == SCR_KIND_CARD) && d.borate == 1 ? 1 : 0;
    ScrSetMetrics(s, d, displayClass);
    if (s.kind == SCR_KIND_SHEET && ShtGeometry().rowPitch > 0 && ShtGeometry().charWidth > 0) {
        s.rowPitch = ShtGeometry().rowPitch; // a sheet takes the sheet window's metrics
        s.charWidth = ShtGeometry().charWidth;
    }
    ScrSetKeyDigits(s, d, key);
    s.listSubKind = ScrListSubKind(type, s.listCFlag);
    if (Is(type, "ｾｯﾄE"))
        s.openMode = SCR_OPEN_SETTINGS;
    const char *edit = (s.kind == SCR_KIND_MENU || s.kind == SCR_KIND_FORM) ? "BUTT" : d.editWord;
    // Entry windows whose SCREDT is no known word take input.
    s.inputMode = Is(edit, "ﾎﾞﾀﾝ", "BUTT") ? 2 : 1;
    s.cursorMode = Is(d.cursorWord, "↓", "D") ? 2 : Is(d.cursorWord, "P") ? 3 : 1;
    s.frameFlag = Is(d.frameWord, "無") ? 0 : 1;
    s.lscrlFlag = s.kind == SCR_KIND_LIST && d.lscrl == '1' ? 1 : 0;
    s.fromDefinition = 1;
    StrCopy(s.formFile, sizeof s.formFile, d.form);
}

// SCRTBL: a name holding ".S" is a .SPC file, not a table; a final 'V' (after a single-byte character)
// goes with the character before it and sets the V flag.
static int ScrSplitTable(const ScrDef &d, char *table, char *specFile)
{
    StrCopy(table, SCR_TABLE_SIZE, ScrDefTableOverride()[0] ? ScrDefTableOverride() : d.table);
    ScrClearDefTableOverride();
    specFile[0] = '\0';
    if (strstr(table, ".S")) {
        StrCopy(specFile, SCR_TABLE_SIZE, table);
        table[0] = '\0';
    }
    size_t length = strlen(table);
    if (length >= 2 && (table[length - 1] == 'V' || table[length - 1] == 'v') &&
        StrByteKind(table, (int)length - 1) == 0) {
        table[length - 2] = '\0';
        return 1;
    }
    return 0;
}

// What the list, card and single-record windows take from the row before the build.
static void ScrHandOver(const ScrSlot &s, const ScrDef &d, const char *condition, int vFlag)
{
    FldSetScreenInput(d.inputWord);
    FldSetCondition(condition);
    const ScrEntrySteps *steps = ScrHookedEntry(s.kind);
    if (steps && steps->handOver)
        steps->handOver(condition, vFlag, d.inputWord);
}

// Binds and builds the controls by kind; 0, or -1 after the messages (the caller undoes the open). A full
// control table refuses the open: no screen opens with part of its controls.
static int ScrBuildByKind(int slot, const ScrDef &d, const char *specFile, const char *table, const char *screen)
{
    ScrSlot &s = *ScrSlotAt(slot);
    const ScrEntrySteps *steps = ScrHookedEntry(s.kind);
    if (s.kind == SCR_KIND_LIST)
        return ScrBuildList(slot, d, *steps, specFile, table, screen);
    if (steps && steps->bind)
        (void)steps->bind(d, table, specFile, s.listSubKind); // a refused binding shows an empty record
    if (FldBuildForm(slot, s.kind, -1) != 0)
        return -1;
    if (s.kind == SCR_KIND_SHEET)
        return 0; // sheets have no key bar
    int refusals = CtlRefusals();
    int bar = ScrBuildFkeyBar(slot, s.kind);
    if (CtlRefusals() != refusals)
        return -1;
    if (s.kind == SCR_KIND_CARD) {
        SendMessageA(ScrMainWindow(), SCRM_FKEYBAR, (WPARAM)s.callerKey, bar);
        if (steps->buildWhere)
            steps->buildWhere(slot);
    }
    return 0;
}

static bool ScrNeedsEntry(int kind)
{
    return kind == SCR_KIND_LIST || kind == SCR_KIND_CARD || kind == SCR_KIND_SINGLE;
}

static const char *ScrEntryKindName(int kind)
{
    return kind == SCR_KIND_LIST ? "リスト" : kind == SCR_KIND_CARD ? "カード" : "単票";
}

// Forgets what an earlier open left in the builders' shared state.
static void ScrResetBuildState()
{
    CtlDropOpen(); // an earlier form's controls were left to its caller: this open starts afresh
    FldClearRenames();
    FldClearMarked();
    FldResetCandidates();
    FkeyMenuText[0] = '\0'; // a screen without a FKEY09 row never shows an earlier screen's menu
}

int ScrOpenDef(const char *folder, const char *database, const char *screen, int key, int openMode,
               const char *condition, int place1, int place2, int place3, int place4, HWND owner)
{
    folder = folder ? folder : "";
    screen = screen ? screen : "";
    condition = condition ? condition : "";
    int displayClass = ScrDisplayClass();
    int slot = openMode == SCR_OPEN_REBUILD ? ScrActiveSlot() : ScrFreeSlot();
    if (!database || !database[0]) {
        MsgInfo("", "スクリーン定義ファイル名が設定されていません。(%s)", screen);
        return -1;
    }
    if (slot < 0) { // nothing to build into: the message ScrOpen gives for a full set of slots
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        return -1;
    }
    ScrResetBuildState();
    ScrSlot &s = *ScrSlotAt(slot);
    ScrOpenUndo state = {slot, s, 0, false};
    ScopedUndo undo([&state] { state.run(); });
    SetCursor(ScrCursor(0));
    s.ocrCardMode = 0;
    s.openMode = openMode;
    if (ScrOpenDefTables(slot, folder, database, screen) != 0)
        return -1;
    ScrDef d;
    ScrReadDef(d);
    char specFile[SCR_TABLE_SIZE], table[SCR_TABLE_SIZE];
    int vFlag = ScrSplitTable(d, table, specFile);
    ScrSlotFromDef(s, d, key, openMode, displayClass);
    if (s.kind == SCR_KIND_CARD && ScrIsRelvan()) { // RELVAN carries no card window
        MsgInfo("", "カード形式プログラムは、リンクされていません。");
        return -1;
    }
    if (ScrNeedsEntry(s.kind) && !ScrHookedEntry(s.kind)) { // a program without that window
        MsgInfo("", "%s形式プログラムは、リンクされていません。", ScrEntryKindName(s.kind));
        return -1;
    }
    if (openMode != SCR_OPEN_REBUILD && ScrWindowTaken(s.kind, ScrMenuWindow(s, slot, openMode))) {
        // Refused before anything is handed over, so the screen that window shows keeps its binding.
        MsgError("Control", "ウインドウはオープン済みです。(%d)", slot);
        return -1;
    }
    SendMessageA(ScrMainWindow(), SCRM_BUILD, (WPARAM)s.callerKey, 0);
    s.ownerWindow = owner && !ScrIsRelvan() ? owner : GetActiveWindow(); // RELVAN's opener takes no owner
    ScrHandOver(s, d, condition, vFlag);
    state.boundList = s.kind == SCR_KIND_LIST;
    if (d.index < 1 || d.index > 20)
        d.index = 0;
    ScrPlacement placement = ScrPlaceFromDef(s, d);
    HWND menuWindow = ScrMenuWindow(s, slot, openMode);
    if (openMode == SCR_OPEN_REBUILD) {
        // A rebuild replaces the slot's controls: the old run goes before the new one is built.
        ScrClearCtls(slot);
        state.saved = s;
    }
    if (ScrBuildByKind(slot, d, specFile, table, screen) != 0)
        return -1;
    undo.dismiss();
    StrCopy(s_title, sizeof s_title, d.title);
    ScrCloseDefTables();
    if (openMode == SCR_OPEN_LAYOUT || db_ctredt() == 1 || s.ocrCardMode == 2)
        placement.stdMode = 0;
    ScrPlaceByKind(slot, openMode, placement, menuWindow);
    if (s.kind == SCR_KIND_MENU && d.table[0]) // the menu stays open when its companion cannot
        (void)ScrOpenByName("", d.database, d.table, -1, -1, "");
    SetCursor(ScrCursor(1));
    return 0;
}

int ScrOpenByName(const char *folder, const char *database, const char *screen, int key, int openMode,
                  const char *condition)
{
    return ScrOpenDef(folder, database, screen, key, openMode, condition, 0, 0, 0, 0, nullptr);
}

int ScrOpenByNameAt(const char *folder, const char *database, const char *screen, int key, int openMode,
                    const char *condition, int unusedX, int unusedY, HWND owner)
{
    return ScrOpenDef(folder, database, screen, key, openMode, condition, 0, 0, 0, 0, owner);
}
