// The card window Cad: one record of a table at a time in free-form fields, with fields looked up in other
// tables, date fields with their era form, an age field and, on OCR cards, the field images of the reading
// run. The screen opener binds the table (CadBind) and the form builder hands over the card's field data;
// the window then opens the table, binds the look-ups and shows a record.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

constexpr int CAD_LOOKUPS = 90;     // look-up expressions bound at most
constexpr int CAD_NAME_SIZE = 31;   // table, token and key source of a look-up: up to 30 bytes
constexpr int CAD_CODE_SIZE = 61;   // a code shown or remembered by the card
constexpr int CAD_JOBNAME_SIZE = 8; // "C%05d"

// Keys F1-F5, F7, F8, F9, F12 (0 disabled) and the command table 0, 202, 211, 212, 213, 204, 205.
extern int CadKeyTable[9];
extern int CadCommandTable[7];
// The command of the card bar's eleventh key (211 form print unless the bar changes it).
extern int CadFkeyCommand;
extern int CadRegMode;   // registration mode 0, 1 or 2
extern int CadInputMode; // from SCRINP: "△" 0, "Ｎ" 2, else 1
extern int CadSubKind;
extern int CadVFlag;
extern int CadPendingCommand;
extern char CadCondition[SCR_WORK_TEXT_SIZE];

// ---- Binding ----
// Stores the card's binding in the free slot (default kind, no spec file, no conditions); -1 after the
// message of LstSetBinding when that slot is still bound.
int CadBind(const char *folder, const char *database, const char *table, int key);
// The code the next card opens on (entry mode 3: that record is shown and always updated); "" none.
void CadSetStartCode(const char *code);
// Card data from the form builder; fields are numbered 0.. in the order they were built.
void CadResetFields();
void CadSetKeyField(int code, const char *name);
void CadSetJoin(int field, const char *join);
void CadSetBirthField(const char *name);
void CadSetAgeField(const char *name);
void CadSetFieldFlag(int field, int flag);
void CadSetDisplayOnly(int field); // a 'Ｄ' field: shown, never written
void CadSetFieldCount(int count);
int CadFieldCount();
const char *CadKeyFieldName();
const char *CadJoinAt(int field);
// The table column a field shows ("" for a field without one: buttons, or a name the table lacks once open).
const char *CadFieldColumn(int field);
// A field's join text is a merge script of the SELECT ("column=table.field") rather than a look-up.
bool CadIsMergeScript(int field);
// Control kind of a field (title positions 6 and 7 take no part in the SELECT or in writing).
int CadFieldKind(int field);

// ---- Table and look-ups ----
// Builds the card's SELECT and opens the table; the DbHandle, or -1 after the message.
int CadOpenTable();
// A look-up expression "table(token[=keysource],n[,m])": 3 when complete, else 0, 1 or -1.
int CadParseLookup(char *table, char *token, char *keySource, int *keyNumber, int *readOnly, const char *text);
// Reads every field's look-up expression and opens their tables; 0, or -1 when a table cannot be opened.
int CadBindLookups();
// Shares the table of an earlier entry or opens it, and puts it on its first record; the handle or -1.
int CadOpenLookup(int entry, const char *database, const char *table);
void CadFreeLookups();
// Searches a look-up table with a constant token (its '"', '[' and ']' removed); 0 found, else -1.
int CadLookupQuoted(int handle, const char *token, int key);
int CadLookupCount();

// ---- Showing and saving ----
// mode 1 the current record, 2 empty fields; printing 1 leaves the images alone.
void CadShow(int mode, int printing);
// The shown fields written as a new or an updated record; 0, or -1 (the fields keep their values).
int CadSave();
void CadFreeImages();

// ---- Records ----
int CadFirst();
int CadLast();
// The record before or after the one shown (from a new card: the one under the cursor; past the last: as
// CadLastOrNew).
int CadPrevious();
int CadNext();
// Shows the record under the cursor; beeps when it has no code.
void CadShowCurrent();
// Browse mode (and a card opened on a start code): the last record; entry modes 1 and 2: an empty card
// with the next code.
int CadLastOrNew();
// -1 after the message when the code field holds a code stored already.
int CadCheckNewCode();
// On a click and every command: the code check when the code field is left, the changed count otherwise.
int CadCheckOnLeave();
int CadCopy();
int CadDelete();

// ---- State for the window and its callers ----
int CadShownState(); // 0 nothing shown, 1 new record, 2 stored record
int CadEntryMode();  // 0 browse, 1, 2, 3 start code
int CadChanged();    // fields changed since shown or saved
void CadMarkChanged();
int CadTable(); // the card's DbHandle, or 0 when closed
int CadIsLocked();
// The card's state as at start-up (the window is closed).
void CadReset();
