// The settings screens of the table and graph outputs (job kinds 25 to 30) in the print settings window:
// built in code from one table of controls, the layout loaded from TESK_PRN (TESK_MEM) and the flags from
// TESK_FLG, the screen opened beside the preview page. Reads and writes g_prnWnd and the job fields of g_out.
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr_slot.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt_draw.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr uint64_t PRN_K(int kind) { return (uint64_t)1 << kind; }
constexpr uint64_t PRN_GRAPHS = PRN_K(26) | PRN_K(27) | PRN_K(28) | PRN_K(29);
constexpr uint64_t PRN_PAGED = PRN_K(25) | PRN_GRAPHS; // page buttons and layouts
constexpr uint64_t PRN_BARS = PRN_K(26) | PRN_K(27);
constexpr uint64_t PRN_CIRCLES = PRN_K(28) | PRN_K(29);
constexpr int PRN_CHOICE_ITEM_BYTES = 16; // a cross item's name in the layout choice

// Character sizes given against the panel's character width w.
enum { PRN_SIZE_W = 0, PRN_SIZE_W1 = -1, PRN_SIZE_W2 = -2 };
// Lists filled when the screen is built.
enum { PRN_LIST_TEXT, PRN_LIST_END_PAGES, PRN_LIST_LAYOUTS, PRN_LIST_IMAGES };
// Rows and y offsets counted from the lower block's first row q and offset o of the kind.
enum { PRN_ABSOLUTE = 0, PRN_LOWER = 1 };
enum { PRN_FOLDER_ANY = 0, PRN_FOLDER_ONLY = 1 }; // a control shown only with the image-folder option 1

struct PrnTabControl {
    uint64_t kinds;
    const char *name, *caption;
    int column, row, yOffset, placement;
    char type, edit;
    int length, digits, charSize, items;
    unsigned char inputLock;
    int code; // field code, or the command of a button or choice
    unsigned char state;
    int textColour, kind;
    double minValue, maxValue;
    const char *help;
    int listKind;
    const char *list;
    int xOffset, printFlag, folder;
};

static const char PAPERS[] = "Ａ４縦,Ａ４横,Ａ３縦,Ａ３横,Ｂ５縦,Ｂ５横,Ｂ４縦,Ｂ４横";
static const char FLAGS_HELP[] = "印刷の有無や改頁|の設定を行います";

// A number field: type 'N', edit 'R', column 10, length 6, title on the left.
#define PRN_NUM(kinds, name, caption, row, digits, code, minValue, maxValue)                                           \
    {                                                                                                                  \
        kinds, name, caption, 10, row, 0, PRN_ABSOLUTE, 'N', 'R', 6, digits, PRN_SIZE_W, 0, 0, code, 0, 0, 1,          \
            minValue, maxValue, "", PRN_LIST_TEXT, "", 0, 0, PRN_FOLDER_ANY                                            \
    }
// The page-number switch: a click cycles "●" and "×".
#define PRN_NOPUT(kinds, row)                                                                                          \
    {                                                                                                                  \
        kinds, "NOPUT", "頁No印刷", 10, row, 0, PRN_ABSOLUTE, 'c', 'S', 6, 6, PRN_SIZE_W, 0, 0, 'n', 0, 1, 1, 0, 0,    \
            "", PRN_LIST_TEXT, "●,×", 0, 0, PRN_FOLDER_ANY                                                             \
    }
// A check group of print flags.
#define PRN_CHECKS(kinds, name, row, yOffset, digits, command, list)                                                   \
    {                                                                                                                  \
        kinds, name, "", 1, row, yOffset, PRN_ABSOLUTE, 'C', 'S', 20, digits, PRN_SIZE_W2, 0, 1, command, 0, 0, 6, 0,  \
            0, "", PRN_LIST_TEXT, list, 0, 0, PRN_FOLDER_ANY                                                           \
    }
