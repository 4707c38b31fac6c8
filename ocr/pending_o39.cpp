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

int ShtOpenCheckList() { return Missing(); }
int ShtListCommand(int, int, int) { return 0; }
int ShtListOwnerMessage(int, UINT, WPARAM, LPARAM) { return 0; }
