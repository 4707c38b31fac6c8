// NaloTerb's switches, its path file and "server.dat": owns the parsing of both files; the state they fill
// belongs to tab_main.cpp.
#include "tabulation/tab_files.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_state.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Lines of both files are short; a longer line is cut here and its rest skipped.
constexpr int TAB_LINE_SIZE = 1024;

void TabScanSwitches(const char *commandLine, int *mode, int *labelMode)
{
    *mode = 2;
    *labelMode = 0;
    if (!commandLine)
        return;
    bool switches = false;
    for (const char *p = commandLine; *p; p++) {
        if (*p == ' ')
            switches = false;
        else if (*p == '/')
            switches = true;
        else if (switches && (*p == 'S' || *p == 's'))
            *mode = 1;
        else if (switches && (*p == 'L' || *p == 'l')) {
            *mode = 1;
            *labelMode = (unsigned char)p[1] - '0'; // the end of the line gives a sub-mode like any other
        }
    }
}

void TabChooseStart(int mode, int labelMode, int sibling, char *pathFile, char *startScreen)
{
    const char *file = "grppath2.dat", *screen = "GRAPH-MENU2";
    if (mode == 1 && labelMode == 0)
        file = sibling ? "ocrpath.dat" : "grppath1.dat", screen = "GRAPH-MENU1";
    else if (mode == 1)
        file = labelMode == 1 ? "lbdbsel1.dat" : "lbdbsel2.dat", screen = "KELU-GRAPH";
    StrCopy(pathFile, TAB_NAME_SIZE, file);
    StrCopy(startScreen, TAB_NAME_SIZE, screen);
}

// A path file's first field in label sub-mode is a database file: its folder and its bare name.
static void TabSplitDatabaseFile(const char *field, char *folder, char *database)
{
    char part[MAX_PATH] = "";
    FilDir(part, field);
    StrCopy(folder, TAB_PATH_SIZE, part);
    part[0] = '\0';
    FilTitle(part, field);
    StrCopy(database, TAB_PATH_SIZE, part);
}

int TabParsePathFile(const char *path, int labelMode, char *folder, char *database)
{
    folder[0] = database[0] = '\0';
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    char line[TAB_LINE_SIZE], first[TAB_PATH_SIZE], second[TAB_PATH_SIZE];
    while (FilReadLine(file, line, sizeof line)) {
        CsvReset();
        int rc = CsvNextField(first, TAB_PATH_SIZE - 1, line);
        if (rc == -2)
            continue;
        bool alone = rc == -1;
        second[0] = '\0';
        if (!alone && CsvNextField(second, TAB_PATH_SIZE - 1, line) == -2)
            continue;
        CsvReset();
        if (labelMode != 0) {
            TabSplitDatabaseFile(first, folder, database);
        } else {
            StrCopy(folder, TAB_PATH_SIZE, first);
            if (!alone)
                StrCopy(database, TAB_PATH_SIZE, second);
        }
        if (alone)
            break;
    }
    fclose(file);
    return 0;
}

int TabParseServerFile(const char *path, char *server)
{
    server[0] = '\0';
    int kind = 1;
    FILE *file = fopen(path, "r");
    if (!file)
        return kind;
    char line[TAB_LINE_SIZE], kindText[2], name[TAB_SERVER_SIZE];
    while (FilReadLine(file, line, sizeof line)) {
        if (line[strspn(line, "\r\n")] == '\0')
            continue; // a blank line ends no setting
        CsvReset();
        int rc = CsvNextField(kindText, 1, line);
        name[0] = '\0';
        if (rc > 0)
            rc = CsvNextField(name, TAB_SERVER_SIZE - 1, line);
        CsvReset();
        if (rc == -2)
            continue; // a field too long: the line counts for nothing
        kind = kindText[0] >= '0' && kindText[0] <= '9' ? kindText[0] - '0' : 1;
        StrCopy(server, TAB_SERVER_SIZE, name);
    }
    fclose(file);
    return kind == 3 ? 2 : kind;
}

int TabPathHasBlank(const char *folder)
{
    // A trail byte of Shift-JIS is never 0x20, so every blank byte is a single-byte blank.
    return strchr(folder, ' ') ? 1 : 0;
}

int TabReadServerFile()
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", ScrProgramFolder(), "server.dat");
    g_tab.serverKind = TabParseServerFile(path, g_tab.serverName);
    if (g_tab.serverKind == 0 || g_tab.serverKind == 1)
        db_setserver(DB_KIND_JET, 0, "");
    else // the server kind: the one the layer connects through ODBC (DB-Library has no driver here)
        db_setserver(DB_KIND_SERVER, 7, g_tab.serverName);
    return 0;
}
