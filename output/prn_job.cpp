// The settings screens of print jobs in the print settings window: built in code from one table of controls
// per group of job kinds, the job's settings loaded from its .MEM line, the screen opened beside the preview
// page. Reads and writes g_prnWnd and the job fields of g_out.
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include <cstdint>
#include <cstring>

// One table describes the controls of all job screens, and a job kind picks its rows by one bit of
// a 64-bit mask, so a kind must lie from 0 to 63. PrnOpenJobSettings runs the steps:
// PrnBeginScreen records screen mode, kind and windows, the settings are loaded, buttons and
// matching controls are added, and PrnOpenPanel opens the result. The order matters, because
// PrnShown reads the screen mode and loading falls back on the defaults of the kind set before it.
// The state between the steps lives in g_prnWnd, g_prn and g_out, so one job is set up at a time.
constexpr uint64_t PRN_K(int kind) { return (uint64_t)1 << kind; }
constexpr uint64_t PRN_ROW_KINDS = PRN_K(21) | PRN_K(22) | PRN_K(23) | PRN_K(24) | PRN_K(32); // rows from r
// The complement takes in every bit outside the row kinds, so a new kind number gets the general
// code, margin and paper rows without a change here.
constexpr uint64_t PRN_OTHERS = ~PRN_ROW_KINDS;
// Kinds with a print size and line pitch on rows 11 and 12; their own extra fields start at row 13
// or below.
constexpr uint64_t PRN_PRINTS = PRN_K(1) | PRN_K(2) | PRN_K(5) | PRN_K(6) | PRN_K(7) | PRN_K(8) | PRN_K(9) | PRN_K(10) |
                                PRN_K(11) | PRN_K(14) | PRN_K(18) | PRN_K(19) | PRN_K(31);
// Label kinds, whose rows 12 to 19 hold the label's size, counts, margins and pitch.
constexpr uint64_t PRN_LABELS = PRN_K(4) | PRN_K(15);

// Widths of a control given in characters of the panel, or as the code fields' display width.
enum { PRN_DIGITS = 0, PRN_CODE_WIDTH = 1, PRN_CHAR_WIDTHS = 2 };
enum { PRN_ANY_MODE = 0, PRN_SIZE_MODE = 1, PRN_OTHER_MODE = 2 }; // label screen with or without a print size

// One control of a job screen. Row is absolute, or counted from the group's first row r when relative.
struct PrnJobControl {
    // Bit set of the job kinds that show this control, tested in PrnShown.
    uint64_t kinds;
    int screenMode;
    // SNO and ENO are also recognised by this name in PrnOpenJobSettings, so renaming them loses
    // their state for "－".
    const char *name, *caption;
    int column, row;
    bool relative;
    // An edit of 0 means the letter is chosen at run time by PrnCodeFormat.
    char type, edit;
    // digitsKind tells how digits is read: as it stands, ignored in favour of the code width, or
    // multiplied by the panel's character width.
    int length, digits, digitsKind;
    int titleKind; // 1 left, 3 above, 6 choice
    int code;      // field code, or the command of a choice
    // Both 0 in rows that give no range.
    int minValue, maxValue;
    const char *list;
};

// Each entry is three double-byte characters, the 6 bytes yosi can hold. PrnPaperOf reads the
// first two as the paper and the third as the orientation, so "Ａ４横" gives paper 2 with orientation
// 2.
static const char PAPERS[] = "Ａ４縦,Ａ４横,Ａ３縦,Ａ３横,Ｂ５縦,Ｂ５横,Ｂ４縦,Ｂ４横";
static const char PAPERS_B6[] = "Ａ４縦,Ａ４横,Ａ３縦,Ａ３横,Ｂ６縦,Ｂ６横,Ｂ５縦,Ｂ５横,Ｂ４縦,Ｂ４横";

// Number fields: type 'N', edit 'R', column 10, length and digits 6, title on the left.
#define PRN_NUM(kinds, name, caption, row, rel, digits, code)                                                          \
    {                                                                                                                  \
        kinds, PRN_ANY_MODE, name, caption, 10, row, rel, 'N', 'R', 6, digits, PRN_DIGITS, 1, code, 0, 0, ""           \
    }
// The title stands above the field, which is why the start and end codes are two rows apart (4 and
// 6).
#define PRN_CODE(kinds, name, caption, row, edit, code, list)                                                          \
    {                                                                                                                  \
        kinds, PRN_ANY_MODE, name, caption, 1, row, false, 'X', edit, 15, 0, PRN_CODE_WIDTH, 3, code, 0, 0, list       \
    }
