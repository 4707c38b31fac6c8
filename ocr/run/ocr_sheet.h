// Sheet recognition: the read items of a sheet page with their recognised state, the page correction by
// the corner marks, and the reading of every item of the current page through the recognition engine.
// The run state that the reading run sets and the checks and writing of a sheet read.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>
#include <string>
#include <vector>

constexpr int OCR_READ_ITEMS = 255; // read items of both pages together

// One read item (a TESK_FLD row whose area code begins with "0") and what the recognition left in it.
struct OcrReadItem {
    char page[SHT_CODE_SIZE];
    char code[SHT_CODE_SIZE];
    char name[SHT_NAME_SIZE]; // 領域名: the output column
    int column, row;          // Ｘ座標, Ｙ座標 in sheet units
    int boxes;                // 文字数 (choices of a check field)
    int width, height;        // 横幅, 高さ in mm (size steps)
    int gap;                  // Ｂサイズ; -1 no separate boxes
    char type;                // 'F' 一括, 'Z' 全長, else 0
    char edit;                // 'L', 'Z', 'D', 'R', 'C'
    int charKind;             // 文字型: 0 文字, 1 数値, 2 文Ｂ, 3 ﾌﾗｸﾞ
    int fullWidth;            // 全半角: 1 全角
    char validChars[SHT_VALIDCHARS_LENGTH + 1];
    int threshold;                          // しきい値 (-1 not read)
    int markType;                           // マーク型
    char back[8];                           // 背景色
    int arrayOrder, arrayRows, arrayRowGap; // check fields over several rows: order 2 across, 3 down
    int required;                           // 空白不可 2
    int decimals;                           // 少数部桁数 (check fields: the marks allowed)
    char minText[32], maxText[32];
    std::string convert; // 変換条件 with its continuations
    std::string overlay; // 重ね文字 with its continuations
    char refTable[CTL_MASTER_SIZE], keyField[CTL_MASTER_SIZE], fetchField[CTL_MASTER_SIZE], writeField[CTL_MASTER_SIZE];
    int masterError; // マスターエラー 1: stop when not found
    int doubtScore;  // 認識不可スコア: a character read with less confidence is doubtful; 0 the default
    char doubtMark[SHT_NAME_SIZE]; // 認識不可マーク: written for a doubtful character; empty the default
    // Recognised state.
    std::string value;
    std::string marks;      // "*" and one "1" or "_" a box
    std::string markValues; // the measured darkness of each box
    std::string errorText;  // "Err：..."
    std::string doubt;      // why the read is in doubt (characters read unsure, unclear marks); empty when sure
    int errorFlag;
    int outputFlag;
    int state; // 0, 255 for the key item in key numbering mode
};

struct OcrReadSheet {
    int count;
    OcrReadItem items[OCR_READ_ITEMS];
};
extern OcrReadSheet g_ocrSheet;

// Reads the read items of a page ("0001", "0002") of the sheet database in area-code order into the list,
// after the items of other pages: 0, or -1 after the table's message or when more than 255 items.
int OcrLoadReadItems(const char *page);
void OcrForgetReadItems();
// The check fields of both pages of the current sheet, read apart from the reading state. 0, or -1.
int OcrLoadCheckItems(std::vector<OcrReadItem> &items);
// The item of the name on the page (any page for nullptr); nullptr when none.
OcrReadItem *OcrItemNamed(const char *name, const char *page = nullptr);

// The correction of one side: found marks against the registered ones, ratios, the sheet's shift.
struct OcrPageCorrection {
    int shiftX, shiftY;
    double widthRatio, heightRatio;
    double dotsX, dotsY;                          // image dots per sheet unit
    int sheetShiftX, sheetShiftY;                 // 横シフト, 縦シフト
    int regX1, regY1, regX2, regY2, regX3, regY3; // registered marks, -1 when none
};
extern OcrPageCorrection g_ocrCorrection[2]; // page "0001" and "0002"
extern int g_ocrCorrectionSide;              // 0 or 1: the set in use

// Loads the set of a page for a resolution code (1 200, 2 300, 3 400 dpi): image ratios and shifts of its
// TESK_PAP row, registered marks of its TESK_HMK row; no shift and ratio 1.0. 0, or -1 without the table.
int OcrLoadPageCorrection(const char *page, int code, OcrPageCorrection &c);

