// The database layer's own tables and helpers, shared by its files only (and by its tests).
#pragma once
#include "common/sys_limits.h"
#include "db/db.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <cstddef>
#include <string>
#include <vector>

// One entry of the global field table.
struct DbField {
    char *name;    // "%02d%s": slot number, then the column name
    int type;      // DbFieldType
    int width;     // text width for type 1, else 0
    void *value;   // the record buffer part: width + 1 bytes, 2, 2, 8 or 4 bytes by type
    wchar_t *wide; // text and character fields: the UTF-16 buffer bound to the column
    SQLLEN length; // length indicator of the bound column (NULL arrives as SQL_NULL_DATA)
    int column;    // result column bound to this field (columns of unsupported types have no field)
    int numattr;   // 6th, 7th and 8th tokens of the definition line
    char flag;
    int dispwidth;
};

// One table slot. State -9 free, 1 definition loaded, 2 in use; phase 0 closed, 1 created only,
// 2 connected, 3 SELECT active.
struct DbSlot {
    int state;
    int phase;
    int kind;
    int speckind;
    SQLHDBC hdbc;
    int connected;
    int inTran;    // 1 between db_begintran and db_commit or db_rollback: the connection commits nothing by itself
    int tranWhole; // in a transaction of db_beginbulk: 1, 2 after a write of it failed; 0 otherwise
    int writeMark; // on the server, in a transaction: 1 while the savepoint of the last write waits for its release
    SQLHSTMT hstmt;
    char alias[DB_NAME_SIZE];
    char database[DB_NAME_SIZE];
    char table[DB_NAME_SIZE];
    char tablecopy[DB_TABLECOPY_SIZE];
    char select[DB_SELECT_SIZE];
    char keys[DB_KEYLIST_SIZE];
    int keycount;
    char keyflds[DB_KEYFLD_SIZE];
    char qkeyflds[DB_QKEYFLD_SIZE];
    int first, last;
    int word1, word2;
    int window;                    // rows each cursor execution reads at most (0: all), set at the open
    char connect[DB_CONNSTR_SIZE]; // the connection's string (the pool keeps a server connection by it)
    SQLHDBC scanHdbc;              // a file database's connection that steps through the rows of a pass (db_scan.cpp)
};

// Status words of the error funnel.
struct DbStatus {
    int tableMissing; // -1 after a missing table
    int unknownField; // -1 after a statement naming a column the table lacks
    int tableInUse;   // -1 after a locked table
    int warning;      // native code of a "01S01" diagnostic
    int lastRc;       // return code of the last ODBC call
    int lastStat;     // never set: always 0
    char state[6];    // SQLSTATE of the last diagnostic
    long native;
    char message[DB_DRVMSG_SIZE];
    int connFailure; // DB_CONN_*: why the last connect failed
};

extern DbSlot *g_dbSlots;   // DB_SLOT_COUNT + 1 rows, row 0 scratch
extern DbField *g_dbFields; // DB_FIELD_COUNT entries, entry 0 unused
extern DbStatus g_dbStatus;
extern SQLHENV g_dbEnv;
extern char *g_dbSql;     // the current SQL: the statement the next cursor execution runs
extern char *g_dbScratch; // statements run once
extern int g_dbLastDir;   // 1 after db_nread, 2 after db_pread

