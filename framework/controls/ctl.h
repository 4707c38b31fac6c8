// The shared control table: every control of every open screen, 2100 entries, each slot owning one
// contiguous run. Controls are added only through CtlAdd; everything else reads and writes them by index.
#pragma once
#include "common/sys_limits.h"
#include "framework/paint/img.h"

// Control types by letter (FLDTYPE words and code-given letters).
enum CtlType : char {
    CTL_TYPE_HALF = 'X',        // 半角 text (the default)
    CTL_TYPE_FULL = 'K',        // 全角 text
    CTL_TYPE_KANA = 'H',        // カナ text
    CTL_TYPE_DIGITS = 'N',      // 数字
    CTL_TYPE_INTEGER = 's',     // 正数, 整数
    CTL_TYPE_HYPHENATED = 'T',  // 数Ｈ: a number with hyphens
    CTL_TYPE_SCORE = 't',       // 点数
    CTL_TYPE_PLACING = 'j',     // 順位
    CTL_TYPE_AVERAGE = 'h',     // 平均
    CTL_TYPE_DASH = '-',        // a number that shows zero as "－"
    CTL_TYPE_BUTTON = 'B',      // PBUT push button
    CTL_TYPE_POPUP = 'M',       // RPOP popup (menu) button
    CTL_TYPE_CYCLE = 'c',       // CBOX, ﾁｪｯｸ: each click steps through the items
    CTL_TYPE_RADIO = 'R',       // RBUT radio group
    CTL_TYPE_CHECK = 'C',       // GCHK check group
    CTL_TYPE_OUTPUT = 'P',      // 出力
    CTL_TYPE_FLAG = 'f',        // FLAG
    CTL_TYPE_TEXT_BLOCK = 'o',  // OMRF: length columns x digits rows
    CTL_TYPE_BULK = 'F',        // 一括
    CTL_TYPE_FULL_LENGTH = 'Z', // 全長
    CTL_TYPE_AGE = 'A',         // 年令, 年齢
    CTL_TYPE_BIRTH_YEAR = 'S',  // 生年
    CTL_TYPE_DATE = 'D',        // 日付
    CTL_TYPE_ZB = 'b',          // ＺＢ
    CTL_TYPE_LETTER = 'd',      // one letter A-Z
    CTL_TYPE_SLASH = 'L',       // a diagonal line in place of text
    CTL_TYPE_STATUS = 'a',      // a reading status mark, coloured by its value
};
// The class each type letter belongs to (CtlTypeClass).
enum CtlClass {
    CTL_CLASS_TEXT,   // typed text
    CTL_CLASS_NUMBER, // typed numbers, formatted to their digits
    CTL_CLASS_BUTTON, // push and popup buttons
    CTL_CLASS_GROUP,  // radio and check groups
    CTL_CLASS_CYCLE,  // click-cycle controls
    CTL_CLASS_BLOCK,  // text blocks
    CTL_CLASS_OTHER,  // output, slash and unknown letters
};
CtlClass CtlTypeClass(char type);
inline bool CtlIsButton(char type) { return type == CTL_TYPE_BUTTON || type == CTL_TYPE_POPUP; }
inline bool CtlIsGroup(char type) { return type == CTL_TYPE_RADIO || type == CTL_TYPE_CHECK; }

