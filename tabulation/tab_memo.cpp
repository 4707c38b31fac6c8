// The free-answer image list: owns the image folder, reads and writes its TESK_MEM row in the work folder's
// TESKINIT, and tiles the image files of the folder onto the output device.
#include "tabulation/tab_memo.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include "tabulation/tab_survey.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char g_tabImageFolder[MAX_PATH];

int TabLoadMemoFolder(const char *jobName)
{
    if (g_tab.progMode != 2)
        return 0;
    int memo = db_open(ScrWorkFolder(), "TESKINIT", "TESK_MEM", DB_KIND_JET, "TESKDATA", "TESK_MEM", "");
    if (memo < 0)
        return 0; // the layer said why; the folder stays as it was
    if (db_search(memo, jobName, "MEMCODE") != 0) {
        snprintf(g_tabImageFolder, sizeof g_tabImageFolder, "%s\\data", ScrProgramFolder());
        db_clear(memo);
        db_setstr(memo, "MEMCODE", jobName);
        db_setstr(memo, "CSVFILE", g_tabImageFolder);
        (void)db_write(memo); // a failed write has its message; the folder holds for this run
    } else {
        StrCopy(g_tabImageFolder, sizeof g_tabImageFolder, db_getstr(memo, "CSVFILE"));
    }
    db_close(memo);
    return 0;
}

// "IMG_" + anything + "_NN" + "." + extension: the number's images only.
static bool TabIsNumberedImage(const char *name, int number)
{
    const char *dot = strrchr(name, '.');
    if (strncmp(name, "IMG_", 4) != 0 || !dot || dot - name < 7)
        return false;
    char tail[8];
    snprintf(tail, sizeof tail, "_%02d", number);
    return strncmp(dot - 3, tail, 3) == 0 && dot - 3 >= name + 3;
}

// The file names of the number in the folder, sorted by name.
static std::vector<std::string> TabImageFiles(const char *folder, int number)
{
    std::vector<std::string> names;
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\IMG_*_%02d.*", folder, number);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && TabIsNumberedImage(found.cFileName, number))
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

int TabPrintImageList(int mode, int number)
{
    std::vector<std::string> names = TabImageFiles(g_tabImageFolder, number);
    if (names.empty())
        return -1;
    int lines = g_prn.line > 0 ? g_prn.line : 1, columns = g_prn.rcnt > 0 ? g_prn.rcnt : 1;
    int row = 0, column = 0, used = 0;
    std::string skipped;
    for (const std::string &name : names) {
        if (mode == OUT_PREVIEW && RptPageFull())
            break;
        std::string path = std::string(g_tabImageFolder) + "\\" + name;
        int width = 0, height = 0;
        if (ImgFileSize(path.c_str(), &width, &height) != 0) {
            skipped += "\n" + name;
            continue;
        }
        // The page a full one ended is begun before its first image (the open began the first).
        if (used == 0 && (OutAbortIfCancelled() != 0 || OutBeginPage() != 0))
            break;
        if (RptImageTile(path.c_str(), row, column) != 0)
            continue; // another type, or a blank answer

        used++;
        row++;
        if (used == lines * columns) {
            OutEndPage();
            if (mode == OUT_PREVIEW) {
                used = 0;
                break; // one page is previewed
            }
            row = column = used = 0;
        } else if (row == lines) {
            row = 0;
            column++;
        }
    }
    if (used > 0)
        OutEndPage();
    if (!skipped.empty())
        MsgInfo("", "下記の画像ファイルは読み込めないため、出力しませんでした。%s", skipped.c_str());
    return 0;
}

int TabImageListOutput(int mode)
{
    int number = atoi(g_prn.sno);
    if (g_tab.progMode == 2)
        StrCopy(g_tabImageFolder, sizeof g_tabImageFolder, g_prn.imgpath);
    if (OutBegin(mode, "") == 0)
        return -1;
    (void)TabPrintImageList(mode, number); // no file: no pages, the device still ends
    OutEnd();
    return 0;
}

static HWND s_disabledWindow; // the window that opened the settings, disabled until they close

void TabOpenImageList(HWND mainWindow)
{
    int folderOption = 1;
    if (g_tab.progMode != 2) {
        folderOption = 0;
        if (TabCheckAnswerSource() != 0)
            return;
        StrCopy(g_tabImageFolder, sizeof g_tabImageFolder, g_survey.answerFolder);
    }
    char job[16], title[MAX_PATH + 32];
    snprintf(job, sizeof job, "EQPG%02d", 51);
    TabLoadMemoFolder(job);
    if (g_tab.progMode == 2)
        StrCopy(title, sizeof title, "記述欄一覧");
    else
        snprintf(title, sizeof title, "記述欄一覧（%s）", g_survey.answerFolder);
    s_disabledWindow = GetActiveWindow();
    if (s_disabledWindow)
        EnableWindow(s_disabledWindow, FALSE);
    PrnOpenTabSettings(mainWindow, 30, 51, title, job, g_tabImageFolder, "", folderOption);
}

void TabImageListClosed()
{
    if (s_disabledWindow) {
        ShowWindow(s_disabledWindow, SW_SHOW);
        EnableWindow(s_disabledWindow, TRUE);
    }
    s_disabledWindow = nullptr;
}