// An arrow button of the page controls.
#define PRN_ARROW(name, column, command, kind, xOffset)                                                                \
    {                                                                                                                  \
        PRN_PAGED, name, "", column, 3, 0, PRN_ABSOLUTE, 'B', 'S', 2, 36, PRN_SIZE_W, 1, 8, command, 0, 1, kind, 0, 0, \
            "", PRN_LIST_TEXT, "", xOffset, 4, PRN_FOLDER_ANY                                                          \
    }
// A request button of the lower block.
#define PRN_REQUEST(kinds, name, caption, row, yOffset, command, help)                                                 \
    {                                                                                                                  \
        kinds, name, caption, 1, row, yOffset, PRN_LOWER, 'B', 'S', 15, 30, PRN_SIZE_W1, 1, 5, command, 0, 6, 6, 0, 0, \
            help, PRN_LIST_TEXT, "", 0, 0, PRN_FOLDER_ANY                                                              \
    }
// A message line of the main window's texts.
#define PRN_MESSAGE(name, row, yOffset)                                                                                \
    {                                                                                                                  \
        PRN_PAGED, name, "", 1, row, yOffset, PRN_LOWER, 'K', 'L', 20, 0, 7, 0, 1, 0, 1, 1, 5, 0, 0, "",               \
            PRN_LIST_TEXT, "", 0, 1, PRN_FOLDER_ANY                                                                    \
    }

