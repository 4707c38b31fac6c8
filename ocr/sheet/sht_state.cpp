// The reading state of the reading window and the sheet view; owned by the sheet code.
#include "ocr/sheet/sht_state.h"
#include <cstring>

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
    ShtSetLook(0, 0, 0);
    ShtSetCardImages({});
}

// The reading state starts with its defaults, before any window reads it.
static const bool s_readingReset = (OcrResetReadingState(), true);
