// String search over the open list's records in key order.
#include "entry/sch.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/lst.h"
#include "entry/lst_int.h"
#include "entry/lst_page.h"
#include "framework/controls/fld.h"
#include <cstdlib>
#include <cstring>
#include <string>

bool SchMatches(int type, const char *value, const char *text)
{
    switch (type) {
    case DB_SHORT:
    case DB_LONG:
        // atol reads only leading digits, so a search for "12abc" finds 12, and a text with no
        // number in it counts as 0 and matches records holding 0.
        return atol(value) == atol(text);
    case DB_DOUBLE:
        return atof(value) == atof(text);
    default:
        break;
    }
    // Must come before strstr, which finds an empty text in every value.
    if (!text[0])
        return !value[0];
    if (!text[1])
        return StrHasChar(value, text[0]) != 0;
    return strstr(value, text) != nullptr;
}

// The focused row's code is the starting point: the cursor is placed on that record, then stepped
// before each comparison. The focused record itself is therefore not tested, and repeating the
// search moves on to the next match.
int SchRun(const char *column, const char *text, int direction)
{
    int h = LstHandle();
    int row = FldNameNumber("/CUR");
    char code[LST_CODE_SIZE] = "";
    FldGetTextN(LstCellName(0), row > 0 ? row : 1, code, sizeof code);
    StrTrim(code, 0);
    if (h <= 0 || !code[0] || LstCurSeek(code, true) != 0)
        return -1;
    int type = db_fldtype(h, column);
    for (;;) {
        if ((direction == 1 ? LstCurPrev() : LstCurNext()) != 0)
            break;
        if (SchMatches(type, db_tostr(h, column), text)) {
            std::string found = LstCurCode();
            LstSeek(found.c_str());
            return 0;
        }
    }
    LstCurReset(); // nothing found: the page stays, the cursor starts afresh
    return -1;
}
