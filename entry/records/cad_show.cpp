// The card's record on screen and back: showing the current record with its looked-up fields, era and age
// fields and field images, and saving the shown fields as a new or an updated record (through the record
// buffer, or by SQL text when the card's SELECT joins tables).
#include "common/dat.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "db/dat_era.h"
#include "entry/records/lst.h"
#include "entry/records/lst_marks.h"
#include "entry/records/rec.h"
#include "entry/records/rec_tran.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/paint/img.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---- Showing ----

// The text each looked-up field showed from its master record: a save writes back only what was changed, so a
// master record is never overwritten with the empty fields of a new card.
static std::string s_lookupShown[FLD_FORM_FIELDS + 1];
// The text each field of the record showed when it was read or last saved: a save sees what another desk
// changed since.
static std::string s_fieldShown[FLD_FORM_FIELDS + 1];

static void CadKeepShown()
{
    for (int i = 0; i < CadFieldCount() && i <= FLD_FORM_FIELDS; i++) {
        const CtlEntry *e = CadField(i);
        char text[CTL_VALUE_SIZE] = "";
        if (e)
            CtlGetText(g_cad.slot, e->name, text, sizeof text);
        s_fieldShown[i] = text;
    }
}

static void CadEmpty(int slot, const CtlEntry &e)
{
    FldSetTextOn(slot, e.name, "");
    if ((e.type == CTL_TYPE_DATE || e.type == CTL_TYPE_BIRTH_YEAR) && e.subField[0])
        FldSetTextOn(slot, e.subField, "");
}

// The record's birth date, read from the birth-date field's column.
static std::string CadBirthDate(int h)
{
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        if (e && e->type == CTL_TYPE_BIRTH_YEAR && g_cad.fieldType[i] >= 0)
            return db_getstr(h, CadFieldColumn(i));
    }
    return "";
}

// The era field of a date field gets its value with the date, whatever their order.
static bool CadIsEraField(const char *name)
{
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        if (e && (e->type == CTL_TYPE_DATE || e->type == CTL_TYPE_BIRTH_YEAR) && strcmp(e->subField, name) == 0)
            return true;
    }
    return false;
}

static void CadShowValue(int slot, const CtlEntry &e, int h, const char *column, int type)
{
    switch (e.type) {
    case CTL_TYPE_RADIO:
        if (type >= 0)
            FldSetIntOn(slot, e.name, db_getint(h, column));
        return;
    case CTL_TYPE_DATE:
    case CTL_TYPE_BIRTH_YEAR: {
        const char *date = type >= 0 ? db_getstr(h, column) : "";
        if (e.subField[0]) {
            char era[DAT_ERA_SIZE];
            if (DatWesternToEra(era, sizeof era, date) != 0)
                era[0] = '\0';
            FldSetTextOn(slot, e.subField, era);
        }
        FldSetTextOn(slot, e.name, date);
        return;
    }
    case CTL_TYPE_AGE: {
        std::string birth = CadBirthDate(g_cad.handle);
        if (birth.size() == 10)
            FldSetIntOn(slot, e.name,
                        DatAge(DatPart(birth.c_str(), 1), DatPart(birth.c_str(), 2), DatPart(birth.c_str(), 3), 0));
        else
            FldSetTextOn(slot, e.name, "");
        return;
    }
    default:
        break;
    }
    switch (type) {
    case DB_TEXT: {
        const char *text = db_getstr(h, column);
        FldSetTextOn(slot, e.name, text);
        FldSetTextColorOn(slot, e.name, strchr(text, '*') ? 2 : 0);
        return;
    }
    case DB_CHAR:
        FldSetCharOn(slot, e.name, (char)db_getchr(h, column));
        return;
    case DB_SHORT:
        FldSetIntOn(slot, e.name, db_getint(h, column));
        return;
    case DB_LONG:
        FldSetLongOn(slot, e.name, db_getlong(h, column));
        return;
    case DB_DOUBLE:
        FldSetDoubleOn(slot, e.name, db_getdbl(h, column));
        return;
    default:
        FldSetTextOn(slot, e.name, ""); // the table has no such column
        return;
    }
}

// A code names image files only when it cannot leave the image folder.
static bool CadSafeFileCode(const char *code) { return code[0] && !strpbrk(code, "\\/:") && !strstr(code, ".."); }

static bool CadImagesShown(const ScrSlot &s) { return s.ocrCardMode != 0 && ShtCardImageSettings().shown == 1; }

// The image folder of the reading run: where it cuts its field images, else the program's image folder.
static const char *CadImageFolder()
{
    return ShtCardImageSettings().folder[0] ? ShtCardImageSettings().folder : ScrImageFolder();
}

