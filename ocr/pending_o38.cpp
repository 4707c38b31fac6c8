// Placeholders for functions another module defines; they refuse until it is in.
#include "common/msg.h"
#include "ocr/ocr_settings.h"
#include "ocr/sht_output.h"

int ShtCreateOutputTable()
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}

// Declared in ocr_settings.h without a definition yet.
int OcrShowSide(const char *code)
{
    (void)code;
    MsgInfo("", "この機能はまだありません。");
    return -1;
}