// Kinds: the title positions of defined fields (FLDTTL) and the kinds given by code.
enum {
    CTL_KIND_LEFT = 1,      // "←" (the default)
    CTL_KIND_RIGHT = 2,     // "→"
    CTL_KIND_ABOVE = 3,     // "↑"
    CTL_KIND_BELOW = 4,     // "↓"
    CTL_KIND_NO_TITLE = 5,  // "×"
    CTL_KIND_FT = 6,        // "FT"
    CTL_KIND_FM = 7,        // "FM"
    CTL_KIND_HN = 8,        // "HN": the title is the element number
    CTL_KIND_TN = 9,        // "TN": the title plus the element number
    CTL_KIND_BOX = 10,      // "□"
    CTL_KIND_STANDARD = 11, // "TO", and the framework's standard controls
    CTL_KIND_PF = 12,       // "PF"
    CTL_KIND_MESSAGE = 13,  // message lines, never hit by the pointer
    CTL_KIND_CELL = 14,     // cells of list grids
    CTL_KIND_HEADING = 15,  // the heading row and buttons of list grids
    CTL_KIND_PAGE_BACK = 18,
    CTL_KIND_PAGE_FORWARD = 19,
    CTL_KIND_PAGE_FIRST = 20,
    CTL_KIND_PAGE_LAST = 21,
    CTL_KIND_MARK = 23,  // "Ｍ"
    CTL_KIND_CHECK = 24, // "Ｃ"
};
// Frame kinds (FLDDECR words).
enum {
    CTL_FRAME_UNKNOWN = -1, // an unknown word, and the default
    CTL_FRAME_EMPTY = 0,
    CTL_FRAME_NONE = 1,   // 枠無
    CTL_FRAME_THIN = 2,   // 細枠
    CTL_FRAME_THICK = 3,  // 太枠
    CTL_FRAME_ICON = 4,   // ｱｲｺﾝ: bitmap buttons
    CTL_FRAME_SUNKEN = 5, // 凹
    CTL_FRAME_PLAN = 6,   // PLAN
    CTL_FRAME_SHEET = 7,  // TESK: an OCR sheet item
};
// State values.
enum { CTL_ENABLED = 0, CTL_DISABLED = 1, CTL_HIDDEN = 2 };
constexpr int CTL_ESC_CODE = 100; // the return code that Esc finds

struct CtlEntry {
    char caption[CTL_CAPTION_SIZE];
    char name[CTL_NAME_SIZE];
    int column, row, yOffset, length, digits, charSize;
    char type;
    int decimals;
    unsigned char inputLocked;
    int fieldCode;
    char edit;
    unsigned char state;
    int textColour;
    int kind;
    double minValue, maxValue;
    char help[CTL_HELP_SIZE];
    char list[CTL_LIST_SIZE];
    HGLOBAL textBlock; // type 'o': its own buffer of length x digits + 1 bytes
    char *textBlockText;
    int returnCode;
    unsigned char backColour; // ColorNumber, 255 none
    int height;
    int xOffset;
    unsigned char printFlag;
    signed char frameKind;
    unsigned char keyButton;
    unsigned char rowKeyOff; // 1 while row selection keeps this function-key button disabled
    char fldCode[CTL_FLDCODE_SIZE];
    char defName[CTL_DEFNAME_SIZE];
    char join[CTL_JOIN_SIZE];
    char minText[CTL_SHORT_SIZE], maxText[CTL_SHORT_SIZE];
    char subField[CTL_SHORT_SIZE];
    char jump[CTL_JOIN_SIZE];
    int uniqueMode;
    char linkDb[CTL_SHORT_SIZE];
    char linkTarget[CTL_LINK_SIZE];
    char value[CTL_VALUE_SIZE];
    int displayWidth;
    int x, y, width;
    IKIMAGE imageHandle;
    IKIMAGE snippetImage; // a card field's picture, set by the card window
    int snippetSide;      // where it shows: 2 right of the control, -1 nowhere, else below
    int arrayCount, elementNo, elementIndex;
    int bold;
    // Sheet attributes: filled by the field builder for the items of OCR sheet slots only.
    int titleFrame;                       // タイトル枠: 1 dotted ("有", "点"), 2 solid ("実"), else 0
    int widthUnits, heightUnits;          // 横幅, 高さ in grid units
    int rowGap;                           // 配列行間
    int gothic;                           // 文字種別 "Ｇ" 1
    int choiceFont;                       // 選択肢フォント of check items (FldDecodeFont)
    int markType;                         // マーク型
    int threshold;                        // しきい値 of check items, 0 read as 10
    int widthKind;                        // 全半角: 1 full width, 2 half width
    int arrayNo;                          // 配列番号
    int perLine;                          // check items: rows (returnCode 2) or boxes to a column (returnCode 3)
    int duplicate;                        // 重複 digit
    int printStart;                       // 印字開始番号
    int tableOut;                         // テーブル出力, 0 read as 2
    int arrayRole;                        // 0 single, 1 first element, 2 later element
    int blankNotAllowed;                  // 空白不可
    int shading;                          // 網掛け
    int charClass;                        // 文字型: 1 text, 2 "数値", 3 "ﾌﾗｸﾞ"
    char validChars[CTL_VALIDCHARS_SIZE]; // 有効文字種
    char refTable[CTL_MASTER_SIZE], keyField[CTL_MASTER_SIZE];     // 参照テーブル, キー項目名
    char fetchField[CTL_MASTER_SIZE], writeField[CTL_MASTER_SIZE]; // 取得項目名, 書込項目名
    int masterError;                                               // マスターエラー
    char overlay[CTL_OVERLAY_SIZE]; // 重ね文字 with 重ね文字２ and 重ね文字３
    int boxSize;                    // Ｂサイズ
    int checkBack;                  // 背景色 of check items (FldDecodeTitlePos)
    int checkDecimals;              // 少数部桁数 of check items
    // Texts of the sheet-reading windows, which define their content.
    char readLong[CTL_READ_LONG_SIZE];
    char readMid[CTL_READ_MID_SIZE];
    char readShort[CTL_READ_SHORT_SIZE];
};

