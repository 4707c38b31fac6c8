// Join-mode generation speed: three generated source definition files of N respondents and 50 items each,
// joined by key (multi-sheet join) and stacked as a time series, beside the floor: a bare loop through the ODBC
// driver's own calls alone (its own connection; SQLExecDirect, SQLBindCol and SQLFetch over each source's rows;
// the rows joined by key in a map or stacked; SQLPrepare, SQLBindParameter and SQLExecute of an insert of up to
// 100 rows a statement, at most 6,000 values, in one transaction ended by SQLEndTran). The two take turns `rounds`
// times (at least five); the medians with min, max and the load. The generated answer table is checked against the
// floor's table value by value (the same rows, the same answers in the same order): a wrong value prints FAILED. Usage:
// tab_join_bench [respondents] [server "host,port"|-] [rounds]   (under Wine from the build folder; works in
// .\bench_data; the definition files are file databases, the output and answer tables lie on the server when
// one is given)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_join.h"
#include "tabulation/tab_survey.h"
#include "tests/tabulation/tab_join_fixture.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

constexpr int ITEMS = 50, SOURCES = 3;

static int BenchMessage(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (strncmp(text, "下記の", 6) != 0 && strstr(text, "生成しました") == nullptr)
        fprintf(stderr, "message: %.200s\n", text);
    return IDYES;
}

// Source n: the key ID and 50 check items (prefix letter per source, or "Q" for a time series).
static JoinSourceSpec BenchSource(int n, long rows, bool series)
{
    JoinSourceSpec s;
    s.file = "JSRC" + std::to_string(n);
    s.dataDb = "jbdata" + std::to_string(n);
    s.table = "OUT" + std::to_string(n);
    s.items.push_back({"ID", "半角", "", 6});
    std::string prefix = series ? "Q" : std::string(1, (char)('A' + n - 1));
    for (int q = 1; q <= ITEMS; q++)
        s.items.push_back({prefix + std::to_string(q), "ﾁｪｯｸ", "はい,いいえ,不明", 1});
    unsigned seed = 7 + n;
    for (long r = 0; r < rows; r++) {
        char id[16];
        snprintf(id, sizeof id, "%06ld", r + 1);
        std::vector<std::string> row = {id};
        for (int q = 1; q <= ITEMS; q++) {
            seed = seed * 1103515245u + 12345u;
            row.push_back(std::to_string(1 + (seed >> 16) % 3));
        }
        s.rows.push_back(row);
    }
    return s;
}

// Writes the output rows by multi-row statements (the fixture's one statement a row is slow for 10,000).
static bool BenchWriteSource(const std::string &folder, const std::string &dataFolder, int kind, JoinSourceSpec s)
{
    std::vector<std::vector<std::string>> rows;
    rows.swap(s.rows);
    if (JoinWriteSource(folder, dataFolder, kind, s) != 0)
        return false;
    int h = db_connect(dataFolder.c_str(), s.dataDb.c_str(), s.table.c_str(), kind);
    if (h < 0)
        return false;
    std::string batch;
    bool ok = true;
    for (size_t r = 0; r < rows.size() && ok; r++) {
        batch += batch.empty() ? "insert into " + TabIdent(kind, s.table) + " values " : std::string(", ");
        batch += "(";
        for (size_t c = 0; c < rows[r].size(); c++)
            batch += (c ? ",'" : "'") + rows[r][c] + "'";
        batch += ")";
        if (r % 500 == 499 || r + 1 == rows.size()) {
            ok = db_runsql(h, batch.c_str(), 0) >= 0;
            batch.clear();
        }
    }
    db_disconn(h);
    return ok;
}

