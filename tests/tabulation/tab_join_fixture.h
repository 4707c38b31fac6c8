// Source definition files of a join, written by plain table calls: the sheet row naming the output table,
// the index item, the sheet items, screen "101" and the output table with its rows (no primary key, so
// that a key can occur twice). The output tables lie on the kind under test.
#pragma once
#include "db/db.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <string>
#include <vector>

struct JoinItem {
    std::string name, edit, overlay; // edit "ﾁｪｯｸ" or "半角"
    int chars;
};

struct JoinSourceSpec {
    std::string file;                           // the definition file's name, without ".mdb"
    std::string dataDb, table;                  // its output database and table (empty database: none set)
    std::vector<JoinItem> items;                // the first item is the index item
    std::vector<std::string> extraFields;       // screen fields that are no items
    std::vector<std::vector<std::string>> rows; // values of the items in order (then the extra fields)
    bool paperRow = true;
};

// Empties an open table (a fixture written again).
inline void JoinClear(int h, const char *table)
{
    if (h > 0)
        (void)db_exec(h, ("delete from \"" + std::string(table) + "\"").c_str());
}

inline int JoinWriteRow(int h, const std::vector<std::pair<const char *, std::string>> &values)
{
    db_clear(h);
    for (const auto &v : values)
        db_fromstr(h, v.first, v.second.c_str());
    return db_write(h);
}

// The definition file of one source in folder, and its output table on kind (dataFolder for file kinds).
inline int JoinWriteSource(const std::string &folder, const std::string &dataFolder, int kind, const JoinSourceSpec &s)
{
    const char *db = s.file.c_str();
    int paper = db_open(folder.c_str(), db, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    int index = db_open(folder.c_str(), db, "TESK_IDX", DB_KIND_JET, "TESKDATA", "TESK_IDX", "");
    int fields = db_open(folder.c_str(), db, "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", "");
    int screen = db_open(folder.c_str(), db, "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL", "");
    int screenFields = db_open(folder.c_str(), db, "S_FIELD", DB_KIND_JET, "FSCRTBL3", "FLDTBL", "");
    int rc = paper > 0 && index > 0 && fields > 0 && screen > 0 && screenFields > 0 ? 0 : -1;
    JoinClear(paper, "TESK_PAP");
    JoinClear(index, "TESK_IDX");
    JoinClear(fields, "TESK_FLD");
    JoinClear(screen, "S_SCREEN");
    JoinClear(screenFields, "S_FIELD");
    if (rc == 0 && s.paperRow)
        rc |= JoinWriteRow(paper, {{"ＯＣＲコード", "0001"},
                                   {"データベースＪ", s.dataDb.empty() ? "" : folder + "\\" + s.dataDb + ".MDB"},
                                   {"テーブル", s.table}});
    if (rc == 0)
        rc |= JoinWriteRow(index, {{"ＯＣＲコード", "0001"}, {"ＩＤＸコード", "01"}, {"項目名", s.items[0].name}});
    if (rc == 0)
        rc |= JoinWriteRow(screen, {{"SCRCODE", "101"}, {"SCRTITLE", s.file}});
    int n = 0;
    std::vector<std::string> columns;
    for (const JoinItem &item : s.items) {
        char area[8], code[8];
        snprintf(area, sizeof area, "%04d", ++n);
        snprintf(code, sizeof code, "%04d", n);
        if (rc == 0) {
            db_clear(fields);
            db_setstr(fields, "ＯＣＲコード", "0001");
            db_setstr(fields, "領域コード", area);
            db_setstr(fields, "領域名", item.name.c_str());
            db_setstr(fields, "編集", item.edit.c_str());
            db_setstr(fields, "タイトル", ("問" + item.name).c_str());
            ShtSetSplitText(fields, "重ね文字", item.overlay.c_str());
            db_setint(fields, "文字数", item.chars);
            db_setint(fields, "少数部桁数", 1);
            db_setint(fields, "配列開始", -1);
            rc |= db_write(fields);
        }
        if (rc == 0)
            rc |= JoinWriteRow(screenFields, {{"SCRCODE", "101"},
                                              {"FLDCODE", code},
                                              {"FLDNAME", item.name},
                                              {"FLDTITLE", item.name},
                                              {"FLDRMSU", std::to_string(item.chars)}});
        columns.push_back(item.name);
    }
    for (const std::string &extra : s.extraFields) {
        char code[8];
        snprintf(code, sizeof code, "%04d", ++n);
        if (rc == 0)
            rc |= JoinWriteRow(
                screenFields,
                {{"SCRCODE", "101"}, {"FLDCODE", code}, {"FLDNAME", extra}, {"FLDTITLE", extra}, {"FLDRMSU", "10"}});
        columns.push_back(extra);
    }
    for (int h : {paper, index, fields, screen, screenFields})
        if (h > 0)
            db_close(h);
    if (rc != 0 || s.dataDb.empty() || s.table.empty())
        return rc;
    int out = db_connect(dataFolder.c_str(), s.dataDb.c_str(), s.table.c_str(), kind);
    if (out < 0)
        return -1;
    db_runsql(out, ("drop table if exists " + TabIdent(kind, s.table)).c_str(), 1);
    std::string create = "create table " + TabIdent(kind, s.table) + " (";
    for (size_t c = 0; c < columns.size(); c++)
        create += (c ? ", " : "") + TabIdent(kind, columns[c]) + " varchar(30)";
    std::vector<std::string> sql = {create + ")"};
    for (const auto &row : s.rows) {
        std::string insert = "insert into " + TabIdent(kind, s.table) + " values (";
        for (size_t c = 0; c < row.size(); c++)
            insert += (c ? ", " : "") + TabSqlText(row[c]);
        sql.push_back(insert + ")");
    }
    rc = TabRunAll(out, sql);
    db_disconn(out);
    return rc;
}
