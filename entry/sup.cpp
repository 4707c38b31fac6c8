// The single-record window's binding: owns its LstBinding, SupKeyTable, its key field and field count.
#include "entry/sup.h"
#include "common/msg.h"
#include "common/str.h"
#include "entry/lst.h"
#include <cstring>

int SupKeyTable[1];
char SupCondition[SCR_WORK_TEXT_SIZE];

static LstBinding s_binding;
static bool s_bound;
static char s_keyField[FLD_TEXT_SIZE];
static int s_fieldCount;

// Holds one binding at a time: s_bound stays set until SupClearBinding, and a second call before
// that returns -1 with the current binding untouched.
int SupBind(const char *folder, const char *database, const char *table, int key)
{
    if (s_bound) {
        // Names the database and table already bound, not the ones just asked for.
        MsgInfo("", "オープン済みです。[%s][%s]", s_binding.database, s_binding.table);
        return -1;
    }
    memset(&s_binding, 0, sizeof s_binding);
    StrCopy(s_binding.folder, sizeof s_binding.folder, folder);
    StrCopy(s_binding.database, sizeof s_binding.database, database);
    StrCopy(s_binding.table, sizeof s_binding.table, table);
    s_binding.kind = -1;
    s_binding.key = key;
    s_bound = true;
    return 0;
}

// Lets SupBind succeed again. The key field and field count are kept outside the binding, so they
// stay as last set.
void SupClearBinding()
{
    memset(&s_binding, 0, sizeof s_binding);
    s_bound = false;
}

void SupSetKeyField(const char *name) { StrCopy(s_keyField, sizeof s_keyField, name); }
const char *SupKeyField() { return s_keyField; }
void SupSetFieldCount(int count) { s_fieldCount = count; }
int SupFieldCount() { return s_fieldCount; }