static const PrnTabControl PRN_TAB_CONTROLS[] = {
    // Page buttons, and the start and end page.
    PRN_ARROW("RPAGE", 1, 112, CTL_KIND_PAGE_BACK, 2),
    PRN_ARROW("NPAGE", 5, 113, CTL_KIND_PAGE_FORWARD, 4),
    PRN_ARROW("TPAGE", 9, 114, CTL_KIND_PAGE_FIRST, 6),
    PRN_ARROW("EPAGE", 13, 115, CTL_KIND_PAGE_LAST, 8),
    {PRN_PAGED,
     "STTPAGE",
     "",
     7,
     4,
     19,
     PRN_ABSOLUTE,
     'X',
     'R',
     4,
     4,
     9,
     0,
     1,
     '0',
     1,
     0,
     5,
     0,
     0,
     "",
     PRN_LIST_TEXT,
     "",
     0,
     1,
     PRN_FOLDER_ANY},
    {PRN_PAGED,
     "ENDPAGE",
     "",
     13,
     4,
     19,
     PRN_ABSOLUTE,
     'N',
     'R',
     2,
     2,
     9,
     0,
     0,
     'U',
     0,
     0,
     5,
     0,
     0,
     "",
     PRN_LIST_END_PAGES,
     "",
     0,
     0,
     PRN_FOLDER_ANY},

    // Margins and paper of the tables and graphs.
    PRN_NUM(PRN_PAGED, "TMGN", "上部余白", 6, 6, 'T', 0, 0),
    PRN_NUM(PRN_PAGED, "LMGN", "左側余白", 7, 6, 'L', 0, 0),
    {PRN_PAGED, "YOSI", "用紙ｻｲｽﾞ", 10, 8, 0, PRN_ABSOLUTE, 'X',           'S',    6, 6, PRN_SIZE_W,    0, 0,
     'Y',       0,      0,          1,  0, 0, "",           PRN_LIST_TEXT, PAPERS, 0, 0, PRN_FOLDER_ANY},

    // The count table.
    PRN_NUM(PRN_K(25), "INJI", "印字ｻｲｽﾞ", 9, 6, 'I', 4, 50),
    PRN_NUM(PRN_K(25), "LPCH", "行 間 隔", 10, 6, 'K', 0, 0),
    PRN_NUM(PRN_K(25), "GSPC", "集計表間", 11, 3, 'C', 0, 0),
    PRN_NOPUT(PRN_K(25), 12),
    PRN_CHECKS(PRN_K(25), "印字項目", 14, -14, 140, 205, "横合計,縦合計,選択肢番号,データ件数,無回答,選択数超過"),
    PRN_CHECKS(PRN_K(25), "件数％印字", 19, -9, 60, 206, "件　数,パーセント"),
    {PRN_K(25),
     "百分率計算",
     "【百分率計算】　　",
     1,
     21,
     0,
     PRN_ABSOLUTE,
     'R',
     'S',
     16, // as wide as the check groups above: inside the panel's 20 columns on every display class
     100,
     PRN_SIZE_W,
     0,
     1,
     207,
     0,
     0,
     6,
     0,
     0,
     "",
     PRN_LIST_TEXT,
     "ﾃﾞｰﾀ件数で割る,ﾁｪｯｸ総数で割る,設問ごとに設定",
     0,
     0,
     PRN_FOLDER_ANY},
    {PRN_K(25),
     "P_HELP",
     "？",
     PRN_PERCENT_HELP_COLUMN,
     21,
     8,
     PRN_ABSOLUTE,
     'B',
     'S',
     2,
     20,
     PRN_SIZE_W,
     1,
     8,
     119,
     0,
     0,
     6,
     0,
     0,
     "",
     PRN_LIST_TEXT,
     "",
     0,
     0,
     PRN_FOLDER_ANY},

    // Bar and band graphs.
    PRN_NUM(PRN_BARS, "INJI", "文字ｻｲｽﾞ", 9, 2, 'I', 4, 50),
    PRN_NUM(PRN_BARS, "NOTCH", "１％の幅", 10, 2, 'b', 0, 0),
    PRN_NUM(PRN_BARS, "LHIG", "グラフ幅", 11, 2, 'h', 0, 0),
    PRN_NUM(PRN_BARS, "LPCH", "行 間 隔", 12, 2, 'K', 0, 0),
    PRN_NUM(PRN_BARS, "GSPC", "グラフ間", 13, 3, 'C', 0, 0),
    PRN_NOPUT(PRN_BARS, 14),
    PRN_CHECKS(PRN_BARS, "印字項目", 16, -14, 60, 205, "無回答,選択数超過"),
    PRN_CHECKS(PRN_K(27), "件数％印字", 18, -5, 60, 206, "件　数,パーセント"),

    // Pie and radar graphs.
    PRN_NUM(PRN_CIRCLES, "INJI", "文字ｻｲｽﾞ", 9, 2, 'I', 4, 50),
    PRN_NUM(PRN_CIRCLES, "RCNT", "列　　数", 10, 2, 'r', 0, 0),
    PRN_NUM(PRN_CIRCLES, "NOTCH", "直　　径", 11, 3, 'b', 0, 0),
    PRN_NUM(PRN_CIRCLES, "RSPC", "横ｸﾞﾗﾌ間", 12, 3, 'c', 0, 0),
    PRN_NUM(PRN_CIRCLES, "GSPC", "縦ｸﾞﾗﾌ間", 13, 3, 'C', 0, 0),
    PRN_NOPUT(PRN_K(28), 14),
    PRN_CHECKS(PRN_K(28), "印字項目", 16, -14, 60, 205, "無回答,選択数超過"),
    PRN_CHECKS(PRN_K(28), "件数％印字", 18, -5, 88, 206, "件　数,パーセント,件　数(凡例)"),
    PRN_NUM(PRN_K(29), "SAIDAI", "最大値％", 14, 3, 'R', 0, 100),
    PRN_NOPUT(PRN_K(29), 15),
    PRN_CHECKS(PRN_K(29), "印字項目", 17, -14, 60, 205, "無回答,選択数超過"),
    PRN_CHECKS(PRN_K(29), "件数％印字", 19, -5, 60, 206, "件　数,パーセント"),

    // The lower block: requests, the main window's message lines, the layout choice.
    PRN_REQUEST(PRN_K(25), "CSVPUT", "CSVファイル出力", 0, -18, 118, "ＣＳＶファイル|に出力します"),
    PRN_REQUEST(PRN_K(25), "FLGSET", "様　式　設　定", 1, -10, 117, FLAGS_HELP),
    PRN_REQUEST(PRN_GRAPHS, "COLSET", "グラフの配色", 0, -18, 118, "グラフのカラーの|設定を行います"),
    PRN_REQUEST(PRN_GRAPHS, "FLGSET", "様 式 設 定", 1, -10, 117, FLAGS_HELP),
    PRN_MESSAGE("PRNMSG01", 2, -6),
    PRN_MESSAGE("PRNMSG02", 3, -18),
    {PRN_K(25), "クロス設定",
     "",        1,
     4,         -20,
     PRN_LOWER, 'R',
     'S',       20,
     110,       PRN_SIZE_W2,
     0,         1,
     204,       0,
     0,         6,
     0,         0,
     "",        PRN_LIST_LAYOUTS,
     "",        0,
     0,         PRN_FOLDER_ANY},
    {PRN_GRAPHS, "クロス設定",
     "",         1,
     4,          -20,
     PRN_LOWER,  'R',
     'S',        20,
     90,         PRN_SIZE_W2,
     0,          1,
     204,        0,
     0,          6,
     0,          0,
     "",         PRN_LIST_LAYOUTS,
     "",         0,
     0,          PRN_FOLDER_ANY},

    // The free-answer image page.
    PRN_NUM(PRN_K(30), "TMGN", "上部余白", 4, 6, 'T', 0, 0),
    PRN_NUM(PRN_K(30), "LMGN", "左側余白", 5, 6, 'L', 0, 0),
    {PRN_K(30), "YOSI", "用紙ｻｲｽﾞ", 10, 6, 0, PRN_ABSOLUTE, 'X',           'S',    6, 6, PRN_SIZE_W,    0, 0,
     'Y',       0,      0,          1,  0, 0, "",           PRN_LIST_TEXT, PAPERS, 0, 0, PRN_FOLDER_ANY},
    PRN_NUM(PRN_K(30), "LHIG", "欄サイズ", 7, 3, 'h', 1, 100),
    PRN_NUM(PRN_K(30), "RCNT", "列　　数", 8, 3, 'r', 0, 0),
    PRN_NUM(PRN_K(30), "LINE", "行　　数", 9, 3, 'G', 0, 0),
    PRN_NUM(PRN_K(30), "RSPC", "列　　間", 10, 3, 'c', 0, 0),
    PRN_NUM(PRN_K(30), "GSPC", "行　　間", 11, 3, 'C', 0, 0),
    {PRN_K(30), "IMGNO", "ｲﾒｰｼﾞNo.",      10, 12, 14, PRN_ABSOLUTE,  'X', 'S', 6, 2, PRN_SIZE_W, 0, 0, 'i', 0, 0, 1, 0,
     0,         "",      PRN_LIST_IMAGES, "", 0,  0,  PRN_FOLDER_ANY},
    {PRN_K(30),
     "IMGPATH",
     "参照フォルダ",
     1,
     15,
     0,
     PRN_ABSOLUTE,
     'X',
     'L',
     15,
     100,
     PRN_SIZE_W,
     0,
     0,
     'F',
     0,
     0,
     3,
     0,
     0,
     "イメージが保|存されている|フォルダ",
     PRN_LIST_TEXT,
     "FOLDERDLG",
     0,
     0,
     PRN_FOLDER_ONLY},
};
#undef PRN_NUM
#undef PRN_NOPUT
#undef PRN_CHECKS
#undef PRN_ARROW
#undef PRN_REQUEST
#undef PRN_MESSAGE

