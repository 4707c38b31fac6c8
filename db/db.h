// The record-oriented database layer over ODBC: settings, 24 table slots, table definition files, reading.
// Every function that fails shows its one message (caption "DATA-BASE" unless stated) and returns -1;
// the end of the data and a row not found return -1 without a message. Texts are Shift-JIS. A result that
// tells whether an open, a write, a schema change or a transaction took place must not be dropped.
#pragma once
#include "common/sys_limits.h"
#include <cstddef>

// DbKind
enum { DB_KIND_JET = 1, DB_KIND_SERVER = 2, DB_KIND_DBLIB = 3, DB_KIND_ANYWHERE = 4 };
// DbFieldType
enum { DB_TEXT = 1, DB_CHAR = 2, DB_SHORT = 3, DB_DOUBLE = 4, DB_LONG = 6 };

// ---- Start-up, settings and connections ----
// Reads OCR.INI and allocates the ODBC environment. Shows "SQLAllocEnv(&henv)" when that fails.
void db_init();
// Closes every slot, frees the environment and every buffer. Safe to call twice.
void db_term();
// Allocates the layer's tables (after freeing earlier ones) and reads OCR.INI from the current folder; 0.
int db_readini();
// The settings file that db_readini reads from the current folder ("OCR.INI"; RELVAN's is "PRJ.INI").
void db_setinifile(const char *name);
// RELVAN words two messages of the layer its own way: a failed connection on one line, a failed rewrite as
// "%s に登録できません。".
void db_setrelvan(bool relvan);

void db_setdbmap(const char *name, const char *replacement);
void db_getdbmap(char *name, char *replacement); // each at least DB_NAME_SIZE bytes
void db_setruddb(const char *name);
void db_setomrdb(const char *name);
void db_setomrdb2(const char *name);
int db_setdir(const char *path); // -1 after its message when the path is too long
const char *db_getdir();
int db_getdefkind();
// Kind 2 servers are named "host" or "host,port"; an empty name (or LOCAL in OCR.INI) is this machine.
void db_setserver(int kind, int version, const char *server);
void db_setdevices(const char *dataDevice, const char *logDevice);
void db_setlogin(const char *user, const char *password);
void db_getlogin(char *server, char *user, char *password); // each at least DB_NAME_SIZE bytes
void db_getuse(char *text);                                 // at least DB_NAME_SIZE bytes
void db_dblibinit();
void db_dblibready();
// Display and behaviour flags read by other subsystems.
int db_debuglevel();
int db_nalokorve();
int db_prnflag();
int db_ctredt();
int db_edtfont();
int db_butfont();
int db_captioncolor();

// Names, kind and connection of a slot. 0, or -1 after the connect's message (the caller releases the slot).
int db_attach(int handle, const char *folder, const char *database, const char *table, int kind);
int db_drvconnect(int handle, const char *folder);
// Why the last connect failed: the server's answer told apart, never by its message text.
enum { DB_CONN_OK, DB_CONN_NO_DATABASE, DB_CONN_REFUSED, DB_CONN_UNREACHABLE, DB_CONN_OTHER };
int db_connfailure();
// A server connection to the database (its logical name mapped as an open maps it; kind -1 the default
// kind) made now and kept for the next open of it, that the open does not wait for the login: for a window
// to call once it is shown. True when one is kept; false on a file kind or when it could not be made. No
// message: the open reports.
bool db_warmconn(const char *database, const char *table, int kind);
void db_chkdsn(int handle, const char *folder, const char *path);
int db_mkdatabase(int handle);
// 0 when the database exists: the file of a file kind (named as the connect names it, kind -1 the default
// kind; an empty folder is the database folder), or any server database; -1 otherwise. No message.
int db_dbexists(const char *folder, const char *database, int kind);
// dest at least DB_NAME_SIZE bytes; a path longer than that is refused with its message (-1, dest empty).
int db_normdir(char *dest, const char *path);
void db_defdir(char *dest, const char *drive, const char *name);
int db_delfile(const char *path);
const char *db_stripchr(const char *text, char ch); // layer-wide buffer
void db_dirslash(char *dest, const char *folder);   // dest at least DB_NAME_SIZE bytes

