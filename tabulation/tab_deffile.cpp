// The choice of the survey's definition file and the path file that remembers it; reads TESK_PAP of the file
// chosen, and makes a new definition file, with its sheet tables and sheet record, for a new name.
#include "tabulation/tab_deffile.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/msg_title.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/sheet/sht_tables.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_state.h"
#include <commdlg.h>
#include <cderr.h>
#include <cstdio>
#include <cstring>
#include <string>

void TabWritePathFile()
{
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", ScrWorkFolder(), g_tab.pathFile);
    FILE *file = fopen(path, "w");
    if (!file)
        return;
    // In label sub-mode the first field is read back as the whole path of the database file.
    if (g_tab.labelMode != 0)
        fprintf(file, "%s\\%s.mdb,%s\n", g_tab.defFolder, g_tab.defDatabase, g_tab.defDatabase);
    else
        fprintf(file, "%s,%s\n", g_tab.defFolder, g_tab.defDatabase);
    fclose(file);
}

// Characters that Windows refuses in a file name; double-byte characters are passed over whole.
static bool TabFileNameOk(const char *name)
{
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        if (IsDBCSLeadByteEx(932, *p) && p[1]) {
            p++;
            continue;
        }
        if (*p < 0x20 || strchr("\\/:*?\"<>|", *p))
            return false;
    }
    return true;
}

// The sheet record of a new definition: an A4 upright sheet read through the folder-fed scanner, with corner
// marks and numbered sheets, its answers in the table "回答データ" of the definition file itself, list headings
// by item name, and the key item "ID" (four digits) that numbers the sheets.
static int TabWriteNewSheetRecord(const char *name, const char *file)
{
    int paper = ShtOpenTable("TESK_PAP", "");
    if (paper < 0)
        return -1;
    db_clear(paper);
    db_setstr(paper, "ＯＣＲコード", "0001");
    db_setstr(paper, "ＯＣＲ用紙名", name);
    db_setstr(paper, "用紙サイズ", "Ａ４");
    db_setstr(paper, "用紙方向", "縦");
    db_setstr(paper, "テーブル", "回答データ");
    db_setstr(paper, "データベースＪ", file);
    db_setint(paper, "テーブル作成", 1);
    db_setint(paper, "予備１", 2);
    db_setint(paper, "LINESTYLE", 1);
    db_setint(paper, "プレプリント", 1);
    db_setint(paper, "印字カラー", 1);
    db_setint(paper, "既存データ", 1);
    db_setint(paper, "一覧表項目種別", 2); // the list's headings are the item names: items are placed without titles
    int rc = db_write(paper);
    db_close(paper);
    if (rc != 0)
        return -1;
    int index = ShtOpenTable("TESK_IDX", "");
    if (index < 0)
        return -1;
    db_clear(index);
    db_setstr(index, "ＯＣＲコード", "0001");
    db_setstr(index, "ＩＤＸコード", "01");
    db_setstr(index, "項目名", "ID");
    db_setint(index, "文字数", 4);
    rc = db_write(index);
    db_close(index);
    return rc == 0 ? 0 : -1;
}

int TabCreateDefinitionFile(const char *folder, const char *name)
{
    std::string file = std::string(folder) + "\\" + name + ".mdb";
    if (FilExists(file.c_str()) == 0) {
        MsgInfo("", "“%s”は、すでにあります。\n別の名前を入力してください。", file.c_str());
        return -1;
    }
    if (MsgYesNo("", "定義ファイル“%s”はありません。\n新しく作成しますか？\n（フォルダ：%s）", name, folder) != IDYES)
        return -1;
    (void)FilMakePath(folder);
    // A folder that cannot be written is found before any table is made.
    std::string probe = std::string(folder) + "\\~naloterb.tmp";
    FILE *test = fopen(probe.c_str(), "w");
    if (!test) {
        MsgInfo(
            "",
            "フォルダ“%s”に書き込めないため、定義ファイル“%s”を作成できません。\n書き込めるフォルダを選んでください。",
            folder, name);
        return -1;
    }
    fclose(test);
    (void)FilDelete(probe.c_str());
    ShtSetDataFolder(folder);
    ShtSetDataDb(name);
    ShtSetDataKind(DB_KIND_JET);
    ShtSetCurrentCode("0001");
    if (ShtCreateTables() != 0 || TabWriteNewSheetRecord(name, file.c_str()) != 0) {
        (void)FilDelete(file.c_str()); // nothing half made stays behind
        MsgInfo("", "定義ファイル“%s”を作成できませんでした。", file.c_str());
        return -1;
    }
    return 0;
}

