// The steps by which the screen opener and the field builder hand list, card and single-record screens to
// their windows: registered at start-up, one table a screen kind.
#include "entry/menus/entry_classes.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "entry/records/cad.h"
#include "entry/records/lst.h"
#include "entry/records/lst_marks.h"
#include "entry/menus/sup.h"
#include <cstring>

// A key of the narrowed bar digits that the window takes: not '0' (absent) nor '1' (shown disabled).
static bool KeyOn(const char *digits, int position) { return digits[position] != '0' && digits[position] != '1'; }

// ---- Lists ----

static void ListHandOver(const char *, int vFlag, const char *)
{
    // A list needs just the V flag from its opener; the condition text and the input word are
    // ignored.
    LstClearBinding();
    LstVFlag = vFlag;
}

static int ListBind(const ScrDef &d, const char *table, const char *specFile, int listSubKind)
{
    // The definition's index becomes the key number. The result of LstBind goes back unchanged, so
    // the caller sees a refused binding.
    return LstBind("", d.database, table, -1, specFile, "", d.index, listSubKind);
}

static void ListBeginFields() { LstSetBuilderActive(true); }

static void ListSetInput(int inputMode, int readOnly)
{
    // Read-only is switched on here and never off: a zero leaves the present setting alone.
    if (readOnly)
        LstSetReadOnly(1);
    LstSetInputMode(inputMode);
}

// A column of the list; a shown one also gets its grid column's layout, texts and colours.
static void ListTakeField(const ScrBuiltField &b)
{
    const FldDef &f = *b.def;
    // Hidden fields are registered as columns too. A negative visible index marks them, and they
    // stop before the grid layout below.
    LstSetColumn(b.field, b.name, b.title, 0, "", b.width);
    if (b.visible < 0)
        return;
    LstSetColumnLayout(b.visible, f.boxLength, b.type, f.decimals, b.edit, b.lock, 0, 0, "", "");
    LstColumn *c = LstVisibleAt(b.visible);
    if (!c)
        return;
    StrCopy(c->name, sizeof c->name, b.name);
    StrCopy(c->title, sizeof c->title, b.title);
    StrCopy(c->help, sizeof c->help, f.help);
    StrCopy(c->candidate, sizeof c->candidate, f.koho);
    c->listFlag = f.listFlag;
    c->xShift = f.xShift;
    // The background keeps just the low 8 bits of the decoded colour, while the text colour below
    // keeps the whole value.
    c->backColour = (unsigned char)FldDecodeColour(f.backColour);
    c->textColour = FldDecodeColour(f.textColour);
    c->returnCode = f.returnCode;
    // A blank kind code means none and is stored as 0.
    c->fieldCode = f.kindCode == ' ' ? 0 : f.kindCode;
    StrCopy(c->join, sizeof c->join, f.join);
    StrCopy(c->minText, sizeof c->minText, f.minText);
    StrCopy(c->maxText, sizeof c->maxText, f.maxText);
    // The lock text must be exactly the one full-width letter; a longer text that starts with it
    // does not count.
    c->displayOnly = strcmp(f.lock, "Ｄ") == 0;
}

static void ListFillKeys(const char *digits)
{
    // Virtual-key codes by table slot: slot 0 is F12, slots 1 to 5 are F1 to F5, slot 6 is F7,
    // slot 7 is F6, slots 8 and 9 are F8 and F9. The two arrays run in parallel, so a change to
    // one needs the same change in the other. With '2' at digits[12], slot 0 gets 123; with '0' or
    // '1' there it gets 0. The digits must reach position 12.
    static const int keys[10] = {123, 112, 113, 114, 115, 116, 118, 117, 119, 120};
    static const int positions[10] = {12, 1, 2, 3, 4, 5, 7, 6, 8, 9};
    for (int i = 0; i < 10; i++)
        LstKeyTable[i] = KeyOn(digits, positions[i]) ? keys[i] : 0;
    // The menu entries are the five consecutive commands 201 to 205, whatever the digits say.
    for (int i = 0; i < 5; i++)
        LstMenuTable[i] = 201 + i;
}

static int ListBarState()
{
    return (LstReadOnly() ? SCR_ENTRY_READ_ONLY : 0) | (LstFirstColumnFlag() ? SCR_ENTRY_FIRST_COLUMN : 0) |
           (LstKeepsMarks() ? SCR_ENTRY_MARKED_ROWS : 0) | (LstMarkedRowsOnly() ? SCR_ENTRY_MARKED_ONLY : 0);
}

static int ListBuildGrid(int slot, const ScrDef &d, int column, int row, int rows, int blockRows)
{
    return LstBuildGrid(ScrWindow(SCRW_LST), slot, column, row, rows, blockRows, nullptr, d.reader, d.comPort);
}

// ---- Cards ----

static void CardHandOver(const char *condition, int vFlag, const char *inputWord)
{
    // Three input modes: "△" gives 0, "Ｎ" gives 2, and every other word, the empty one included,
    // gives 1.
    CadInputMode = strcmp(inputWord, "△") == 0 ? 0 : strcmp(inputWord, "Ｎ") == 0 ? 2 : 1;
    // CadBind falls back on this text as the start code, so it has to be in place before the card
    // is bound.
    StrCopy(CadCondition, sizeof CadCondition, condition);
    CadVFlag = vFlag;
    // CardTakeField only adds joins and display-only marks and never removes one, so the previous
    // card's must be gone before the first field arrives.
    CadResetFields();
}