// ---- SQL error reporting ----
// 0 when the failure is to be ignored, -1 when it counts (its message shown).
int db_sqlerror(int handle, const char *operation);
// 0 done; 1 failed with a diagnostic that is ignored (e.g. the table exists); -1 failed (mode 1: silently).
int db_runsql(int handle, const char *sql, int mode);
int db_laststat();

// ---- Table definition files ----
int SqlTblSet(const char *section, const char *name);
int db_tblsetfile(int ignored, const char *path);
int db_loadkeys(int handle, const char *folder, const char *section, const char *name);
int db_keyfields(int handle, int key, char *fields, char *qualified); // fields 61, qualified 512 bytes
const char *db_keyfld(int handle, char *name, int key);
void db_lastitem(char *dest, const char *list);

// ---- Table slots ----
[[nodiscard]] int db_open(const char *folder, const char *database, const char *table, int kind, const char *spc,
                          const char *section, const char *format, ...);
[[nodiscard]] int db_openx(const char *folder, const char *database, const char *table, int kind, const char *spc,
                           const char *section, const char *format, ...);
[[nodiscard]] int db_opendflt(const char *database, const char *table, const char *format, ...);
[[nodiscard]] int db_opendfltx(const char *database, const char *table, const char *format, ...);
// The next table opened reads at most this many rows per cursor execution (0: all): a caller that pages
// through a large table by key conditions positions with db_wsearch and never loads the whole table.
// db_efind and the key scans see only that many rows of such a slot.
void db_setwindow(int rows);
[[nodiscard]] int db_opensel(const char *folder, const char *database, const char *table, int kind, const char *spc,
                             const char *section, const char *select, int mode);
[[nodiscard]] int db_connect(const char *folder, const char *database, const char *table, int kind);
[[nodiscard]] int db_select(int handle, const char *select);
int db_close(int handle);
int db_freesel(int handle);
int db_disconn(int handle);
int db_addfield(int handle, int column, int sqlType, const char *name, int size);
int db_bindexec(int handle);

// ---- Positioning and reading: 0 with the row in the record buffer, or -1 ----
int db_toppos(int handle, const char *fields);
int db_tfind(int handle, int key);
int db_endpos(int handle, const char *fields);
int db_efind(int handle, int key);
int db_search(int handle, const char *value, const char *field);
int db_ksearch(int handle, const char *value, int key);
int db_wsearch(int handle, const char *condition, const char *fields);
int db_nread(int handle);
int db_pread(int handle);
int db_fetch(int handle, int direction); // 1 next, 2 first, 3 last, 4 prior
int db_keyorder(int handle, int ignored, int key);
int db_getpos(int handle);
int db_keysort(int handle, int key);
int db_setwhere(int handle, const char *format, ...);
int db_setorder(int handle, const char *fields, int key);
int db_count(int handle);
void db_clear(int handle);
int db_sqlkeyword(const char *sql, int blank);

// ---- Small accessors ----
int db_openstate(int handle);
int db_chkopen(int handle);
int db_isopen(int handle);
int db_lastdir();
int db_slotbyalias(const char *alias);
int db_tblname(int handle, char *name); // name at least DB_NAME_SIZE bytes
int db_tblname2(int handle, char *name);
void db_setslotflag(int handle, int value);
void db_setslotword(int handle, int value);

