// The reading window's tools in its two states (reading 1, editing 3) and the index items of TESK_IDX that
// decide whether the card and list input tools are offered.
#include "ocr/sheet/ocr_tools.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_edit.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstring>

// Switches the reading window's fields between reading and editing, and works out from the index
// rows whether CARDINP and LISTINP are offered. FldSetState gets only a field name, so the reading
// window's slot must be current; ShtSetToolStates and ShtSetInputButtons leave that to their
// callers. ShtLoadIndexItems publishes the index that ShtSetInputButtons reads, so leaving edit
// mode loads it before the buttons are set. OcrIndexValuesFromList works from the same index to
// store the starting values.
enum { TOOL_ENABLED = 1, TOOL_DISABLED = 2, TOOL_HIDDEN = 3 };

static void SetStates(const char *const *names, int count, int state)
{
    for (int i = 0; i < count; i++)
        FldSetState(names[i], state);
}

// t is the state given to the reading tools, and TOOL_HIDDEN doubles as the sign for editing; any
// other value takes the reading branches.
void ShtSetToolStates(int t)
{
    const ReadingState &r = g_reading;
    bool editing = t == TOOL_HIDDEN;
    FldSetState("SCANER", t);
    FldSetState("位置記憶", editing ? TOOL_HIDDEN : TOOL_DISABLED);
    FldSetState("OCRFORM", editing ? t : r.markMode != 0 ? TOOL_ENABLED : TOOL_DISABLED);
    FldSetState("WITHIMG", t);
    // SCNTYPE gets t either way; the setting only decides whether BRIGHT is hidden.
    if (r.scannerSettingsMode == 1) {
        FldSetState("SCNTYPE", t);
        FldSetState("BRIGHT", TOOL_HIDDEN);
    } else {
        FldSetState("BRIGHT", t);
        FldSetState("SCNTYPE", t);
    }
    // In other reading modes this field and ZOKUSEI are left as they are, not hidden.
    if (r.readingMode == 1 && db_nalokorve() == 1)
        FldSetState("OCRJYOK", t);
    if (r.readingMode == 1)
        FldSetState("ZOKUSEI", t);
    static const char *const EDIT_TOOLS[] = {"CHKLIST", "KNARABI", "KINPRIN", "スナップ"};
    static const char *const EDIT_HINTS[] = {"EDITMSG1", "EDITMSG2"};
    if (editing) {
        FldSetState("FLDIDOU", r.scannerType == 3 ? TOOL_ENABLED : TOOL_DISABLED);
        SetStates(EDIT_TOOLS, 4, TOOL_ENABLED);
        SetStates(EDIT_HINTS, 2, TOOL_DISABLED); // shown as texts
    } else {
        FldSetState("FLDIDOU", TOOL_HIDDEN);
        SetStates(EDIT_TOOLS, 4, TOOL_HIDDEN);
        SetStates(EDIT_HINTS, 2, TOOL_HIDDEN);
    }
    static const char *const BOTH[] = {"PRINT",  "OCRREAD", "LOGDSP", "IMGCHR", "CARDINP", "LISTINP",
                                       "DELTBL", "DATCLR",  "LT",     "RT",     "UP",      "DW",
                                       "MAGNI1", "REDUCT1", "MAGNI2", "REDUCT2"};
    SetStates(BOTH, (int)(sizeof BOTH / sizeof BOTH[0]), t);
    FldSetState("RECCNT", editing ? TOOL_HIDDEN : TOOL_DISABLED); // in the editing hints' place
    FldSetState("IMGRATE1", editing ? TOOL_HIDDEN : TOOL_DISABLED);
    FldSetState("IMGRATE2", editing ? TOOL_HIDDEN : TOOL_DISABLED);
}

// The reading window's slot, made current; -1 when it shows no screen.
static int SelectReadingSlot()
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    int slot = reading ? ScrSlotOfWindow(reading) : -1;
    if (slot >= 0)
        ScrSetCurrentSlot(slot);
    return slot;
}

// The reading window's client area above the ruler band.
static void RepaintToolArea()
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    RECT client;
    if (!reading || !GetClientRect(reading, &client))
        return;
    // The strip is 114 pixels high and so takes in the horizontal ruler, whose band starts at 80.
    RECT tools = {0, 0, client.right, OCR_SHEET_TOP};
    InvalidateRect(reading, &tools, TRUE);
}

// Without a screen on the reading window it returns before editing is set, so the flag and the
// tools change together. It ends with the sheet's slot current, if the sheet shows a screen, and
// not the reading window's.
void ShtEnterEditMode()
{
    if (SelectReadingSlot() < 0)
        return;
    g_reading.editing = 1;
    FldSetState("IMGDISP", TOOL_ENABLED);
    ShtSetToolStates(TOOL_HIDDEN);
    ScrSnapText();
    ShtSetCutOutNext(0);
    HWND sheet = ScrWindow(SCRW_OCR);
    int sheetSlot = sheet ? ScrSlotOfWindow(sheet) : -1;
    if (sheetSlot >= 0)
        ScrSetCurrentSlot(sheetSlot);
    RepaintToolArea();
}

