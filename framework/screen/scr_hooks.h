// What the subsystems above the framework register at start-up, before ScrStartup: the windows that
// start-up creates for them in its fixed order, and the few calls by which the framework reaches them:
// open the candidate window for a field, lay out and paint a list's rows, print a screen through the output
// layer, and hand a list, card or single-record screen to its window (ScrEntrySteps). Where a reach is a message to a
// window of a registered class (SCRM_OPEN, SCRM_CLOSE), it stays a message. An entry left empty does nothing: a call
// answers -1 and a value reads 0.
#pragma once
#include <windows.h>

using ScrWindowMaker = HWND (*)(HWND main);

struct ScrHooks {
    // The candidate window: for a field or popup button (control index); a popup list at the pointer.
    int (*selOpenCandidates)(int control);
    int (*selOpenPopupList)(const char *text, int rows, int menu);
    // The list window's rows: their cells (row selection), its scroll bar beside them or out of sight; its
    // reorder mode (4 while rows are reordered, the F12 key's label) and the text a list hands to the next.
    int (*lstGetCellGeometry)(int *left, int *top, int *right, int *bottom, int *rows);
    void (*lstPlaceScrollBar)();
    void (*lstHideScrollBar)();
    int *lstReorderMode;
    char *lstHandOverText;
    // FLDLOCK "Ｄ" fields: the OCR card's value of a field, and the field's initial value added to the list
    // window's where text (0, or -1 after the message that it is missing).
    void (*lstSetInitialValue)(const char *name, const char *value);
    int (*lstUseInitialValue)(const char *name);
    // Prints the controls and lines of a screen slot on the open output device at an offset.
    void (*printScreen)(int slot, int dx, int dy);
};

// The table, filled by the subsystems' registration.
extern ScrHooks g_scrHooks;

// A field the field builder made, handed to the window of its screen: for a list a column (visible: its
// grid column, -1 when it is scrolled out of the shown block), for a card or single record a control.
struct FldDef;
struct ScrDef;
struct ScrBuiltField {
    int field;   // among the screen's fields, from 0
    int visible; // lists: the grid column, -1 hidden
    const FldDef *def;
    const char *name, *title;
    char type, edit;
    int lock, code, width;
};

// The steps by which the framework hands a list, card or single-record screen to its window, one table a
// screen kind, in the order of an open: hand-over, binding, the fields, the key bar, the where text and the
// grid. A step left empty does nothing; an open of a kind with no table is refused with a message.
struct ScrEntrySteps {
    // Before the build: the row's condition, its table's V flag and its input word (SCRINP).
    void (*handOver)(const char *condition, int vFlag, const char *inputWord);
    // Forgets the binding of a failed open.
    void (*clearBinding)();
    // Binds the window to the screen's table (database, table or .SPC file, index, list sub-kind).
    int (*bind)(const ScrDef &d, const char *table, const char *specFile, int listSubKind);
    // The field builder: lists begin their columns, take the input mode at the first (1, 3 for "Ｎ", 2 and
    // read-only for "△") and the block of columns scrolled across at the end; every kind takes each field
    // built, cards and single records their count.
    void (*beginFields)();
    void (*setInput)(int inputMode, int readOnly);
    void (*takeField)(const ScrBuiltField &f);
    void (*setScrollColumns)(int first, int count, int shown);
    void (*setFieldCount)(int fields);
    // The key bar: the window's key table from the narrowed digits, and the window's state the bar shows
    // (ScrEntryState bits).
    void (*fillKeys)(const char *digits);
    int (*barState)();
    // The where text of the slot; a list's grid of rows x columns at the builder's layout. 0 or -1.
    void (*buildWhere)(int slot);
    int (*buildGrid)(int slot, const ScrDef &d, int column, int row, int rows, int blockRows);
    // Cards opened for a key command: marks the command pending; the command the card runs.
    int (*beginCommand)();
};

enum ScrEntryState {
    SCR_ENTRY_READ_ONLY = 1,    // a list that takes no input
    SCR_ENTRY_FIRST_COLUMN = 2, // a list whose first column is fixed: no row insertion
    SCR_ENTRY_NEW_RECORD = 4,   // a card in a registration mode: F5 turns to new records
    SCR_ENTRY_LABELS = 8,       // a label card: its menu prints labels and cards
    SCR_ENTRY_MARKED_ROWS = 16, // a list whose table may hold marked cells: the bar narrows it to their rows
    SCR_ENTRY_MARKED_ONLY = 32, // the list shows those rows alone
};
constexpr int SCR_MARKED_ROWS_CODE = 127; // the return code of that button of the bar

// Registers the steps of a screen kind (SCR_KIND_LIST, SCR_KIND_CARD, SCR_KIND_SINGLE).
void ScrHookEntry(int kind, const ScrEntrySteps &steps);
// The registered steps of a kind; nullptr when none.
const ScrEntrySteps *ScrHookedEntry(int kind);

// A window of the start-up order (ScrWindowId), made by its subsystem's class registration.
void ScrHookWindow(int which, ScrWindowMaker make);
// The registered maker of a window, nullptr when none.
ScrWindowMaker ScrHookedWindow(int which);

// The hooked reaches, safe when nothing is registered.
int ScrHookOpenCandidates(int control);
int ScrHookOpenPopupList(const char *text, int rows, int menu = 0);
int ScrHookListRowGeometry(int *left, int *top, int *right, int *bottom, int *rows);
void ScrHookPlaceListScrollBar();
void ScrHookHideListScrollBar();
int ScrHookListReorderMode();
const char *ScrHookHandOverText();
void ScrHookSetInitialValue(const char *name, const char *value);
// 0, or -1 (after the list window's message; without a list window, after one of its own).
int ScrHookUseInitialValue(const char *name);
// Forgets the text a list hands over to the next screen.
void ScrHookClearHandOver();