// The lower block's first row q and y offset o of a kind.
static void PrnLowerBlock(int kind, int *row, int *yOffset)
{
    static const int ROWS[] = {26, 19, 21, 22, 22}, OFFSETS[] = {0, -4, 5, 5, 5};
    int i = kind >= 25 && kind <= 29 ? kind - 25 : 0;
    *row = ROWS[i], *yOffset = OFFSETS[i];
}

// A cross item's name as a layout choice: at most 16 bytes, never half a double-byte character.
static void PrnCutItem(char *dest, const char *item) { StrMid(dest, item ? item : "", 1, PRN_CHOICE_ITEM_BYTES); }

// The layout choices: simple tabulation, the first item, for radar graphs the overlaid layout, then both items.
static void PrnLayoutChoices(int kind, const char *first, const char *second, char *list, size_t size)
{
    char one[PRN_CHOICE_ITEM_BYTES + 1], two[PRN_CHOICE_ITEM_BYTES + 1];
    PrnCutItem(one, first);
    PrnCutItem(two, second);
    int n = snprintf(list, size, "単純集計,%s", one);
    if (kind == 29 && n >= 0 && (size_t)n < size)
        n += snprintf(list + n, size - n, ",重ねて表示");
    if (two[0] && n >= 0 && (size_t)n < size)
        snprintf(list + n, size - n, ",%s|%s", one, two);
}

