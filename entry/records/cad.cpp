// The card window's binding: the field data the form builder hands over (key field, joins, birth-date and age
// fields, output and display-only marks), the card's SELECT and table, and the look-up tables of its fields.
// Owns g_cad, the state of the open card.
#include "entry/records/cad_int.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_table.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

int CadKeyTable[9];
int CadCommandTable[7];
// CardBeginCommand hands this number out; it stays 211 until something else is stored.
int CadFkeyCommand = 211;
int CadRegMode;
int CadInputMode = 1;
int CadSubKind;
int CadVFlag;
int CadPendingCommand;
char CadCondition[SCR_WORK_TEXT_SIZE];

CadOpenState g_cad;

static int s_keyCode;
static char s_keyName[FLD_TEXT_SIZE];
// The per-field arrays have one element more than FLD_FORM_FIELDS, so that index is still valid
// and the range checks below use <=.
static char s_joins[FLD_FORM_FIELDS + 1][CTL_JOIN_SIZE];
static int s_flags[FLD_FORM_FIELDS + 1];
static bool s_displayOnly[FLD_FORM_FIELDS + 1];
static char s_birth[FLD_TEXT_SIZE], s_age[FLD_TEXT_SIZE];
static int s_fieldCount;
// Waits here until the next successful CadBind uses it up.
static char s_nextStart[CAD_CODE_SIZE];

// ---- Binding and field data ----

int CadBind(const char *folder, const char *database, const char *table, int key)
{
    // A refused binding returns before the start code is touched, so the open card keeps its own
    // and the waiting one is not used up.
    if (LstSetBinding(folder, database, table, -1, "", "", key) != 0)
        return -1;
    // The start code given for this open (else the opener's condition text); an earlier card's is gone.
    StrCopy(g_cad.startCode, sizeof g_cad.startCode, s_nextStart[0] ? s_nextStart : CadCondition);
    // Used once: without this the next card would open on the same code instead of its opener's
    // condition text.
    s_nextStart[0] = '\0';
    return 0;
}

void CadSetStartCode(const char *code) { StrCopy(s_nextStart, sizeof s_nextStart, code ? code : ""); }

// Empties what the form builder hands over for one card. The waiting start code is left alone,
// since it may have been set before the hand-over that calls this.
void CadResetFields()
{
    s_keyCode = 0;
    s_keyName[0] = s_birth[0] = s_age[0] = '\0';
    memset(s_joins, 0, sizeof s_joins);
    memset(s_flags, 0, sizeof s_flags);
    memset(s_displayOnly, 0, sizeof s_displayOnly);
    s_fieldCount = 0;
}

void CadSetKeyField(int code, const char *name)
{
    s_keyCode = code;
    StrCopy(s_keyName, sizeof s_keyName, name);
}

void CadSetJoin(int field, const char *join)
{
    // An index outside the array is dropped without a message.
    if (field >= 0 && field <= FLD_FORM_FIELDS)
        StrCopy(s_joins[field], CTL_JOIN_SIZE, join);
}

void CadSetBirthField(const char *name) { StrCopy(s_birth, sizeof s_birth, name); }
void CadSetAgeField(const char *name) { StrCopy(s_age, sizeof s_age, name); }

void CadSetFieldFlag(int field, int flag)
{
    if (field >= 0 && field <= FLD_FORM_FIELDS)
        s_flags[field] = flag;
}

void CadSetDisplayOnly(int field)
{
    if (field >= 0 && field <= FLD_FORM_FIELDS)
        s_displayOnly[field] = true;
}

void CadSetFieldCount(int count) { s_fieldCount = count; }
int CadFieldCount() { return s_fieldCount; }
const char *CadKeyFieldName() { return s_keyName; }
// Out of range gives an empty string, not null, so callers can test the first character straight
// away.
const char *CadJoinAt(int field) { return field >= 0 && field <= FLD_FORM_FIELDS ? s_joins[field] : ""; }
bool CadIsDisplayOnly(int field) { return field >= 0 && field <= FLD_FORM_FIELDS && s_displayOnly[field]; }
int CadOutputFlag(int field) { return field >= 0 && field <= FLD_FORM_FIELDS ? s_flags[field] : 0; }