#define PRN_PAPER(kinds, row, rel, list)                                                                               \
    {                                                                                                                  \
        kinds, PRN_ANY_MODE, "YOSI", "用紙ｻｲｽﾞ", 10, row, rel, 'X', 'S', 6, 6, PRN_DIGITS, 1, 'Y', 0, 0, list          \
    }
// Each use writes the same setting, PSORT, with the same command 201; only the caption and list
// give it its meaning for a kind, such as the sort order for 5 and the table type for 8.
#define PRN_RADIO(kinds, caption, row, length, widths, list)                                                           \
    {                                                                                                                  \
        kinds, PRN_ANY_MODE, "PSORT", caption, 1, row, false, 'R', 'S', length, widths, PRN_CHAR_WIDTHS, 6, 201, 0, 0, \
            list                                                                                                       \
    }

// A kind may match only one row per name, or two controls would share one setting; the label rows
// INJI and WPRN on row 19 are kept apart by the screen mode. Settings are reused between kinds:
// TMIN is a lower limit for 8 and 18 but a choice for 7. Kind 18, for example, gets SNO and ENO on
// rows 4 and 6, TMGN, LMGN and YOSI on 8 to 10, INJI and LPCH on 11 and 12, then NOTCH, TMAX and
// TMIN on 13 to 15.
static const PrnJobControl PRN_JOB_CONTROLS[] = {
    // Kinds 21 to 24 and 32, from their first row r.
    {PRN_K(21), PRN_ANY_MODE, "SNO", "商談開始", 10, 3, false, 'X', 'R', 6, 0, PRN_CODE_WIDTH, 1, 'S', 0, 0, ""},
    {PRN_K(21), PRN_ANY_MODE, "ENO", "商談終了", 10, 4, false, 'X', 'R', 6, 0, PRN_CODE_WIDTH, 1, 'E', 0, 0, ""},
    {PRN_K(21), PRN_ANY_MODE, "LCNT", "ﾌｫﾛｰ／日", 10, 5, false, 'N', 'S', 6, 4, PRN_DIGITS, 1, 'l', 0, 0, ""},
    PRN_CODE(PRN_K(24), "SNO", "開  始  日", 4, 'S', 'S', ""),
    PRN_CODE(PRN_K(24), "ENO", "終  了  日", 6, 'S', 'E', ""),
    PRN_NUM(PRN_ROW_KINDS, "TMGN", "上部余白", 0, true, 6, 'T'),
    PRN_NUM(PRN_ROW_KINDS, "LMGN", "左側余白", 1, true, 6, 'L'),
    PRN_PAPER(PRN_ROW_KINDS, 2, true, PAPERS),
    {PRN_ROW_KINDS, PRN_ANY_MODE, "INJI", "印字ｻｲｽﾞ", 10, 3, true, 'N', 'R', 6, 6, PRN_DIGITS, 1, 'I', 4, 50, ""},
    PRN_NUM(PRN_ROW_KINDS & ~PRN_K(24), "LPCH", "行 間 隔", 4, true, 6, 'K'),
    PRN_NUM(PRN_K(23) | PRN_K(32), "LINE", "印字行数", 5, true, 6, 'G'),
    {PRN_K(23), PRN_ANY_MODE, "KEIS", "敬　　称", 10, 6, true, 'K', 'L', 6, 6, PRN_DIGITS, 1, 'k', 0, 0, "御中,様,殿"},
    {PRN_K(32), PRN_ANY_MODE, "PRFIELD", "", 1, 7, true, 'C', 'S', 20, 11, PRN_CHAR_WIDTHS, 6, 209, 0, 0,
     "変 換 の 条 件,選択肢(重ね文字)"},

    // Every other kind.
    // The date range: the candidate button opens the calendar.
    PRN_CODE(PRN_K(18) | PRN_K(19), "SNO", "開　始　日", 4, 'S', 'S', "CALENDAR"),
    PRN_CODE(PRN_K(18) | PRN_K(19), "ENO", "終　了　日", 6, 'S', 'E', "CALENDAR"),
    PRN_NUM(PRN_K(19), "TMAX", "最大人数", 13, false, 4, 'X'),
    PRN_CODE(PRN_OTHERS & ~(PRN_K(18) | PRN_K(19)), "SNO", "開 始 番 号", 4, 0, 'S', ""),
    PRN_CODE(PRN_OTHERS & ~(PRN_K(18) | PRN_K(19)), "ENO", "終 了 番 号", 6, 0, 'E', ""),
    PRN_NUM(PRN_OTHERS, "TMGN", "上部余白", 8, false, 6, 'T'),
    PRN_NUM(PRN_OTHERS, "LMGN", "左側余白", 9, false, 6, 'L'),
    PRN_PAPER(PRN_K(17), 10, false, "はがき,Ａ４縦"),
    PRN_PAPER(PRN_K(20), 10, false, "Ａ４縦"),
    PRN_PAPER(PRN_K(15), 10, false, PAPERS_B6),
    PRN_PAPER(PRN_OTHERS & ~(PRN_K(15) | PRN_K(17) | PRN_K(20)), 10, false, PAPERS),
    {PRN_PRINTS, PRN_ANY_MODE, "INJI", "印字ｻｲｽﾞ", 10, 11, false, 'N', 'R', 6, 6, PRN_DIGITS, 1, 'I', 1, 50, ""},
    PRN_NUM(PRN_PRINTS, "LPCH", "行 間 隔", 12, false, 6, 'K'),
    PRN_NUM(PRN_K(1) | PRN_K(5) | PRN_K(6) | PRN_K(7), "LINE", "印字行数", 13, false, 6, 'G'),
    PRN_RADIO(PRN_K(5), "【並び順】", 15, 16, 11, "所属番号順,試験成績順"),
    PRN_RADIO(PRN_K(6) | PRN_K(7), "【並び順】", 15, 16, 11, "受験番号順,試験成績順"),
    {PRN_K(7), PRN_ANY_MODE, "TMIN", "氏名印字なし", 2, 19, false, 'R', 'S', 19, 20, PRN_DIGITS, 6, 203, 0, 0, ""},
    PRN_NUM(PRN_K(8) | PRN_K(18), "NOTCH", "刻 み 値", 13, false, 6, 'b'),
    PRN_NUM(PRN_K(8), "LCNT", "表数／頁", 14, false, 6, 'l'),
    PRN_NUM(PRN_K(8), "TMAX", "上    限", 15, false, 4, 'X'),
    PRN_NUM(PRN_K(8), "TMIN", "下    限", 16, false, 4, 'N'),
    PRN_RADIO(PRN_K(8), "【種  別】", 18, 15, 12, "標　準,累　積"),
    PRN_NUM(PRN_K(18), "TMAX", "上    限", 14, false, 4, 'X'),
    PRN_NUM(PRN_K(18), "TMIN", "下    限", 15, false, 4, 'N'),
    PRN_NUM(PRN_K(9) | PRN_K(31), "LCNT", "表数／頁", 13, false, 6, 'l'),
    PRN_NUM(PRN_K(10), "NOTCH", "上位人数", 13, false, 3, 'b'),
    PRN_NUM(PRN_K(10), "LCNT", "科目／頁", 14, false, 3, 'l'),
    PRN_RADIO(PRN_K(10), "【氏名印刷】", 16, 16, 11, "あ　り,な　し"),
    {PRN_K(14), PRN_ANY_MODE, "PRDATE", "日　　付", 1, 15, false, 'X', 'S', 15, 10, PRN_DIGITS, 3, 'D', 0, 0, ""},
    PRN_NUM(PRN_LABELS, "LWID", "ﾗﾍﾞﾙ横幅", 12, false, 6, 'w'),
    PRN_NUM(PRN_LABELS, "LHIG", "ﾗﾍﾞﾙ高さ", 13, false, 6, 'h'),
    PRN_NUM(PRN_LABELS, "RCNT", "列数(横)", 14, false, 6, 'r'),
    PRN_NUM(PRN_LABELS, "LCNT", "行数(縦)", 15, false, 6, 'l'),
    PRN_NUM(PRN_LABELS, "YMGN", "上部余白", 16, false, 6, 'y'),
    PRN_NUM(PRN_LABELS, "XMGN", "左側余白", 17, false, 6, 'x'),
    PRN_NUM(PRN_LABELS, "LPCH", "行 間 隔", 18, false, 6, 'K'),
    {PRN_LABELS, PRN_SIZE_MODE, "INJI", "印字ｻｲｽﾞ", 10, 19, false, 'N', 'R', 6, 6, PRN_DIGITS, 1, 'I', 4, 50, ""},
    {PRN_LABELS, PRN_OTHER_MODE, "WPRN", "枠 印 刷", 10, 19, false, 'c', 'S', 6, 6, PRN_DIGITS, 1, 'p', 0, 0, "×,○"},
    PRN_NUM(PRN_K(15), "LABSTT", "開始ﾗﾍﾞﾙ", 20, false, 6, 's'),
    {PRN_K(17), PRN_ANY_MODE, "WPRN", "枠 印 刷", 10, 11, false, 'f', 'S', 6, 6, PRN_DIGITS, 1, 'p', 0, 0,
     "○=あり,×=なし"},
};
#undef PRN_NUM
#undef PRN_CODE
#undef PRN_PAPER
#undef PRN_RADIO