static int CardBind(const ScrDef &d, const char *table, const char *, int)
{
    return CadBind("", d.database, table, d.index);
}

// The card's field data: its key field, merge script, birth-year and age fields, list flag, display-only.
static void CardTakeField(const ScrBuiltField &b)
{
    const FldDef &f = *b.def;
    // Field 0 is the code field by position; CadCodeText reads the same field.
    if (b.field == 0)
        CadSetKeyField(b.code, b.name);
    // A join that starts with '#', or one on a field with edit code 'I', is not stored, so
    // CadBindLookups never sees it.
    if (f.join[0] && f.join[0] != '#' && b.edit != 'I')
        CadSetJoin(b.field, f.join);
    // One name is kept for each of the two types; if a form has several such fields, the last one
    // wins.
    if (b.type == CTL_TYPE_BIRTH_YEAR)
        CadSetBirthField(b.name);
    if (b.type == CTL_TYPE_AGE)
        CadSetAgeField(b.name);
    CadSetFieldFlag(b.field, f.listFlag);
    if (strcmp(f.lock, "Ｄ") == 0)
        CadSetDisplayOnly(b.field);
}

static void CardFillKeys(const char *digits)
{
    // F1 to F5, F7 to F9 and F12, in slot order; F6 has no slot here, unlike in the list's table.
    // With '2' at digits[7], slot 5 gets 118 (F7).
    static const int keys[9] = {112, 113, 114, 115, 116, 118, 119, 120, 123};
    static const int positions[9] = {1, 2, 3, 4, 5, 7, 8, 9, 12};
    for (int i = 0; i < 9; i++)
        CadKeyTable[i] = KeyOn(digits, positions[i]) ? keys[i] : 0;
    // The copy takes its size from this array, so CadCommandTable must hold at least as many
    // entries.
    static const int commands[7] = {0, 202, 211, 212, 213, 204, 205};
    memcpy(CadCommandTable, commands, sizeof commands);
}

static int CardBarState()
{
    return (CadRegMode == 1 || CadRegMode == 2 ? SCR_ENTRY_NEW_RECORD : 0) | (CadSubKind == 10 ? SCR_ENTRY_LABELS : 0);
}

static int CardBeginCommand()
{
    // The command is marked pending before its number is returned, so the mark is already set when
    // the caller acts on it.
    CadPendingCommand = 1;
    return CadFkeyCommand;
}

// ---- Single records ----

static void SingleHandOver(const char *condition, int, const char *)
{
    // SupOnOpen takes this as the start code unless SupSetStartCode supplied one.
    StrCopy(SupCondition, sizeof SupCondition, condition);
    if (ScrSlotOfWindow(ScrWindow(SCRW_SUP)) < 0)
        SupClearBinding(); // no screen shows the window: its binding is stale
}

static int SingleBind(const ScrDef &d, const char *table, const char *, int)
{
    return SupBind("", d.database, table, d.index);
}

static void SingleTakeField(const ScrBuiltField &b)
{
    // SupOpenTable refuses a table that lacks the column of this name.
    if (b.field == 0)
        SupSetKeyField(b.name);
}

// Position 12 is F12, the key with which SupOnCommand locks and unlocks the record; a 0 here makes
// that key skip the switch.
static void SingleFillKeys(const char *digits) { SupKeyTable[0] = KeyOn(digits, 12) ? 123 : 0; }

void EntryRegisterSteps()
{
    // In the order of ScrEntrySteps: handOver, clearBinding, bind, beginFields, setInput, takeField,
    // setScrollColumns, setFieldCount, fillKeys, barState, buildWhere, buildGrid, beginCommand.
    static const struct {
        // The initialisers are positional, so a step added to ScrEntrySteps needs its place in
        // every row; nullptr stands where a kind has no such step. Lists and cards share
        // LstBuildWhere.
        int kind;
        ScrEntrySteps steps;
    } KINDS[] = {
        {SCR_KIND_LIST,
         {ListHandOver, LstClearBinding, ListBind, ListBeginFields, ListSetInput, ListTakeField, LstSetScrollColumns,
          nullptr, ListFillKeys, ListBarState, LstBuildWhere, ListBuildGrid, nullptr}},
        {SCR_KIND_CARD,
         {CardHandOver, nullptr, CardBind, nullptr, nullptr, CardTakeField, nullptr, CadSetFieldCount, CardFillKeys,
          CardBarState, LstBuildWhere, nullptr, CardBeginCommand}},
        {SCR_KIND_SINGLE,
         {SingleHandOver, nullptr, SingleBind, nullptr, nullptr, SingleTakeField, nullptr, SupSetFieldCount,
          SingleFillKeys, nullptr, nullptr, nullptr, nullptr}},
    };
    for (const auto &k : KINDS)
        ScrHookEntry(k.kind, k.steps);
}
