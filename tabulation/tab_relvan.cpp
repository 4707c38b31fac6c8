// The count tables of survey items: writes their definition files into the work folder and starts the
// count-table editor RELVAN on them; reads the answer database only to learn whether a table exists.
#include "tabulation/tab_relvan.h"
#include "common/msg.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_survey.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// RELVAN missing from the program folder: the program named with the folder it was looked for in.
static const char MISSING_PROGRAM[] =
    "起動するプログラムが設定されていません。\n“RELVAN.EXE”がプログラムのフォルダ“%s”にありません。";
static const char WIDTH_HINT[] =
    "この処理は、「カウントデータ」または「選択肢」が入力欄（765バイト）に収まらない場合に行ってください。";

int TabEditCountTable(const char *itemName, const char *countData, const char *choices)
{
    int width = atoi(countData);
    if (width < 1 || width > 30) {
        MsgInfo("",
                "%s\n\nこの機能を有効にする場合は、“%s”の行の「カウントデータ」の欄に、「カウントデータ」の桁数(1～30)"
                "を設定してください。",
                WIDTH_HINT, itemName);
        return -1;
    }
    // The item name becomes a table, a file and a word of RELVAN's command line: checked before any use.
    if (FldCheckTableName(itemName, "項目名") != 0)
        return -1;
    int table = db_openx(g_survey.answerFolder, g_survey.answerDatabase, itemName, -1, "", "", "");
    if (table < 0) {
        if (choices[0]) {
            MsgInfo("",
                    "%s\n〔はい〕を押すと、一覧表形式の入力画面を表示しますので、そこで「カウントデータ」と「選択肢」"
                    "の登録を行ってください。\n\nこの機能を有効にする場合は、“%s”の行の「選択肢」の欄は空白にしてくだ"
                    "さい。\n\n「カウントデータ」の桁数は“%d”に設定します。",
                    WIDTH_HINT, itemName, width);
            return -1;
        }
        if (MsgYesNo("",
                     "%s\n〔はい〕を押すと、一覧表形式の入力画面を表示しますので、そこで「カウントデータ」と「選択肢」"
                     "の登録を行ってください。\n\n「カウントデータ」の桁数は“%d”に設定します。",
                     WIDTH_HINT, width) != IDYES)
            return -1;
    } else {
        db_close(table);
    }
    if (TabWriteCountSpc(itemName, width) != 0)
        return -1;
    return TabStartRelvan(itemName, g_survey.answerFolder, g_survey.answerDatabase);
}

int TabWriteCountSpc(const char *itemName, int codeWidth)
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s.spc", ScrWorkFolder(), itemName);
    char text[512];
    snprintf(text, sizeof text,
             "FIELD\n\"ｺｰﾄﾞ\",\"char*\",\"CODE\",%d,0,0,\"\",%d\n\"選　択　肢\",\"char*\",\"DATA\",40,0,0,\"\",40\n"
             "INDEX\n\"CODE\",\"\"\nEND\n",
             codeWidth, codeWidth <= 2 ? 4 : codeWidth);
    return TabWriteFileWhole(path, text);
}

// RELVAN reads its words at single blanks and takes no quotes: a word must hold none of them, nor a path
// step that leads elsewhere. A folder keeps its own separators.
static bool TabRelvanWordOk(const char *word, bool folder)
{
    if (strchr(word, ' ') || strchr(word, '"') || strchr(word, '\'') || strchr(word, '\t') || strstr(word, ".."))
        return false;
    if (folder)
        return true;
    for (const unsigned char *p = (const unsigned char *)word; *p; p++) {
        if (IsDBCSLeadByteEx(932, *p) && p[1]) {
            p++;
            continue;
        }
        if (*p == '\\' || *p == '/' || *p == ':')
            return false;
    }
    return true;
}

int TabStartRelvan(const char *itemName, const char *folder, const char *database)
{
    if (!itemName[0] || !TabRelvanWordOk(itemName, false) || !TabRelvanWordOk(folder, true) ||
        !TabRelvanWordOk(database, false)) {
        MsgInfo("", "“%s”“%s”“%s”には空白・引用符・区切り記号が含まれているため、集計表の編集を起動できません。",
                itemName, folder, database);
        return -1;
    }
    std::string program = std::string(ScrProgramFolder()) + "\\RELVAN.EXE";
    std::string line = "\"" + program + "\" " + itemName + " " + folder + "  " + database;
    if (GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MsgInfo("", MISSING_PROGRAM, ScrProgramFolder());
        return -1;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    std::string mutableLine = line;
    if (!CreateProcessA(program.c_str(), &mutableLine[0], nullptr, nullptr, FALSE, 0, nullptr, ScrWorkFolder(),
                        &startup, &process)) {
        DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND)
            MsgInfo("", "プログラムのフォルダが見つかりません。(%s)", ScrProgramFolder());
        else if (error == ERROR_DIRECTORY)
            MsgInfo("", "プログラムのフォルダが見つかりません。(%s)", ScrWorkFolder());
        else if (error == ERROR_FILE_NOT_FOUND)
            MsgInfo("", MISSING_PROGRAM, ScrProgramFolder());
        else
            MsgInfo("", "“%s”を起動できません。(%lu)", line.c_str(), error);
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

int TabExtraCommand(int value)
{
    (void)value;
    return 0;
}