static bool BenchSurvey(const std::string &folder, int joinKind)
{
    int def = db_open(folder.c_str(), "JSURVEY", "調査定義", DB_KIND_JET, "調査定義", "調査定義", "");
    int paper = db_open(folder.c_str(), "JSURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    int forms = db_open(folder.c_str(), "JSURVEY", "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", "");
    if (def < 0 || paper < 0 || forms < 0)
        return false;
    JoinClear(def, "調査定義");
    JoinClear(paper, "TESK_PAP");
    JoinClear(forms, "FORM_SET");
    bool ok = JoinWriteRow(def, {{"調査コード", "01"}, {"チェック06", std::to_string(joinKind)}}) == 0 &&
              JoinWriteRow(paper, {{"ＯＣＲコード", "0001"},
                                   {"データベースＪ", folder + "\\jbans.MDB"},
                                   {"テーブル", "ANSWERS"},
                                   {"備考", "年度"}}) == 0;
    for (int n = 1; n <= SOURCES && ok; n++)
        ok = JoinWriteRow(forms, {{"FORMCODE", "0" + std::to_string(n)},
                                  {"FORMNAME", folder + "\\JSRC" + std::to_string(n) + ".mdb"},
                                  {"SIKIBETU", std::to_string(2020 + n)}}) == 0;
    db_close(def);
    db_close(paper);
    db_close(forms);
    return ok;
}

// Rows a statement of the bare insert: 100, or fewer so that a statement binds at most 6,000 values (the
// server's driver takes no longer description of them).
static size_t BareRowsAStatement(int columns) { return std::min<size_t>(100, 6000 / (size_t)(columns + 1)); }

// A bare connection to a database of the benchmark (a file of the folder, or the server's), made with the
// connection string the layer would use for it; false when it cannot be made.
static bool BareConnect(BenchConnection &c, const std::string &dataFolder, const char *database, int kind)
{
    int h = db_connect(dataFolder.c_str(), database, "x", kind);
    if (h < 0)
        return false;
    std::string connect = g_dbSlots[h].connect;
    db_disconn(h);
    return BenchConnect(c, connect.c_str());
}

// The floor: every source row read by the driver's own calls, the answer rows joined by key (or stacked) and
// inserted into table "bare" in one transaction by a prepared insert of many rows. Seconds, or -1.
static double BareJoin(const std::string &dataFolder, int kind, bool series, long *written)
{
    BenchConnection out;
    if (!BareConnect(out, dataFolder, "jbans", kind))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)out.stmt;
    BenchExec(stmt, "drop table if exists bare");
    std::string create = "create table bare (id varchar(8) primary key";
    int columns = series ? ITEMS + 1 : SOURCES * ITEMS;
    for (int c = 0; c < columns; c++)
        create += ", c" + std::to_string(c) + " varchar(30)";
    bool ok = SQL_SUCCEEDED(BenchExec(stmt, (create + ")").c_str()));
    if (!ok)
        fprintf(stderr, "bare create: %s\n", BenchDiagnostic(stmt).c_str());
    BenchDisconnect(out);
    double start = BenchNow();
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    std::map<std::string, size_t> byKey;
    for (int n = 1; n <= SOURCES && ok; n++) {
        BenchConnection source;
        if (!BareConnect(source, dataFolder, ("jbdata" + std::to_string(n)).c_str(), kind))
            return -1;
        SQLHSTMT read = (SQLHSTMT)source.stmt;
        std::string prefix = series ? "Q" : std::string(1, (char)('A' + n - 1));
        std::string select = "select " + TabIdent(kind, "ID");
        for (int c = 1; c <= ITEMS; c++)
            select += "," + TabIdent(kind, prefix + std::to_string(c));
        select += " from " + TabIdent(kind, "OUT" + std::to_string(n)) + " order by " + TabIdent(kind, "ID");
        static char values[ITEMS + 1][32];
        static SQLLEN lengths[ITEMS + 1];
        ok = SQL_SUCCEEDED(BenchExec(read, select.c_str()));
        if (!ok)
            fprintf(stderr, "bare select: %s\n", BenchDiagnostic(read).c_str());
        for (int c = 0; ok && c <= ITEMS; c++)
            SQLBindCol(read, (SQLUSMALLINT)(c + 1), SQL_C_CHAR, values[c], sizeof values[c], &lengths[c]);
        long serial = 0;
        int base = series ? 0 : (n - 1) * ITEMS;
        while (ok && SQL_SUCCEEDED(SQLFetch(read))) {
            auto value = [&](int c) { return lengths[c] == SQL_NULL_DATA ? std::string() : std::string(values[c]); };
            std::string key = value(0);
            if (series) {
                std::vector<std::string> row(columns);
                for (int c = 1; c <= ITEMS; c++)
                    row[c - 1] = value(c);
                row[ITEMS] = std::to_string(2020 + n);
                char id[16];
                snprintf(id, sizeof id, "%06ld", ++serial + (n - 1) * 100000L);
                rows.push_back({id, row});
            } else if (n == 1) {
                if (byKey.emplace(key, rows.size()).second) {
                    rows.push_back({key, std::vector<std::string>(columns)});
                    for (int c = 1; c <= ITEMS; c++)
                        rows.back().second[c - 1] = value(c);
                }
            } else {
                auto found = byKey.find(key);
                if (found != byKey.end())
                    for (int c = 1; c <= ITEMS; c++)
                        rows[found->second].second[base + c - 1] = value(c);
            }
        }
        BenchDisconnect(source);
    }
    // The answer rows inserted in one transaction, many rows a statement, every value bound.
    if (!ok || !BareConnect(out, dataFolder, "jbans", kind))
        return -1;
    SQLHDBC dbc = (SQLHDBC)out.dbc;
    SQLHSTMT insert = (SQLHSTMT)out.stmt;
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    std::string group = "(?";
    for (int c = 0; c < columns; c++)
        group += ",?";
    group += ")";
    size_t prepared = 0;
    static SQLLEN nts = SQL_NTS;
    size_t batch = BareRowsAStatement(columns);
    for (size_t first = 0; ok && first < rows.size(); first += batch) {
        size_t n = std::min(batch, rows.size() - first);
        if (n != prepared) {
            std::string sql = "insert into bare values " + group;
            for (size_t r = 1; r < n; r++)
                sql += "," + group;
            SQLFreeStmt(insert, SQL_RESET_PARAMS);
            ok = SQL_SUCCEEDED(BenchPrepare(insert, sql.c_str()));
            prepared = n;
        }
        SQLUSMALLINT p = 1;
        for (size_t r = 0; ok && r < n; r++) {
            auto &row = rows[first + r];
            ok = SQL_SUCCEEDED(SQLBindParameter(insert, p++, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 30, 0,
                                                (SQLPOINTER)row.first.c_str(), 0, &nts));
            for (int c = 0; ok && c < columns; c++)
                ok = SQL_SUCCEEDED(SQLBindParameter(insert, p++, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 30, 0,
                                                    (SQLPOINTER)row.second[c].c_str(), 0, &nts));
        }
        ok = ok && SQL_SUCCEEDED(SQLExecute(insert));
    }
    if (!ok)
        fprintf(stderr, "bare insert: %s\n", BenchDiagnostic(insert).c_str());
    ok = ok && SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT));
    double elapsed = BenchNow() - start;
    if (!ok)
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    BenchDisconnect(out);
    *written = (long)rows.size();
    return ok ? elapsed : -1;
}