// Settings (db_ini.cpp).
struct DbSettings {
    char server[DB_NAME_SIZE];
    char logpass[DB_NAME_SIZE];
    int logpassSet;
    char loguser[DB_NAME_SIZE];
    char ruddbs[DB_NAME_SIZE], sfadbs[DB_NAME_SIZE], plndbs[DB_NAME_SIZE], omrdbs[DB_NAME_SIZE];
    char dbsdev[DB_NAME_SIZE], logdev[DB_NAME_SIZE];
    int debug, nalokorve, version, prn, ctredt, edtfont, butfont, captionColor;
    char use[DB_NAME_SIZE];
    char drive[DB_NAME_SIZE];
    char dbpath[DB_NAME_SIZE];
    int defkind;
    char dir[DB_NAME_SIZE]; // the effective database folder
    char mapName[DB_NAME_SIZE], mapTo[DB_NAME_SIZE];
    // The installation's logins: the server login and the one a kind-4 connection takes.
    char mssqluid[DB_NAME_SIZE], mssqlpwd[DB_NAME_SIZE];
    char mssqlssl[DB_NAME_SIZE]; // the server connection's TLS mode (MSSQLSSL), empty for the driver's own
    char sbanyuid[DB_NAME_SIZE], sbanypwd[DB_NAME_SIZE];
};
extern DbSettings g_dbSet;
bool db_isrelvan();

