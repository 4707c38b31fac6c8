// Settings of the database layer (OCR.INI), start-up and shutdown, folders.
// Owns the slot table, the field table, the SQL texts, the settings and the ODBC environment.
#include "common/fil.h"
#include "common/mem.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Holds the state the database layer shares and carries it from start to end. db_init allocates
// the buffers, fills the settings from defaults and then from the INI file, and opens the ODBC
// environment; db_term gives up connections, environment and buffers in the reverse order. The
// folder helpers turn a configured or default path into the one kept in g_dbSet.dir, taking a
// missing drive from the current folder noted when the settings were read. The setters change the
// settings in memory only, so the next db_readini replaces what they set. Another INI file has to
// be named before db_init.
DbSlot *g_dbSlots = nullptr;
DbField *g_dbFields = nullptr;
DbStatus g_dbStatus;
SQLHENV g_dbEnv = SQL_NULL_HENV;
char *g_dbSql = nullptr;
char *g_dbScratch = nullptr;
int g_dbLastDir = 0;
DbSettings g_dbSet;

static char s_progDir[MAX_PATH];       // the folder the program started in
static char s_text[DB_TEXT_SIZE];      // db_stripchr's result
static char s_iniFile[16] = "OCR.INI"; // the settings file; RELVAN reads its own

// The caller gets the locked address, not the handle, so the block must go back through DbFree,
// which finds the handle again from the address.
void *DbAlloc(size_t size)
{
    HGLOBAL block = MemAlloc(size);
    return block ? GlobalLock(block) : nullptr;
}

void DbFree(void *pointer)
{
    if (!pointer)
        return;
    HGLOBAL block = GlobalHandle(pointer);
    GlobalUnlock(block);
    GlobalFree(block);
}

// Handles count from 1, since row 0 is scratch. Without a slot table, before db_readini or after
// db_term, every handle is refused; DbSlotOf checks nothing, so test here first.
bool DbValid(int handle) { return g_dbSlots && handle >= 1 && handle <= DB_SLOT_COUNT; }
DbSlot &DbSlotOf(int handle) { return g_dbSlots[handle]; }

// Frees every buffer of the layer; the slots' fields first.
static void db_freeall()
{
    if (g_dbSlots) {
        for (int h = 0; h <= DB_SLOT_COUNT; h++) {
            DbFreeFields(h);
            g_dbSlots[h].alias[0] = '\0';
            g_dbSlots[h].state = -9;
        }
    }
    DbFree(g_dbSlots);
    DbFree(g_dbFields);
    DbFree(g_dbSql);
    DbFree(g_dbScratch);
    g_dbSlots = nullptr;
    g_dbFields = nullptr;
    g_dbSql = g_dbScratch = nullptr;
}

static void db_defaults()
{
    // Clearing first means that a setting absent from both the lines below and the INI file is
    // zero or empty, even when the settings are read again.
    memset(&g_dbSet, 0, sizeof g_dbSet);
    StrCopy(g_dbSet.dbsdev, sizeof g_dbSet.dbsdev, "dbsdev");
    StrCopy(g_dbSet.logdev, sizeof g_dbSet.logdev, "logdev");
    g_dbSet.version = 7;
    g_dbSet.defkind = DB_KIND_JET;
    g_dbSet.butfont = 1;
    g_dbSet.captionColor = 38;
    // The logins are the installation's settings (OCR.INI MSSQLUID, MSSQLPWD, SBANYUID, SBANYPWD); these are
    // their defaults. The file databases here have no login at all, so the listed-database password and the
    // program-identifier list have nothing to open.
    StrCopy(g_dbSet.mssqluid, sizeof g_dbSet.mssqluid, "postgres");
    StrCopy(g_dbSet.sbanyuid, sizeof g_dbSet.sbanyuid, "dba");
    StrCopy(g_dbSet.sbanypwd, sizeof g_dbSet.sbanypwd, "sql");
}

