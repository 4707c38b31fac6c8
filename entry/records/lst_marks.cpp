// The marks of a subsystem above on the list's cells and the card's fields, and the list narrowed to its
// marked rows. Owns the registered source, whether the open list's table holds marks, the narrowing state
// and the card fields' own colours and helps while they show a mark.
#include "entry/records/lst_marks.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/hlp.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include <cstdio>
#include <cstring>
#include <map>

namespace
{
const LstMarkSource *s_source;
bool s_listMarks;                        // the open list's table holds marks
bool s_narrowed;                         // the open list shows its marked rows alone
bool s_cellsMarked;                      // a cell of the open list was marked since it opened
char s_ownCondition[LST_CONDITION_SIZE]; // the list's own condition while narrowed
std::string s_ownTitle;                  // the list's title before a correction told the marked rows
std::string s_keptFor;                   // the open list's database and table the source was asked about
bool s_keeps;                            // and its answer, asked once a list (the bar asks at each paint)

struct OwnLook {
    int backColour;
    std::string help;
    std::string shown; // the text the field showed with its mark
};
HWND s_cardWindow;
std::map<int, OwnLook> s_cardOwn; // card controls that show a mark: their own look

} // namespace

void LstSetMarkSource(const LstMarkSource *source) { s_source = source; }

int LstRefuseValue(int handle, const char *table, const char *column, const char *value)
{
    const char *why = s_source && s_source->refused && table && table[0] && column && column[0]
                          ? s_source->refused(handle, table, column, value)
                          : nullptr;
    if (!why)
        return 0;
    MsgInfo("", "%s", why);
    return -1;
}

// Whether the source keeps marks for the list's table, asked once while the list stays over it.
static bool ListKeeps(const LstBinding &b)
{
    if (!s_source || !s_source->keeps || !b.table[0])
        return false;
    std::string asked = std::string(b.database) + "|" + b.table;
    if (asked != s_keptFor) {
        s_keptFor = asked;
        s_keeps = s_source->keeps(b.database, b.table);
    }
    return s_keeps;
}

bool LstKeepsMarks() { return ListKeeps(LstGetBinding()); }

void LstLoadMarks()
{
    int h = LstHandle();
    const LstBinding *b = LstBindingAt(g_lst.slot);
    s_listMarks = h > 0 && b && ListKeeps(*b) && s_source->load(h, b->table);
}

void LstMarkCell(int handle, int grid, int row)
{
    const LstColumn *layout = LstVisibleAt(grid), *data = LstColumnAt(LstMapGridColumn(grid));
    if (!layout || !data)
        return;
    const char *reason = s_listMarks && handle > 0 ? s_source->reason(handle, data->name) : nullptr;
    if (!reason && !s_cellsMarked)
        return; // nothing marked to undo: a list without marks pays nothing more
    s_cellsMarked = true;
    char name[LST_COLNAME_SIZE + 4];
    snprintf(name, sizeof name, row < 100 ? "%s%02d" : "%s%03d", LstCellName(grid), row);
    CtlEntry *e = CtlAt(CtlIndexInSlot(g_lst.slot, name));
    if (!e)
        return;
    // The rows' own stripes, as the grid was built.
    int own = ScrIsRelvan() ? (row % 2 ? 82 : 81) : (row % 2 ? 111 : 110);
    int colour = reason ? LST_MARK_COLOUR : own;
    const char *help = reason ? reason : layout->help;
    HlpShowOnHover(CtlIndexInSlot(g_lst.slot, name), reason != nullptr); // the reason under the pointer
    if (e->backColour == colour && strcmp(e->help, help) == 0)
        return;
    StrCopy(e->help, sizeof e->help, help);
    FldSetColors(name, -1, colour);
}

void LstMarkCorrected(int handle, const char *column)
{
    const LstBinding *b = LstBindingAt(g_lst.slot);
    if (!s_listMarks || !b || !s_source->corrected)
        return;
    (void)s_source->corrected(handle, b->table, column); // a failure has shown its message
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    int left = s_source->markedRows ? s_source->markedRows(b->table) : -1;
    if (!s || left < 0)
        return;
    // The title tells the rows still in doubt after each correction.
    if (s_ownTitle.empty()) {
        char title[SCR_TITLE_SIZE] = "";
        GetWindowTextA(s->window, title, sizeof title);
        s_ownTitle = title;
    }
    char title[SCR_TITLE_SIZE + 64];
    if (left > 0)
        snprintf(title, sizeof title, "%s　（不確かな行：あと%d行）", s_ownTitle.c_str(), left);
    else
        snprintf(title, sizeof title, "%s　（不確かな行はありません）", s_ownTitle.c_str());
    SetWindowTextA(s->window, title);
}

