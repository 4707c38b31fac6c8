// Placeholders for functions other modules define; each says the feature is not there yet.
#include "common/msg.h"
#include "ocr/def.h"
#include "ocr/ocr_run.h"
#include "ocr/prn_sheet.h"
#include "ocr/scn.h"
#include "ocr/scr_set.h"
#include "ocr/sht_lists.h"

static int Missing()
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}

int PrnSheetOpen(int) { return Missing(); }
int ShtOpenScreenSetup(int, int) { return Missing(); }
int ShtCheckInputScreen(int, int) { return Missing(); }
int ShtRebuildInputScreen(int) { return Missing(); }
int ShtCopyColumn(int, const char *, const char *, int) { return Missing(); }
int ShtFitColumnWidths(int) { return Missing(); }
int DefOpen(int) { return Missing(); }
int ScnInitScanners() { return Missing(); }
int ScnLoadScannerList() { return Missing(); }
void ScnTerminate() {}
int ScnSetScannerType(int) { return Missing(); }
int ScnSetBrightness(int) { return Missing(); }
void ScnShowSideControls() {}
int OcrReadTiffFile(const char *, int) { return Missing(); }
int OcrReadBmpFile(const char *) { return Missing(); }
int OcrCheckFilePages(int) { return Missing(); }
void OcrCloseLogs() {}
int OcrLoadPrintOffsets() { return Missing(); }
void OcrShowRecordCount() {}
void OcrShowRunStats(int, unsigned long, unsigned long) {}
int ShtOpenCheckList() { return Missing(); }
int ShtListCommand(int, int, int) { return 0; }
int ShtListOwnerMessage(int, UINT, WPARAM, LPARAM) { return 0; }