// Look-up expressions always carry '('; a merge script never does.
bool CadIsMergeScript(int field)
{
    const char *join = CadJoinAt(field);
    return join[0] && !strchr(join, '(');
}

// The form's fields are the first controls of the slot's run, so field n is control firstControl +
// n. Both counts limit it: with 12 fields counted but 10 controls in the slot, field 10 gives
// null. It is also null when no card is open, and every caller has to allow for that.
CtlEntry *CadField(int field)
{
    ScrSlot *s = ScrSlotAt(g_cad.slot);
    if (!s || field < 0 || field >= s_fieldCount || field >= s->controlCount)
        return nullptr;
    return CtlAt(s->firstControl + field);
}

int CadFieldOf(const char *name)
{
    // Names are compared exactly, case included, and the first match wins.
    for (int i = 0; i < s_fieldCount; i++) {
        const CtlEntry *e = CadField(i);
        if (e && strcmp(e->name, name) == 0)
            return i;
    }
    return -1;
}

const char *CadFieldColumn(int field)
{
    const CtlEntry *e = CadField(field);
    // Buttons count as having no column, so CadOpenTable gives them type -1.
    if (!e || CtlIsButton(e->type))
        return "";
    return e->defName;
}

int CadFieldKind(int field)
{
    const CtlEntry *e = CadField(field);
    return e ? e->kind : 0;
}

void CadCodeText(char *code, size_t size)
{
    const CtlEntry *e = CadField(0);
    StrCopy(code, size, e ? e->value : "");
    StrTrim(code, 0);
}

int CadKeyNumber()
{
    const LstBinding *b = LstBindingAt(g_cad.slot);
    return b ? b->key : 0;
}

int CadShownState() { return g_cad.state; }
int CadEntryMode() { return g_cad.entryMode; }
int CadChanged() { return g_cad.changed; }
// A counter, not a flag: any value but 0 means changed.
void CadMarkChanged() { g_cad.changed++; }
int CadTable() { return g_cad.handle; }
int CadIsLocked() { return g_cad.locked; }
int CadLookupCount() { return g_cad.lookupCount; }

void CadReset()
{
    // The look-up tables must be closed before the state is overwritten, or their handles would be
    // lost while still open. The card's own table is not closed here; its handle is merely
    // forgotten.
    CadFreeLookups();
    g_cad = CadOpenState();
}

// ---- The table ----

int CadOpenTable()
{
    // The SELECT is built first, and a failure there leaves g_cad.handle as it was.
    if (LstBuildSelect(2, g_cad.slot) != 0)
        return -1;
    int h = LstSlotTable(g_cad.slot);
    if (h <= 0)
        return -1;
    g_cad.handle = h;
    g_cad.sqlText = LstCardJoined() || db_slotkind(h) == DB_KIND_DBLIB;
    for (int i = 0; i < s_fieldCount && i <= FLD_FORM_FIELDS; i++) {
        const char *column = CadFieldColumn(i);
        // Types are looked up once here by field number; -1 marks a field without a column.
        g_cad.fieldType[i] = column[0] ? db_fldtype(h, column) : -1;
    }
    return h;
}

// ---- Look-ups ----

// Copies text[from, to) into dest when it holds 1 to limit bytes; false otherwise.
static bool CadPart(char *dest, size_t size, const char *from, const char *to, int limit)
{
    dest[0] = '\0';
    // An empty part succeeds and leaves dest empty: a key source may be empty, while the callers
    // that need a table or token test for it themselves. A part over the limit is refused, not
    // cut.
    int length = (int)(to - from);
    if (length > limit || length < 0)
        return false;
    snprintf(dest, size, "%.*s", length, from);
    return true;
}

