// Ruled lines: owns the table of 300 LinEntry records and the slots' runs of it (firstLine, lineCount of
// ScrSlot). The runs stay packed from entry 0 in slot order of loading, so a new run always starts on free
// entries and the free entries are those after the last run. Reads and writes the line file, S_LINE and
// TESK_LIN.
#include "framework/controls/lin.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

static LinEntry s_lines[SCR_LINES];
static int s_pickedSlot = -1, s_pickedLine = -1;

constexpr int LIN_FIELD_SIZE = 6; // a field of a line-file record is read up to 6 bytes
// A screen or OCR code as an escaped literal (every quote doubled), and the condition naming it.
constexpr int LIN_KEY_LITERAL_SIZE = 2 * (SCR_CODE_SIZE > SHT_CODE_SIZE ? SCR_CODE_SIZE : SHT_CODE_SIZE) + 1;
constexpr int LIN_CONDITION_SIZE = DB_QUOTED_SIZE + LIN_KEY_LITERAL_SIZE + 4;

// The slot's run, clipped to the table; false when it has none.
static bool LinRun(int slot, int &first, int &count)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || s->lineCount <= 0 || s->firstLine < 0 || s->firstLine >= SCR_LINES)
        return false;
    first = s->firstLine;
    count = s->lineCount;
    if (first + count > SCR_LINES)
        count = SCR_LINES - first;
    return true;
}

LinEntry *LinAt(int slot, int n)
{
    int first, count;
    if (!LinRun(slot, first, count) || n < 0 || n >= count)
        return nullptr;
    return &s_lines[first + n];
}

// The first entry after every run.
static int LinEnd()
{
    int end = 0, first, count;
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        if (LinRun(slot, first, count) && first + count > end)
            end = first + count;
    return end;
}

int LinTotal()
{
    int total = 0, first, count;
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        if (LinRun(slot, first, count))
            total += count;
    return total;
}

void LinRelease(int slot)
{
    int first, count;
    ScrSlot *s = ScrSlotAt(slot);
    if (!LinRun(slot, first, count)) {
        if (s)
            s->firstLine = s->lineCount = 0;
        return;
    }
    int end = LinEnd();
    memmove(&s_lines[first], &s_lines[first + count], (size_t)(end - first - count) * sizeof(LinEntry));
    memset(&s_lines[end - count], 0, (size_t)count * sizeof(LinEntry));
    for (int other = 0; other < SCR_SLOTS; other++) {
        ScrSlot *o = ScrSlotAt(other);
        if (other != slot && o->lineCount > 0 && o->firstLine > first)
            o->firstLine -= count;
    }
    s->firstLine = s->lineCount = 0;
    if (s_pickedSlot == slot)
        s_pickedSlot = s_pickedLine = -1;
}

int LinAppend(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    int end = LinEnd();
    if (!s || end >= SCR_LINES)
        return -1;
    int first, count;
    if (!LinRun(slot, first, count)) {
        s->firstLine = end; // a slot without lines starts its run after every other run
        s->lineCount = 0;
        first = end;
        count = 0;
    }
    int at = first + count;
    memmove(&s_lines[at + 1], &s_lines[at], (size_t)(end - at) * sizeof(LinEntry));
    memset(&s_lines[at], 0, sizeof(LinEntry));
    for (int other = 0; other < SCR_SLOTS; other++) {
        ScrSlot *o = ScrSlotAt(other);
        if (other != slot && o->lineCount > 0 && o->firstLine >= at)
            o->firstLine++;
    }
    s->lineCount++;
    return count;
}

void LinDropLast(int slot)
{
    int first, count;
    if (!LinRun(slot, first, count))
        return;
    int end = LinEnd(), at = first + count - 1;
    memmove(&s_lines[at], &s_lines[at + 1], (size_t)(end - at - 1) * sizeof(LinEntry));
    memset(&s_lines[end - 1], 0, sizeof(LinEntry));
    for (int other = 0; other < SCR_SLOTS; other++) {
        ScrSlot *o = ScrSlotAt(other);
        if (other != slot && o->lineCount > 0 && o->firstLine > at)
            o->firstLine--;
    }
    ScrSlotAt(slot)->lineCount--;
    if (s_pickedSlot == slot && s_pickedLine >= count - 1)
        s_pickedSlot = s_pickedLine = -1;
}