// ---- One pass over many rows ----
// Runs the SELECT on the connection of an open slot and hands every row to the callback: values[c] is
// column c as text (Shift-JIS; a NULL empty; whole numbers "%ld", other numbers "%.15g"; texts cut at
// DB_SCAN_VALUE_SIZE - 1 characters). Forward only, no record buffer: the slot's cursor is left as it was.
// 0, or -1 after the driver's message.
constexpr int DB_SCAN_VALUE_SIZE = 256;
typedef void (*DbScanRow)(void *context, const char *const *values, int count);
[[nodiscard]] int db_scanrows(int handle, const char *select, DbScanRow row, void *context);
// The same for a pass over many rows: on the server through a connection of its own that fetches the rows
// in blocks through a cursor (the slot's own serves inside its transaction), not on the slot's session.
[[nodiscard]] int db_scanmany(int handle, const char *select, DbScanRow row, void *context);
// The same, the result's column names (as a slot's fields are named: a server's in upper case) handed to
// names once before the first row: for a reader of "select *" that finds its columns by name.
typedef void (*DbScanNames)(void *context, const char *const *names, int count);
[[nodiscard]] int db_scannamed(int handle, const char *select, DbScanNames names, DbScanRow row, void *context);
// The same pass over many rows with each value's length in bytes (lengths[c]) for a reader that keeps many
// values: the first DB_SCAN_VALUE_READ bytes from a value's start may be read even past its end. The rows may
// be handed over, in order and one at a time, on a thread of the pass while the next are fetched: the reader
// only keeps values (no window, message or database call); on -1 what it kept is not the table's.
constexpr int DB_SCAN_VALUE_READ = 8;
typedef void (*DbScanRowSized)(void *context, const char *const *values, const size_t *lengths, int count);
[[nodiscard]] int db_scanmanysized(int handle, const char *select, DbScanRowSized row, void *context);

// ---- Table creation and schema changes (each closes the slot's cursor: position again afterwards) ----
[[nodiscard]] int db_createspc(const char *folder, const char *database, const char *table, int kind, const char *spc,
                               const char *section);
[[nodiscard]] int db_create(int handle, const char *table);
[[nodiscard]] int db_mkindex(int handle, int key);
[[nodiscard]] int db_rmindex(int handle, int key);
int db_relcreated(int handle);
int db_freeslot(int handle);
[[nodiscard]] int db_dropsql(int handle, const char *table);
[[nodiscard]] int db_droptbl(const char *folder, const char *database, const char *table);
[[nodiscard]] int db_droptblk(const char *folder, const char *database, const char *table, int kind);
// A column's 1-based number, or -1; a server's names are found whatever the case of the letters asked for.
int db_colpos(int handle, const char *name);
[[nodiscard]] int db_altertext(int handle, const char *name, int width);
[[nodiscard]] int db_altercol(int handle, const char *name, int type, int width);
[[nodiscard]] int db_addcol(int handle, int type, const char *name, int width);
[[nodiscard]] int db_addcolx(int handle, int type, const char *name, int width); // -1 when the column exists
[[nodiscard]] int db_dropcol(int handle, const char *name);
int db_verify(int handle);
[[nodiscard]] int db_mkview(const char *database, int drop, const char *format, ...);