void CadFreeImages()
{
    for (int i = 0; i < CadFieldCount(); i++) {
        CtlEntry *e = CadField(i);
        if (e && e->snippetImage) {
            (void)ImgFree(e->snippetImage); // a failed free shows its message
            e->snippetImage = 0;
        }
    }
}

static void CadLoadImages(const char *code)
{
    CadFreeImages();
    if (!CadSafeFileCode(code)) {
        if (code[0])
            MsgInfo("", "コード番号“%s”からは画像ファイル名を作れません。", code);
        return;
    }
    for (int i = 0; i < CadFieldCount(); i++) {
        CtlEntry *e = CadField(i);
        if (!e)
            continue;
        char path[MAX_PATH];
        if (snprintf(path, sizeof path, "%s\\%s_%s.BMP", CadImageFolder(), code, e->name) >= (int)sizeof path)
            continue;
        e->snippetSide = e->uniqueMode;
        if (FilExists(path) == 0)
            e->snippetImage = ImgLoad(path); // a file the kit cannot read shows no image
    }
}

void CadShow(int mode, int printing)
{
    ScrSlot *s = ScrSlotAt(g_cad.slot);
    if (!s)
        return;
    int slot = g_cad.slot, h = g_cad.handle;
    if (mode == 1)
        SendMessageA(ScrMainWindow(), SCRM_CARDSHOW, (WPARAM)s->callerKey, 0);
    // One search per run of look-ups on the same table.
    std::vector<char> found(g_cad.lookupCount + 1, 0);
    for (int i = 0; mode == 1 && i < g_cad.lookupCount; i++) {
        bool same = i > 0 && g_cad.lookups[i].handle == g_cad.lookups[i - 1].handle;
        found[i] = same ? found[i - 1] : CadSearchLookup(i) == 0;
    }
    int next = 0;
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        if (!e)
            continue;
        bool lookup = next < g_cad.lookupCount && g_cad.lookups[next].field == i;
        int source = lookup ? g_cad.lookups[next].handle : h;
        bool have = !lookup || found[next];
        if (lookup)
            next++;
        const char *column = CadFieldColumn(i);
        if (CtlIsButton(e->type) || (mode == 1 && CadIsEraField(e->name)))
            continue; // buttons keep their captions
        if (!column[0] || mode != 1 || !have || h <= 0) {
            CadEmpty(slot, *e);
        } else {
            int type = lookup ? db_fldtype(source, column) : g_cad.fieldType[i];
            CadShowValue(slot, *e, source, column, type);
        }
        if (lookup && i <= FLD_FORM_FIELDS) {
            char shown[CTL_VALUE_SIZE];
            CtlGetText(slot, e->name, shown, sizeof shown);
            s_lookupShown[i] = shown;
        }
    }
    if (printing == 0) {
        CadKeepShown();
        const LstBinding *b = LstBindingAt(slot);
        CadMarkFields(slot, h, b ? b->table : "", mode == 1 && h > 0);
    }
    if (mode == 1)
        CadTell(SCRM_CARDFILLED);
    if (printing == 0 && CadImagesShown(*s)) {
        if (mode == 1) {
            char code[CAD_CODE_SIZE];
            CadCodeText(code, sizeof code);
            CadLoadImages(code);
        } else {
            CadFreeImages();
        }
        RECT below = {0, s->topMargin, s->clientWidth, s->clientHeight};
        InvalidateRect(s->window, &below, FALSE);
    }
}

// ---- Saving ----

// An SQL value of the field's text for a column of that type.
static std::string CadSqlValue(int type, const char *text)
{
    char number[64];
    switch (type) {
    case DB_CHAR: {
        if (!text[0])
            return "''";
        char one[2] = {text[0], '\0'};
        std::vector<char> out(8);
        if (DbEscapeLiteral(out.data(), out.size(), one) != 0)
            out[0] = '\0';
        return std::string("'") + out.data() + "'";
    }
    case DB_SHORT:
        snprintf(number, sizeof number, "%d", atoi(text));
        return number;
    case DB_LONG:
        snprintf(number, sizeof number, "%ld", atol(text));
        return number;
    case DB_DOUBLE:
        snprintf(number, sizeof number, "%f", atof(text));
        return number;
    default: {
        std::vector<char> out(2 * strlen(text) + 1);
        if (DbEscapeLiteral(out.data(), out.size(), text) != 0)
            out[0] = '\0';
        return std::string("'") + out.data() + "'";
    }
    }
}

void CadPutText(int h, const char *column, int type, const char *text)
{
    switch (type) {
    case DB_TEXT:
        db_setstr(h, column, text);
        return;
    case DB_CHAR:
        db_setchr(h, column, text[0]);
        return;
    case DB_SHORT:
        db_setint(h, column, atoi(text));
        return;
    case DB_LONG:
        db_setlong(h, column, atol(text));
        return;
    case DB_DOUBLE:
        db_setdbl(h, column, atof(text));
        return;
    default:
        return;
    }
}

