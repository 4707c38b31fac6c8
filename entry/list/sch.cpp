// The string search window, and the search over the records of the open list or card in key order.
#include "entry/list/sch.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int SCH_CHAR_WIDTH = 8; // pixels of a panel character
constexpr int SCH_PITCH = 20;     // pixels of a panel row
constexpr int SCH_HEIGHT = 240;   // the window's height
constexpr int SCH_DIRECTION = 1;  // return code of the direction group
constexpr int SCH_RUN = 112;      // 実 行
constexpr int SCH_CANCEL = 100;   // ｷｬﾝｾﾙ
constexpr char SCH_FIELD[] = "検索文字列";
constexpr char SCH_GROUP[] = "方向";

struct SchState {
    char text[SCH_TEXT_SIZE] = "";
    int direction = 2; // 1 up, 2 down
    char column[LST_COLNAME_SIZE] = "";
    int table = -1;
    int command = SCH_CANCEL; // the last command; a window closed without one is a cancel
    int slot = -1;
    HWND owner = nullptr; // the window disabled while the search window is open
};
SchState s_sch;
} // namespace

bool SchMatches(int type, const char *value, const char *text)
{
    switch (type) {
    case DB_SHORT:
    case DB_LONG:
        return atol(value) == atol(text);
    case DB_DOUBLE:
        return atof(value) == atof(text);
    default:
        break;
    }
    if (!text[0])
        return !value[0];
    if (!text[1])
        return StrHasChar(value, text[0]) != 0;
    // Only at character starts: a match may not begin on the trail byte of a double-byte character.
    size_t n = strlen(text);
    for (const char *p = value; *p; p += StrIsLead((unsigned char)*p) && p[1] ? 2 : 1)
        if (strncmp(p, text, n) == 0)
            return true;
    return false;
}

// "<working folder>\SEARCH.TXT" (the current folder when no working folder is set).
static std::string SchFileName()
{
    char folder[MAX_PATH] = "";
    StrCopy(folder, sizeof folder, ScrWorkFolder());
    if (!folder[0] && GetCurrentDirectoryA(sizeof folder, folder) >= sizeof folder)
        folder[0] = '\0';
    size_t n = strlen(folder);
    return std::string(folder) + (n > 0 && folder[n - 1] == '\\' ? "" : "\\") + "SEARCH.TXT";
}

// Line 1 the text, line 2 the direction digit; a missing file leaves both as they are.
static void SchReadFile()
{
    FILE *f = fopen(SchFileName().c_str(), "rb");
    if (!f)
        return;
    char line[SCH_TEXT_SIZE];
    if (FilReadLine(f, line, sizeof line)) {
        StrCutWhole(line); // a text cut at its limit keeps whole characters
        StrCopy(s_sch.text, sizeof s_sch.text, line);
        if (FilReadLine(f, line, sizeof line) && (line[0] == '1' || line[0] == '2'))
            s_sch.direction = line[0] - '0';
    }
    fclose(f);
}

// Text and direction go to a scratch file beside "SEARCH.TXT", which replaces it only when written whole: a
// full disk or a read-only file keeps the old settings, and the user is told.
static void SchWriteFile()
{
    std::string path = SchFileName();
    char folder[MAX_PATH] = "", temp[MAX_PATH] = "";
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    bool written =
        !readOnly && FilDir(folder, path.c_str()) == 0 && GetTempFileNameA(folder[0] ? folder : ".", "SCH", 0, temp);
    FILE *f = written ? fopen(temp, "w") : nullptr;
    written = f && fprintf(f, "%s\n%d\n", s_sch.text, s_sch.direction) > 0;
    if (f && fclose(f) != 0)
        written = false;
    if (written && !MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        written = false;
    if (!written) {
        if (temp[0])
            DeleteFileA(temp);
        MsgError("", "“%s”を保存できません。", path.c_str());
    }
}

// The grid column of the list's focused cell (0 when the focus is on no cell).
static int SchFocusedGrid()
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    if (!e || e->kind != CTL_KIND_CELL || e->returnCode < LST_CELL_CODE)
        return 0;
    return e->returnCode - LST_CELL_CODE;
}

static bool SchIsCard(int table) { return table > 0 && table == CadTable() && g_cad.slot >= 0; }

// The column searched: the window's choice, else the focused cell's (list) or field's (card).
static std::string SchColumn(bool card)
{
    if (s_sch.column[0])
        return s_sch.column;
    if (card) {
        const CtlEntry *e = CtlAt(CtlGetCurrent());
        return e ? CadFieldColumn(CadFieldOf(e->name)) : "";
    }
    const LstColumn *d = LstColumnAt(LstMapGridColumn(SchFocusedGrid()));
    return d ? d->name : "";
}

static int SchStep(int h, int direction) { return direction == 1 ? db_pread(h) : db_nread(h); }