// One OCR.INI line: the first key whose name the line starts with decides. The key order matters: a
// line starting with USER is taken as USE.
static void db_iniline(const char *line)
{
    // The position in this list is the case number in the switch below (SERVER is 0, MSSQLSSL is
    // 25), so a key inserted in the middle shifts every later case.
    static const char *const keys[] = {
        "SERVER",  "LOGPASS",   "LOGUSER",  "RUDDBS",   "SFADBS",   "PLNDBS",   "OMRDBS",   "DBSDEV",  "LOGDEV",
        "DEBUG",   "NALOKORVE", "MSSQLVER", "USE",      "PRN",      "DRV",      "DBPATH",   "SQL",     "CTREDT",
        "EDTFONT", "BUTFONT",   "TTLCOLOR", "MSSQLUID", "MSSQLPWD", "SBANYUID", "SBANYPWD", "MSSQLSSL"};
    if (line[0] == ':')
        return;
    int key = -1;
    size_t keyLength = 0;
    for (int i = 0; i < (int)(sizeof keys / sizeof keys[0]); i++) {
        keyLength = strlen(keys[i]);
        if (strncmp(line, keys[i], keyLength) == 0) {
            key = i;
            break;
        }
    }
    if (key < 0)
        return;
    // The value starts after the separator that follows the name.
    const char *value = strlen(line) > keyLength ? line + keyLength + 1 : "";
    // The size is fixed, not taken from the destination: use it only on fields of DB_NAME_SIZE
    // bytes.
    auto text = [&](char *dest) { StrCopy(dest, DB_NAME_SIZE, value); };
    // Looks at the first character alone: "PRN=1" gives 1, while an empty value or one with a
    // leading space gives 0.
    auto flag = [&](char digit) { return value[0] == digit ? 1 : 0; };
    switch (key) {
    case 0:
        text(g_dbSet.server);
        // The exact word LOCAL is stored as an empty server name. db_setserver does no such
        // translation.
        if (strcmp(value, "LOCAL") == 0)
            g_dbSet.server[0] = '\0';
        break;
    case 1:
        text(g_dbSet.logpass);
        // Tells an empty LOGPASS line apart from no line at all.
        g_dbSet.logpassSet = 1;
        break;
    case 2:
        text(g_dbSet.loguser);
        break;
    case 3:
        text(g_dbSet.ruddbs);
        break;
    case 4:
        text(g_dbSet.sfadbs);
        break;
    case 5:
        text(g_dbSet.plndbs);
        break;
    case 6:
        text(g_dbSet.omrdbs);
        break;
    case 7:
        text(g_dbSet.dbsdev);
        break;
    case 8:
        text(g_dbSet.logdev);
        break;
    case 9:
        g_dbSet.debug = flag('1') ? 1 : flag('2') ? 2 : 0;
        break;
    case 10:
        g_dbSet.nalokorve = flag('1');
        break;
    case 11:
        g_dbSet.version = atoi(value);
        break;
    case 12:
        text(g_dbSet.use);
        break;
    case 13:
        g_dbSet.prn = flag('1');
        break;
    case 14:
        text(g_dbSet.drive);
        StrUpper(g_dbSet.drive);
        break;
    case 15:
        text(g_dbSet.dbpath);
        break;
    case 16:
        // Only the first five characters count, in capitals; any other value, an empty one
        // included, selects DB_KIND_JET.
        g_dbSet.defkind = strncmp(value, "MSSQL", 5) == 0   ? DB_KIND_SERVER
                          : strncmp(value, "DBLIB", 5) == 0 ? DB_KIND_DBLIB
                          : strncmp(value, "SBANY", 5) == 0 ? DB_KIND_ANYWHERE
                                                            : DB_KIND_JET;
        break;
    case 17:
        g_dbSet.ctredt = flag('1');
        break;
    case 18:
        // M gives 0 and anything else 1, even an empty value. Without the line, edtfont stays 0
        // but butfont keeps its default of 1.
        g_dbSet.edtfont = value[0] == 'M' ? 0 : 1;
        break;
    case 19:
        g_dbSet.butfont = value[0] == 'M' ? 0 : 1;
        break;
    case 21:
        text(g_dbSet.mssqluid);
        break;
    case 22:
        text(g_dbSet.mssqlpwd);
        break;
    case 23:
        text(g_dbSet.sbanyuid);
        break;
    case 24:
        text(g_dbSet.sbanypwd);
        break;
    case 25:
        text(g_dbSet.mssqlssl);
        break;
    default:
        break; // TTLCOLOR: recognised and ignored
    }
}

