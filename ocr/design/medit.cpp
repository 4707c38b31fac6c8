// The check-field choice editor: one MARKnn/DATAnn pair of fields a choice, laid out in rows filled across
// or down, filled from the panel's 重ね文字 and 変換条件 and joined back when it closes.
#include "ocr/design/medit.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/design/pln.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

// Spreads the two choice texts of the check-field panel over a grid of field pairs and joins them
// again on closing. MeditOpen copies the panel's texts and count into s_medit and builds the grid;
// SCRM_OPEN then runs MeditLoad, which fills the fields and remembers what they show. MeditClose
// compares against that memory and writes to the panel only after a change. The count must be set
// before the screen opens and the slot before any field is read or written.
constexpr int MEDIT_CHOICES_MAX = 765; // choices of one check field (its ﾁｪｯｸ数 at most)
constexpr int MEDIT_MARK_COLOUR = 110, MEDIT_DATA_COLOUR = 111;

namespace
{
struct MeditState {
    int slot = -1;
    int count = 0;
    std::string print, get;                   // the texts as they came from the panel
    std::map<std::string, std::string> shown; // the fields after filling
};
MeditState s_medit;
} // namespace

int MeditSlot() { return s_medit.slot; }

// Reads from the panel's slot, not the editor's, so the panel must be open; MeditOpen tests that
// first.
static std::string PanelText(const char *name)
{
    char text[CTL_VALUE_SIZE] = "";
    CtlGetText(PlnPanelSlot(), name, text, sizeof text);
    return text;
}

// With 7 choices and 3 rows there are (7 + 2) / 3 = 3 columns: choice 5 lands at column 2, row 1
// when filled across, and at column 1, row 2 when filled down. For one row count must be at least
// 1, since it is the divisor.
void MeditCell(int i, int count, int layout, int rows, int *column, int *row)
{
    int columns = count;
    if (layout == 2 || layout == 3) {
        rows = rows < 1 ? 1 : rows;
        columns = (count + rows - 1) / rows;
        columns = columns < 1 ? 1 : columns;
    } else {
        rows = 1;
    }
    if (layout == 3) {
        *column = i / rows;
        *row = i % rows;
    } else {
        *column = i % columns;
        *row = i / columns;
    }
}

static const char *Base(int which) { return which == 1 ? "MARK" : "DATA"; }

// The name must be built with the same "%02d" as in MeditAddGrid and PutField: MARK01, but MARK100
// from the hundredth on.
static std::string Field(int which, int n)
{
    char name[16], text[CTL_VALUE_SIZE] = "";
    snprintf(name, sizeof name, "%s%02d", Base(which), n);
    CtlGetText(s_medit.slot, name, text, sizeof text);
    return text;
}

static void PutField(int which, int n, const std::string &text)
{
    char name[16];
    snprintf(name, sizeof name, "%s%02d", Base(which), n);
    CtlPutText(s_medit.slot, name, text.c_str());
}

void MeditFillFields(const char *text, int which)
{
    // Blanked first, because a text with fewer entries than choices leaves the remaining fields
    // untouched.
    for (int n = 1; n <= s_medit.count; n++)
        PutField(which, n, "");
    // A text with a comma or a double-byte character is read as CSV; otherwise each byte is one
    // choice, so "ABC" fills three fields. Taking double-byte text byte by byte would split its
    // characters.
    if (StrHasChar(text, ',') || StrHasDoubleByte(text)) {
        CsvScanner scanner;
        char field[CTL_VALUE_SIZE];
        for (int n = 1; n <= s_medit.count; n++) {
            int rc = CsvNextFieldOn(scanner, field, (int)sizeof field - 1, text);
            // Stored before rc is tested, so the field that comes with the negative result is kept
            // too.
            PutField(which, n, field);
            if (rc < 0)
                break;
        }
        return;
    }
    for (int n = 1; n <= s_medit.count && text[n - 1]; n++)
        PutField(which, n, std::string(1, text[n - 1]));
}

