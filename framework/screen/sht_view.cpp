// The sheet view: where the sheet stands, its database, grid and guides, the shown page, the print colour
// and face, and the reading texts of its items.
#include "framework/screen/sht_view.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "common/msg.h"
#include "framework/screen/scr.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Keeps the sheet view's settings in file-local variables and opens the sheet tables from them.
// Getters hand out the live value, often by const reference, and setters replace it; a bad value
// is refused with a message, cut, raised to a minimum or stored as given, depending on the setter.
// The last part maps a layout section to its database and table. Folder, name and kind of the data
// database must be set before a sheet table is opened, because each open reads them afresh.
ShtWindowGeometry s_geometry;
RECT s_refBox;
char s_currentCode[SHT_CODE_SIZE] = "0001";
char s_dataFolder[SCR_PATH_SIZE];
char s_dataDb[SCR_PATH_SIZE];
int s_dataKind = DB_KIND_JET;
int s_gridUnit = 4;
ShtGuides s_guides = {1, 1};
int s_cutOutNext;
int s_scanDpi = 200;
int s_shownPageImage;
char s_keyItemName[SHT_NAME_SIZE];
ShtIndexItems s_index;
ShtSheetLook s_look;
ShtCardImages s_cardImages;
int s_printColour;
char s_printFace[SHT_FACE_SIZE];
} // namespace

// The reference is to the live variable, so a caller that needs the old sizes after a setter runs
// must copy them first.
const ShtWindowGeometry &ShtGeometry() { return s_geometry; }
void ShtSetGeometry(const ShtWindowGeometry &geometry) { s_geometry = geometry; }
void ShtSetSheetPosition(int x, int y) { s_geometry.x = x, s_geometry.y = y; }
void ShtSetPageSize(int width, int height) { s_geometry.pageWidth = width, s_geometry.pageHeight = height; }
void ShtSetContentSize(int width, int height) { s_geometry.contentWidth = width, s_geometry.contentHeight = height; }
void ShtSetImageSize(int width, int height) { s_geometry.imageWidth = width, s_geometry.imageHeight = height; }
void ShtSetSheetMetrics(int rowPitch, int charWidth)
{
    s_geometry.rowPitch = rowPitch, s_geometry.charWidth = charWidth;
}
void ShtSetReadState(int state) { s_geometry.readState = state; }

const RECT &ShtRefBox() { return s_refBox; }
void ShtSetRefBox(const RECT &box) { s_refBox = box; }

const char *ShtCurrentCode() { return s_currentCode; }
int ShtSetCurrentCode(const char *code)
{
    // The size includes the terminator and strlen counts bytes, so a double-byte character uses
    // two. Nothing is cut, since a shortened code could select the rows of another sheet.
    if (!code || !code[0] || strlen(code) >= sizeof s_currentCode) {
        MsgInfo("", "ＯＣＲコード“%s”は使えません（1～%d文字）。", code ? code : "", SHT_CODE_SIZE - 1);
        return -1;
    }
    StrCopy(s_currentCode, sizeof s_currentCode, code);
    return 0;
}

// A path text stored whole or not at all: a cut folder or name would open another database.
static int SetPathText(char (&text)[SCR_PATH_SIZE], const char *value)
{
    // Null counts as the empty text and clears the setting; the result is then 0.
    value = value ? value : "";
    if (strlen(value) >= sizeof text) {
        MsgInfo("", "データベースの名前が長すぎます（%d文字まで）。[%s]", SCR_PATH_SIZE - 1, value);
        return -1;
    }
    StrCopy(text, sizeof text, value);
    return 0;
}

const char *ShtDataFolder() { return s_dataFolder; }
const char *ShtDataDb() { return s_dataDb; }
int ShtDataKind() { return s_dataKind; }
int ShtSetDataFolder(const char *folder) { return SetPathText(s_dataFolder, folder); }
int ShtSetDataDb(const char *name) { return SetPathText(s_dataDb, name); }
void ShtSetDataKind(int kind) { s_dataKind = kind; }

int ShtGridUnit() { return s_gridUnit; }
void ShtSetGridUnit(int unit) { s_gridUnit = unit; }

ShtGuides ShtGuideSpacing() { return s_guides; }
// Each direction is raised on its own: (0, 5) is stored as {1, 5}.
void ShtSetGuideSpacing(int across, int down) { s_guides = {across < 1 ? 1 : across, down < 1 ? 1 : down}; }

int ShtCutOutNext() { return s_cutOutNext; }
void ShtSetCutOutNext(int on) { s_cutOutNext = on; }

int ShtScanDpi() { return s_scanDpi; }
int ShtSetScanDpi(int dpi)
{
    if (dpi != 200 && dpi != 300 && dpi != 400) {
        MsgInfo("", "解像度“%d”は使えません（200、300、400）。", dpi);
        return -1;
    }
    s_scanDpi = dpi;
    return 0;
}

int OcrShownPageImage() { return s_shownPageImage; }
void OcrSetShownPageImage(int image) { s_shownPageImage = image; }