// From the shown card's record to the first match, shown; no match puts the cursor back on the shown code,
// or shows the last or a new card when that code is not stored and the table has records.
static int SchRunCard(int h, const std::string &column, const char *text, int direction)
{
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    int key = CadKeyNumber();
    bool stored = code[0] && db_keyeq(h, code, key) == 0;
    // A code not stored (a new card) starts the search at its neighbour in the direction.
    int rc = stored ? SchStep(h, direction) : direction == 1 ? db_keylt(h, code, key) : db_keygt(h, code, key);
    int type = db_fldtype(h, column.c_str());
    for (; rc == 0; rc = SchStep(h, direction)) {
        if (SchMatches(type, db_tostr(h, column.c_str()), text)) {
            CadShowCurrent();
            return 0;
        }
    }
    if (!(code[0] && db_keyeq(h, code, key) == 0) && db_tfind(h, key) == 0)
        (void)CadLastOrNew();
    return -1;
}

int SchRun(int table, const char *text, int direction)
{
    bool card = SchIsCard(table);
    std::string column = SchColumn(card);
    if (column.empty())
        return -1;
    if (card)
        return SchRunCard(table, column, text, direction);
    int h = LstHandle();
    if (table <= 0 || h != table)
        return -1;
    int row = FldNameNumber("/CUR");
    char code[LST_CODE_SIZE] = "";
    FldGetTextN(LstCellName(0), row > 0 ? row : 1, code, sizeof code);
    StrTrim(code, 0);
    if (!code[0] || LstCurSeek(code, true) != 0)
        return -1;
    int type = db_fldtype(h, column.c_str());
    for (;;) {
        if ((direction == 1 ? LstCurPrev() : LstCurNext()) != 0)
            break;
        if (SchMatches(type, db_tostr(h, column.c_str()), text)) {
            std::string found = LstCurCode();
            LstSeek(found.c_str());
            return 0;
        }
    }
    LstRestoreTop(); // nothing found: the page stays and the cursor goes back to its first row
    return -1;
}

// ---- The window ----

static const char *SchFindBitmap() { return s_sch.direction == 1 ? "FINDUP.BMP" : "FINDDW.BMP"; }

// What the window searches: the column, its caption and its text field's attributes.
struct SchTarget {
    std::string column, title;
    int length = 10, digits = 10;
    char type = CTL_TYPE_HALF;
    int decimals = 0;
};

static void SchAddControls(int panel, const SchTarget &t, bool card)
{
    struct Button {
        const char *bitmap, *name;
        int column, code;
        const char *help;
    } buttons[] = {{"QUIT_S.BMP", "QUIT", 2, SCH_CANCEL, "ｷｬﾝｾﾙ"}, {SchFindBitmap(), "FIND", 9, SCH_RUN, "実 行"}};
    const int w = SCH_CHAR_WIDTH;
    for (const Button &b : buttons) {
        int index = CtlAdd(b.bitmap, b.name, b.column, 0, 6, 6, 5 * w, w - 2, CTL_TYPE_BUTTON, 1, 8, b.code, 'I', 0, 6,
                           CTL_KIND_NO_TITLE, 0, 0, b.help, "");
        if (CtlEntry *e = CtlAt(index))
            e->frameKind = CTL_FRAME_ICON;
    }
    CtlAdd(SCH_GROUP, SCH_GROUP, panel - 16, 0, 0, 14, 4 * SCH_PITCH, w - 2, CTL_TYPE_RADIO, 0, 0, SCH_DIRECTION, 'L',
           0, 0, CTL_KIND_LEFT, 0, 0, "", card ? "前頁を探す,次頁を探す" : "上側を探す,下側を探す");
    CtlAdd(SCH_FIELD, SCH_FIELD, (panel - t.length) / 2, 5, 0, t.length, t.digits, w - 2, t.type,
           (signed char)t.decimals, 0, 0, 'L', 0, 0, CTL_KIND_ABOVE, 0, 0, "", "");
}

// A list column: key below 1 the focused column, above 300 the heading button's.
static bool SchListTarget(int key, SchTarget &t)
{
    int grid = key > 300 ? key - LST_HEADING_BUTTON : key < 1 ? SchFocusedGrid() : -1;
    const LstColumn *d = LstColumnAt(LstMapGridColumn(grid));
    const LstColumn *shown = LstVisibleAt(grid);
    if (!d || !shown)
        return false;
    t.column = d->name;
    t.length = shown->displayWidth > 0 ? shown->displayWidth : d->size > 0 ? d->size : 10;
    t.digits = d->size > t.length ? d->size : t.length;
    std::vector<char> title(strlen(shown->title) + strlen(d->title) + strlen(d->name) + 1);
    StrMid(title.data(), shown->title[0] ? shown->title : d->title[0] ? d->title : d->name, 1, t.length);
    t.title = title.data();
    t.type = shown->type ? shown->type : (char)CTL_TYPE_HALF;
    t.decimals = shown->decimals;
    return true;
}

