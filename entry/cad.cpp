// The card window's binding: owns CadKeyTable, the card's condition text and the card data the form
// builder keeps (key field, joins, birth-year and age fields, FLDTFLG per field).
#include "entry/cad.h"
#include "common/str.h"
#include "entry/lst.h"
#include <cstring>

// Holds the card's binding, shared mode values and form data in globals and file statics. CadBind
// replaces the binding alone, while CadResetFields empties the form data that the CadSet functions
// then fill, so a reset belongs before them and not between. Neither touches the public variables
// here.
int CadKeyTable[9];
int CadCommandTable[7];
int CadFkeyCommand = 211;
int CadRegMode;
int CadInputMode = 1;
int CadSubKind;
int CadVFlag;
int CadPendingCommand;
int CadImageScale = 73;
char CadCondition[SCR_WORK_TEXT_SIZE];

static LstBinding s_binding;
static int s_keyCode;
static char s_keyName[FLD_TEXT_SIZE];
// One entry more than FLD_FORM_FIELDS, so that this number is itself a valid index. The range
// checks in CadSetJoin, CadSetFieldFlag and CadJoinAt rely on it; an index outside is ignored.
static char s_joins[FLD_FORM_FIELDS + 1][CTL_JOIN_SIZE];
static int s_flags[FLD_FORM_FIELDS + 1];
static char s_birth[FLD_TEXT_SIZE], s_age[FLD_TEXT_SIZE];
static int s_fieldCount;

int CadBind(const char *folder, const char *database, const char *table, int key)
{
    // Members not set below become zero, so nothing of the previous table's binding stays behind.
    memset(&s_binding, 0, sizeof s_binding);
    StrCopy(s_binding.folder, sizeof s_binding.folder, folder);
    StrCopy(s_binding.database, sizeof s_binding.database, database);
    StrCopy(s_binding.table, sizeof s_binding.table, table);
    s_binding.kind = -1;
    s_binding.key = key;
    return 0;
}

void CadResetFields()
{
    s_keyCode = 0;
    s_keyName[0] = s_birth[0] = s_age[0] = '\0';
    memset(s_joins, 0, sizeof s_joins);
    memset(s_flags, 0, sizeof s_flags);
    s_fieldCount = 0;
}

void CadSetKeyField(int code, const char *name)
{
    s_keyCode = code;
    StrCopy(s_keyName, sizeof s_keyName, name);
}

void CadSetJoin(int field, const char *join)
{
    if (field >= 0 && field <= FLD_FORM_FIELDS)
        StrCopy(s_joins[field], CTL_JOIN_SIZE, join);
}

void CadSetBirthField(const char *name) { StrCopy(s_birth, sizeof s_birth, name); }
void CadSetAgeField(const char *name) { StrCopy(s_age, sizeof s_age, name); }

void CadSetFieldFlag(int field, int flag)
{
    if (field >= 0 && field <= FLD_FORM_FIELDS)
        s_flags[field] = flag;
}

void CadSetFieldCount(int count) { s_fieldCount = count; }
int CadFieldCount() { return s_fieldCount; }
const char *CadKeyFieldName() { return s_keyName; }
// Never null: an index out of range gives an empty text. Otherwise the pointer is into s_joins,
// whose text changes with the next CadSetJoin or CadResetFields.
const char *CadJoinAt(int field) { return field >= 0 && field <= FLD_FORM_FIELDS ? s_joins[field] : ""; }
