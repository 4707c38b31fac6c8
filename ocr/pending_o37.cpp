// Placeholders for functions of the reading run and the run dialog, until their modules come in.
#include "common/msg.h"
#include "ocr/def.h"
#include "ocr/ocr_run.h"

void OcrCloseLogs() { MsgInfo("", "この機能はまだありません。"); }

int DefOpen(int)
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}
