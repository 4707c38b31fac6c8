// The choice of the survey's definition file and the path file that remembers it; reads TESK_PAP of the file
// chosen.
#include "tabulation/tab_deffile.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_state.h"
#include <commdlg.h>
#include <cderr.h>
#include <cstdio>
#include <cstring>

void TabWritePathFile()
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", ScrWorkFolder(), g_tab.pathFile);
    FILE *file = fopen(path, "w");
    if (!file)
        return;
    fprintf(file, "%s,%s\n", g_tab.defFolder, g_tab.defDatabase);
    fclose(file);
}

int TabTakeDefinitionFile(const char *path)
{
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    FilDir(folder, path);
    FilTitle(name, path);
    if (strlen(folder) >= TAB_PATH_SIZE || strlen(name) >= TAB_PATH_SIZE) {
        MsgInfo("", "“%s”は、パスが長すぎます。\nフォルダとファイル名は、それぞれ%dバイト以内にしてください。", path,
                TAB_PATH_SIZE - 1);
        return -1;
    }
    if (!name[0] || strchr(path, ',')) { // the path file keeps folder and name between commas
        MsgInfo("", "“%s”は、定義ファイルとして選択できません。", path);
        return -1;
    }
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, name);
    int result = 0;
    if (FilExists(path) == 0) {
        int paper = db_openx(folder, name, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
        if (paper > 0) {
            if (db_toppos(paper, "\"ＯＣＲコード\"") == 0)
                result = db_getstr(paper, g_tab.serverKind <= 1 ? "データベースＪ" : "データベースＳ")[0] ? 0 : 1;
            db_close(paper);
        }
    }
    TabWritePathFile();
    TabReadPathFile();
    FldSetText("定義矢印", "");
    FldSetText("設定矢印", "");
    MsgInfo("", "“%s”が選択されました。\n以降の処理は、このファイルの定義内容に基づいて行います。", g_tab.defDatabase);
    return result;
}

int TabChooseDefinitionFile()
{
    const char *standard = g_tab.progMode == 2 ? "join" : "teigi";
    char title[512], folder[MAX_PATH], file[MAX_PATH] = "*.mdb", fileTitle[MAX_PATH] = "", pathFile[MAX_PATH];
    snprintf(title, sizeof title,
             g_tab.progMode == 2 ? "フォーマット定義ファイル選択（新規作成する場合は「ファイル名」に名前を入力して["
                                   "開く]）【標準フォルダ：%s\\join】"
                                 : "フォーマット定義ファイル選択（新規作成する場合は「ファイル名」に名前を入力して["
                                   "開く]）【標準フォルダ：%s\\teigi】",
             ScrWorkFolder());
    snprintf(pathFile, sizeof pathFile, "%s\\%s", ScrWorkFolder(), g_tab.pathFile);
    if (FilExists(pathFile) == 0)
        snprintf(folder, sizeof folder, "%s\\", g_tab.defFolder);
    else
        snprintf(folder, sizeof folder, "%s\\%s\\", ScrWorkFolder(), standard);
    static const char filter[] = "*.mdb\0*.mdb\0";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
            MsgInfo("", "選択されたファイルのパスが長すぎます。\n%dバイト以内のパスのファイルを選択してください。",
                    MAX_PATH - 1);
            return -1;
        }
        return -1; // cancelled: the definition file stays
    }
    return TabTakeDefinitionFile(file);
}