static bool CadNumber(const char *text, int *value)
{
    // Digits only: a sign, a blank or an empty text fails. The callers pass at most three digits,
    // so atoi cannot overflow.
    if (!text[0])
        return false;
    for (const char *p = text; *p; p++)
        if (!isdigit((unsigned char)*p))
            return false;
    *value = atoi(text);
    return true;
}

// Splits "table(token=source,key,readOnly)", where "=source" and the numbers may be left out.
// Returns 3 for an expression with a key number, 1 when it stops before one, 0 without '(' and -1
// when malformed. "CUST(CODE=ID,2,1)" gives table CUST, token CODE, source ID, key 2, read-only 1
// and the result 3; "CUST(CODE)" gives 1.
int CadParseLookup(char *table, char *token, char *keySource, int *keyNumber, int *readOnly, const char *text)
{
    // The outputs are cleared first, so they are defined whatever is returned.
    table[0] = token[0] = keySource[0] = '\0';
    *keyNumber = 0;
    *readOnly = 0;
    const char *open = strchr(text, '(');
    if (!open)
        return 0;
    if (!CadPart(table, CAD_NAME_SIZE, text, open, CAD_NAME_SIZE - 2) || !table[0])
        return -1;
    const char *p = open + 1;
    // strcspn also stops at the end of the text, so an unclosed expression never reads past it;
    // *end is then the terminator.
    const char *end = p + strcspn(p, "=,)");
    if (!CadPart(token, CAD_NAME_SIZE, p, end, CAD_NAME_SIZE - 2) || !token[0])
        return -1;
    if (*end == '=') {
        p = end + 1;
        end = p + strcspn(p, ",)");
        if (!CadPart(keySource, CAD_NAME_SIZE, p, end, CAD_NAME_SIZE - 2))
            return -1;
    }
    if (*end != ',')
        return 1; // ends after the token or the key source: no key number
    char number[8];
    p = end + 1;
    end = p + strcspn(p, ",)");
    if (!CadPart(number, sizeof number, p, end, 3) || !CadNumber(number, keyNumber))
        return -1;
    if (*end == ',') {
        p = end + 1;
        end = p + strcspn(p, ")");
        if (!CadPart(number, sizeof number, p, end, 2) || !CadNumber(number, readOnly))
            return -1;
    }
    // With a key number the closing bracket is required; text after it is ignored.
    return *end == ')' ? 3 : -1;
}

int CadOpenLookup(int entry, const char *database, const char *table)
{
    // A table that an earlier entry opened under the same name is shared by copying its handle.
    // Only entries before this one are searched, because the caller has already stored the name in
    // this one.
    for (int i = 0; i < entry; i++) {
        if (g_cad.lookups[i].handle > 0 && strcmp(g_cad.lookups[i].table, table) == 0) {
            g_cad.lookups[entry].handle = g_cad.lookups[i].handle;
            return g_cad.lookups[entry].handle;
        }
    }
    int h = db_opendflt(database, table, "");
    if (h <= 0)
        return -1;
    (void)db_tfind(h, 0); // an empty table is no failure: every search then finds nothing
    g_cad.lookups[entry].handle = h;
    return h;
}

