// What the list window's files share: the state of the open list and the key-ordered cursor over its
// table. One list is open at a time.
#pragma once
#include "entry/records/lst.h"
#include <windows.h>

constexpr int LST_MENU_SIZE = 1025;     // the menu text that follows a function-key pattern
constexpr int LST_SCROLLBAR_ID = 12;    // the record scroll bar
constexpr int LST_BLOCKBAR_ID = 11;     // the column block's scroll bar
constexpr int LST_CELL_CODE = '1';      // return code of a cell of grid column 0 (49)
constexpr int LST_HEADING_BUTTON = 301; // return code of the heading button of grid column 0
constexpr int LST_WINDOW = 128;         // rows one positioning of the list's table reads at most
constexpr int LST_JOINS = 10;           // distinct merge scripts of a list; the tenth is refused

struct LstOpenState {
    int slot = -1; // the list slot
    int rows = 0;  // record rows
    int leftColumn = 0, topRow = 0;
    int editMode = 1; // 1 code column editable, 2 locked, 3 as 2 with shifted inserts
    int headingKind = 0, reader = 0, port = 0;
    int gridWidth = 0; // characters
    int rowOffset = 0; // pixels the rows stand below the heading beyond one row pitch
    int tableOpen = 0; // 0 while a table choice is awaited
    int waitingChoice = 0;
    int command = 0, shift = 0, ctrl = 0;
    int openedByCode = 0;
    int topIndex = 0;  // key-order position of the record of row 1
    int startFlag = 0; // -1 after a backward move ran into the first record
    int endFlag = 0;   // LstCheckMore after the last fill
    bool blockOnly = false;
    HWND recordBar = nullptr, blockBar = nullptr;
    int barRange = 0; // records of the selection; -1 until counted
    int barMaxTop = 0, barPos = 0, recordOffset = 0;
    bool topFromEnd = false; // topIndex counts from the last page until the records are counted
    char menuText[LST_MENU_SIZE] = "";
    char jobName[8] = "";
};
extern LstOpenState g_lst;

// The open list's table and key number.
int LstHandle();
int LstKeyNumber();

// The record buffer's value of the data column that grid column g shows, into its cell of the row.
void LstPutCell(int h, int grid, int row);

// The cursor over the list's table in the order of the binding's key, read through row windows so that
// no move reads the whole table. 0 with the row in the record buffer, or -1 (start or end of the table,
// an empty table); a failed move keeps the row it started from for the next move back.
void LstCurReset();
int LstCurFirst();
int LstCurLast();
int LstCurNext();
int LstCurPrev();
// The first row whose code (the last key field) equals the code (exact), or is the same or greater.
int LstCurSeek(const char *code, bool exact);
// Whether the cursor stands on a row (the last positioning found one).
bool LstCurOnRow();
// The current row's code as text.
const char *LstCurCode();