// The chosen path as a definition file's folder and name, each short enough for the path file, the name given
// and holding no character a file name cannot hold. 0, or -1 after the message.
static int TabCheckDefinitionPath(const char *path, char (&folder)[MAX_PATH], char (&name)[MAX_PATH])
{
    FilDir(folder, path);
    FilTitle(name, path);
    // In label sub-mode the path file keeps the whole path "folder\name.mdb" in one field.
    size_t whole = strlen(folder) + 1 + strlen(name) + 4;
    if (strlen(folder) >= TAB_PATH_SIZE || strlen(name) >= TAB_PATH_SIZE ||
        (g_tab.labelMode != 0 && whole >= TAB_PATH_SIZE)) {
        if (g_tab.labelMode != 0)
            MsgInfo("", "“%s”は、パスが長すぎます。\nフォルダとファイル名を合わせて%dバイト以内にしてください。", path,
                    TAB_PATH_SIZE - 1);
        else
            MsgInfo("", "“%s”は、パスが長すぎます。\nフォルダとファイル名は、それぞれ%dバイト以内にしてください。",
                    path, TAB_PATH_SIZE - 1);
        return -1;
    }
    // The name as typed, after its folder: "A:B" is no drive and file but a name with a colon.
    const char *typed = strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path;
    if (!name[0] && TabFileNameOk(typed)) {
        MsgInfo("",
                "定義ファイルの名前が入力されていません。\n「ファイル名」に名前を入力して［開く］を押してください。");
        return -1;
    }
    if (!TabFileNameOk(typed) || strchr(path, ',')) { // the path file keeps folder and name between commas
        MsgInfo("",
                "“%s”は、定義ファイルの名前にできません。\n記号（\\ / : * ? \" < > | ,）を含まない名前にしてください。",
                typed);
        return -1;
    }
    return 0;
}

int TabTakeDefinitionFile(const char *path)
{
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    if (TabCheckDefinitionPath(path, folder, name) != 0)
        return -1;
    std::string file = std::string(folder) + "\\" + name + ".mdb";
    if (FilExists(path) != 0 && FilExists(file.c_str()) != 0 && TabCreateDefinitionFile(folder, name) != 0)
        return -1;
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, name);
    int result = 0;
    if (FilExists(file.c_str()) == 0) {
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

// The dialog's check of the name chosen, before it closes: a refused name keeps the dialog open after the
// message, for another name (the dialog itself takes "A:B" for a drive and a file, and fails on it).
static UINT_PTR CALLBACK TabFileDialogHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // The long title with the standard folder stays whole: the dialog is widened once it has laid itself out,
    // so that its controls follow the new size.
    constexpr UINT FIT_TITLE = WM_APP + 1;
    if (message == WM_NOTIFY && ((OFNOTIFYA *)lParam)->hdr.code == CDN_INITDONE) {
        PostMessageA(child, FIT_TITLE, 0, 0);
        return 0;
    }
    if (message == FIT_TITLE) {
        MsgFitTitle(GetParent(child), false);
        return 1;
    }
    if (message != WM_NOTIFY || ((OFNOTIFYA *)lParam)->hdr.code != CDN_FILEOK)
        return 0;
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    if (TabCheckDefinitionPath(((OFNOTIFYA *)lParam)->lpOFN->lpstrFile, folder, name) == 0)
        return 0;
    SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
    return 1;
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
    if (FilExists(pathFile) == 0 && g_tab.defFolder[0]) {
        snprintf(folder, sizeof folder, "%s\\", g_tab.defFolder);
    } else {
        // The install makes the standard folder; one removed since is made again, so the dialog opens there.
        snprintf(folder, sizeof folder, "%s\\%s", ScrWorkFolder(), standard);
        (void)FilMakePath(folder);
        snprintf(folder, sizeof folder, "%s\\%s\\", ScrWorkFolder(), standard);
    }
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
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    ofn.lpfnHook = TabFileDialogHook;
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