static int PrnCharSize(int size, int w) { return size == PRN_SIZE_W ? w : size < 0 ? w + size : size; }

static void PrnAddTabControls(int kind, int w, const char *first, const char *second)
{
    int q = 0, o = 0;
    PrnLowerBlock(kind, &q, &o);
    char layouts[CTL_LIST_SIZE], endPages[PRN_END_PAGE_LIST_SIZE];
    PrnLayoutChoices(kind, first, second, layouts, sizeof layouts);
    PrnEndPageText(endPages, sizeof endPages);
    for (const PrnTabControl &c : PRN_TAB_CONTROLS) {
        if (!(c.kinds & PRN_K(kind)) || (c.folder == PRN_FOLDER_ONLY && PrnFolderOption() != 1))
            continue;
        const char *list = c.listKind == PRN_LIST_END_PAGES ? endPages
                           : c.listKind == PRN_LIST_LAYOUTS ? layouts
                           : c.listKind == PRN_LIST_IMAGES  ? ImgNumberList()
                                                            : c.list;
        unsigned char state = c.state;
        if (c.listKind == PRN_LIST_LAYOUTS && !(first && first[0]))
            state = CTL_HIDDEN;
        bool lower = c.placement == PRN_LOWER;
        int index = CtlAdd(c.caption, c.name, c.column, lower ? q + c.row : c.row, lower ? o + c.yOffset : c.yOffset,
                           c.length, c.digits, PrnCharSize(c.charSize, w), c.type, (signed char)c.items, c.inputLock,
                           c.code, c.edit, state, c.textColour, c.kind, c.minValue, c.maxValue, c.help, list);
        if (CtlEntry *e = CtlAt(index)) {
            e->xOffset = c.xOffset;
            if (c.printFlag)
                e->printFlag = (unsigned char)c.printFlag;
        }
    }
}

int PrnOpenTabSettings(HWND notify, int kind, int jobCode, const char *title, const char *layoutKey, const char *first,
                       const char *second, int folderOption)
{
    PrnSetFolderOption(folderOption);
    PrnBeginScreen(PRN_SCREEN_TABLE, notify, kind, jobCode, layoutKey);
    if (kind == 30) {
        StrCopy(g_prnWnd.fixedImage, sizeof g_prnWnd.fixedImage, second ? second : "");
        (void)ImgListNumbers(first ? first : "");
    }
    (void)PrnLoadLayout(g_prnWnd.jobName);
    if (kind >= 25 && kind <= 29)
        (void)PrnLoadFlags();

    int slot = ScrFreeSlot(), w = PrnCharWidth();
    PrnSetPanelCharWidth(w);
    g_prn.zoom = 1.0;
    g_prnWnd.startPage = 1;
    PrnAddButtons(w, 116);
    PrnAddTabControls(kind, w, first, second);
    PrnSetPageScale(0.5);
    PrnOpenPanel(slot, w, 1, title);
    return 0;
}
