// The sheet view: what the screens and printing show of the sheet being designed or read. The sheet code
// writes it (the reading state keeps the rest); the framework paints, places and prints by it.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

struct ShtWindowGeometry {
    int x, y;                        // position of the sheet and image windows
    int pageWidth, pageHeight;       // the sheet page in pixels at the current zoom
    int contentWidth, contentHeight; // the sheet's content
    int imageWidth, imageHeight;     // the image view's image at its zoom
    int rowPitch, charWidth;         // of the sheet
    int readState; // sheet-reading state: 1, 2 place the sheet hidden at full size, 3 hidden with size 0
};

// Where the sheet and image windows stand and what they hold; written in pairs as the sheet run places them.
const ShtWindowGeometry &ShtGeometry();
void ShtSetGeometry(const ShtWindowGeometry &geometry);
void ShtSetSheetPosition(int x, int y);
void ShtSetPageSize(int width, int height);
void ShtSetContentSize(int width, int height);
void ShtSetImageSize(int width, int height);
void ShtSetSheetMetrics(int rowPitch, int charWidth);
void ShtSetReadState(int state);

// ShtRefBox: the reference box, in sheet content coordinates.
const RECT &ShtRefBox();
void ShtSetRefBox(const RECT &box);

// ShtCurrentCode: the OCR code of the sheet being designed or read ("0001" the first sheet); the reading
// state's page code. The setter refuses an empty code or one longer than SHT_CODE_SIZE - 1 bytes (-1,
// after its message; the code stays).
const char *ShtCurrentCode();
int ShtSetCurrentCode(const char *code);

// ShtDataDb: folder, name and DbKind of the data database that holds the TESK_* tables (the sheet database).
// A folder or name too long for SCR_PATH_SIZE is refused (-1, after its message; the old one stays).
const char *ShtDataFolder();
const char *ShtDataDb();
int ShtDataKind();
int ShtSetDataFolder(const char *folder);
int ShtSetDataDb(const char *name);
void ShtSetDataKind(int kind);

// ShtGridUnit: the sheet grid unit in pixels (one sheet unit of 0.25 mm at the current zoom); 4 at the
// standard scale.
int ShtGridUnit();
void ShtSetGridUnit(int unit);

// ShtGuideSpacing: the designer's guide-line spacing, across (横間隔) and down (縦間隔); a spacing below 1
// is stored as 1.
struct ShtGuides {
    int across, down;
};
ShtGuides ShtGuideSpacing();
void ShtSetGuideSpacing(int across, int down);

// ShtCutOutNext: the next ruled line finished on a sheet becomes a cut-out frame; cleared when used.
int ShtCutOutNext();
void ShtSetCutOutNext(int on);

// ShtScanDpi: resolution of the scanned sheet images, 200, 300 or 400 dots per inch. Another value is
// refused (-1, after its message; the resolution stays).
int ShtScanDpi();
int ShtSetScanDpi(int dpi);

// OcrShownPageImage: image-cache handle of the converted page the reading window shows; 0 when none.
int OcrShownPageImage();
void OcrSetShownPageImage(int image);

// ShtKeyItemName: the name of the sheet's key item (the last named index item). The setter cuts a longer
// name as a text copy does (-1 when cut).
const char *ShtKeyItemName();
int ShtSetKeyItemName(const char *name);

// The index items of the sheet (TESK_IDX of page "0001"): those on the sheet and those needing initial
// values, and the count of items on the sheet without a complete master reference.
struct ShtIndexItem {
    char name[SHT_NAME_SIZE];
    char title[SHT_TITLE_SIZE];
    int width; // 文字数
};
struct ShtIndexItems {
    int count;
    ShtIndexItem items[SHT_INDEX_ITEMS];
    int initialCount;
    ShtIndexItem initial[SHT_INDEX_ITEMS];
    int incomplete;  // items on the sheet lacking 参照テーブル, キー項目名 or 取得項目名
    int inputHidden; // 1: the card and list input tools are hidden
};
const ShtIndexItems &ShtIndex();
void ShtSetIndex(const ShtIndexItems &index);

// How the sheet record asks its items to be drawn: ＩＮＴ８ 1 draws the guide rings of empty boxes; 予備３
// (1, 2) changes the key item's boxes and rings; 認識エリア the margin of the frame around items without boxes.
struct ShtSheetLook {
    int guideRings, keyStyle, recognitionMargin;
};
const ShtSheetLook &ShtLook();
void ShtSetLook(int guideRings, int keyStyle, int recognitionMargin);

// The card's field images of the reading run: shown on OCR card screens when the sheet record's 画面の形式
// is 1, read from USER.INI's CUTIMGPATH (the image folder when empty). A longer folder is cut as a text
// copy does (-1 when cut).
struct ShtCardImages {
    int shown;
    char folder[MAX_PATH];
};
const ShtCardImages &ShtCardImageSettings();
void ShtSetCardImages(const ShtCardImages &images);
void ShtSetCardImagesShown(int shown);
int ShtSetCardImageFolder(const char *folder);

constexpr int SHT_FACE_SIZE = 32; // a font face name (LF_FACESIZE)

// ShtPrintColour: the ColorNumber the lines and items of the current sheet print in: 0 or 40 plain (black
// text, dashed guide frames), 41 to 48 the colours and their pale forms (solid frames, coloured texts).
int ShtPrintColour();
void ShtSetPrintColour(int colour);
// ShtPrintFace: USER.INI's PFONT, read when the reading window opens; when set, every character box of a
// printed sheet uses that face. A longer face is cut as a text copy does (-1 when cut).
const char *ShtPrintFace();
int ShtSetPrintFace(const char *face);
// 1 when the colour prints plain: black text and dashed guide frames.
bool ShtPlainColour(int colour);

// ShtItemReadTexts: what the reading left in an item's control, printed with a read sheet. They live in
// the control's reading texts: the darkness list is the mark values (readLong), the conversion result is
// readMid, and readShort holds the status character followed by the marks read. The mark shapes are the
// item's conversion marks (list), as the sheet view draws them.
struct CtlEntry;
struct ShtReadTexts {
    char status;          // 'O', 'X', '*', '$', '!'; '\0' none
    const char *marks;    // the characters of the choices read as marked
    const char *darkness; // comma-separated numbers, one a choice
    const char *shapes;   // one character a choice: '*', '･', '-', 'ﾚ', 'X', '|'
    const char *result;   // the conversion result, which may begin with '&', '#' or '/'
};
ShtReadTexts ShtItemReadTexts(const CtlEntry &e);
// Stores the status, marks read and conversion result of an item; 0, or -1 (nothing stored) when the marks
// or the result do not fit their texts.
int ShtSetItemReadTexts(CtlEntry &e, char status, const char *marks, const char *result);

// The sheet tables of "TESKDATA.SPC": TESK_SET and TESK_MEM in the settings database "TESKINIT" of the
// working folder, the others in the sheet's data database.
// The table a layout section names: "質問内容" for TESK_SMN, else the section's own name.
const char *ShtTableOf(const char *section);

// Opens the table of a layout section where it lives, created from its section when missing; the SELECT is
// printf-style ("" = the whole table). Its DbHandle, or -1 after the database layer's message.
int ShtOpenTable(const char *section, const char *format, ...);
// Connects the table of a section without a SELECT (column upkeep); its DbHandle or -1.
int ShtConnectTable(const char *section);
