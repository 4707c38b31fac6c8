// The manual launcher: opens a manual of the program folder with the reader the user chose (its path kept in
// TESK_SET, LKPATH2), started directly with its path and the manual quoted, else through the shell's open verb.
#include "framework/screen/hlp_manual.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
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

// The reader the user chose and the settings keep; false when none is kept, or the kept one is gone (said).
static bool KeptReader(char *path)
{
    bool hasRow = false;
    int set = OpenSettings(hasRow);
    path[0] = '\0';
    if (hasRow)
        StrCopy(path, HLP_READER_PATH_SIZE, db_tostr(set, "LKPATH2"));
    if (set >= 0)
        db_close(set);
    StrTrim(path, 0);
    if (path[0] && FilProbe(path) != 0) {
        MsgInfo("", "フォルダ“%s”は存在しません。PDFを開く既定のプログラムで開きます。", path);
        path[0] = '\0';
    }
    return path[0] != '\0';
}

// Starts the chosen reader on the manual, the reader and the manual quoted, never through a shell.
static int StartReader(const char *reader, const std::string &manual)
{
    std::string command = std::string("\"") + reader + "\" \"" + manual + "\"";
    std::string writable = command; // CreateProcessA may write into the command line
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(reader, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        MsgInfo("",
                "PDFを表示するプログラムを起動できません。\n\n%"
                "s\n\n使用するプログラムを選択する場合は、〔Ctrl〕を押しながら「マニュアル」を押してください。",
                command.c_str());
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

int HlpOpenManual(const char *file)
{
    std::string manual = std::string(ScrProgramFolder()) + "\\マニュアル\\" + file;
    if (FilExists(manual.c_str()) != 0) {
        MsgInfo("", "マニュアル“%s”がありません。\nプログラムをもう一度インストールすると、マニュアルも作られます。",
                manual.c_str());
        return -1;
    }
    char reader[HLP_READER_PATH_SIZE];
    if (KeptReader(reader))
        return StartReader(reader, manual);
    // The shell's open verb: the PDF viewer the machine has (under Wine, the desktop's).
    HINSTANCE opened = ShellExecuteA(GetActiveWindow(), "open", manual.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if ((INT_PTR)opened <= 32) {
        MsgInfo("",
                "PDFを表示するプログラムがないため、マニュアルを開けません。\n\n%s\n\nPDFを表示するプログラム"
                "（Debian ではパッケージ evince）を入れるか、〔Ctrl〕を押しながら「マニュアル」を押して、使用する"
                "プログラムを選択してください。",
                manual.c_str());
        return -1;
    }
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
