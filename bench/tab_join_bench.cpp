// Join-mode generation speed: three generated source definition files of N respondents and 50 items each,
// joined by key (multi-sheet join) and stacked as a time series, beside a bare ODBC loop that reads the same
// source rows (packed into one value a row, as the layer's passes read them) and inserts the same answer rows
// (as many rows a statement as the join writes at once, in one transaction; on the server as one value a
// statement, an array of the table's row type in its text form, as the join sends them), the two taking turns
// `rounds` times (3 unless given): the best and the median of each.
// Usage: tab_join_bench [respondents] [server "host,port"] [rounds]   (under Wine from the build folder; works in
// .\bench_data; the definition files are file databases, the output and answer tables lie on the server when
// one is given)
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

// The bare loop: every source row read by a forward fetch, the answer rows inserted in one transaction (no
// savepoint a statement) by prepared statements of several rows, as many as the join puts in one (the rows
// joined by key in a map, or stacked). Seconds, or -1.
static double BareJoin(const std::string &dataFolder, int kind, bool series, long *written)
{
    int h = db_connect(dataFolder.c_str(), "jbans", "BARE", kind);
    if (h < 0)
        return -1;
    db_runsql(h, "drop table if exists bare", 1);
    std::string create = "create table bare (id varchar(8) primary key";
    int columns = series ? ITEMS + 1 : SOURCES * ITEMS;
    for (int c = 0; c < columns; c++)
        create += ", c" + std::to_string(c) + " varchar(30)";
    db_runsql(h, (create + ")").c_str(), 0);
    double start = BenchNow();
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    std::map<std::string, size_t> byKey;
    std::vector<char> utf8(1 << 16);
    std::vector<wchar_t> wide(1 << 16);
    std::vector<char *> narrowValues(ITEMS + 1);
    std::vector<wchar_t *> wideValues(ITEMS + 1);
    std::vector<size_t> lengths(ITEMS + 1);
    std::vector<char> plain(ITEMS + 1);
    bool server = kind == DB_KIND_SERVER;
    for (int n = 1; n <= SOURCES; n++) {
        int s = db_connect(dataFolder.c_str(), ("jbdata" + std::to_string(n)).c_str(), "x", kind);
        SQLHSTMT stmt;
        SQLAllocStmt(g_dbSlots[s].hdbc, &stmt);
        // The source's columns packed into one value a row by the database, as the layer's passes read them.
        std::vector<std::string> names = {"ID"};
        std::string select = "select " + TabIdent(kind, "ID");
        for (int c = 1; c <= ITEMS; c++) {
            names.push_back((series ? "Q" : std::string(1, (char)('A' + n - 1))) + std::to_string(c));
            select += "," + TabIdent(kind, names.back());
        }
        select += " from " + TabIdent(kind, "OUT" + std::to_string(n)) + " order by " + TabIdent(kind, "ID");
        std::string packed;
        if (DbPackedSelect(packed, kind, select.c_str(), names, std::vector<char>(names.size(), 1)) != 0)
            return -1;
        DbExecDirect(stmt, packed.c_str());
        long serial = 0;
        SQLLEN length = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt)) &&
               SQL_SUCCEEDED(server ? SQLGetData(stmt, 1, SQL_C_WCHAR, wide.data(), wide.size() * 2, &length)
                                    : SQLGetData(stmt, 1, SQL_C_CHAR, utf8.data(), utf8.size(), &length))) {
            if (length < 0 || (size_t)length >= (server ? wide.size() * 2 : utf8.size()) ||
                (server ? !DbUnpack(wide.data(), wide.data() + length / 2, ITEMS + 1, wideValues.data(), lengths.data(),
                                    plain.data())
                        : !DbUnpack(utf8.data(), utf8.data() + length, ITEMS + 1, narrowValues.data(), lengths.data(),
                                    plain.data())))
                return -1;
            // The values are ASCII: as they are in UTF-8, converted from UTF-16.
            auto value = [&](int c) {
                char text[32];
                if (!server)
                    return std::string(narrowValues[c]);
                WideCharToMultiByte(932, 0, wideValues[c], -1, text, sizeof text, nullptr, nullptr);
                return std::string(text);
            };
            std::string key = value(0);
            std::vector<std::string> row(columns);
            int base = series ? 0 : (n - 1) * ITEMS;
            for (int c = 1; c <= ITEMS; c++)
                row[base + c - 1] = value(c);
            if (series) {
                row[ITEMS] = std::to_string(2020 + n);
                char id[16];
                snprintf(id, sizeof id, "%06ld", ++serial + (n - 1) * 100000L);
                rows.push_back({id, row});
            } else if (n == 1) {
                if (byKey.emplace(key, rows.size()).second)
                    rows.push_back({key, row});
            } else {
                auto found = byKey.find(key);
                if (found != byKey.end())
                    for (int c = 0; c < ITEMS; c++)
                        rows[found->second].second[base + c] = row[base + c];
            }
        }
        SQLFreeStmt(stmt, SQL_DROP);
        db_disconn(s);
    }
    // Rows a statement as the join writes them: on the server one value a statement, the rows as an array of
    // the table's row type in its text form; elsewhere a statement of many rows of values.
    size_t batch = db_bulkrows(kind, columns + 1);
    if (db_beginbulk(h) != 0)
        return -1;
    if (server) {
        DbStmt insert(g_dbSlots[h].hdbc);
        if (!insert ||
            !SQL_SUCCEEDED(DbPrepare(insert.get(), "insert into bare select * from unnest(cast(? as bare[]))")))
            return -1;
        std::vector<wchar_t> text;
        // The values are ASCII (as read above): each byte is its UTF-16 unit. Quoted when empty or holding a
        // character the two forms use.
        auto field = [&text](const std::string &v) {
            bool quote = v.empty() || v.find_first_of(" \t\n\r\"\\(),{}") != std::string::npos;
            if (quote)
                text.push_back(L'\\'), text.push_back(L'"');
            for (char ch : v) {
                if (ch == '"' || ch == '\\')
                    text.insert(text.end(), {L'\\', (wchar_t)ch, L'\\', (wchar_t)ch});
                else
                    text.push_back((wchar_t)(unsigned char)ch);
            }
            if (quote)
                text.push_back(L'\\'), text.push_back(L'"');
        };
        for (size_t first = 0; first < rows.size(); first += batch) {
            size_t n = std::min(batch, rows.size() - first);
            text.assign(1, L'{');
            for (size_t r = 0; r < n; r++) {
                const auto &row = rows[first + r];
                if (r)
                    text.push_back(L',');
                text.push_back(L'"'), text.push_back(L'(');
                field(row.first);
                for (int c = 0; c < columns; c++)
                    text.push_back(L','), field(row.second[c]);
                text.push_back(L')'), text.push_back(L'"');
            }
            text.push_back(L'}');
            SQLLEN length = (SQLLEN)(text.size() * sizeof(wchar_t));
            text.push_back(L'\0');
            if (!SQL_SUCCEEDED(SQLBindParameter(insert.get(), 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                                text.size() - 1, 0, text.data(), length + 2, &length)) ||
                !SQL_SUCCEEDED(SQLExecute(insert.get())))
                return -1;
            SQLFreeStmt(insert.get(), SQL_CLOSE);
        }
    }
    std::string group = "(?";
    for (int c = 0; c < columns; c++)
        group += ",?";
    group += ")";
    int statement = -1;
    size_t prepared = 0;
    for (size_t first = 0; first < rows.size() && !server; first += batch) {
        size_t n = std::min(batch, rows.size() - first);
        if (n != prepared) {
            if (statement > 0)
                db_freeprep(statement);
            std::string insert = "insert into bare values " + group;
            for (size_t r = 1; r < n; r++)
                insert += "," + group;
            if ((statement = db_prepare(h, insert.c_str())) < 0)
                return -1;
            prepared = n;
        }
        for (size_t r = 0; r < n; r++) {
            const auto &row = rows[first + r];
            int base = (int)r * (columns + 1);
            db_setparam(statement, base + 1, DB_TEXT, row.first.c_str());
            for (int c = 0; c < columns; c++)
                db_setparam(statement, base + c + 2, DB_TEXT, row.second[c].c_str());
        }
        if (db_runprep(statement) != 0)
            return -1;
    }
    if (db_commit(h) != 0)
        return -1;
    double elapsed = BenchNow() - start;
    db_freeprep(statement);
    db_disconn(h);
    *written = (long)rows.size();
    return elapsed;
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
    const char *server = argc > 2 ? argv[2] : "";
    int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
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
        std::vector<double> joins, bares;
        long answers = 0, bareRows = 0;
        for (int round = 0; round < rounds; round++) { // the join and the bare loop take turns
            TabResetState();
            g_tab.progMode = 2;
            StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder.c_str());
            StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "JSURVEY");
            StrCopy(g_tab.sheetCode, sizeof g_tab.sheetCode, "0001");
            TabSetJoinKeyItem("");
            start = BenchNow();
            if (TabGenerateJoined(33) != 0) {
                fprintf(stderr, "generation failed\n");
                return 1;
            }
            joins.push_back(BenchNow() - start);
            answers = CountAnswers(dataFolder, kind);
            bares.push_back(BareJoin(dataFolder, kind, series, &bareRows));
        }
        std::sort(joins.begin(), joins.end());
        std::sort(bares.begin(), bares.end());
        double joined = joins[0], bare = bares[0], joinedMedian = joins[joins.size() / 2],
               bareMedian = bares[bares.size() / 2];
        printf("kind %d, %s of %d sources x %ld respondents x %d items (generated in %.1f s):\n"
               "  best of %d: generation %.2f s (%ld answer rows), bare ODBC loop %.2f s (%ld rows), ratio %.2f "
               "(goal <= 1.5)\n"
               "  median:    generation %.2f s, bare ODBC loop %.2f s, ratio %.2f\n",
               kind, series ? "time series" : "multi-sheet join", SOURCES, respondents, ITEMS, made, rounds, joined,
               answers, bare, bareRows, bare > 0 ? joined / bare : 0.0, joinedMedian, bareMedian,
               bareMedian > 0 ? joinedMedian / bareMedian : 0.0);
    }
    db_term();
    return 0;
}
