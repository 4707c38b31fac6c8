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

ShtWindowGeometry g_shtGeometry;
RECT g_shtRefBox;
char g_shtCurrentCode[SHT_CODE_SIZE] = "0001";
char g_shtDataFolder[SCR_PATH_SIZE];
char g_shtDataDb[SCR_PATH_SIZE];
int g_shtDataKind = DB_KIND_JET;
int g_shtGridUnit = 4;
int g_shtGuideX = 1, g_shtGuideY = 1;
int g_shtCutOutNext;
int g_shtScanDpi = 200;
int g_ocrShownPageImage;
char g_shtKeyItemName[SHT_NAME_SIZE];
ShtIndexItems g_shtIndex;
ShtSheetLook g_shtLook;
ShtCardImages g_shtCardImages;
int g_shtPrintColour;
char g_shtPrintFace[SHT_FACE_SIZE];

void ShtViewSetLook(int guideRings, int keyStyle, int recognitionMargin)
{
    g_shtLook = {guideRings, keyStyle, recognitionMargin};
}

bool ShtPlainColour(int colour) { return colour == 0 || colour == 40; }

ShtReadTexts ShtItemReadTexts(const CtlEntry &e)
{
    char status = e.readShort[0] == ' ' ? '\0' : e.readShort[0];
    return ShtReadTexts{status, e.readShort[0] ? e.readShort + 1 : "", e.readLong, e.list, e.readMid};
}

int ShtSetItemReadTexts(CtlEntry &e, char status, const char *marks, const char *result)
{
    marks = marks ? marks : "", result = result ? result : "";
    if (strlen(marks) + 2 > sizeof e.readShort || strlen(result) + 1 > sizeof e.readMid)
        return -1;
    e.readShort[0] = status ? status : ' '; // a blank status keeps the marks reachable
    StrCopy(e.readShort + 1, sizeof e.readShort - 1, marks);
    StrCopy(e.readMid, sizeof e.readMid, result);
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

struct ShtPlace {
    const char *folder, *database;
    int kind;
};

static ShtPlace ShtPlaceOf(const char *section)
{
    if (ShtInSettingsDb(section))
        return {ScrWorkFolder(), "TESKINIT", DB_KIND_JET};
    return {g_shtDataFolder, g_shtDataDb, g_shtDataKind};
}

int ShtOpenTable(const char *section, const char *format, ...)
{
    char select[DB_SELECT_SIZE] = "";
    if (format && format[0]) {
        va_list args;
        va_start(args, format);
        int n = vsnprintf(select, sizeof select, format, args);
        va_end(args);
        if (n < 0 || (size_t)n >= sizeof select) {
            MsgInfo("DATA-BASE", "[%s]", select);
            return -1;
        }
    }
    ShtPlace p = ShtPlaceOf(section);
    return db_open(p.folder, p.database, ShtTableOf(section), p.kind, SPC, section, "%s", select);
}

int ShtConnectTable(const char *section)
{
    ShtPlace p = ShtPlaceOf(section);
    return db_connect(p.folder, p.database, ShtTableOf(section), p.kind);
}