// A card field: the one before the push button whose return code is the key.
static bool SchCardTarget(int key, SchTarget &t)
{
    for (int i = 1; i < CadFieldCount(); i++) {
        const CtlEntry *button = CadField(i);
        if (!button || button->type != CTL_TYPE_BUTTON || button->returnCode != key)
            continue;
        const CtlEntry *e = CadField(i - 1);
        t.column = CadFieldColumn(i - 1);
        if (!e || t.column.empty())
            return false;
        char caption[CTL_CAPTION_SIZE];
        StrRemoveBlanks(caption, e->caption);
        t.title = caption;
        t.length = e->length > (int)t.title.size() ? e->length : (int)t.title.size();
        t.digits = e->digits > t.length ? e->digits : t.length;
        t.type = e->type;
        t.decimals = e->decimals;
        return true;
    }
    return false;
}

int SchOpen(int table, int key)
{
    HWND owner = GetActiveWindow();
    if (!owner || s_sch.slot >= 0 || table <= 0)
        return -1;
    SchTarget t;
    bool card = SchIsCard(table) && ScrCurrentSlot() == g_cad.slot;
    if (card ? !SchCardTarget(key, t)
             : table != LstHandle() || ScrCurrentSlot() != g_lst.slot || !SchListTarget(key, t))
        return -1;
    SchReadFile();
    StrCopy(s_sch.column, sizeof s_sch.column, t.column.c_str());
    s_sch.table = table;
    s_sch.command = SCH_CANCEL;
    if (t.digits > SCH_TEXT_SIZE - 1)
        t.digits = SCH_TEXT_SIZE - 1;
    int panel = t.length + 6 > 36 ? t.length + 6 : 36;

    int slot = ScrFreeSlot();
    ScrSetCharWidth(slot, SCH_CHAR_WIDTH);
    ScrSetPitch(slot, SCH_PITCH);
    int before = CtlRefusals();
    SchAddControls(panel, t, card);
    if (CtlRefusals() != before) { // a full control table: told once, nothing kept
        s_sch.column[0] = '\0';
        return -1;
    }
    s_sch.owner = owner;
    EnableWindow(owner, FALSE);
    ScrOpenArgs args = {
        ScrWindow(SCRW_SCH), SCR_CENTRE, SCR_CENTRE, panel * SCH_CHAR_WIDTH, SCH_HEIGHT, 0, 's', 1, 1, 0,
        t.title.c_str()};
    if (ScrOpen(args) != 0) {
        EnableWindow(owner, TRUE);
        s_sch.owner = nullptr;
        s_sch.column[0] = '\0';
        return -1;
    }
    return 0;
}

// The search window closes; after a command other than a cancel the search runs and is remembered.
static void SchClose()
{
    int slot = s_sch.slot;
    s_sch.slot = -1;
    if (s_sch.owner)
        EnableWindow(s_sch.owner, TRUE);
    s_sch.owner = nullptr;
    ScrClose(slot);
    if (s_sch.command == SCH_CANCEL) {
        s_sch.column[0] = '\0';
        return;
    }
    (void)SchRun(s_sch.table, s_sch.text, s_sch.direction); // no match leaves the list as it was
    s_sch.column[0] = '\0';
    SchWriteFile();
}

LRESULT CALLBACK SchWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        s_sch.slot = (int)wparam;
        CtlPutText(s_sch.slot, SCH_GROUP, s_sch.direction == 1 ? "1" : "2");
        CtlPutText(s_sch.slot, SCH_FIELD, s_sch.text);
        FldSetFocus(SCH_FIELD); // ready for typing
        return 0;
    case SCRM_COMMAND:
        if (s_sch.slot < 0)
            break;
        if (wparam == SCH_DIRECTION) {
            char value[8] = "";
            CtlGetText(s_sch.slot, SCH_GROUP, value, sizeof value);
            s_sch.direction = atoi(value) == 1 ? 1 : 2;
            int index = CtlIndexInSlot(s_sch.slot, "FIND");
            if (CtlEntry *e = CtlAt(index)) {
                StrCopy(e->caption, sizeof e->caption, SchFindBitmap());
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        }
        if (wparam == VK_RETURN || wparam == SCH_RUN || wparam == SCH_CANCEL) {
            s_sch.command = (int)wparam;
            CtlGetRawText(s_sch.slot, SCH_FIELD, s_sch.text, sizeof s_sch.text);
            SendMessageA(window, SCRM_CLOSE, 0, 0);
            return 0;
        }
        CtlCommitEdit();
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_sch.slot >= 0) {
            SchClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