// ---- Writing: positioned on the slot's cursor (the record buffer keeps its values after a write) ----
// Adds the record buffer as a row. -1 after the driver's diagnostic, then "“%s”に登録できません。".
[[nodiscard]] int db_write(int handle);
[[nodiscard]] int db_qwrite(int handle); // the same, with the driver's diagnostic only
// Writes the record buffer over the current row; -1 after "テーブル“%s”への書き込みができません。".
[[nodiscard]] int db_rewrite(int handle);
[[nodiscard]] int db_qrewrite(int handle);
[[nodiscard]] int db_qrewrite2(int handle);
// Deletes the current row and clears the record buffer; -1 after the driver's diagnostic.
[[nodiscard]] int db_delete(int handle);
// Runs a statement of the caller; 0 when it ran. The cursor needs positioning again afterwards.
[[nodiscard]] int db_exec(int handle, const char *sql);
// A statement of the caller with '?' for each value, prepared once on the slot's connection and run many
// times: the values are bound, never put into the SQL text, and the statement takes part in the slot's
// transaction. It goes when the slot closes. db_prepare gives the statement's number, or -1 after its message.
[[nodiscard]] int db_prepare(int handle, const char *sql);
// Value n (from 1) as a DbFieldType from a text: numbers converted (atoi, atol, atof), a character its first
// byte, a text as it is. 0, or -1 after the message.
int db_setparam(int statement, int n, int type, const char *text);
// Runs it with the values set last (every value set once at least). 0 when it ran; -1 after the driver's
// diagnostic and the statement.
[[nodiscard]] int db_runprep(int statement);
// The same without a message: a caller that tries a statement of several rows and, when it fails, runs them
// one by one to learn which fails (the driver's diagnostic stays in the status words).
[[nodiscard]] int db_runprepq(int statement);
int db_preprows(int statement); // rows changed by the last run, -1 when unknown
int db_freeprep(int statement); // 0, or -1 for a number not in use
// Inserts count rows of texts into the named columns of a table on the slot's connection, many rows a
// statement, each value bound (never put into the SQL text); value gives the text of a row's column (from 0,
// "" for an empty text). Rows of statements run before a failed one stay in the slot's transaction: run it in
// one (db_beginbulk) and roll back on -1. 0, or -1 after the driver's diagnostic and the statement.
typedef const char *(*DbBulkValue)(void *context, size_t row, size_t column);
[[nodiscard]] int db_insertmany(int handle, const char *table, const char *const *columns, const int *types,
                                size_t width, size_t count, DbBulkValue value, void *context);
// Rows one statement of db_insertmany carries into a table of width text columns on a database of the kind.
size_t db_bulkrows(int kind, size_t width);
// Deletes the rows whose last key field (of the key last looked up) lies in low..high.
[[nodiscard]] int db_rdelete(int handle, const char *low, const char *high, const char *ignored);
// Holds the row whose field is value until the slot's transaction ends (a write of the field onto itself), so
// that a read of it and a write after it see no other connection's write between them. 0, or -1 after the
// message; a missing row is 0 (holding nothing).
[[nodiscard]] int db_holdrow(int handle, const char *field, const char *value);
// A transaction on the slot's connection: writes are committed when made, except between db_begintran and
// db_commit (which keeps them) or db_rollback (which discards them). A slot closed inside one rolls it back.
// Beginning twice, or rolling back with none begun, is -1 after its message; a commit with none begun is 0.
[[nodiscard]] int db_begintran(int handle);
// A transaction for a bulk write that the caller rolls back whole when any write of it fails: as db_begintran,
// but on the server no write of it is guarded by a savepoint of its own (two round trips a write, so that a
// failed one would undo only itself); a commit after a failed write rolls everything back and is -1.
[[nodiscard]] int db_beginbulk(int handle);
[[nodiscard]] int db_commit(int handle);
[[nodiscard]] int db_rollback(int handle);

// ---- Key scans: 0 on the row found; -1 with the record buffer cleared ----
int db_keyscan(int mode, int handle, const char *value, int key); // 1 =, 2 <, 3 >, 4 <=, 5 >=
int db_keyeq(int handle, const char *value, int key);
int db_keylt(int handle, const char *value, int key);
int db_keygt(int handle, const char *value, int key);
int db_keyle(int handle, const char *value, int key);
int db_keyge(int handle, const char *value, int key);
// db_ksearch on A by key n with the text of B's field; kept as the last-lookup status.
int db_lookup(int handleA, int key, int handleB, const char *name);
int db_lastlookup();

// ---- Fields by name: lookup, metadata ----
int db_fldidx(int handle, const char *name); // entry, or -1 after "フィールド“%s”は、テーブル“%s”に存在しません。"
int db_fldidxn(int handle, const char *base, int element);
int db_fldidxq(int handle, const char *name); // entry or -1, no message; on a server, letters of either case
int db_fldtype(int handle, const char *name); // DbFieldType or -1, no message
int db_fldtypeq(int handle, const char *name);
int db_fldlen(int handle, const char *name);
int db_flddispw(int handle, const char *name);
int db_fldflag(int handle, const char *name);
int db_fldcountpfx(int handle, const char *prefix);
int db_fldnames(int handle, char *names);                             // the number of fields
int db_fldlist(int handle, char *names, char *types, char *widths);   // the number of fields
int db_fldinfo(int handle, int n, char *name, int *width, int *type); // 0, 1 outside the run
int db_fldcount(int handle);
const char *db_fldname(int handle, int n); // layer-wide buffer
int db_fldwidthn(int handle, int n);
int db_fldtypen(int handle, int n);
int db_slotkind(int handle);
int db_splitlen(char *text); // NAME(n) -> NAME, n; -2 for NAME(?); -1 otherwise

