// Placeholders for functions of the reading run, the run dialog and the side display, until their modules
// come in.
#include "common/msg.h"
#include "ocr/def.h"
#include "ocr/ocr_run.h"
#include "ocr/ocr_settings.h"

void OcrCloseLogs() { MsgInfo("", "この機能はまだありません。"); }

int DefOpen(int)
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}

// Declared in ocr_settings.h, its definition not yet on the main line.
int OcrShowSide(const char *)
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}