int db_readini()
{
    // A repeated read starts from nothing, so the buffers of the earlier one go first.
    db_freeall();
    // One row more than the slot count lets a handle index the table directly.
    g_dbSlots = (DbSlot *)DbAlloc(sizeof(DbSlot) * (DB_SLOT_COUNT + 1));
    g_dbFields = (DbField *)DbAlloc(sizeof(DbField) * DB_FIELD_COUNT);
    g_dbSql = (char *)DbAlloc(DB_SQL_SIZE);
    g_dbScratch = (char *)DbAlloc(DB_SQL_SIZE);
    if (!g_dbSlots || !g_dbFields || !g_dbSql || !g_dbScratch) {
        db_freeall(); // MemAlloc has shown its message
        return -1;
    }
    // The block arrives zeroed, but a free slot is marked by -9, so each row has to be set.
    for (int h = 0; h <= DB_SLOT_COUNT; h++)
        g_dbSlots[h].state = -9;
    memset(&g_dbStatus, 0, sizeof g_dbStatus);
    g_dbLastDir = 0;

    db_defaults();
    // Must come before the folder is worked out below, since db_normdir and db_defdir take the
    // drive from s_progDir.
    if (!GetCurrentDirectoryA(sizeof s_progDir, s_progDir))
        s_progDir[0] = '\0';
    FILE *file = fopen(s_iniFile, "r");
    if (file) {
        static char line[DB_LINE_SIZE];
        while (FilReadLine(file, line, sizeof line))
            db_iniline(line);
        fclose(file);
    }
    // An empty or overlong DBPATH falls back to Prjdbs on the DRV drive, or on the current
    // folder's drive or share: DRV=d gives D:\Prjdbs.
    if (!g_dbSet.dbpath[0] || db_normdir(g_dbSet.dir, g_dbSet.dbpath) != 0)
        db_defdir(g_dbSet.dir, g_dbSet.drive, "Prjdbs");
    // Version 7 holds after every read, whatever MSSQLVER said; db_setserver can still change it
    // later.
    g_dbSet.version = 7;
    return 0;
}

static bool s_relvan = false; // RELVAN's wording of some messages

void db_setrelvan(bool relvan) { s_relvan = relvan; }
bool db_isrelvan() { return s_relvan; }

// Takes effect at the next db_readini. A null or empty name brings back OCR.INI.
void db_setinifile(const char *name) { StrCopy(s_iniFile, sizeof s_iniFile, name && name[0] ? name : "OCR.INI"); }

void db_init()
{
    if (db_readini() != 0)
        return;
    if (SQLAllocEnv(&g_dbEnv) != SQL_SUCCESS) {
        // Keeps db_term from freeing an environment that was never made. The settings and buffers
        // stay loaded.
        g_dbEnv = SQL_NULL_HENV;
        MsgError("DATA-BASE", "SQLAllocEnv(&henv)");
    }
}

void db_term()
{
    if (g_dbSlots) {
        // A slot in phase 1 was only created and takes its own release; from phase 2 on there is a
        // connection to end.
        for (int h = 1; h <= DB_SLOT_COUNT; h++) {
            if (g_dbSlots[h].phase == 1)
                db_relcreated(h);
            else if (g_dbSlots[h].phase >= 2)
                db_disconn(h);
        }
    }
    // Kept connections belong to no slot, so the loop above misses them. They must go before the
    // environment, which ODBC does not free while connections are allocated on it.
    DbPoolCloseAll();
    if (g_dbEnv != SQL_NULL_HENV) {
        if (SQLFreeEnv(g_dbEnv) != SQL_SUCCESS)
            MsgError("DATA-BASE", "環境ハンドルを解放できません。");
        g_dbEnv = SQL_NULL_HENV;
    }
    db_freeall();
}