// The run state of a reading run: set by the run control, read and written by recognition and writing.
struct OcrRun {
    int readKind;                    // 1 single read, 2 continuous
    int subMode;                     // 1 scan only, 2 read and write, 6 correction check, 7 correction figures
    int sides;                       // 3 two-sided, 4 a set of two sheets, else one side
    int side;                        // 0 one side, 1 front, 2 back
    char page[SHT_CODE_SIZE];        // the page being read
    HANDLE putLog, errLog;           // nullptr when closed
    char pageMessage[SHT_TEXT_SIZE]; // the page's message line (sub-modes 6 and 7)
    int outsideImage;                // 1 when an item lay outside the page
    // Writing.
    int outputTable; // DbHandle of the output table, -1 when closed
    char keyName[SHT_NAME_SIZE];
    char keyValue[CTL_VALUE_SIZE];
    int indexCount;
    struct {
        char name[SHT_NAME_SIZE];
        char value[SHT_TITLE_SIZE];
    } index[SHT_INDEX_ITEMS];
    int duplicateRule;   // 既存データ: 1 keep the stored row
    int continueOnError; // 予備２: 2 go on after an error
    int keyNumbering;    // 予備３ 2: the program numbers the rows
    char nextNumber[CTL_VALUE_SIZE];
    int runError;
    int marksMissing;                  // the page stopped the run for want of its corner marks
    char stopNote[2 * MAX_PATH + 400]; // where the page that stopped the run went, for its message
    char failingItem[SHT_NAME_SIZE];
    char failingValue[CTL_VALUE_SIZE];
    char failingLimit[32];
    char failingMaster[CTL_MASTER_SIZE];
    int writeState; // -1 undecided, 1 insert, 0 overwrite, 2 nothing yet
    int pairFound;  // the front's key was found
    char sequence[16];
    char lastKeyFile[MAX_PATH]; // continuous read: the last key ("" none)
    // Images.
    int screenForm;               // 画面の形式 1: item snippets
    int compareInData;            // 比較イメージパス set: snippets in the data folder
    int dropBlankCutOuts;         // ＩＮＴ９ 1
    int cutOutBase;               // cut-outs of page "0001" (numbering of page "0002" goes on after them)
    char addressDb[DB_NAME_SIZE]; // database of "全国住所"; "" the default
    int addressKind;              // its DbKind, -1 the default kind
    char outputDb[DB_NAME_SIZE];  // database of the output table and the masters; "" the default
    int outputKind;               // its DbKind, -1 the default kind
    const char *lastSound;        // the last sound asked for
};
extern OcrRun g_ocrRun;
void OcrResetRun();

// The ERR and PUT logs of the run (nothing when closed).
void OcrErrLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void OcrPutLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The logs are written a whole line at a time. Held, the PUT log's lines wait in memory until flushed
// (their rows committed) or dropped (rolled back); OcrEndLogLines writes what waits before a log closes.
void OcrHoldPutLog(bool hold);
void OcrFlushPutLog();
void OcrDropPutLog();
void OcrEndLogLines();
// Kept, both logs keep what they are given in memory until it is taken out, which ends the keeping (a key
// numbered just before its row's write logs its lines ahead of the sheet's other items).
void OcrKeepLogLines();
void OcrTakeKeptLines(std::string &put, std::string &err);

// The engine call of one item; tests put a recorder here.
typedef int (*OcrFieldReader)(std::string &text, int *score, int threshold, double left, double top, double width,
                              double height, int count, double gap, int rows, double rowGap, int order, int kind,
                              unsigned long mask, int inner, std::string &markValues);
extern OcrFieldReader g_ocrFieldReader;

// The class mask of a 有効文字種 (0: not recognised).
unsigned long OcrCharTypeMask(const char *validChars);

// The item's rectangle in page pixels with the current correction; false when the item is not read.
// The confidence below which a character is doubtful when its item sets none, and the doubt mark written
// in its place when the item names none. Fitted on the held-out digits (ocr_digit_bench), bare and in
// half-dropped frames: of the limits that flag at most 2 % of either, 87 leaves the fewest misreadings
// unflagged (3 of 7 each) and flags 1.4 %; 60 left 5. On the road's printed sheets filled and scanned
// (road_fill_test, 3,600 held-out digits) it flags 1.56 % and leaves 6 of 13 misreadings; 60 flags 0.53 %
// and leaves 9. The misreadings left are read alike by all seven digit networks, on the character as written
// and thickened, at 91 to 98: neither their agreement nor the margin to the second class tells them from
// the right readings, so no limit that flags at most 2 % leaves none.
constexpr int OCR_DEFAULT_DOUBT_SCORE = 87;
constexpr const char *OCR_DEFAULT_DOUBT_MARK = "？";
// Marks the doubts of an item just read: in text from the engine (double-byte, one entry of scores a
// character) a character under the item's score becomes its doubt mark, except in number items and the
// key, which keep the best reading; mark boxes measured from the unclear boundary up to the threshold are
// unclear. Sets item.doubt to the reason.
void OcrMarkDoubts(OcrReadItem &item, std::string &text, bool key, int threshold, int unclearBoundary);

struct OcrItemGeometry {
    double x, y, width, height, gap, rowGap;
    int rows, order, kind, threshold, inner;
};
bool OcrItemRect(const OcrReadItem &item, OcrItemGeometry &g, bool markStrip = true);

void OcrClearValues();
int OcrApplyMarks();
int OcrCheckMarksLogged();
int OcrCheckMarks(int report);
int OcrRecognizeSheet();
