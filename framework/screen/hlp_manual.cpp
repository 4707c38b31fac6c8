// The manual launcher: finds the PDF reader, keeps its path in TESK_SET (LKPATH2) and starts it on a
// manual. The reader is started directly with its path and the manual quoted, never through a shell.
#include "framework/screen/hlp_manual.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include <windows.h>
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include <string>

static char SystemDrive()
{
    char folder[MAX_PATH] = "C";
    GetSystemDirectoryA(folder, sizeof folder);
    return folder[0];
}

// The first reader that exists under one entry of the Adobe folder.
static bool TryEntry(char drive, const char *folder, const char *entry, char *path)
{
    bool reader = strncmp(entry, "Reader", 6) == 0, acrobat = strncmp(entry, "Acrobat", 7) == 0;
    if (!reader && !acrobat)
        return false;
    snprintf(path, HLP_READER_PATH_SIZE, "%c:\\%s\\Adobe\\%s\\Reader\\AcroRd32.exe", drive, folder, entry);
    if (FilExists(path) == 0)
        return true;
    if (acrobat) {
        snprintf(path, HLP_READER_PATH_SIZE, "%c:\\%s\\Adobe\\%s\\Acrobat\\Acrobat.exe", drive, folder, entry);
        if (FilExists(path) == 0)
            return true;
    }
    path[0] = '\0';
    return false;
}

int HlpFindReaderIn(const char *folder, char *path)
{
    path[0] = '\0';
    char drive = SystemDrive();
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%c:\\%s\\Adobe\\*.*", drive, folder);
    if (!ScrIsRelvan())
        MsgInfo("", "“%s”を探索します。", pattern);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    bool ok = false;
    do { // every entry counts, the first one too; only "." and ".." are not readers
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            ok = TryEntry(drive, folder, found.cFileName, path);
    } while (!ok && FindNextFileA(search, &found));
    FindClose(search);
    return ok ? 0 : -1;
}

int HlpFindReader(char *path)
{
    if (HlpFindReaderIn("Program Files", path) == 0)
        return 0;
    return HlpFindReaderIn("Program Files (x86)", path);
}

// TESK_SET of TESKINIT, positioned on its first row; -1 when it cannot be opened. hasRow tells whether a
// row was found.
static int OpenSettings(bool &hasRow)
{
    int set = db_open(ScrWorkFolder(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
    hasRow = set >= 0 && db_toppos(set, "設定コード") == 0;
    return set;
}

// The reader's path: the kept one when it exists, else one found and kept. -1 when there is none.
static int ReaderPath(char *path)
{
    bool hasRow = false;
    int set = OpenSettings(hasRow);
    path[0] = '\0';
    if (hasRow)
        StrCopy(path, HLP_READER_PATH_SIZE, db_tostr(set, "LKPATH2"));
    StrTrim(path, 0);
    if (path[0] && FilProbe(path) != 0) {
        MsgInfo("", "フォルダ“%s”は存在しません。他の「Adobe Reader」をサーチします。", path);
        path[0] = '\0';
    }
    int rc = 0;
    if (!path[0]) {
        if (HlpFindReader(path) != 0) {
            MsgInfo("", "「Adobe Reader」が見つかりません。\n"
                        "「Adobe Reader」がインストールされていない場合は、「Adobe」のWebサイトから「Adobe "
                        "Reader」をダウンロードし、インストールしてください。\n"
                        "インストールされている場合は、〔Ctrl〕を押しながら、ヘルプのアイコンを押して、使用する「Adobe "
                        "Reader」を選択してください。");
            rc = -1;
        } else if (hasRow) {
            db_setstr(set, "LKPATH2", path);
            (void)db_rewrite(set);
        }
    }
    if (set >= 0)
        db_close(set);
    return rc;
}

int HlpOpenManual(const char *file)
{
    char reader[HLP_READER_PATH_SIZE];
    if (ReaderPath(reader) != 0)
        return -1;
    std::string command = std::string("\"") + reader + "\" \"" + ScrProgramFolder() + "\\マニュアル\\" + file + "\"";
    std::string writable = command; // CreateProcessA may write into the command line
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(reader, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        MsgInfo("",
                "「Adobe Reader」を起動できません。\n\n%s\n\n使用する「Adobe "
                "Reader」を選択する場合は、〔Ctrl〕→「操作説明書」を押し"
                "てください。",
                command.c_str());
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

int HlpChooseReader()
{
    char path[128] = "*.exe", folder[MAX_PATH];
    snprintf(folder, sizeof folder, ScrIsRelvan() ? "%c:\\Program Files\\Adobe" : "%c:\\Program Files (x86)\\Adobe",
             SystemDrive());
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = "*.exe\0*.exe\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrInitialDir = folder;
    dialog.lpstrTitle = "「Adobe Reader」選択";
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog))
        return -1;
    if (!path[0])
        return 0;
    bool hasRow = false;
    int set = OpenSettings(hasRow);
    if (hasRow) {
        db_setstr(set, "LKPATH2", path);
        (void)db_rewrite(set);
    }
    if (set >= 0)
        db_close(set);
    MsgInfo("", "「%s」を設定しました。", path);
    return 0;
}