// A radio field stores its choice number whatever the column's type.
static void CadPutValue(int h, const char *column, int type, char fieldType, const char *text)
{
    if (fieldType == CTL_TYPE_RADIO)
        db_setint(h, column, atoi(text));
    else
        CadPutText(h, column, type, text);
}

static std::string CadIdent(int h, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, db_slotkind(h), name) != 0)
        quoted[0] = '\0';
    return quoted;
}

// A text wider than its column is refused before anything is written.
static int CadCheckWidths()
{
    int next = 0;
    const LstBinding *b = LstBindingAt(g_cad.slot);
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        bool lookup = next < g_cad.lookupCount && g_cad.lookups[next].field == i;
        int target = lookup ? g_cad.lookups[next++].handle : g_cad.handle;
        const char *column = CadFieldColumn(i);
        if (!e || !column[0] || CadIsDisplayOnly(i))
            continue;
        char text[CTL_VALUE_SIZE];
        CtlGetText(g_cad.slot, e->name, text, sizeof text);
        if (RecRefuseOverlong(target, column, e->caption[0] ? e->caption : e->name, text) != 0)
            return -1;
        // A column that takes only certain values (a check question's choices) refuses the others.
        std::string typed = text;
        typed.erase(typed.find_last_not_of(' ') + 1);
        if (!lookup && b && LstRefuseValue(target, b->table, column, typed.c_str()) != 0)
            return -1;
    }
    return 0;
}

int CadSqlDelete(const char *code)
{
    int h = g_cad.handle;
    const LstBinding *b = LstBindingAt(g_cad.slot);
    if (h <= 0 || !b)
        return -1;
    std::string sql = "delete from " + CadIdent(h, b->table) + " where " + CadIdent(h, CadFieldColumn(0)) + "=" +
                      CadSqlValue(DB_TEXT, code);
    return db_exec(h, sql.c_str()) == 0 ? 0 : -1;
}

int CadSqlSetColumn(const char *code, const char *column, int type, const char *text)
{
    int h = g_cad.handle;
    const LstBinding *b = LstBindingAt(g_cad.slot);
    if (h <= 0 || !b)
        return -1;
    std::string sql = "update " + CadIdent(h, b->table) + " set " + CadIdent(h, column) + "=" +
                      CadSqlValue(type, text) + " where " + CadIdent(h, CadFieldColumn(0)) + "=" +
                      CadSqlValue(DB_TEXT, code);
    return db_exec(h, sql.c_str()) == 0 ? 0 : -1;
}

// The stored record's fields against what the card showed (the record read afresh): a field changed
// elsewhere and left alone here shows the stored value, which the save keeps; one changed both here and
// elsewhere shows the stored value and refuses the save, its message in `refused`. Plain typed fields only
// (not choices, dates or computed fields).
struct CadRefusal {
    std::string field, stored, typed;
};

static void CadChangedElsewhere(int h, std::vector<CadRefusal> &refused)
{
    int next = 0;
    for (int i = 0; i < CadFieldCount() && i <= FLD_FORM_FIELDS; i++) {
        const CtlEntry *e = CadField(i);
        bool lookup = next < g_cad.lookupCount && g_cad.lookups[next].field == i;
        if (lookup)
            next++;
        const char *column = CadFieldColumn(i);
        int type = g_cad.fieldType[i];
        if (!e || lookup || i == 0 || !column[0] || CadIsDisplayOnly(i) || type < 0 || CtlIsButton(e->type) ||
            e->type == CTL_TYPE_RADIO || e->type == CTL_TYPE_DATE || e->type == CTL_TYPE_BIRTH_YEAR ||
            e->type == CTL_TYPE_AGE || CadIsEraField(e->name) || CadJoinAt(i)[0] || e->kind == CTL_KIND_FT ||
            e->kind == CTL_KIND_FM)
            continue;
        char typed[CTL_VALUE_SIZE], stored[CTL_VALUE_SIZE];
        CtlGetText(g_cad.slot, e->name, typed, sizeof typed);
        CadShowValue(g_cad.slot, *e, h, column, type);
        CtlGetText(g_cad.slot, e->name, stored, sizeof stored);
        const std::string &shown = s_fieldShown[i];
        if (shown == stored || strcmp(typed, stored) == 0) {
            FldSetTextOn(g_cad.slot, e->name, typed);
            continue;
        }
        if (shown != typed)
            refused.push_back({e->caption[0] ? e->caption : e->name, stored, typed});
        s_fieldShown[i] = stored;
    }
}