void LinSetPicked(int slot, int n)
{
    bool valid = LinAt(slot, n) != nullptr;
    s_pickedSlot = valid ? slot : -1;
    s_pickedLine = valid ? n : -1;
}

int LinPicked(int slot) { return slot == s_pickedSlot && LinAt(slot, s_pickedLine) ? s_pickedLine : -1; }

// One record "L,2,10,20,200,20" into the entry; fields the record does not reach keep their values.
static void LinParse(LinEntry &e, const char *line)
{
    char field[LIN_FIELD_SIZE + 1];
    CsvReset();
    for (int i = 0; i < 6; i++) {
        int rc = CsvNextField(field, LIN_FIELD_SIZE, line);
        int value = atoi(field);
        switch (i) {
        case 0:
            e.style = field[0];
            break;
        case 1:
            e.size = (signed char)value;
            break;
        case 2:
            e.x1 = value;
            break;
        case 3:
            e.y1 = value;
            break;
        case 4:
            e.x2 = value;
            break;
        case 5:
            e.y2 = value;
            break;
        }
        if (rc < 0)
            break;
    }
}

static void LinProgramPath(char *path, size_t size, const char *name)
{
    snprintf(path, size, "%s\\%s", ScrProgramFolder(), name);
}

static void LinLoadFile(ScrSlot &s)
{
    char path[MAX_PATH];
    LinProgramPath(path, sizeof path, s.formFile);
    FILE *file = fopen(path, "r");
    if (!file) {
        FILE *created = fopen(s.formFile, "w");
        if (created) {
            fclose(created);
            MsgInfo("", "ﾌｫｰﾏｯﾄﾌｧｲﾙ“%s”を作成しました。", s.formFile);
        }
        return;
    }
    char line[SCR_LINEFILE_SIZE];
    while (s.firstLine + s.lineCount < SCR_LINES && fgets(line, sizeof line, file)) {
        size_t n = strlen(line);
        bool whole = n > 0 && line[n - 1] == '\n';
        LinEntry &e = s_lines[s.firstLine + s.lineCount];
        memset(&e, 0, sizeof e);
        LinParse(e, line);
        s.lineCount++;
        // The rest of an overlong line is not a record of its own.
        while (!whole && fgets(line, sizeof line, file)) {
            n = strlen(line);
            whole = n > 0 && line[n - 1] == '\n';
        }
    }
    fclose(file);
}

// Where a slot's lines are stored in a database: S_LINE of its screen database by screen code, or, for a
// sheet, TESK_LIN of the current data database by OCR code. RELVAN has no sheets: always S_LINE.
struct LinStore {
    const char *folder, *database;
    int kind;
    const char *table, *spc, *section;
    const char *keyColumn, *key;
};

static bool LinStoreOf(const ScrSlot &s, LinStore &store)
{
    if (!s.defDatabase[0])
        return false;
    if (s.kind == SCR_KIND_SHEET && !ScrIsRelvan())
        store = {ShtDataFolder(), ShtDataDb(), ShtDataKind(),  "TESK_LIN",
                 "TESKDATA",      "TESK_LIN",  "ＯＣＲコード", ShtCurrentCode()};
    else
        store = {s.defFolder, s.defDatabase, DB_KIND_JET, "S_LINE", ScrLayoutFile(), "LINTBL", "SCRCODE", s.screenCode};
    return true;
}

// "COLUMN='code'" of the store's rows; -1 when it does not fit.
static int LinKeyCondition(char *dest, size_t size, const LinStore &store)
{
    return DbKeyCondition(dest, size, store.kind, store.keyColumn, store.key);
}

// The store's table holding the slot's rows; -1 when it could not be opened (reported by the database layer).
static int LinOpenTable(const LinStore &store)
{
    char condition[LIN_CONDITION_SIZE];
    if (LinKeyCondition(condition, sizeof condition, store) != 0)
        return -1;
    return db_open(store.folder, store.database, store.table, store.kind, store.spc, store.section,
                   "select * from %s where %s", store.table, condition);
}

