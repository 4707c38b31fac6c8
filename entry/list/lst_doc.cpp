// The list's table documentation: what a developer needs to see of the open list without a debugger.
#include "entry/list/lst_doc.h"
#include "common/msg.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "framework/screen/scr_slot.h"
#include <cstdarg>
#include <cstdio>
#include <string>
#include <windows.h>

static void LstDocAdd(std::string &doc, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void LstDocAdd(std::string &doc, const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    doc += line;
}

// The document's text (Windows line ends are added when it is written).
static std::string LstTableDocText(const ScrSlot &slot, const char *title)
{
    const LstBinding &b = LstGetBinding();
    const std::string rule = std::string(84, '-') + "\n";
    std::string doc;
    LstDocAdd(doc, "【%s】(%s.TXT)\n\n", title, slot.screenName);
    LstDocAdd(doc, "  データベース名：%s\n", b.database);
    LstDocAdd(doc, "  テーブル名　　：%s\n", b.table);
    LstDocAdd(doc, "  インデックス名：%s\n", LstSlotKeyField(g_lst.slot));
    doc += "\n〔カラム(フィールド)情報〕\n" + rule;
    doc += "  No     タ イ ト ル        カラム名  桁数               結 合 条 件\n" + rule;
    for (int d = 0; d < LstColumnCount(); d++) {
        const LstColumn *c = LstColumnAt(d);
        const LstColumn *shown = LstVisibleAt(LstGridOfColumn(d));
        LstDocAdd(doc, "  %02d %-20s %-12s %2d ", d + 1, c->title, c->name, c->size);
        LstDocAdd(doc, "%-12s \n", shown ? shown->join : "");
    }
    doc += rule;
    if (LstWhereCount() > 0) {
        doc += "\n〔セレクト条件〕\n";
        for (int i = 0; i < LstWhereCount(); i++)
            LstDocAdd(doc, "   %-12s＝%s\n", LstWhereColumn(i), LstWhereValue(i));
    }
    int count = db_count(LstHandle());
    LstRestoreTop(); // the count ran on the cursor's statement
    LstDocAdd(doc, "\n〔件　数〕\n   %d 件\n", count);
    doc += "\n〔ｽﾃｰﾄﾒﾝﾄ〕\n   " + std::string(LstSelectText()) + "\n";
    return doc;
}

int LstWriteTableDoc()
{
    const ScrSlot *slot = ScrSlotAt(g_lst.slot);
    if (!slot || LstHandle() <= 0)
        return -1;
    std::string name = std::string(slot->screenName) + ".TXT";
    if (MsgYesNo("", "ドキュメントファイル“%s”を出力します。", name.c_str()) != IDYES)
        return 0;
    char title[SCR_TITLE_SIZE] = "";
    GetWindowTextA(slot->window, title, sizeof title);
    std::string doc = LstTableDocText(*slot, title);
    FILE *file = fopen(name.c_str(), "w"); // text mode: every line ends CR LF
    bool written = file && fputs(doc.c_str(), file) >= 0;
    if (file && fclose(file) != 0)
        written = false;
    if (!written) {
        if (file)
            DeleteFileA(name.c_str()); // no half-written document is left behind
        MsgInfo("", "ドキュメントファイル“%s”を出力できません。", name.c_str());
        return -1;
    }
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    // The path quoted: a blank in the folder would otherwise split it into two arguments.
    std::string command = "NOTEPAD.EXE \"" + std::string(folder) + "\\" + name + "\"";
    UINT result = WinExec(command.c_str(), SW_SHOWNORMAL);
    if (result < 32) {
        MsgInfo("", "“%s”を起動できません。(%d)", command.c_str(), (int)result);
        return -1;
    }
    return 0;
}
