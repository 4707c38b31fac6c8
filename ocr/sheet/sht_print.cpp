// The print colour of the sheet being printed, from the sheet's TESK_PAP row.
#include "ocr/sheet/sht_print.h"
#include "db/db.h"

int ShtLoadPrintColour(int table)
{
    int colour = db_getint(table, "印字カラー");
    int pale = db_getint(table, "色を薄くする");
    int shade = colour == 2 ? 44 : colour == 3 ? 47 : colour == 4 ? 41 : 0;
    if (pale == 1)
        shade = shade ? shade + 1 : 40;
    ShtSetPrintColour(shade);
    return pale;
}