// The index is read again because its completeness depends on the sheet's controls. A failed load
// is not reported here: the index is then empty and the input tools are enabled.
void ShtLeaveEditMode()
{
    if (SelectReadingSlot() < 0)
        return;
    g_reading.editing = 0;
    (void)ShtLoadIndexItems();
    FldSetState("IMGDISP", TOOL_HIDDEN);
    ShtSetToolStates(TOOL_ENABLED);
    ShtSetInputButtons(); // after the tool states, which would enable the input tools again
    RepaintToolArea();
}

void ShtSetInputButtons()
{
    int state = ShtIndex().inputHidden ? TOOL_HIDDEN : TOOL_ENABLED;
    FldSetState("CARDINP", state);
    FldSetState("LISTINP", state);
}

void ShtRefreshInputButtons()
{
    if (SelectReadingSlot() >= 0)
        ShtSetInputButtons();
}

// ---- Index items ----

static void AddItem(ShtIndexItem *items, int &count, const char *name, const char *title, int width)
{
    // An item past the limit is reported and dropped, and the caller goes on with the next row.
    if (count >= SHT_INDEX_ITEMS) {
        MsgInfo("", "索引項目は%d項目までです。“%s”は使えません。", SHT_INDEX_ITEMS, name);
        return;
    }
    ShtIndexItem &item = items[count++];
    StrCopy(item.name, sizeof item.name, name);
    StrCopy(item.title, sizeof item.title, title[0] ? title : name);
    item.width = width;
}

// Sorts the index rows of page "0001" into items, which takes each named row, and initial, which
// takes those without a control on the sheet. With no screen on the sheet window all of them count
// as having none.
int ShtLoadIndexItems()
{
    ShtIndexItems x{};
    // Published empty first, so that the early returns below do not leave the items of an earlier
    // load in force.
    ShtSetIndex(x);
    ShtSetKeyItemName("");
    if (strcmp(ShtCurrentCode(), "0001") != 0)
        return 0;
    int table = ShtOpenTable("TESK_IDX", "select * from TESK_IDX where \"ＯＣＲコード\"='0001'");
    if (table < 0)
        return -1;
    HWND sheet = ScrWindow(SCRW_OCR);
    int sheetSlot = sheet ? ScrSlotOfWindow(sheet) : -1;
    int rc = db_toppos(table, "\"ＩＤＸコード\"");
    int result = rc == 0 ? 0 : -1;
    for (; rc == 0; rc = db_nread(table)) {
        char name[SHT_NAME_SIZE], title[SHT_TITLE_SIZE];
        StrCopy(name, sizeof name, db_getstr(table, "項目名"));
        StrCopy(title, sizeof title, db_getstr(table, "タイトル"));
        int width = db_getint(table, "文字数");
        if (!name[0])
            continue;
        AddItem(x.items, x.count, name, title, width);
        // Each named row overwrites the one before, so the last in ＩＤＸコード order stays as the key
        // item.
        ShtSetKeyItemName(name);
        const CtlEntry *control = sheetSlot >= 0 ? CtlAt(CtlIndexInSlot(sheetSlot, name)) : nullptr;
        if (control) {
            if (!control->refTable[0] || !control->keyField[0] || !control->fetchField[0])
                x.incomplete++;
        } else {
            AddItem(x.initial, x.initialCount, name, title, width);
        }
    }
    db_close(table);
    // One incomplete item is tolerated; with two or more both input tools are hidden.
    x.inputHidden = x.incomplete > 1 ? 1 : 0;
    ShtSetIndex(x);
    return result;
}

// Stores the values entered for the initial items as 初期値 in their rows, all of them or none.
int OcrIndexValuesFromList()
{
    const ShtIndexItems &x = ShtIndex();
    // Every value is checked before the table is opened, so a missing one leaves the rows
    // untouched.
    for (int i = 0; i < x.initialCount; i++) {
        const char *value = LstInitialValue(x.initial[i].name);
        if (!value || !value[0]) {
            MsgInfo("", "“%s”に値が設定されていません。", x.initial[i].name);
            return -1;
        }
    }
    if (x.initialCount == 0)
        return 0;
    int t = ShtOpenTable("TESK_IDX", "select * from TESK_IDX where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return -1;
    int result = db_begintran(t) == 0 ? 0 : -1;
    // The first failed rewrite ends the loop, and the rollback below undoes the rows already
    // written. An item whose row is not found is passed over without failing the rest.
    for (int i = 0; result == 0 && i < x.initialCount; i++) {
        if (db_search(t, x.initial[i].name, "項目名") != 0)
            continue;
        db_setstr(t, "初期値", LstInitialValue(x.initial[i].name));
        result = db_rewrite(t) == 0 ? 0 : -1;
    }
    if (result == 0)
        result = db_commit(t) == 0 ? 0 : -1;
    else
        (void)db_rollback(t);
    db_close(t);
    return result;
}
