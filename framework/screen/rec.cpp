// The table-drop question: asks twice when the table holds records, then drops it through the database
// layer, which quotes the table's name.
#include "framework/screen/rec.h"
#include "common/msg.h"
#include "db/db.h"

int RecDropTableAsk(const char *database, const char *table)
{
    if (!database || !database[0]) {
        MsgInfo("", "データベース名が設定されていません。");
        return -1;
    }
    if (!table || !table[0]) {
        MsgInfo("", "テーブル名が設定されていません。");
        return -1;
    }
    if (MsgYesNo("", "データベース“%s”のテーブル“%s”を削除してもよろしいですか？", database, table) != IDYES)
        return 0;
    int handle = db_openx("", database, table, -1, table, "", "");
    if (handle < 0) {
        MsgInfo("", "テーブル“%s”は作成されていません。", table);
        return -1;
    }
    long count = db_count(handle);
    db_close(handle);
    if (count > 0 && MsgYesNo("", "“%ld”件のデータが登録されていますが、削除してもよろしいですか？", count) != IDYES)
        return 0;
    if (db_droptbl("", database, table) != 0) {
        MsgInfo("", "データベース“%s”のテーブル“%s”は削除できません。", database, table);
        return -1;
    }
    MsgInfo("", "データベース“%s”のテーブル“%s”を削除しました。", database, table);
    return 0;
}
