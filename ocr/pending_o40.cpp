// Placeholders for the input-screen checks that another module defines; each says so and fails.
#include "common/msg.h"
#include "ocr/scr_set.h"

int ShtCheckInputScreen(int, int)
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}

int ShtRebuildInputScreen(int)
{
    MsgInfo("", "この機能はまだありません。");
    return -1;
}