static void KeepRow(void *context, const char *const *values, int count)
{
    ((std::vector<BenchRow> *)context)->emplace_back(values, values + count);
}

// The generated answer table beside the floor's, value by value in key order: the key and each source's
// answers (the time series: the answers and the year); "" when alike.
static std::string CompareAnswers(const std::string &dataFolder, int kind, bool series)
{
    std::vector<std::string> names = {"ID"}, bareNames = {"id"};
    int columns = series ? ITEMS + 1 : SOURCES * ITEMS;
    for (int c = 0; c < columns; c++) {
        bareNames.push_back("c" + std::to_string(c));
        if (series)
            names.push_back(c < ITEMS ? "Q" + std::to_string(c + 1) : std::string("年度"));
        else
            names.push_back(std::string(1, (char)('A' + c / ITEMS)) + std::to_string(c % ITEMS + 1));
    }
    // The time series' table ends with its year column, named in Japanese, which the server's pass over many
    // rows does not take by name: its columns are read in their order, as the bare table's.
    auto select = [&](const std::vector<std::string> &cols, const char *table) {
        std::string sql = "select ";
        for (size_t c = 0; c < cols.size() && !series; c++)
            sql += (c ? "," : "") + TabIdent(kind, cols[c]);
        return sql + (series ? "*" : "") + " from " + TabIdent(kind, table) + " order by " + TabIdent(kind, cols[0]);
    };
    int h = db_connect(dataFolder.c_str(), "jbans", "ANSWERS", kind);
    if (h < 0)
        return "the answer database cannot be opened";
    std::vector<BenchRow> joined, bare;
    bool readJoined = db_scanmany(h, select(names, "ANSWERS").c_str(), KeepRow, &joined) == 0;
    bool readBare = db_scanmany(h, select(bareNames, "bare").c_str(), KeepRow, &bare) == 0;
    db_disconn(h);
    if (!readJoined || !readBare)
        return std::string("the ") + (readJoined ? "bare loop's" : "generated") + " answer table cannot be read back";
    if (series) // the series' own keys are numbered by the generation: its rows compared without them
        for (auto *table : {&joined, &bare})
            for (BenchRow &row : *table)
                row[0].clear();
    return BenchCompareRows(joined, bare, names);
}