// ---- Getters and setters by field name; the n twins name the element base + "%02d" (or "%03d") ----
// An absent field shows the message and gives 0 (or "") and changes nothing. A getter or setter of
// another type converts by the field's own type and never reaches past the field's buffer.
const char *db_getstr(int handle, const char *name);
int db_getchr(int handle, const char *name);
int db_getint(int handle, const char *name);
long db_getlong(int handle, const char *name);
double db_getdbl(int handle, const char *name);
const char *db_getstrn(int handle, const char *base, int element);
int db_getchrn(int handle, const char *base, int element);
int db_getintn(int handle, const char *base, int element);
long db_getlongn(int handle, const char *base, int element);
double db_getdbln(int handle, const char *base, int element);
void db_setstr(int handle, const char *name, const char *text);
void db_setchr(int handle, const char *name, int ch);
void db_setint(int handle, const char *name, int value);
void db_setlong(int handle, const char *name, long value);
void db_setdbl(int handle, const char *name, double value);
void db_setstrn(int handle, const char *base, int element, const char *text);
void db_setchrn(int handle, const char *base, int element, int ch);
void db_setintn(int handle, const char *base, int element, int value);
void db_setlongn(int handle, const char *base, int element, long value);
void db_setdbln(int handle, const char *base, int element, double value);

// ---- Values as text (layer-wide buffers) and range checks ----
const char *db_tostr(int handle, const char *name);
int db_fromstr(int handle, const char *name, const char *text);
const char *db_getdisp(int handle, const char *name);
// 0 inside (or no limits), -1 below the minimum, -2 above the maximum, -3 absent field.
int db_chkrange(int handle, const char *name, const char *value, const char *minimum, const char *maximum);

// ---- Record copies ----
void db_copypos(int target, int source);
void db_copyrec(int target, int source);
void db_copyname(int target, int source);
// Adds every source row (key 0 order) to the target; 0, or -1 when a write failed.
[[nodiscard]] int db_copytbl(int source, int target);

// ---- Table conversion (source opened without creation; log "<source>.cnv" in the current folder) ----
[[nodiscard]] int db_openconv(const char *folder, const char *database, const char *table, int kind, const char *spc,
                              const char *format, ...);
void db_convfix(const char *name, const char *value);    // at most 5 pairs
void db_convren(const char *target, const char *source); // at most 20 pairs
// Updates the target row of the same key or adds one, for every source row; 0, or -1 when the log
// cannot be made or a write failed.
[[nodiscard]] int db_convert(int target, const char *targetKey, int source, const char *sourceKey);

// ---- SQL text pieces: the one place that quotes identifiers and escapes literal values ----
// Each returns 0, or -1 when the result does not fit (nothing half-written is used); the quoter also
// refuses an empty name and one holding a control character, and folds a server's names to lower case.
// A refused name leaves dest empty, so a statement built from it fails at the driver and is reported there.
int DbQuoteIdent(char *dest, size_t size, int kind, const char *name);
[[nodiscard]] int DbEscapeLiteral(char *dest, size_t size, const char *value);
// A key condition "COLUMN='value'": the column quoted for the kind, the value escaped.
[[nodiscard]] int DbKeyCondition(char *dest, size_t size, int kind, const char *column, const char *value);
// The same with the column named by its table, "TABLE"."COLUMN"='value', for a SELECT of several tables.
[[nodiscard]] int DbTableKeyCondition(char *dest, size_t size, int kind, const char *table, const char *column,
                                      const char *value);