bool LstMarkedRowsOnly() { return s_narrowed; }

void LstResetMarkedRows()
{
    s_narrowed = false;
    s_listMarks = false;
    s_cellsMarked = false;
    s_ownTitle.clear();
    s_keptFor.clear();
}

int LstToggleMarkedRows()
{
    const LstBinding *b = LstBindingAt(g_lst.slot);
    int h = LstHandle();
    if (!s_source || !b || h <= 0 || !g_lst.tableOpen)
        return -1;
    if (!s_narrowed) {
        (void)s_source->load(h, b->table); // read afresh: other desks correct too
        if (s_source->markedRows && s_source->markedRows(b->table) == 0) {
            MsgInfo("", "不確かな行はありません。\n読み取りが不確かな欄は、すべて確認されています。");
            return 0;
        }
        std::string condition = s_source->rowsCondition(h, b->table);
        if (condition.empty())
            return -1;
        const char *own = LstCondition();
        StrCopy(s_ownCondition, sizeof s_ownCondition, own);
        if (own[0])
            condition = "(" + std::string(own) + ") and " + condition;
        if (condition.size() >= LST_CONDITION_SIZE)
            return -1;
        LstSetCondition("%s", condition.c_str());
    } else {
        LstSetCondition("%s", s_ownCondition);
    }
    s_narrowed = !s_narrowed;
    db_close(h);
    LstSetSlotTable(g_lst.slot, 0);
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    if (LstOpenSelect() < 0)
        return -1;
    LstRefresh();
    if (s)
        InvalidateRect(s->window, nullptr, FALSE);
    return 0;
}

// ---- The card ----

void CadMarkFields(int slot, int handle, const char *table, bool shown)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    if (s->window != s_cardWindow) { // another card: the looks kept belong to controls gone
        s_cardOwn.clear();
        s_cardWindow = s->window;
    }
    bool marks = shown && s_source && handle > 0 && s_source->keeps(nullptr, table) && s_source->load(handle, table);
    bool changed = false;
    for (int i = 0; i < CadFieldCount(); i++) {
        CtlEntry *e = CadField(i);
        const char *column = CadFieldColumn(i);
        if (!e || !column[0] || CtlIsButton(e->type))
            continue;
        int index = CtlIndexInSlot(slot, e->name);
        const char *reason = marks ? s_source->reason(handle, column) : nullptr;
        auto kept = s_cardOwn.find(index);
        if (reason) {
            char text[CTL_VALUE_SIZE] = "";
            CtlGetText(slot, e->name, text, sizeof text);
            if (kept == s_cardOwn.end())
                s_cardOwn[index] = OwnLook{e->backColour, e->help, text};
            else
                kept->second.shown = text;
            StrCopy(e->help, sizeof e->help, reason);
            HlpShowOnHover(index, true);
            FldSetBackColorOn(slot, e->name, LST_MARK_COLOUR);
            changed = true;
        } else if (kept != s_cardOwn.end()) {
            StrCopy(e->help, sizeof e->help, kept->second.help.c_str());
            HlpShowOnHover(index, false);
            FldSetBackColorOn(slot, e->name, kept->second.backColour);
            s_cardOwn.erase(kept);
            changed = true;
        }
    }
    if (changed)
        InvalidateRect(s->window, nullptr, FALSE);
}

void CadMarksSaved(int slot, int handle, const char *table)
{
    if (!s_source || !s_source->corrected || s_cardOwn.empty())
        return;
    bool corrected = false;
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        auto kept = e ? s_cardOwn.find(CtlIndexInSlot(slot, e->name)) : s_cardOwn.end();
        if (kept == s_cardOwn.end())
            continue;
        char text[CTL_VALUE_SIZE] = "";
        CtlGetText(slot, e->name, text, sizeof text);
        if (kept->second.shown != text) {
            (void)s_source->corrected(handle, table, CadFieldColumn(i)); // a failure has shown its message
            corrected = true;
        }
    }
    if (corrected)
        CadMarkFields(slot, handle, table, true);
}