// The first row r of the kinds whose rows count from it.
static int PrnFirstRow(int kind) { return kind == 21 ? 7 : kind == 24 ? 8 : 4; }

// Character width in pixels, from which the panel's text height, row pitch, button width and
// preview position all follow.
int PrnCharWidth()
{
    int displayClass = ScrDisplayClass();
    // Tested first, so display class 1 gives 6 on RELVAN too.
    if (displayClass == 1)
        return 6;
    return displayClass == 2 || ScrIsRelvan() ? 7 : 9;
}

static bool PrnShown(const PrnJobControl &c, int kind)
{
    // The range is checked before the shift, since shifting by a negative number or by 64 and more
    // is undefined.
    if (kind < 0 || kind >= 64 || !(c.kinds & PRN_K(kind)))
        return false;
    // Depends on the mode PrnBeginScreen stored, so that must have run for the screen being built.
    if (c.screenMode == PRN_SIZE_MODE)
        return g_prnWnd.screenMode == PRN_SCREEN_LABEL_SIZE;
    if (c.screenMode == PRN_OTHER_MODE)
        return g_prnWnd.screenMode != PRN_SCREEN_LABEL_SIZE;
    return true;
}

// Adds the quit and print buttons on row 0. The caller gives the command of the print button; quit
// is command 100 on every screen.
void PrnAddButtons(int w, int printCommand)
{
    bool relvan = ScrIsRelvan();
    struct Button {
        const char *name, *bitmap;
        int column, command;
        const char *help;
    };
    const Button buttons[] = {
        {"P00", relvan ? "QUIT_S.BMP" : "PRNQUIT.BMP", 2, 100, "画面を|閉じます"},
        {"P01", relvan ? "PPRN_S.BMP" : "PRINTER.BMP", relvan ? 9 : 10, printCommand, "印刷を|行います"},
    };
    for (const Button &b : buttons) {
        // The button is 5 characters wide, 35 at a width of 7.
        int index = CtlAdd(b.bitmap, b.name, b.column, 0, 6, 6, 5 * w, w - 2, CTL_TYPE_BUTTON, 1, 8, b.command, 'I', 0,
                           6, 5, 0, 0, b.help, "");
        // The print flag is not among the arguments of CtlAdd, so it is set on the entry
        // afterwards, if there is one.
        if (CtlEntry *e = CtlAt(index))
            e->printFlag = 4;
    }
}