std::string MeditJoinFields(int which)
{
    int count = s_medit.count;
    // DATA alone has two short forms: nothing when all its fields are empty, and a lone "〃" when
    // the first field holds it, whatever the others contain.
    if (which == 2) {
        bool empty = true;
        for (int n = 1; n <= count && empty; n++)
            empty = Field(2, n).empty();
        if (empty)
            return "";
        if (Field(2, 1) == "〃")
            return "〃";
    }
    // Sizes are in bytes, so one double-byte character or one longer entry switches the whole text
    // to the comma form: "10", "", "C" gives "10,,C".
    bool single = true;
    for (int n = 1; n <= count && single; n++)
        single = Field(which, n).size() <= 1;
    std::string joined;
    for (int n = 1; n <= count; n++) {
        std::string field = Field(which, n);
        if (single) {
            // The packed form finds a choice by its position, so an empty field must still take
            // one byte: "A", "", "C" gives "A C". An empty DATA whose MARK is "^" becomes "^"
            // instead, keeping a choice that is not printed from taking a value.
            if (field.empty())
                field = which == 2 && Field(1, n) == "^" ? "^" : " ";
            joined += field;
        } else {
            if (n > 1)
                joined += ",";
            joined += field;
        }
    }
    return joined;
}

static void MeditAddGrid(int count, int layout, int rows)
{
    int usedRows = 1;
    for (int i = 0; i < count; i++) {
        int j, k;
        MeditCell(i, count, layout, rows, &j, &k);
        // The rows really used can be fewer than asked for: 4 choices filled across 3 rows make 2
        // columns and 2 rows. The legend is placed by this number.
        usedRows = k + 1 > usedRows ? k + 1 : usedRows;
        char mark[16], data[16];
        snprintf(mark, sizeof mark, "MARK%02d", i + 1);
        snprintf(data, sizeof data, "DATA%02d", i + 1);
        // Ten columns a choice: a cell and the candidate button it shows with the focus, clear of the next.
        int a = CtlAdd("", mark, 2 + 10 * j, 3 + 2 * k, 6 * k, 6, 100, 7, CTL_TYPE_HALF, 0, 0, '0', 'L', CTL_ENABLED, 0,
                       CTL_KIND_NO_TITLE, 0, 0, "", "^=非表示");
        int b = CtlAdd("", data, 2 + 10 * j, 4 + 2 * k, 6 * k, 6, 100, 7, CTL_TYPE_HALF, 0, 0, '0', 'L', CTL_ENABLED, 0,
                       CTL_KIND_NO_TITLE, 0, 0, "", "^=無効");
        if (CtlEntry *e = CtlAt(a))
            e->backColour = MEDIT_MARK_COLOUR;
        if (CtlEntry *e = CtlAt(b))
            e->backColour = MEDIT_DATA_COLOUR;
    }
    // Each grid row takes two screen rows, so with 2 used the last DATA is on row 6 and the legend
    // on row 8.
    int legendRow = 2 * usedRows + 4, offset = 6 * usedRows;
    int prn = CtlAdd("", "PRNDAT", 2, legendRow, offset, 4, 4, 7, CTL_TYPE_HALF, 0, 1, 0, 'L', CTL_DISABLED, 0,
                     CTL_KIND_NO_TITLE, 0, 0, "", "");
    CtlAddLabel("＝印字する内容", "PRNMSG", 7, 0, legendRow, offset, 7, 7);
    int get = CtlAdd("", "GETDAT", 22, legendRow, offset, 4, 4, 7, CTL_TYPE_HALF, 0, 1, 0, 'L', CTL_DISABLED, 0,
                     CTL_KIND_NO_TITLE, 0, 0, "", "");
    CtlAddLabel("＝取得する内容", "GETMSG", 27, 0, legendRow, offset, 7, 7);
    if (CtlEntry *e = CtlAt(prn))
        e->backColour = MEDIT_MARK_COLOUR;
    if (CtlEntry *e = CtlAt(get))
        e->backColour = MEDIT_DATA_COLOUR;
}