int CadBindLookups()
{
    // Handles are closed before the entries are blanked below, which would otherwise lose them.
    CadFreeLookups();
    for (CadLookup &l : g_cad.lookups) {
        l = CadLookup();
        l.field = -1;
    }
    const LstBinding *b = LstBindingAt(g_cad.slot);
    for (int i = 0; i < s_fieldCount; i++) {
        const char *text = CadJoinAt(i);
        if (!text[0] || CadIsMergeScript(i))
            continue;
        // Past the limit the user gets the message and the loop ends, but the result is still 0:
        // the look-ups bound so far stay in use.
        if (g_cad.lookupCount == CAD_LOOKUPS) {
            MsgInfo("", "%d を超える項目の結合はできません。", CAD_LOOKUPS);
            break;
        }
        char table[CAD_NAME_SIZE], token[CAD_NAME_SIZE], keySource[CAD_NAME_SIZE];
        int key, readOnly;
        // Only expressions with a key number become look-ups; other results are passed over
        // without a message.
        if (CadParseLookup(table, token, keySource, &key, &readOnly, text) != 3)
            continue;
        char database[DB_NAME_SIZE], name[DB_NAME_SIZE];
        StrCopy(database, sizeof database, b ? b->database : "");
        StrCopy(name, sizeof name, table);
        if (table[0] == '\\' || table[0] == '#') { // a path: its database and the file's title
            FilPathSegment(database, sizeof database, table);
            FilTitle(name, sizeof name, table);
        }
        CadLookup &l = g_cad.lookups[g_cad.lookupCount];
        // The name is stored before the open so that later entries can find and share this table.
        StrCopy(l.table, sizeof l.table, name);
        // A failed open ends the binding. Earlier entries stay open and counted until
        // CadFreeLookups runs.
        if (CadOpenLookup(g_cad.lookupCount, database, name) < 0) {
            l.table[0] = '\0';
            return -1;
        }
        l.key = key;
        l.field = i;
        l.readOnly = readOnly;
        StrCopy(l.keySource, sizeof l.keySource, keySource);
        StrCopy(l.token, sizeof l.token, token);
        // Raised last, so an entry is counted only once it is complete.
        g_cad.lookupCount++;
    }
    return 0;
}

void CadFreeLookups()
{
    // Goes through the whole array, not just lookupCount entries, and so does not depend on the
    // count.
    for (int i = 0; i < CAD_LOOKUPS; i++) {
        int h = g_cad.lookups[i].handle;
        if (h <= 0)
            continue;
        // If entries 0 and 2 both hold handle 5, both are set to 0 at i = 0 and the table is
        // closed once; at i = 2 the handle is 0 and is skipped. Otherwise the same handle would be
        // closed twice.
        for (int j = i; j < CAD_LOOKUPS; j++) // every entry that shares it forgets it
            if (g_cad.lookups[j].handle == h)
                g_cad.lookups[j].handle = 0;
        db_close(h);
    }
    g_cad.lookupCount = 0;
}

int CadLookupQuoted(int handle, const char *token, int key)
{
    char value[CAD_NAME_SIZE];
    size_t n = 0;
    // Quotes and square brackets are dropped wherever they stand, so "A01" in quotes searches for
    // A01.
    for (const char *p = token; *p && n < sizeof value - 1; p++)
        if (*p != '"' && *p != '[' && *p != ']')
            value[n++] = *p;
    value[n] = '\0';
    return db_ksearch(handle, value, key) == 0 ? 0 : -1;
}

// Places look-up i on its record: 0 when found, else -1. The index is not checked, so it must lie
// within the array.
int CadSearchLookup(int i)
{
    const CadLookup &l = g_cad.lookups[i];
    if (l.handle <= 0)
        return -1;
    // A quoted or bracketed token is a fixed search value and needs nothing from the card's
    // record.
    if (l.token[0] == '"' || l.token[0] == '[')
        return CadLookupQuoted(l.handle, l.token, l.key);
    // Otherwise the value comes from a column of the card's own table, named by the key source or,
    // without one, by the token. If the card's table lacks that column, nothing is searched.
    const char *source = l.keySource[0] ? l.keySource : l.token;
    if (g_cad.handle <= 0 || db_fldtype(g_cad.handle, source) < 0)
        return -1;
    return db_lookup(l.handle, l.key, g_cad.handle, source) == 0 ? 0 : -1;
}

void CadTell(UINT message)
{
    ScrSlot *s = ScrSlotAt(g_cad.slot);
    // Without an open slot there is no owner to tell, and the message is dropped.
    if (s)
        LstNotify(s->ownerWindow, message, s->callerKey);
}