// The code fields' width and edit letter from the codes and the code length.
static void PrnCodeFormat(const char *start, const char *end, int codeLength, int *width, char *edit)
{
    // A length of 0 or less, including the -1 that selects the label size screen, falls through to
    // the codes themselves. "0001" to "0120" then gives width 4 and 'Z', while "1" to "120" gives
    // width 3 and 'S'.
    if (codeLength >= 1) {
        *width = codeLength, *edit = 'S';
        return;
    }
    *width = (int)strlen(end);
    *edit = strlen(start) == strlen(end) ? 'Z' : 'S';
}

// Must come before PrnLoadSettings and before any control is added: the first uses the job kind
// and job name stored here, the second the screen mode.
void PrnBeginScreen(int screenMode, HWND notify, int kind, int jobCode, const char *jobName)
{
    HWND prn = ScrWindow(SCRW_PRN), fom = ScrWindow(SCRW_FOM);
    g_prnWnd.screenMode = screenMode;
    PrnSetJobKind(kind);
    g_out.owner = prn;
    // Window and code of the job's caller, kept in g_out for the output side.
    g_out.notifyWindow = notify;
    g_out.notifyCode = jobCode;
    if (fom && prn) {
        // The preview page becomes a child of the settings window (its style follows, or it would float).
        SetWindowLongA(fom, GWL_STYLE, (GetWindowLongA(fom, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
        // From here on the preview's position counts from the settings window's client area, which
        // PrnPageGeometry relies on when it moves the page to 20 characters from the left.
        SetParent(fom, prn);
    }
    StrCopy(g_prnWnd.jobName, sizeof g_prnWnd.jobName, jobName ? jobName : "");
}

// Gives the slot its character metrics and then opens the screen, so the rows are already spaced
// when it appears.
void PrnOpenPanel(int slot, int w, int inputMode, const char *title)
{
    // A width of 7 gives a text height of 20 and a row pitch of 22; 6 gives 17 and 19, 9 gives 26
    // and 28.
    int textHeight = 3 * w - 1;
    ScrSetCharWidth(slot, w);
    ScrSetPitch(slot, textHeight + 2);
    if (ScrSlot *s = ScrSlotAt(slot)) {
        s->textHeight = textHeight;
        s->kind = 7;
    }
    // At 0, 0 with the full screen width and height: the preview page stands beside the panel.
    ScrOpenArgs args = {ScrWindow(SCRW_PRN), SCR_FULL, SCR_FULL, SCR_FULL,          SCR_FULL, 0, 99,
                        inputMode,           1,        -1,       title ? title : ""};
    (void)ScrOpen(args);
    g_out.abortState = 0;
}

int PrnOpenJobSettings(HWND notify, int kind, int jobCode, const char *title, const char *jobName,
                       const char *startCode, const char *endCode, int codeLength)
{
    // RELVAN's label screen has no print-size variant: its frame field is always there.
    bool sizeVariant = kind == 4 && codeLength == -1 && !ScrIsRelvan();
    // The kind is set here, ahead of the loading, because a job without a line in the .MEM file
    // takes the defaults of its kind.
    PrnBeginScreen(sizeVariant ? PRN_SCREEN_LABEL_SIZE : PRN_SCREEN_JOB, notify, kind, jobCode, jobName);
    PrnLoadSettings(g_prnWnd.jobName);

    int slot = ScrFreeSlot(), w = PrnCharWidth();
    // PrnPageGeometry multiplies this by 20 for the left edge of the preview, 140 pixels at a
    // width of 7.
    PrnSetPanelCharWidth(w);
    int codeWidth = 0;
    char codeEdit = 'S';
    PrnCodeFormat(startCode ? startCode : "", endCode ? endCode : "", codeLength, &codeWidth, &codeEdit);
    // The caller's codes and the zoom of 1 are written after the loading, which would otherwise
    // put the job's kept values over them.
    StrCopy(g_prn.sno, sizeof g_prn.sno, startCode ? startCode : "");
    StrCopy(g_prn.eno, sizeof g_prn.eno, endCode ? endCode : "");
    g_prn.zoom = 1.0;

    PrnAddButtons(w, 112);
    int r = PrnFirstRow(kind);
    for (const PrnJobControl &c : PRN_JOB_CONTROLS) {
        if (!PrnShown(c, kind))
            continue;
        // With w at 7, a PSORT choice of 11 characters becomes 77, while a number field's 6 stays
        // 6.
        int digits = c.digitsKind == PRN_CODE_WIDTH    ? codeWidth
                     : c.digitsKind == PRN_CHAR_WIDTHS ? c.digits * w
                                                       : c.digits;
        char edit = c.edit ? c.edit : codeEdit;
        bool code = strcmp(c.name, "SNO") == 0 || strcmp(c.name, "ENO") == 0;
        const char *value = strcmp(c.name, "SNO") == 0 ? g_prn.sno : g_prn.eno;
        // A code that is just "－" gives its field state 1. For other controls value holds the end
        // code, which is harmless because code is tested first.
        unsigned char state = code && strcmp(value, "－") == 0 ? 1 : 0;
        int size = c.type == 'C' ? w - 2 : w, yOffset = c.type == 'C' ? -10 : 0;
        // Type 'C' is drawn smaller and higher and gives up 22 of its width: 11 characters at 7
        // make 77, less 22 leaves 55.
        if (c.type == 'C')
            digits -= 22;
        unsigned char locked = c.type == 'R' || c.type == 'C' ? 1 : 0;
        (void)CtlAdd(c.caption, c.name, c.column, c.relative ? r + c.row : c.row, yOffset, c.length, digits, size,
                     c.type, 0, locked, c.code, edit, state, 0, c.titleKind, c.minValue, c.maxValue, "", c.list);
    }
    // The scale turns 0.1 mm into preview pixels, so an upright Ａ４ page of 2100 is 1050 wide at
    // 0.5, 1071 at 0.51 and 1092 at 0.52. It is set before the screen opens, so that a page
    // geometry worked out from then on uses it.
    PrnSetPageScale(ScrIsRelvan() && (kind == 4 || kind == 15 || kind == 17 || kind == 20) ? 0.5
                    : kind == 23                                                           ? 0.52
                                                                                           : 0.51);
    PrnOpenPanel(slot, w, 2, title);
    return 0;
}
