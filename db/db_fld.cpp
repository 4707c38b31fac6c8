// Fields by name: lookup, metadata and the typed getters and setters of the record buffer. Reads and
// writes the value buffers of the field table; every access goes by the field's own type, so a call of
// another type converts and never reaches past the field's buffer.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Finds a slot's fields by name or position and moves values between callers and the fields'
// buffers, converting by each field's own type. Name lookups end in db_fldidxq, which is silent,
// or db_fldidx, which adds a message; positions go through db_nth. Getters read text directly or a
// number through DbFieldNumber, and setters store through DbFieldStoreText or DbFieldStoreNumber.
// The calls taking a base and a number first build the name with db_element. The byte size
// computed here includes a text field's terminator, so width 10 needs 11 bytes.
size_t DbValueSize(int type, int width)
{
    switch (type) {
    case DB_TEXT:
        return (size_t)width + 1;
    case DB_DOUBLE:
        return 8;
    case DB_LONG:
        return 4;
    // Two bytes serve both a short and a DB_CHAR field, which holds one character and its
    // terminator.
    default:
        return 2;
    }
}

// Returns the field's entry, or -1 without a message, so callers can use it to test whether a
// field exists.
int db_fldidxq(int handle, const char *name)
{
    if (!DbValid(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char full[DB_TOKEN_SIZE + 8];
    // Stored names begin with the slot number in two digits: field CODE of slot 3 is "03CODE". The
    // + 2 used to skip it holds only while handles stay below 100.
    snprintf(full, sizeof full, "%02d%s", handle, name);
    // Asked for as written, found as the slot's fields are named (a server's folded to capitals).
    DbColumnName(full + 2, slot.kind);
    // A slot without fields has first 0, and the e >= 1 test then ends the loop before an entry is
    // read.
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        if (strcmp(g_dbFields[e].name, full) == 0)
            return e;
    return -1;
}

int db_fldidx(int handle, const char *name)
{
    int entry = db_fldidxq(handle, name);
    if (entry < 0)
        MsgInfo("DATA-BASE", "フィールド“%s”は、テーブル“%s”に存在しません。", name,
                DbValid(handle) ? g_dbSlots[handle].table : "");
    return entry;
}

// Element names: base + "%02d" below 100, base + "%03d" from 100 on.
static const char *db_element(const char *base, int element)
{
    // One buffer is shared by all calls, so a name is good only until the next call; the callers
    // here pass it straight to a lookup.
    static char name[DB_TOKEN_SIZE + 8];
    snprintf(name, sizeof name, element < 100 ? "%s%02d" : "%s%03d", base, element);
    return name;
}

int db_fldidxn(int handle, const char *base, int element) { return db_fldidx(handle, db_element(base, element)); }

int db_fldtype(int handle, const char *name)
{
    int e = db_fldidxq(handle, name);
    return e < 0 ? -1 : g_dbFields[e].type;
}

// Gives the same answer as db_fldtype, which already looks the name up without a message.
int db_fldtypeq(int handle, const char *name) { return db_fldtype(handle, name); }

int db_fldlen(int handle, const char *name)
{
    int e = db_fldidxq(handle, name);
    return e < 0 ? -1 : g_dbFields[e].width;
}

int db_flddispw(int handle, const char *name)
{
    int e = db_fldidxq(handle, name);
    return e < 0 ? -1 : g_dbFields[e].dispwidth;
}

int db_fldflag(int handle, const char *name)
{
    int e = db_fldidxq(handle, name);
    // The cast keeps a flag of 0x80 or more from turning negative and being taken for the -1 of a
    // missing field.
    return e < 0 ? -1 : (unsigned char)g_dbFields[e].flag;
}

// last is inclusive: a run from entry 5 to entry 8 has 4 fields.
int db_fldcount(int handle)
{
    if (!DbValid(handle) || g_dbSlots[handle].first == 0)
        return 0;
    return g_dbSlots[handle].last - g_dbSlots[handle].first + 1;
}

// Entry of the n-th field (1-based) of the slot's run, or -1.
static int db_nth(int handle, int n)
{
    if (!DbValid(handle) || g_dbSlots[handle].first == 0 || n < 1 || n > db_fldcount(handle))
        return -1;
    return g_dbSlots[handle].first + n - 1;
}

// The prefix is compared as given, without the folding db_fldidxq does, so it must be spelled as
// the names are stored. An empty prefix counts every field.
int db_fldcountpfx(int handle, const char *prefix)
{
    if (handle < 0 || !DbValid(handle))
        return -1;
    int count = 0;
    size_t n = strlen(prefix);
    for (int i = 1; i <= db_fldcount(handle); i++)
        if (strncmp(g_dbFields[db_nth(handle, i)].name + 2, prefix, n) == 0)
            count++;
    return count;
}

// Callers give buffers for every name joined (the field table's names are at most 40 characters each).
int db_fldnames(int handle, char *names)
{
    names[0] = '\0';
    int count = db_fldcount(handle);
    for (int i = 1; i <= count; i++) {
        char *p = names + strlen(names);
        // The limit covers a comma, DB_FLDNAME_SIZE - 1 bytes of name and the terminator.
        snprintf(p, DB_FLDNAME_SIZE + 1, "%s%.*s", i > 1 ? "," : "", DB_FLDNAME_SIZE - 1,
                 g_dbFields[db_nth(handle, i)].name + 2);
    }
    return count;
}

// Fills three comma-separated lists in the same field order, so the n-th item of each belongs to
// field n. The buffers carry no sizes: the caller must make them large enough for all fields.
int db_fldlist(int handle, char *names, char *types, char *widths)
{
    types[0] = widths[0] = '\0';
    int count = db_fldnames(handle, names);
    for (int i = 1; i <= count; i++) {
        const DbField &f = g_dbFields[db_nth(handle, i)];
        snprintf(types + strlen(types), 16, i > 1 ? ",%d" : "%d", f.type);
        snprintf(widths + strlen(widths), 16, i > 1 ? ",%d" : "%d", f.width);
    }
    return count;
}

// Returns 0 with the outputs filled, 1 when there is no n-th field and -1 for a negative handle;
// the outputs are untouched unless it returns 0. A caller can therefore count n up from 1 until
// the result is not 0.
int db_fldinfo(int handle, int n, char *name, int *width, int *type)
{
    if (handle < 0)
        return -1;
    int e = db_nth(handle, n);
    if (e < 0)
        return 1;
    StrCopy(name, DB_FLDNAME_SIZE, g_dbFields[e].name + 2);
    *width = g_dbFields[e].width;
    *type = g_dbFields[e].type;
    return 0;
}

const char *db_fldname(int handle, int n)
{
    // The next call overwrites this buffer, so a caller that needs two names must copy the first.
    // A missing field gives an empty string.
    static char name[DB_FLDNAME_SIZE];
    name[0] = '\0';
    int e = db_nth(handle, n);
    if (e >= 1)
        StrCopy(name, sizeof name, g_dbFields[e].name + 2);
    return name;
}

int db_fldwidthn(int handle, int n)
{
    int e = db_nth(handle, n);
    return e < 1 ? -1 : g_dbFields[e].width;
}

int db_fldtypen(int handle, int n)
{
    int e = db_nth(handle, n);
    return e < 1 ? -1 : g_dbFields[e].type;
}

int db_slotkind(int handle) { return DbValid(handle) ? g_dbSlots[handle].kind : -1; }

// Splits a declared length off a name: "CODE(10)" becomes "CODE" and returns 10, and "CODE(?" with
// whatever follows becomes "CODE" and returns -2. On -1 the text is left whole, because the cut is
// made only once the closing bracket is reached.
int db_splitlen(char *text)
{
    char *open = strchr(text, '(');
    if (!open)
        return -1;
    if (open[1] == '?') {
        *open = '\0';
        return -2;
    }
    char digits[8];
    int n = 0;
    for (const char *p = open + 1; *p; p++) {
        if (*p == ')') {
            digits[n] = '\0';
            *open = '\0';
            return atoi(digits);
        }
        // Characters other than digits are skipped, so "(1 0)" also gives 10, and empty brackets
        // give 0.
        if (*p >= '0' && *p <= '9') {
            if (n == 6)
                return -1; // more than 6 digits
            digits[n++] = *p;
        }
    }
    return -1;
}

// ---- Values by the field's own type ----

double DbFieldNumber(const DbField &f)
{
    switch (f.type) {
    case DB_SHORT:
        return *(const short *)f.value;
    case DB_LONG:
        return *(const int *)f.value;
    case DB_DOUBLE:
        return *(const double *)f.value;
    // A DB_CHAR field yields its character code from 0 to 255: '5' gives 53, while a text field
    // holding "5" gives 5.
    case DB_CHAR:
        return (unsigned char)((const char *)f.value)[0];
    default:
        return atof((const char *)f.value);
    }
}

// Takes the same number in two forms: value is used for a double field, whole for every other
// type. Callers must pass both in agreement, as 12.7 and 12.
void DbFieldStoreNumber(DbField &f, double value, long whole)
{
    switch (f.type) {
    // Only the low 16 bits are kept: 70000 is stored as 4464.
    case DB_SHORT:
        *(short *)f.value = (short)whole;
        break;
    case DB_LONG:
        *(int *)f.value = (int)whole;
        break;
    case DB_DOUBLE:
        *(double *)f.value = value;
        break;
    case DB_CHAR:
        ((char *)f.value)[0] = (char)whole, ((char *)f.value)[1] = '\0';
        break;
    // Text receives the decimal digits, cut to the width: 12345 in a field of width 3 becomes
    // "123".
    default:
        snprintf((char *)f.value, (size_t)f.width + 1, "%ld", whole);
        break;
    }
}

void DbFieldStoreText(DbField &f, const char *text)
{
    switch (f.type) {
    case DB_TEXT: {
        // At most the width in bytes; a lead byte that would be cut in two is dropped.
        char *value = (char *)f.value;
        // text must not be this field's own buffer, which is what db_getstr returns for a text
        // field: it would be emptied here before it is copied.
        value[0] = '\0';
        StrMid(value, text, 1, f.width);
        break;
    }
    case DB_CHAR:
        ((char *)f.value)[0] = text[0], ((char *)f.value)[1] = '\0';
        break;
    // Conversion stops at the first character that is not part of the number: "12A" stores 12, and
    // text without a leading number stores 0.
    case DB_SHORT:
        *(short *)f.value = (short)atoi(text);
        break;
    case DB_LONG:
        *(int *)f.value = (int)atol(text);
        break;
    case DB_DOUBLE:
        *(double *)f.value = atof(text);
        break;
    }
}

// ---- Getters ----

const char *db_getstr(int handle, const char *name)
{
    // For text the result points into the record buffer itself, so it changes when the field is
    // next filled or set; a caller that needs the old value must copy it. An unknown field gives
    // an empty string, not null.
    int e = db_fldidx(handle, name);
    if (e < 0)
        return "";
    const DbField &f = g_dbFields[e];
    // A number field has no text of its own: its value as text.
    return f.type == DB_TEXT || f.type == DB_CHAR ? (const char *)f.value : db_tostr(handle, name);
}

int db_getchr(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return 0;
    const DbField &f = g_dbFields[e];
    // The unsigned cast keeps bytes from 0x80 up, such as lead bytes, positive. A number field
    // gives its value, not a character code.
    return f.type == DB_TEXT || f.type == DB_CHAR ? (unsigned char)((const char *)f.value)[0] : (int)DbFieldNumber(f);
}

// Fractions are cut toward zero, so 3.9 gives 3. An unknown field shows the lookup message and
// gives 0, which a caller cannot tell from a stored 0.
int db_getint(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0 : (int)DbFieldNumber(g_dbFields[e]);
}

long db_getlong(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0 : (long)DbFieldNumber(g_dbFields[e]);
}

double db_getdbl(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0.0 : DbFieldNumber(g_dbFields[e]);
}

const char *db_getstrn(int handle, const char *base, int n) { return db_getstr(handle, db_element(base, n)); }
int db_getchrn(int handle, const char *base, int n) { return db_getchr(handle, db_element(base, n)); }
int db_getintn(int handle, const char *base, int n) { return db_getint(handle, db_element(base, n)); }
long db_getlongn(int handle, const char *base, int n) { return db_getlong(handle, db_element(base, n)); }
double db_getdbln(int handle, const char *base, int n) { return db_getdbl(handle, db_element(base, n)); }

// ---- Setters ----

void db_setstr(int handle, const char *name, const char *text)
{
    // Only the buffer in memory changes; an unknown field is reported and nothing is stored.
    int e = db_fldidx(handle, name);
    if (e >= 0)
        DbFieldStoreText(g_dbFields[e], text);
}

void db_setchr(int handle, const char *name, int ch)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return;
    // As a one-character string, ch replaces the whole content of a text field. A number field
    // takes the code instead, 65 for 'A'.
    char text[2] = {(char)ch, '\0'};
    if (g_dbFields[e].type == DB_TEXT || g_dbFields[e].type == DB_CHAR)
        DbFieldStoreText(g_dbFields[e], text);
    else
        DbFieldStoreNumber(g_dbFields[e], ch, ch);
}

// A text field receives the digits of value, but a DB_CHAR field receives the character with that
// code, so 5 is not stored as '5'.
void db_setint(int handle, const char *name, int value)
{
    int e = db_fldidx(handle, name);
    if (e >= 0)
        DbFieldStoreNumber(g_dbFields[e], value, value);
}

void db_setlong(int handle, const char *name, long value)
{
    int e = db_fldidx(handle, name);
    if (e >= 0)
        DbFieldStoreNumber(g_dbFields[e], (double)value, value);
}

void db_setdbl(int handle, const char *name, double value)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return;
    DbField &f = g_dbFields[e];
    // Text is handled here because DbFieldStoreNumber would write only the whole part. "%f" gives
    // six decimals, cut to the width: 1.5 in a field of width 4 becomes "1.50".
    if (f.type == DB_TEXT)
        snprintf((char *)f.value, (size_t)f.width + 1, "%f", value);
    else
        DbFieldStoreNumber(f, value, (long)value);
}

// Element n of a base name is set like any field: base QTY with n 7 sets QTY07.
void db_setstrn(int handle, const char *base, int n, const char *text) { db_setstr(handle, db_element(base, n), text); }
void db_setchrn(int handle, const char *base, int n, int ch) { db_setchr(handle, db_element(base, n), ch); }
void db_setintn(int handle, const char *base, int n, int value) { db_setint(handle, db_element(base, n), value); }
void db_setlongn(int handle, const char *base, int n, long value) { db_setlong(handle, db_element(base, n), value); }
void db_setdbln(int handle, const char *base, int n, double value) { db_setdbl(handle, db_element(base, n), value); }