const char *ShtKeyItemName() { return s_keyItemName; }
// Null clears the name.
int ShtSetKeyItemName(const char *name) { return StrCopy(s_keyItemName, sizeof s_keyItemName, name ? name : ""); }

const ShtIndexItems &ShtIndex() { return s_index; }
void ShtSetIndex(const ShtIndexItems &index) { s_index = index; }

const ShtSheetLook &ShtLook() { return s_look; }
void ShtSetLook(int guideRings, int keyStyle, int recognitionMargin)
{
    s_look = {guideRings, keyStyle, recognitionMargin};
}

const ShtCardImages &ShtCardImageSettings() { return s_cardImages; }
void ShtSetCardImages(const ShtCardImages &images) { s_cardImages = images; }
// Changes the flag alone; the folder stored by ShtSetCardImageFolder or ShtSetCardImages stays.
void ShtSetCardImagesShown(int shown) { s_cardImages.shown = shown; }
int ShtSetCardImageFolder(const char *folder)
{
    return StrCopy(s_cardImages.folder, sizeof s_cardImages.folder, folder ? folder : "");
}

int ShtPrintColour() { return s_printColour; }
void ShtSetPrintColour(int colour) { s_printColour = colour; }
const char *ShtPrintFace() { return s_printFace; }
int ShtSetPrintFace(const char *face) { return StrCopy(s_printFace, sizeof s_printFace, face ? face : ""); }

bool ShtPlainColour(int colour) { return colour == 0 || colour == 40; }

// The pointers lead into the entry itself, so they hold only while it exists and its texts are
// unchanged. A readShort of "O13" gives status 'O' and marks "13"; " 13" gives no status and the
// same marks.
ShtReadTexts ShtItemReadTexts(const CtlEntry &e)
{
    char status = e.readShort[0] == ' ' ? '\0' : e.readShort[0];
    // With an empty readShort, the byte after its terminator is not part of the text, so the marks
    // must come from "" instead.
    return ShtReadTexts{status, e.readShort[0] ? e.readShort + 1 : "", e.readLong, e.list, e.readMid};
}

int ShtSetItemReadTexts(CtlEntry &e, char status, const char *marks, const char *result)
{
    marks = marks ? marks : "", result = result ? result : "";
    // Both lengths are checked before anything is written, which is why a refusal leaves the entry
    // as it was. The 2 is the status byte and the terminator.
    if (strlen(marks) + 2 > sizeof e.readShort || strlen(result) + 1 > sizeof e.readMid)
        return -1;
    e.readShort[0] = status ? status : ' '; // a blank status keeps the marks reachable
    StrCopy(e.readShort + 1, sizeof e.readShort - 1, marks);
    StrCopy(e.readMid, sizeof e.readMid, result);
    // With neither status nor marks the text becomes empty again instead of a lone blank; the
    // conversion result stays stored.
    if (!status && !marks[0])
        e.readShort[0] = '\0';
    return 0;
}

// ---- Where the sheet tables live ----

static const char SPC[] = "TESKDATA";
static const char QUESTION_TABLE[] = "質問内容";

const char *ShtTableOf(const char *section) { return strcmp(section, "TESK_SMN") == 0 ? QUESTION_TABLE : section; }

// The settings tables lie in TESKINIT of the working folder (a file database); the others in the sheet's.
static bool ShtInSettingsDb(const char *section)
{
    return strcmp(section, "TESK_SET") == 0 || strcmp(section, "TESK_MEM") == 0;
}

// The pointers are borrowed from the settings above or the working folder, so a place is used at
// once and not kept.
struct ShtPlace {
    const char *folder, *database;
    int kind;
};

static ShtPlace ShtPlaceOf(const char *section)
{
    if (ShtInSettingsDb(section))
        return {ScrWorkFolder(), "TESKINIT", DB_KIND_JET};
    return {s_dataFolder, s_dataDb, s_dataKind};
}

int ShtOpenTable(const char *section, const char *format, ...)
{
    char select[DB_SELECT_SIZE] = "";
    // A null or empty format leaves the SELECT empty.
    if (format && format[0]) {
        va_list args;
        va_start(args, format);
        int n = vsnprintf(select, sizeof select, format, args);
        va_end(args);
        // vsnprintf returns the length the whole text needs, so a value at or above the buffer
        // size means it was cut. A cut SELECT might lose part of its condition, so it is not run.
        if (n < 0 || (size_t)n >= sizeof select) {
            MsgInfo("DATA-BASE", "[%s]", select);
            return -1;
        }
    }
    ShtPlace p = ShtPlaceOf(section);
    // The section goes in twice: mapped to the real table name, and unchanged as the layout's
    // name. The finished SELECT passes through "%s" so that a percent sign in it is not read as a
    // format again.
    return db_open(p.folder, p.database, ShtTableOf(section), p.kind, SPC, section, "%s", select);
}

// Uses the same place and table name as ShtOpenTable, but passes no layout.
int ShtConnectTable(const char *section)
{
    ShtPlace p = ShtPlaceOf(section);
    return db_connect(p.folder, p.database, ShtTableOf(section), p.kind);
}