// Allocates the table (start-up) and frees it (shutdown; safe twice). 0, or -1 after MemAlloc's message.
[[nodiscard]] int CtlInit();
void CtlTerm();
// The entry, or nullptr outside the entries in use.
CtlEntry *CtlAt(int index);
int CtlTotal();     // entries in use
int CtlOpenCount(); // entries added since the current open began

// Adds one control; its index, or -1 after "入力項目(コントロール)の最大数 (%d) を越えました。" (caption
// "Control") when the table is full, every entry of the current open then given up. The new entry starts
// from nothing: no field of an earlier control survives into it.
int CtlAdd(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
           int charSize, char type, signed char decimals, unsigned char inputLocked, int fieldCode, char edit,
           unsigned char state, int textColour, int kind, double minValue, double maxValue, const char *help,
           const char *list);
// How many adds the full table has refused so far (an open compares it before and after a step).
int CtlRefusals();
// Gives up the entries added since the current open began, silently (a failed open).
void CtlDropOpen();
// Gives up the entries of the current open beyond its first keep entries, silently.
void CtlDropOpenTo(int keep);
// Starts counting a new open (entries already added stay where they are).
void CtlBeginOpen();
// Releases the slot's run: its entries are emptied and the runs after it move down. Safe to call twice.
void CtlReleaseRun(int slot);

int CtlSetList(int index, const char *text);
// 0, or -1 (larger than 1024 bytes, reported; or no memory). The text stays stored in both cases it can.
[[nodiscard]] int CtlSetTextBlock(int index, const char *text);
// The item text of a control: the text block of a type 'o' control, else its list.
const char *CtlListText(int index);
void CtlSplitLink(int index, const char *text);
int CtlSetLink(int index, const char *text);
int CtlCalcDispWidth(int index);

// Accessors by slot.
int CtlRelIndex(int slot, const char *name);    // -1 when not found
int CtlIndexInSlot(int slot, const char *name); // table index, -1 when not found
const char *CtlNameAt(int slot, int n);
const char *CtlDefNameAt(int slot, int n);
const char *CtlJoinAt(int slot, int n);
int CtlAbsIndex(int slot, int n);
void CtlSetListInSlot(int slot, const char *name, const char *text);
void CtlSetListByName(const char *name, const char *text);
void CtlSetHelpByName(const char *name, const char *text);
// Copies the caption with every '*' made a blank into a shared buffer (*out); the byte position of the
// first '*' minus one, -1 when there is none or it is the first byte.
int CtlCaptionMark(int index, const char **out);

void CtlSetState(int index, int mode);
// The kind of the control with the focus; 0 when no control has it.
int CtlCurKind();
// The first control of the current slot whose return code is the key (Esc finds 100); -1 when none.
int CtlFindByCode(int key);
