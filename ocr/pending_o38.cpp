// Placeholders for functions another module defines; they refuse until it is in.
#include "common/msg.h"
#include "ocr/sht_output.h"

int ShtCreateOutputTable()
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}