static void LinLoadTable(ScrSlot &s, const LinStore &store)
{
    int table = LinOpenTable(store);
    if (table < 0)
        return;
    char column[DB_QUOTED_SIZE], order[DB_QUOTED_SIZE + 16];
    DbQuoteIdent(column, sizeof column, store.kind, store.keyColumn); // fits: the condition was built
    snprintf(order, sizeof order, "%s, LINCODE", column);
    for (int rc = db_toppos(table, order); rc == 0 && s.firstLine + s.lineCount < SCR_LINES; rc = db_nread(table)) {
        LinEntry &e = s_lines[s.firstLine + s.lineCount];
        e.style = (char)db_getchr(table, "LINSTYLE");
        e.size = (signed char)db_getint(table, "LINSIZE");
        e.x1 = db_getint(table, "LINX1");
        e.y1 = db_getint(table, "LINY1");
        e.x2 = db_getint(table, "LINX2");
        e.y2 = db_getint(table, "LINY2");
        s.lineCount++;
    }
    db_close(table);
}

int LinLoad(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    LinRelease(slot);
    s->firstLine = LinEnd();
    s->lineCount = 0;
    if (s->formFile[0]) {
        LinLoadFile(*s);
        return 0;
    }
    LinStore store;
    if (LinStoreOf(*s, store)) {
        LinLoadTable(*s, store);
        return 0;
    }
    return -1;
}

// Long enough and inside the screen: at least one character width in x or y, corners from 1.
static bool LinWorthSaving(const LinEntry &e, int charWidth)
{
    if (e.style != 'L' && e.style != 'C')
        return false;
    if (e.x1 < 1 || e.y1 < 1)
        return false;
    return abs(e.x2 - e.x1) >= charWidth || abs(e.y2 - e.y1) >= charWidth;
}

// Replaces the screen's (or sheet's) stored rows by the lines worth saving, numbered "001" upward, in one
// transaction: a write that fails leaves every stored line as it was.
static int LinSaveTable(int slot, const ScrSlot &s, const LinStore &store)
{
    char condition[LIN_CONDITION_SIZE], sql[LIN_CONDITION_SIZE + 64];
    if (LinKeyCondition(condition, sizeof condition, store) != 0)
        return -1;
    int table = LinOpenTable(store);
    if (table < 0)
        return -1;
    if (db_begintran(table) != 0) {
        db_close(table);
        return -1;
    }
    snprintf(sql, sizeof sql, "delete from %s where %s", store.table, condition);
    int rc = db_exec(table, sql);
    char code[4] = "001";
    for (int n = 0; rc == 0 && LinAt(slot, n); n++) {
        const LinEntry &e = *LinAt(slot, n);
        if (!LinWorthSaving(e, s.charWidth))
            continue;
        const char style[2] = {e.style, '\0'};
        db_clear(table);
        db_setstr(table, store.keyColumn, store.key);
        db_setstr(table, "LINCODE", code);
        db_setstr(table, "LINSTYLE", style);
        db_setint(table, "LINSIZE", e.size);
        db_setlong(table, "LINX1", e.x1);
        db_setlong(table, "LINY1", e.y1);
        db_setlong(table, "LINX2", e.x2);
        db_setlong(table, "LINY2", e.y2);
        rc = db_write(table);
        StrIncDigits(code);
    }
    if (rc == 0)
        rc = db_commit(table);
    else
        (void)db_rollback(table); // the failed write showed its message
    db_close(table);              // and closing rolls back a commit that failed
    return rc == 0 ? 0 : -1;
}

static int LinSaveFile(int slot, const ScrSlot &s)
{
    char path[MAX_PATH];
    LinProgramPath(path, sizeof path, s.formFile);
    FILE *file = fopen(path, "w"); // text mode: Windows line ends
    if (!file) {
        MsgInfo("", "ﾌｫｰﾏｯﾄﾌｧｲﾙ“%s”をｵｰﾌﾟﾝできません。", s.formFile);
        return -1;
    }
    for (int n = 0; LinAt(slot, n); n++) {
        const LinEntry &e = *LinAt(slot, n);
        if (LinWorthSaving(e, s.charWidth))
            fprintf(file, "%c,%d,%d,%d,%d,%d\n", e.style, e.size, e.x1, e.y1, e.x2, e.y2);
    }
    fclose(file);
    return 0;
}

int LinSave()
{
    int slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    if (s->formFile[0])
        return LinSaveFile(slot, *s);
    LinStore store;
    if (LinStoreOf(*s, store))
        return LinSaveTable(slot, *s, store);
    return -1;
}