int CadSave()
{
    int h = g_cad.handle;
    const CtlEntry *codeField = CadField(0);
    if (h <= 0 || !codeField)
        return -1;
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    if (!code[0]) {
        MsgInfo("", "コード番号が入力されていません。");
        return -1;
    }
    if (CadCheckWidths() != 0)
        return -1;
    int key = CadKeyNumber();
    // The record is held from its fresh read to the write, so that no other desk's write falls between.
    RecTransaction held(h, false);
    if (!held.Began() || db_holdrow(h, CadFieldColumn(0), code) != 0)
        return -1;
    bool stored = db_keyeq(h, code, key) == 0;
    bool exists = stored || g_cad.entryMode == 3;
    std::vector<CadRefusal> refused;
    if (stored)
        CadChangedElsewhere(h, refused);
    if (!refused.empty()) {
        held.End(false);
        const char *codeTitle = codeField->caption[0] ? codeField->caption : codeField->name;
        for (const CadRefusal &r : refused)
            RecTellChangedElsewhere(codeTitle, code, r.field.c_str(), r.stored.c_str(), r.typed.c_str());
        return -1;
    }
    std::string columns, values, sets;
    const char *table = LstBindingAt(g_cad.slot) ? LstBindingAt(g_cad.slot)->table : "";
    std::string qtable = CadIdent(h, table);
    // Look-up records searched for this record, and whether each was found.
    std::vector<char> found(g_cad.lookupCount + 1, 0), put(g_cad.lookupCount + 1, 0);
    int next = 0, lastHandle = 0;
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        bool lookup = next < g_cad.lookupCount && g_cad.lookups[next].field == i;
        int l = lookup ? next++ : -1;
        const char *column = CadFieldColumn(i);
        if (!e || !column[0] || CadIsDisplayOnly(i))
            continue;
        char text[CTL_VALUE_SIZE];
        CtlGetText(g_cad.slot, e->name, text, sizeof text);
        if (lookup) {
            const CadLookup &entry = g_cad.lookups[l];
            if (entry.handle != lastHandle)
                found[l] = CadSearchLookup(l) == 0;
            else
                found[l] = found[l - 1];
            lastHandle = entry.handle;
            // A key missing from the master leaves the master alone, and so does an unchanged field.
            if (found[l] && s_lookupShown[i] != text) {
                CadPutValue(entry.handle, column, db_fldtype(entry.handle, column), e->type, text);
                put[l] = 1;
            }
            continue;
        }
        int type = g_cad.fieldType[i];
        if (type < 0)
            continue;
        CadPutValue(h, column, type, e->type, text);
        if (!g_cad.sqlText || CadJoinAt(i)[0] || e->kind == CTL_KIND_FT || e->kind == CTL_KIND_FM)
            continue;
        std::string value = CadSqlValue(e->type == CTL_TYPE_RADIO ? DB_SHORT : type, text);
        std::string name = CadIdent(h, column);
        if (exists) {
            sets += (sets.empty() ? "" : ",") + name + "=" + value; // SET takes bare column names
        } else {
            columns += (columns.empty() ? "" : ",") + name;
            values += (values.empty() ? "" : ",") + value;
        }
    }
    int rc;
    if (g_cad.sqlText) {
        std::string codeColumn = CadIdent(h, CadFieldColumn(0));
        std::string sql = exists ? "update " + qtable + " set " + sets + " where " + qtable + "." + codeColumn + "=" +
                                       CadSqlValue(DB_TEXT, code)
                                 : "insert into " + qtable + " (" + columns + ") values (" + values + ")";
        rc = (exists && sets.empty()) ? 0 : db_exec(h, sql.c_str());
        (void)db_keyeq(h, code, key); // the statement left the cursor unplaced
    } else {
        rc = exists ? db_rewrite(h) : db_write(h);
        if (rc == 0 && !exists)
            (void)db_keyeq(h, code, key);
    }
    if (held.End(rc == 0) != 0)
        return -1;
    g_cad.state = 2;
    // Each master record once per run of look-ups on its table, unless the run's first look-up is read-only.
    for (int l = 0; l < g_cad.lookupCount;) {
        const CadLookup &entry = g_cad.lookups[l];
        bool changed = false;
        int end = l;
        for (; end < g_cad.lookupCount && g_cad.lookups[end].handle == entry.handle; end++)
            changed = changed || put[end];
        if (changed && !entry.readOnly && found[l] && db_qrewrite(entry.handle) != 0)
            MsgInfo("", "テーブル“%s”への書き込みができません。", entry.table);
        l = end;
    }
    g_cad.changed = 0;
    CadKeepShown();
    CadMarksSaved(g_cad.slot, h, table);
    CadTell(SCRM_CARDSTORED);
    return 0;
}