static long CountAnswers(const std::string &dataFolder, int kind)
{
    int h = db_openx(dataFolder.c_str(), "jbans", "ANSWERS", kind, "", "", "");
    long n = h > 0 && db_toppos(h, "ID") == 0 ? db_count(h) : -1;
    if (h > 0)
        db_close(h);
    return n;
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long respondents = argc > 1 ? atol(argv[1]) : 10000;
    const char *server = argc > 2 && strcmp(argv[2], "-") != 0 ? argv[2] : "";
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    CreateDirectoryA("bench_data", nullptr);
    for (const char *spc : {"TESKDATA.SPC", "FSCRTBL3.SPC", "調査項目.SPC", "調査定義.SPC"})
        CopyFileA((std::string("bin\\") + spc).c_str(), (std::string("bench_data\\") + spc).c_str(), FALSE);
    SetCurrentDirectoryA("bench_data");
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    std::string folder = here, dataFolder = server[0] ? "" : folder;
    for (const char *f : {"JSURVEY.mdb", "JSRC1.mdb", "JSRC2.mdb", "JSRC3.mdb", "jbans.MDB", "jbdata1.MDB",
                          "jbdata2.MDB", "jbdata3.MDB"})
        DeleteFileA(f);
    db_init();
    db_setdir(here);
    db_setserver(kind, 7, server);
    ScrSetProgName("NaloKorve");
    ScrPrepareWorkFolder();
    BenchPrintLoad("at the start");
    bool sound = true;
    for (int pass = 0; pass < 2; pass++) {
        bool series = pass == 1;
        double start = BenchNow();
        for (int n = 1; n <= SOURCES; n++)
            if (!BenchWriteSource(folder, dataFolder, kind, BenchSource(n, respondents, series))) {
                fprintf(stderr, "generating source %d failed\n", n);
                return 1;
            }
        if (!BenchSurvey(folder, series ? 2 : 1))
            return 1;
        double made = BenchNow() - start;
        BenchRounds joins, bares;
        BenchVerdict check;
        long answers = 0, bareRows = 0;
        for (int round = 0; round < rounds; round++) { // the join and the bare loop take turns
            TabResetState();
            g_tab.progMode = 2;
            StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder.c_str());
            StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "JSURVEY");
            StrCopy(g_tab.sheetCode, sizeof g_tab.sheetCode, "0001");
            TabSetJoinKeyItem("");
            start = BenchNow();
            if (TabGenerateJoined(33) != 0)
                check.Fail("the generation failed");
            joins.Add(BenchNow() - start);
            answers = CountAnswers(dataFolder, kind);
            double bare = BareJoin(dataFolder, kind, series, &bareRows);
            if (bare < 0)
                check.Fail("the bare loop failed");
            bares.Add(bare);
            if (check.Ok() && answers != bareRows)
                check.Fail(std::to_string(answers) + " answer rows where the bare loop wrote " +
                           std::to_string(bareRows));
            if (std::string why = check.Ok() ? CompareAnswers(dataFolder, kind, series) : ""; !why.empty())
                check.Fail(why);
            if (!check.Ok())
                break;
        }
        printf("kind %d, %s of %d sources x %ld respondents x %d items (generated in %.1f s), %ld answer rows:\n", kind,
               series ? "time series" : "multi-sheet join", SOURCES, respondents, ITEMS, made, answers);
        BenchFigure("  generation beside the bare ODBC loop", check, joins, &bares, "at most 1.5");
        sound = sound && check.Ok();
    }
    BenchPrintLoad("at the end");
    db_term();
    return sound ? 0 : 1;
}
