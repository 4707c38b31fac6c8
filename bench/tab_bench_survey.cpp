// The generated survey of the tabulation benchmarks: 50 questions (odd ones single-byte codes "12345" of one
// answer or two, even ones a comma list "01".."04" of up to 3 answers; empty and "*" answers among them), an
// axis of 10 categories and, when asked, a second axis of 5.
#include "bench/tab_bench_survey.h"
#include "db/db.h"
#include <cstdio>
#include <cstring>
#include <string>

// Fills a database with a repeatable survey: one table describing the questions and their choices,
// and a table ans with one row of answers per respondent. The generator drops and recreates both,
// builds the two column lists in one loop so they agree, then sends the answers in batches,
// stopping at the first statement that fails. The hit counter reads a single stored answer back
// with the same coding rules, so a caller can tally expected counts without the database.
static bool TabBenchRun(int h, const std::string &sql)
{
    if (db_runsql(h, sql.c_str(), 0) < 0) {
        fprintf(stderr, "failed: %.200s\n", sql.c_str());
        return false;
    }
    return true;
}

// Question q: odd ones single-byte codes "12345", even ones a comma list "01".."04" of up to 3 answers.
static std::string TabBenchAnswer(int q, unsigned &seed)
{
    // Unsigned arithmetic wraps, so the sequence is well defined; each answer takes exactly one
    // draw, and r, 0 to 99, decides both its kind and its codes.
    seed = seed * 1103515245u + 12345u;
    unsigned r = (seed >> 16) % 100;
    if (r < 5)
        return "";
    if (r < 8)
        return "*";
    // r from 8 to 19 gives two digits, which may be equal: 8 gives "42", 12 gives "33".
    if (q % 2 == 1)
        return r < 20 ? std::to_string(1 + r % 5) + std::to_string(1 + (r / 5) % 5) : std::to_string(1 + r % 5);
    // Codes are joined without a separator, two characters each: r = 60 gives "01" and then "04",
    // stored as "0104".
    std::string value = "0" + std::to_string(1 + r % 4);
    if (r >= 60)
        value += "0" + std::to_string(1 + (r / 4) % 4);
    return value;
}

bool TabBenchGenerate(const char *folder, const char *database, int kind, long rows, bool secondAxis)
{
    int h = db_connect(folder, database, "調査項目", kind);
    if (h < 0)
        return false;
    std::string items =
        "create table \"調査項目\" (\"質問コード\" varchar(3) primary key, \"項目名\" varchar(30), "
        "\"カウントデータ\" varchar(255), \"質問内容\" varchar(255), \"選択肢\" varchar(255), "
        "\"選択肢２\" varchar(255), \"選択肢３\" varchar(255), \"最大回答数\" smallint, \"桁数\" smallint, "
        "\"最大件数\" smallint, \"チェック01\" smallint, \"チェック02\" smallint, \"チェック05\" smallint, "
        "\"チェック06\" smallint";
    for (int k = 1; k <= 14; k++)
        items += ", \"印字" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "\" smallint default 0, \"改頁" +
                 std::string(k < 10 ? "0" : "") + std::to_string(k) + "\" smallint default 0";
    db_runsql(h, "drop table if exists \"調査項目\"", 1);
    db_runsql(h, "drop table if exists ans", 1);
    // The column list is left open while it grows, so the closing parenthesis is added here.
    if (!TabBenchRun(h, items + ")"))
        return false;
    std::string insert =
        "insert into \"調査項目\" (\"質問コード\", \"項目名\", \"カウントデータ\", \"質問内容\", \"選択肢\", "
        "\"選択肢２\", \"選択肢３\", \"最大回答数\", \"桁数\", \"最大件数\", \"チェック01\", "
        "\"チェック02\", \"チェック05\", \"チェック06\") values ";
    std::string create = "create table ans (id varchar(8) primary key";
    // The axes are numbered directly after the questions, so they get their own description row
    // and Q column.
    int last = TAB_BENCH_QUESTIONS + (secondAxis ? 2 : 1);
    for (int q = 1; q <= last; q++) {
        char row[256];
        bool axis = q == TAB_BENCH_QUESTIONS + 1;
        if (q == TAB_BENCH_QUESTIONS + 2) { // the second axis: 5 categories
            snprintf(row, sizeof row, ", ('%03d', 'Q%d', '1,2,3,4,5', 'Q', 'v,w,x,y,z', '', '', 1, 0, 0, 0, 1, 0, 0)",
                     q, q);
            insert += row;
            create += ", Q" + std::to_string(q) + " varchar(10)";
            continue;
        }
        snprintf(row, sizeof row, "%s('%03d', 'Q%d', '%s', 'Q', '%s', '', '', %d, 0, 0, %d, 0, 0, 0)",
                 q > 1 ? ", " : "", q, q,
                 axis    ? "01,02,03,04,05,06,07,08,09,10"
                 : q % 2 ? "12345"
                         : "01,02,03,04",
                 axis    ? "a,b,c,d,e,f,g,h,i,j"
                 : q % 2 ? "A,B,C,D,E"
                         : "W,X,Y,Z",
                 q % 2 ? 1 : 3, axis ? 1 : 0);
        insert += row;
        create += ", Q" + std::to_string(q) + " varchar(10)";
    }
    if (!TabBenchRun(h, insert) || !TabBenchRun(h, create + ")"))
        return false;
    // A fixed seed makes every call produce the same answers, with or without the second axis.
    unsigned seed = 7;
    std::string batch;
    for (long r = 0; r < rows; r++) {
        char id[16];
        snprintf(id, sizeof id, "('%06ld'", r + 1);
        // The insert names no columns, so values must follow the order of create: id, questions,
        // first axis, second axis.
        batch += batch.empty() ? "insert into ans values " : ", ";
        batch += id;
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            batch += ", '" + TabBenchAnswer(q, seed) + "'";
        char axis[32];
        // The second axis advances once per ten rows, so 50 rows cover each pair of categories
        // once; r = 37 gives '08' and '4'.
        if (secondAxis)
            snprintf(axis, sizeof axis, ", '%02ld', '%ld')", 1 + r % 10, 1 + (r / 10) % 5);
        else
            snprintf(axis, sizeof axis, ", '%02ld')", 1 + r % 10);
        batch += axis;
        // Sends 500 rows per statement and the remainder at the last row: 1200 rows go as 500, 500
        // and 200.
        if (r % 500 == 499 || r + 1 == rows) {
            if (!TabBenchRun(h, batch))
                return false;
            batch.clear();
        }
    }
    db_disconn(h);
    return true;
}

// Adds to hits without clearing it, indexed by code from 1; a repeated code counts twice, so "33"
// adds 2 to hits[3].
void TabBenchHits(int q, const char *value, long hits[6])
{
    if (!value[0] || value[0] == '*')
        return;
    if (q % 2) {
        for (const char *v = value; *v; v++)
            if (*v >= '1' && *v <= '5')
                hits[*v - '0']++;
        return;
    }
    size_t length = strlen(value);
    // The length test keeps both characters of a pair inside the string; "0104" stops after two
    // pairs.
    for (size_t k = 0; k < 3 && 2 * k + 2 <= length; k++)
        if (value[2 * k] == '0' && value[2 * k + 1] >= '1' && value[2 * k + 1] <= '4')
            hits[value[2 * k + 1] - '0']++;
}
