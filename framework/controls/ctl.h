// The shared control table: every control of every open screen, 2100 entries, each slot owning one
// contiguous run. Controls are added only through CtlAdd; everything else reads and writes them by index.
#pragma once
#include "common/sys_limits.h"
#include "framework/img.h"

// Kinds given by code (the field kinds 1-12, 23 and 24 come from FLDTTL).
enum { CTL_KIND_STANDARD = 11, CTL_KIND_MESSAGE = 13, CTL_KIND_CELL = 14, CTL_KIND_HEADING = 15 };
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
int CtlInit();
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
int CtlSetTextBlock(int index, const char *text);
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
// The first control of the current slot whose return code is the key (Esc finds 100); -1 when none.
int CtlFindByCode(int key);