// An ODBC statement of one call: allocated on a connection, freed when the guard goes out of scope unless
// released to an owner that outlives the call.
class DbStmt
{
  public:
    explicit DbStmt(SQLHDBC dbc)
    {
        if (!dbc || SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt) != SQL_SUCCESS)
            m_stmt = SQL_NULL_HSTMT;
    }
    ~DbStmt()
    {
        if (m_stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    DbStmt(const DbStmt &) = delete;
    DbStmt &operator=(const DbStmt &) = delete;
    SQLHSTMT get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != SQL_NULL_HSTMT; }
    SQLHSTMT release()
    {
        SQLHSTMT stmt = m_stmt;
        m_stmt = SQL_NULL_HSTMT;
        return stmt;
    }

  private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

// Layer helpers.
bool DbValid(int handle); // 1..24
DbSlot &DbSlotOf(int handle);
void *DbAlloc(size_t size); // zeroed, locked MemAlloc block; nullptr after its message
void DbFree(void *block);
void DbFreeFields(int handle); // frees a slot's field run and resets it to 0, 0
int DbNextFieldEntry();        // one above the highest last field of slots 1..24
// The first free table slot: its handle, or -1 after "%d を越えるﾃｰﾌﾞﾙはｵｰﾌﾟﾝできません。".
int DbFreeSlot();
// Allocates the name and buffers of entry e for the slot; 0, or -1 after MemAlloc's message.
int DbNewField(int handle, int entry, const char *name, int type, int width);
void DbDropConnection(int handle);       // a slot's statement and connection, silently
void DbWorkDir(char *dest, size_t size); // the working folder: the current folder
// A field's value by its own type: a number (text fields by atof), or stored from a number (whole for
// the integer types) or a text. Nothing reaches past the field's buffer.
double DbFieldNumber(const DbField &f);
void DbFieldStoreNumber(DbField &f, double value, long whole);
void DbFieldStoreText(DbField &f, const char *text);
// Appends the type words of a column ("varchar(n)", "smallint" ...); -1 for an unknown type.
int DbColumnType(char *dest, size_t size, int kind, int type, int width);
// Appends "NAME type" of a column in the kind's dialect; -1 for an unknown type or a text that does not fit.
int DbColumnText(char *dest, size_t size, int kind, const char *name, int type, int width);
// Closes the slot's cursor and makes its statement a plain forward one, so that a statement run once
// takes no row locks (db_bindexec sets the cursor options again).
void DbPlainStatement(int handle);
// One transaction over several statements on a slot's connection: DbBeginWork, then DbStep for each
// statement (step 1, 2 ...), then DbEndWork: commit (0, or -1 after its message) or roll back.
// Inside the caller's transaction (db_begintran) the work is a savepoint of it.
void DbBeginWork(int handle);
int DbEndWork(int handle, bool commit);
// Rolls back the caller's open transaction of a slot, silently: a slot closed inside one.
void DbDropTran(DbSlot &slot);
// A failed statement spoils the server's whole transaction: inside the caller's transaction each write
// and statement is guarded by a savepoint (step 0 before, 1 after success, -1 after a failure), so that
// a failure undoes only itself. Nothing outside a transaction or on the file databases; in a bulk
// transaction (db_beginbulk) no savepoint, a failure only marks it.
int DbGuardWrite(int handle, int step);
// Runs step n: 0 or -1 (with ignoreExisting, db_runsql's own result: 1 for a table that exists).
int DbStep(int handle, int step, const char *sql, bool ignoreExisting);
// Tests: the step of a creation or table rebuild that fails as if its statement had (0: none).
extern int g_dbFailStep;
// Index names: the databases here name indexes per database, so the table's name is part of them.
int DbIndexName(char *dest, size_t size, int kind, const char *table, int key);

// Bytes of a field's value in the record buffer: a text of width + 1, a character 2, a short 2, a double 8
// and a long 4.
size_t DbValueSize(int type, int width);
// SQL text pieces (db_sql.cpp; the quoter, the escaper and the key condition are in db.h).
int DbAppend(char *dest, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Bytes of a name as the server keeps it (UTF-8).
size_t DbServerBytes(const char *name);
// 0 when the kind keeps the name whole; -1 after the message for a name the server would cut.
int DbServerName(int kind, const char *name);
// Column names as a kind's server reports them, turned into the names the system uses.
void DbColumnName(char *name, int kind);
// Cuts a SELECT at its ORDER part (db_sqlkeyword 3); returns the cut index. hasWhere tells whether a
// WHERE came before it; fromCommas counts the commas before the first FROM.
int DbOrderCut(const char *sql, bool *hasWhere, int *fromCommas);

// ODBC through the wide functions (db_odbc.cpp): the one boundary between Shift-JIS and UTF-16.
SQLRETURN DbExecDirect(SQLHSTMT stmt, const char *sql);
SQLRETURN DbDescribe(SQLHSTMT stmt, int column, char *name, size_t size, SQLSMALLINT *type, SQLULEN *colSize);
SQLRETURN DbDriverConnect(SQLHDBC dbc, HWND owner, const char *connect, bool utf8);
// Reads one diagnostic of a handle into g_dbStatus (state, native code, message); false when there was
// none (the state is then the general error "HY000").
bool DbReadDiag(SQLSMALLINT handleType, SQLHANDLE handle);
// Copies the bound UTF-16 columns of a slot into its record buffer after a fetch.
void DbWideToRecord(int handle);
// Binds the slot's fields to the result columns of a statement (each field to its column).
void DbBindFields(int handle, SQLHSTMT stmt);
// Binds a field's value as input parameter n of a statement (texts from its UTF-16 buffer).
void DbBindValue(SQLHSTMT stmt, SQLUSMALLINT n, DbField &f);
SQLRETURN DbPrepare(SQLHSTMT stmt, const char *sql);

// Row identity on the file databases (db_rows.cpp): kinds 1 and 4 read and write rows by the engine's row id.
bool DbRowsKind(int kind);
// Runs the slot's cursor for the SELECT; 0, or -1 after the message.
int DbRowsExecute(int handle, const char *sql);
// Moves the cursor (db_fetch's directions) and reads the row as it is now; 0, or -1 (end: no message).
int DbRowsFetch(int handle, int direction, const char *operation);
// Adds the record buffer (on the server too: a prepared INSERT kept by the slot), or writes it over or
// deletes the row read last; 0, or -1 after the message.
int DbRowsWrite(int handle, SQLUSMALLINT operation, const char *text);
// Frees the slot's row statements (before its connection goes).
void DbRowsFree(int handle);
// Prepared statements of callers (db_prep.cpp): at most this many at once; a slot's go before its connection.
constexpr int DB_PREP_COUNT = 16;
void DbPrepFree(int handle);
// A Shift-JIS text of bytes bytes as UTF-16 in out (room for bytes units); the units written.
size_t DbWiden(const char *text, size_t bytes, wchar_t *out);
// Value n of a server statement as a UTF-16 text ended by its zero: the buffer is taken over, the caller gets
// the one it replaces (to fill again). 0, or -1 after the message.
int DbSetParamWide(int statement, int n, std::vector<wchar_t> &text);
// The names of a prepared statement's result columns, as the driver describes them. 0, or -1 after the message.
int DbPrepColumns(int statement, std::vector<std::string> &names);
// Counts the writes of every slot (and statements run once that may write): a cursor that ran before the
// latest one reads each row again by its id.
extern unsigned g_dbChanges;
// db_sqlerror on a diagnostic already read into g_dbStatus.
int DbDecideRead(int handle, const char *operation);
// Fills the bound UTF-16 columns and length indicators from the record buffer before a positioned write.
void DbRecordToWide(int handle);
// A connection-string value in braces (read so by the driver manager: the driver name only).
int DbConnValue(char *dest, size_t size, const char *key, const char *value);
// Both drivers here read a value up to the next ';' and take braces literally, so no value can be
// quoted: one holding ';', '{' or '}' is refused (-1), so that no setting can add an attribute.
int DbConnPlain(char *dest, size_t size, const char *key, const char *value);
// The host's form of a file path: the Unix path under Wine, else the path as it is.
int DbHostPath(char *dest, size_t size, const char *path);
// Maps the SQLSTATE and native code of a driver onto the states the error table decides by.
void DbNormalizeState(int kind);

// Closes the slot's connection for passes over rows, if it has one (before its own connection goes).
void DbScanFree(DbSlot &slot);
// The SELECT of a pass over many rows with its text columns (packed[c]) packed into one value a row, last,
// after the other columns in their order; -1 when its names cannot be used so.
int DbPackedSelect(std::string &sql, int kind, const char *select, const std::vector<std::string> &names,
                   const std::vector<char> &packed);
// Splits a packed value in place into count values, each ended by a zero, with its length and whether it is
// plain ASCII; false when it holds another count. A file database's arrives as UTF-8 bytes (*end must be
// writable), the server's as UTF-16.
bool DbUnpack(char *text, char *end, int count, char **values, size_t *lengths, char *plain);
bool DbUnpack(wchar_t *text, wchar_t *end, int count, wchar_t **values, size_t *lengths, char *plain);
// Server connections kept for reuse (db_pool.cpp). DbPoolTake hands over a live kept connection made with
// the same string (or none); DbPoolKeep takes an idle connection over; DbPoolCloseAll closes every kept
// one (the layer's end, a database dropped).
SQLHDBC DbPoolTake(const char *connect);
void DbPoolKeep(SQLHDBC hdbc, const char *connect);
bool DbPoolHolds(const char *connect); // a connection made with the string is kept (not checked)
// The wait for another connection's row lock set on a server connection: the server waits without end,
// the layer as long as the file driver does, so that such a write fails as a table in use. False when
// the statement failed (the connection is gone).
bool DbSetLockWait(SQLHDBC hdbc);
void DbPoolCloseAll();
int DbPoolCount(); // connections kept now (tests)
bool DbDropsDatabase(const char *sql);

// Installation values (db_ini.cpp).

// Drivers that serve the kinds here.
constexpr const char *DB_FILE_DRIVER = "SQLite3 ODBC Driver";
constexpr const char *DB_SERVER_DRIVER = "PostgreSQL Unicode";
// How long the file driver waits for another program's lock before the table counts as in use (ms).
constexpr const char *DB_FILE_BUSY_WAIT = "1000";
// The server driver undoes nothing by itself when a statement fails (its own undo reaches back past
// earlier writes of the caller's transaction): the layer guards its writes with savepoints.
constexpr const char *DB_SERVER_PROTOCOL = "7.4-0";
// The server keeps names of at most this many bytes (UTF-8) and cuts longer ones with only a notice.
constexpr size_t DB_SERVER_NAME_BYTES = 63;
// A server's default port when its name gives none.
constexpr int DB_SERVER_PORT = 5432;
// Seconds a connection made ahead of its open (db_warmconn) waits for the server's login.
constexpr int DB_WARM_LOGIN_WAIT = 3;