// ---- Folders ----

static bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Makes a path absolute without using the current folder, only its drive. With the program on C,
// "data" and "\data" both become C:\data, "D:data" becomes D:\data, and a \\server path stays as
// it is.
int db_normdir(char *dest, const char *path)
{
    char drive = s_progDir[0] ? s_progDir[0] : 'C';
    int n;
    if (IsDriveLetter(path[0]) && path[1] == ':') {
        if (path[2] == '\\')
            n = snprintf(dest, DB_NAME_SIZE, "%s", path);
        else
            n = snprintf(dest, DB_NAME_SIZE, "%c:\\%s", path[0], path + 2);
    } else if (path[0] == '\\' && path[1] == '\\') {
        n = snprintf(dest, DB_NAME_SIZE, "%s", path);
    } else if (path[0] == '\\') {
        n = snprintf(dest, DB_NAME_SIZE, "%c:%s", drive, path);
    } else {
        n = snprintf(dest, DB_NAME_SIZE, "%c:\\%s", drive, path);
    }
    // snprintf returns the length the whole text needed, so a result equal to DB_NAME_SIZE has
    // already lost its last byte to the terminator.
    if (n < 0 || n >= DB_NAME_SIZE) {
        // A folder cut short would name another folder: refused whole.
        dest[0] = '\0';
        MsgInfo("DATA-BASE", "データベースフォルダ“%s”のパスが長すぎます。\n%dバイト以内のフォルダにしてください。",
                path, DB_NAME_SIZE - 1);
        return -1;
    }
    StrCutWhole(dest);
    return 0;
}

void db_defdir(char *dest, const char *drive, const char *name)
{
    // Built apart from dest, which is written only at the end, so dest may be the same buffer as
    // drive or name.
    char result[DB_NAME_SIZE] = "";
    if (drive[0]) {
        StrCopy(result, sizeof result, drive);
        // A bare letter gets its colon: "D" becomes "D:", then "D:\Prjdbs".
        if (IsDriveLetter(drive[0]) && drive[1] == '\0')
            DbAppend(result, sizeof result, ":");
        size_t n = strlen(result);
        if (name[0] != '\\' && !(n > 0 && result[n - 1] == '\\'))
            DbAppend(result, sizeof result, "\\");
        DbAppend(result, sizeof result, "%s", name);
    } else if (IsDriveLetter(s_progDir[0]) && s_progDir[1] == ':') {
        char letter = (char)toupper((unsigned char)s_progDir[0]);
        // An empty name gives the drive alone, "C:", with no backslash.
        if (!name[0])
            snprintf(result, sizeof result, "%c:", letter);
        else
            snprintf(result, sizeof result, "%c:%s%s", letter, name[0] == '\\' ? "" : "\\", name);
    } else {
        // A network folder: \\server\share, up to its fourth backslash.
        int count = 0, i = 0;
        // For \\server\share\ocr the fourth backslash is the one before ocr, leaving
        // \\server\share. The StrByteKind test keeps the second byte of a Shift-JIS character,
        // which can have the backslash's code, from being counted; its position counts from 1,
        // hence i + 1.
        for (; s_progDir[i] && i < (int)sizeof result - 1; i++) {
            if (s_progDir[i] == '\\' && StrByteKind(s_progDir, i + 1) == 0 && ++count == 4)
                break;
            result[i] = s_progDir[i];
        }
        result[i] = '\0';
        if (name[0] != '\\')
            DbAppend(result, sizeof result, "\\");
        DbAppend(result, sizeof result, "%s", name);
    }
    StrCopy(dest, DB_NAME_SIZE, result);
}

