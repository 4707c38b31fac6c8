// The sheet state that the framework reads and the reading state of the reading window; owned by the
// sheet code.
#include "ocr/sht_state.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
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

ReadingState g_reading;

static const char DEFAULT_ICON_FLAGS[] = "111110111";

void OcrResetReadingState()
{
    g_reading = ReadingState{};
    ReadingState &r = g_reading;
    r.readingMode = 1;
    r.resolutionCode = 1;
    r.ratioX = r.ratioY = 2.0;
    r.firstMarkX = r.firstMarkY = -1;
    for (auto &side : r.side)
        side = {1.0, 1.0, 0, 0};
    r.brightness = 5;
    r.scannerSettingsMode = 2;
    r.markAreaWidth = 200;
    r.markAreaHeight = 144;
    memcpy(r.iconFlags, DEFAULT_ICON_FLAGS, sizeof DEFAULT_ICON_FLAGS);
    r.paper = {2, 1, 210, 297, 21, 30, 0};
    r.papTable = r.setTable = r.hmkTable = r.idxTable = r.orgTable = -1;
}

// The reading state starts with its defaults, before any window reads it.
static const bool s_readingReset = (OcrResetReadingState(), true);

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
