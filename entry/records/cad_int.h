// The open card's state, shared by the card's own files (binding, display and save, window, jobs).
#pragma once
#include "entry/records/cad.h"
#include "framework/controls/ctl.h"

struct CadLookup {
    int handle; // shared by the look-ups of one table
    char table[CAD_NAME_SIZE];
    int key;                       // key number searched
    int field;                     // the card field (0-based) filled from the table
    char keySource[CAD_NAME_SIZE]; // the card table's column holding the search value
    char token[CAD_NAME_SIZE];     // a '"' or '[' token is a constant search value
    int readOnly;                  // 0: the look-up record is written back on save
};

struct CadOpenState {
    int slot = -1;
    HWND window = nullptr;
    int handle = 0; // the card's table
    int state = 0;  // 0 nothing shown, 1 new record, 2 stored record
    int entryMode = 1;
    int changed = 0;
    int sqlText = 0; // writes by SQL text (joined SELECT or kind 3)
    int locked = 0;
    int shownOnce = 0; // a record was shown since the open
    int codeLength = 0, codeDigits = 0, codeReturn = 0;
    char startCode[CAD_CODE_SIZE] = "";
    char shownCode[CAD_CODE_SIZE] = ""; // the code to come back to after a job or a new record
    char jobName[CAD_JOBNAME_SIZE] = "";
    int shift = 0, ctrl = 0; // held at the last command
    int printOnly = 0;
    int jobField = -1; // the field focused when a range input's job window opened
    int fieldType[FLD_FORM_FIELDS + 1];
    CadLookup lookups[CAD_LOOKUPS];
    int lookupCount = 0;
};
extern CadOpenState g_cad;

// The control of card field i (0-based), or nullptr.
CtlEntry *CadField(int field);
// The field (0-based) of a control name, or -1.
int CadFieldOf(const char *name);
// The code field's text, blanks trimmed.
void CadCodeText(char *code, size_t size);
int CadKeyNumber();
bool CadIsDisplayOnly(int field);
int CadOutputFlag(int field);
// Deletes the record of the code by SQL text (a joined card's cursor takes no positioned delete); 0 or -1.
// Puts a typed text into a column of the record buffer by the column's type.
void CadPutText(int h, const char *column, int type, const char *text);
int CadSqlDelete(const char *code);
// Sets one column of the record of the code by SQL text, for the same reason; 0 or -1.
int CadSqlSetColumn(const char *code, const char *column, int type, const char *text);
// Look-up table i searched for the card's current record, as the display does; 0 found, else -1.
int CadSearchLookup(int i);
// Tells the owner and, when it is not the main window, the main window.
void CadTell(UINT message);
