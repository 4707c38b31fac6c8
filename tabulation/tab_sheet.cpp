// The start menu's sheet commands. "シート設計" opens the reading window on the definition file's sheet in its
// test-read mode and puts it in the editing state, where the sheet's items are placed and printed and the
// list and card screens generated; "シート読取" opens it in its sheet-read mode, whose run dialog reads the
// pages of the scanner. Owns no table: the reading window loads the sheet itself.
#include "tabulation/tab_sheet.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"

enum { KEY_READING = 95, CMD_EDITING = 120 };

// The answers of the sheet go where its record's データベースＪ says: the database folder becomes that path's
// folder, as it does before the counting reads them, so that the reading, its generated list and card screens
// and the counting all find one database. A record without a folder keeps the folder of the settings.
static int TabTakeAnswerFolder()
{
    int paper = db_openx(g_tab.defFolder, g_tab.defDatabase, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    if (paper < 0)
        return 0; // the reading window names a missing sheet record itself
    char path[MAX_PATH] = "", folder[MAX_PATH] = "";
    if (db_search(paper, "0001", "ＯＣＲコード") == 0)
        StrCopy(path, sizeof path, db_getstr(paper, "データベースＪ"));
    db_close(paper);
    if (!StrHasChar(path, '\\'))
        return 0;
    FilDir(folder, path);
    return folder[0] ? db_setdir(folder) : 0;
}

void TabUseDefinitionSheet()
{
    ShtSetDataFolder(g_tab.defFolder);
    ShtSetDataDb(g_tab.defDatabase);
    ShtSetDataKind(DB_KIND_JET); // the definition file is always a file database
}

// The reading window over the sheet of the chosen definition file, in reading mode 1 (test read) or 2.
static int TabOpenSheet(int readingMode)
{
    if (TabCheckSurveyFile() != 0) // no definition file, or a missing one: its message names the button
        return -1;
    TabUseDefinitionSheet();
    ShtSetCurrentCode("0001");
    if (TabTakeAnswerFolder() != 0)
        return -1; // a folder too long for the database layer: its message said so
    OcrResetReadingState();
    OcrResetRun();
    if (OcrReadOpen(g_tab.screenDb, g_tab.screenDb, "SHEET1", readingMode, KEY_READING) != 0)
        return -1; // its message said why (no sheet record, a screen missing)
    return 0;
}

int TabRunSheetCommand(HWND window, int command)
{
    (void)window;
    switch (command) {
    case TAB_CMD_SHEET_DESIGN:
        if (TabOpenSheet(1) == 0)
            if (HWND reading = ScrWindow(SCRW_DOVI_READ))
                SendMessageA(reading, SCRM_COMMAND, CMD_EDITING, 0);
        return 1;
    case TAB_CMD_SHEET_READ:
        (void)TabOpenSheet(2);
        return 1;
    }
    return 0;
}