void db_dirslash(char *dest, const char *folder)
{
    size_t n = strlen(folder);
    // An empty folder stays empty, because a lone backslash would mean the root of the drive.
    if (n == 0) {
        dest[0] = '\0';
        return;
    }
    // "C:\ocr" gets a backslash; "C:" and "C:\" do not. A final backslash code that is half of a
    // double-byte character does not count as a separator.
    bool slash = folder[n - 1] == ':' || (folder[n - 1] == '\\' && StrByteKind(folder, (int)n) == 0);
    snprintf(dest, DB_NAME_SIZE, "%s%s", folder, slash ? "" : "\\");
}

int db_delfile(const char *path) { return DeleteFileA(path) ? 0 : -1; }

// The result lives in one static buffer: copy it before the next call, which overwrites it.
const char *db_stripchr(const char *text, char ch)
{
    StrCopy(s_text, sizeof s_text, text);
    StrRemoveChar(s_text, ch);
    return s_text;
}

// ---- Setters and getters ----

void db_setdbmap(const char *name, const char *replacement)
{
    StrCopy(g_dbSet.mapName, DB_NAME_SIZE, name);
    StrCopy(g_dbSet.mapTo, DB_NAME_SIZE, replacement);
}

// Both buffers must have room for DB_NAME_SIZE bytes, as in db_getlogin and db_getuse.
void db_getdbmap(char *name, char *replacement)
{
    StrCopy(name, DB_NAME_SIZE, g_dbSet.mapName);
    StrCopy(replacement, DB_NAME_SIZE, g_dbSet.mapTo);
}

void db_setruddb(const char *name) { StrCopy(g_dbSet.ruddbs, DB_NAME_SIZE, name); }
void db_setomrdb(const char *name) { StrCopy(g_dbSet.omrdbs, DB_NAME_SIZE, name); }
// Writes the same setting as db_setomrdb, so the later call of the two wins.
void db_setomrdb2(const char *name) { StrCopy(g_dbSet.omrdbs, DB_NAME_SIZE, name); }

int db_setdir(const char *path)
{
    // db_normdir empties its destination when it refuses a path, so it must not work on
    // g_dbSet.dir directly.
    char dir[DB_NAME_SIZE];
    if (db_normdir(dir, path) != 0)
        return -1; // the folder in use stays
    StrCopy(g_dbSet.dir, sizeof g_dbSet.dir, dir);
    return 0;
}
// Points into the live settings: the text changes with the next db_setdir or db_readini.
const char *db_getdir() { return g_dbSet.dir; }
int db_getdefkind() { return g_dbSet.defkind; }

void db_setserver(int kind, int version, const char *server)
{
    g_dbSet.defkind = kind;
    g_dbSet.version = version;
    StrCopy(g_dbSet.server, DB_NAME_SIZE, server);
}

void db_setdevices(const char *dataDevice, const char *logDevice)
{
    StrCopy(g_dbSet.dbsdev, DB_NAME_SIZE, dataDevice);
    StrCopy(g_dbSet.logdev, DB_NAME_SIZE, logDevice);
}

void db_setlogin(const char *user, const char *password)
{
    StrCopy(g_dbSet.loguser, DB_NAME_SIZE, user);
    StrCopy(g_dbSet.logpass, DB_NAME_SIZE, password);
}

void db_getlogin(char *server, char *user, char *password)
{
    StrCopy(server, DB_NAME_SIZE, g_dbSet.server);
    StrCopy(user, DB_NAME_SIZE, g_dbSet.loguser);
    StrCopy(password, DB_NAME_SIZE, g_dbSet.logpass);
}

void db_getuse(char *text) { StrCopy(text, DB_NAME_SIZE, g_dbSet.use); }
void db_dblibinit() {}
void db_dblibready() {}

int db_debuglevel() { return g_dbSet.debug; }
int db_nalokorve() { return g_dbSet.nalokorve; }
int db_prnflag() { return g_dbSet.prn; }
int db_ctredt() { return g_dbSet.ctredt; }
int db_edtfont() { return g_dbSet.edtfont; }
int db_butfont() { return g_dbSet.butfont; }
int db_captioncolor() { return g_dbSet.captionColor; }
