// A survey's question table 調査項目 written by plain SQL for the tests that read it: per row its code, item
// name, question text, チェック05, チェック06 and the print and break flags of output kinds 1 to 14 as digit
// strings (digit k-1 for kind k; missing digits are 0).
#pragma once
#include "db/db.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct TabQuestionRow {
    const char *code, *name, *text;
    int check05, check06;
    const char *print, *breaks;
};

// Drops and creates the table (with flag columns up to flagColumns) and inserts the rows; 0 or -1.
inline int TabWriteQuestionTable(const char *folder, const char *database, int kind,
                                 const std::vector<TabQuestionRow> &rows, int flagColumns = 14)
{
    int h = db_connect(folder, database, "調査項目", kind);
    if (h < 0)
        return -1;
    std::string create = "create table \"調査項目\" (\"質問コード\" varchar(3) primary key, \"項目名\" varchar(30), "
                         "\"質問内容\" varchar(255), \"チェック05\" smallint, \"チェック06\" smallint";
    for (int k = 1; k <= flagColumns; k++) {
        char columns[64];
        snprintf(columns, sizeof columns, ", \"印字%02d\" smallint, \"改頁%02d\" smallint", k, k);
        create += columns;
    }
    create += ")";
    db_runsql(h, "drop table if exists \"調査項目\"", 1);
    int rc = db_runsql(h, create.c_str(), 1) == 0 ? 0 : -1;
    for (const TabQuestionRow &r : rows) {
        std::string names = "\"質問コード\", \"項目名\", \"質問内容\", \"チェック05\", \"チェック06\"";
        std::string values = std::string("'") + r.code + "', '" + r.name + "', '" + r.text + "', " +
                             std::to_string(r.check05) + ", " + std::to_string(r.check06);
        for (int k = 1; k <= flagColumns; k++) {
            char columns[64];
            snprintf(columns, sizeof columns, ", \"印字%02d\", \"改頁%02d\"", k, k);
            names += columns;
            auto digit = [k](const char *flags) { return (int)strlen(flags) >= k ? flags[k - 1] - '0' : 0; };
            values += ", " + std::to_string(digit(r.print)) + ", " + std::to_string(digit(r.breaks));
        }
        std::string insert = "insert into \"調査項目\" (" + names + ") values (" + values + ")";
        if (rc == 0 && db_runsql(h, insert.c_str(), 1) != 0)
            rc = -1;
    }
    db_disconn(h);
    return rc;
}
