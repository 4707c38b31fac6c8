// A survey written by plain SQL for the counting tests: 調査項目 with every column the loading reads, and an
// answer table whose first column is ID and whose other columns are text answers.
#pragma once
#include "db/db.h"
#include <cstdio>
#include <string>
#include <vector>

struct TabItemRow {
    std::string name, codes, choices;
    int maxAnswers = 1, digits = 0, axis1 = 0, axis2 = 0, check05 = 0, check06 = 0, print1 = 0;
};

// A value as a quoted SQL literal (quotes doubled).
inline std::string TabSqlText(const std::string &value)
{
    std::string out = "'";
    for (char c : value)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// An identifier as the database layer names it on the kind: a server's in lower case.
inline std::string TabIdent(int kind, const std::string &name)
{
    std::string out = name;
    if (kind == DB_KIND_SERVER)
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = (char)(c - 'A' + 'a');
    return "\"" + out + "\"";
}

inline int TabRunAll(int h, const std::vector<std::string> &statements)
{
    for (const std::string &sql : statements)
        if (db_runsql(h, sql.c_str(), 1) != 0)
            return -1;
    return 0;
}

// Drops and creates 調査項目 with rows 001, 002, ... in the order given; 0 or -1.
inline int TabWriteItems(const char *folder, const char *database, int kind, const std::vector<TabItemRow> &rows)
{
    int h = db_connect(folder, database, "調査項目", kind);
    if (h < 0)
        return -1;
    std::string create =
        "create table \"調査項目\" (\"質問コード\" varchar(3) primary key, \"項目名\" varchar(30), "
        "\"カウントデータ\" varchar(255), \"質問内容\" varchar(255), \"選択肢\" varchar(255), "
        "\"選択肢２\" varchar(255), \"選択肢３\" varchar(255), \"最大回答数\" smallint, \"桁数\" smallint, "
        "\"最大件数\" smallint";
    for (int i = 1; i <= 6; i++)
        create += ", \"チェック0" + std::to_string(i) + "\" smallint default 0";
    for (int k = 1; k <= 14; k++) {
        char columns[64];
        snprintf(columns, sizeof columns, ", \"印字%02d\" smallint default 0, \"改頁%02d\" smallint default 0", k, k);
        create += columns;
    }
    create += ")";
    db_runsql(h, "drop table if exists \"調査項目\"", 1);
    std::vector<std::string> sql = {create};
    int n = 0;
    for (const TabItemRow &r : rows) {
        char code[8];
        snprintf(code, sizeof code, "%03d", ++n);
        std::string c1 = r.choices.substr(0, 255), c2 = r.choices.size() > 255 ? r.choices.substr(255, 255) : "",
                    c3 = r.choices.size() > 510 ? r.choices.substr(510, 255) : "";
        sql.push_back(
            "insert into \"調査項目\" (\"質問コード\", \"項目名\", \"カウントデータ\", \"質問内容\", \"選択肢\", "
            "\"選択肢２\", \"選択肢３\", \"最大回答数\", \"桁数\", \"最大件数\", \"チェック01\", \"チェック02\", "
            "\"チェック05\", \"チェック06\", \"印字01\") values ('" +
            std::string(code) + "', " + TabSqlText(r.name) + ", " + TabSqlText(r.codes) + ", 'Q', " + TabSqlText(c1) +
            ", " + TabSqlText(c2) + ", " + TabSqlText(c3) + ", " + std::to_string(r.maxAnswers) + ", " +
            std::to_string(r.digits) + ", 0, " + std::to_string(r.axis1) + ", " + std::to_string(r.axis2) + ", " +
            std::to_string(r.check05) + ", " + std::to_string(r.check06) + ", " + std::to_string(r.print1) + ")");
    }
    int rc = TabRunAll(h, sql);
    db_disconn(h);
    return rc;
}

// Drops and creates the answer table: ID and one text column per name; rows of values in that order.
inline int TabWriteAnswers(const char *folder, const char *database, int kind, const char *table,
                           const std::vector<std::string> &columns, const std::vector<std::vector<std::string>> &rows)
{
    int h = db_connect(folder, database, table, kind);
    if (h < 0)
        return -1;
    std::string drop = "drop table if exists " + TabIdent(kind, table);
    db_runsql(h, drop.c_str(), 1);
    std::string create =
        "create table " + TabIdent(kind, table) + " (" + TabIdent(kind, "ID") + " varchar(8) primary key";
    for (const std::string &c : columns)
        create += ", " + TabIdent(kind, c) + " varchar(255)";
    std::vector<std::string> sql = {create + ")"};
    // Rows in statements of 200 each: one commit per statement keeps a large table quick to write.
    int id = 0;
    std::string insert;
    for (size_t r = 0; r < rows.size(); r++) {
        char key[16];
        snprintf(key, sizeof key, "%06d", ++id);
        insert += insert.empty() ? "insert into " + TabIdent(kind, table) + " values " : std::string(", ");
        insert += std::string("('") + key + "'";
        for (const std::string &v : rows[r])
            insert += ", " + TabSqlText(v);
        insert += ")";
        if (r % 200 == 199 || r + 1 == rows.size())
            sql.push_back(insert), insert.clear();
    }
    int rc = TabRunAll(h, sql);
    db_disconn(h);
    return rc;
}