int MeditOpen()
{
    if (PlnPanelSlot() < 0 || s_medit.slot >= 0)
        return -1;
    int count = atoi(PanelText("文字数").c_str());
    int layout = atoi(PanelText("複数行指定").c_str()), rows = atoi(PanelText("配列個数").c_str());
    if (count <= 0) {
        MsgInfo("", "「チェック数」が設定されていません。");
        return -1;
    }
    if (PanelText("領域名").empty()) {
        MsgInfo("", "「項目名 (フィールド名)」が設定されていません。");
        return -1;
    }
    // Capped before the control-table test, which therefore adds at most 2 x 765 + 8 = 1538 to the
    // total.
    count = count > MEDIT_CHOICES_MAX ? MEDIT_CHOICES_MAX : count;
    // The grid's fields and the panel's own must fit the control table.
    if (CtlTotal() + 2 * count + 8 >= SCR_CONTROLS || ScrFreeSlot() < 0) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        return -1;
    }
    // Count and texts must be in place before ScrOpen, as the SCRM_OPEN handler loads nothing
    // while the count is 0.
    s_medit = MeditState();
    s_medit.count = count;
    s_medit.print = PanelText("重ね文字");
    s_medit.get = PanelText("変換条件");
    int slot = ScrFreeSlot();
    ScrSetPitch(slot, 22);
    CtlBeginOpen();
    CtlAddBmpButton("", "EXIT", 2, 0, 0, 100, CTL_ENABLED, "QUIT_S.BMP", "", "");
    MeditAddGrid(count, layout <= 0 ? 1 : layout, rows);
    HWND pln = ScrWindow(SCRW_PLN);
    if (pln)
        EnableWindow(pln, FALSE);
    ScrOpenArgs args = {ScrWindow(SCRW_MEDIT), SCR_CENTRE, SCR_CENTRE, 0, 0, 0, 98, 1, 1, -1, "選択肢の内容の編集"};
    if (ScrOpen(args) != 0) {
        if (pln)
            EnableWindow(pln, TRUE);
        s_medit = MeditState();
        return -1;
    }
    return 0;
}

static void MeditLoad(int slot)
{
    // Set first, because PutField and Field address the controls through this slot.
    s_medit.slot = slot;
    MeditFillFields(s_medit.print.c_str(), 1);
    MeditFillFields(s_medit.get.c_str(), 2);
    s_medit.shown.clear();
    // Read back from the controls rather than taken from the panel texts, so a difference made by
    // the filling itself does not count as a change. The keys carry unpadded numbers, as
    // MeditChanged builds them.
    for (int which = 1; which <= 2; which++)
        for (int n = 1; n <= s_medit.count; n++)
            s_medit.shown[std::string(Base(which)) + std::to_string(n)] = Field(which, n);
}

static bool MeditChanged()
{
    for (int which = 1; which <= 2; which++)
        for (int n = 1; n <= s_medit.count; n++)
            if (s_medit.shown[std::string(Base(which)) + std::to_string(n)] != Field(which, n))
                return true;
    return false;
}

// Closing: the joined texts go back to the panel when a field changed.
static void MeditClose()
{
    // Comparing and joining need the slot and count, so both come before the reset and ScrClose.
    bool changed = MeditChanged();
    std::string print = changed ? MeditJoinFields(1) : "", get = changed ? MeditJoinFields(2) : "";
    int slot = s_medit.slot;
    s_medit = MeditState();
    HWND pln = ScrWindow(SCRW_PLN);
    if (pln)
        EnableWindow(pln, TRUE);
    ScrClose(slot);
    // Without a change the panel keeps its texts exactly, not a rejoined form of them.
    if (changed && PlnPanelSlot() >= 0) {
        CtlPutText(PlnPanelSlot(), "重ね文字", print.c_str());
        CtlPutText(PlnPanelSlot(), "変換条件", get.c_str());
        PlnSetChanged();
    }
}

LRESULT CALLBACK MeditWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        if (s_medit.count > 0) {
            MeditLoad((int)wparam);
            return 0;
        }
        break;
    case SCRM_COMMAND:
        if (s_medit.slot < 0)
            break;
        CtlCommitEdit();
        if (wparam == 100)
            MeditClose();
        return 0;
    case SCRM_CLOSE:
    case WM_CLOSE:
        if (s_medit.slot >= 0) {
            // The close box hands the texts back just as the button does, so the edit in progress
            // is committed here too.
            CtlCommitEdit();
            MeditClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
