// Shows the common services at work in real boxes: Shift-JIS text, dates, number cells.
#include "common/dat.h"
#include "common/msg.h"
#include "common/num.h"
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char today[16], weekday[4];
    DatToday(today);
    DatWeekday(weekday, DatPart(today, 1), DatPart(today, 2), DatPart(today, 3));
    MsgInfo("NaloTerb", "NaloTerb はまだ組み立てていません。\n共通機能の見本を表示します。");
    MsgInfo("共通機能", "今日は %s (%s) です。\n1234567 → %s", today, weekday, NumThousands(1234567));
    if (MsgYesNo("共通機能", "もう一度表示しますか？") == IDYES)
        MsgInfo("共通機能", "表ソ能：ダメ文字も正しく表示されます。");
    return 0;
}
