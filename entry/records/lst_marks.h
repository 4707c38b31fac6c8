// Marks that a subsystem above keeps on the cells of a table (the readings in doubt): the list's cells and
// the card's fields that hold one are shown in their colour with the mark's reason as the field's help
// balloon, and the list can be narrowed to the rows that hold one. The subsystem registers its source.
#pragma once
#include <cstddef>
#include <string>

constexpr int LST_MARK_COLOUR = 116; // light red behind a marked cell

struct LstMarkSource {
    // Whether marks may be kept for that table of that database (decided before the table is open).
    bool (*keeps)(const char *database, const char *table);
    // Reads the marks of the table again on the connection of the handle; false when it keeps none.
    bool (*load)(int handle, const char *table);
    // The reason for the column of the record buffer's row; nullptr when the cell is not marked.
    const char *(*reason)(int handle, const char *column);
    // The condition over the table (quoted for the handle's kind) that keeps its marked rows alone.
    std::string (*rowsCondition)(int handle, const char *table);
    // The cell of the record buffer's row was corrected by hand: its mark goes. 0, or -1 after its message.
    int (*corrected)(int handle, const char *table, const char *column);
    // The rows of the table that hold a mark, as last loaded and corrected; -1 when it cannot tell.
    int (*markedRows)(const char *table);
    // Why a value typed into the table's column cannot be stored (a check question's column takes only what
    // its marks give): the message naming what it takes; nullptr when it can (or nullptr: no such check).
    const char *(*refused)(int handle, const char *table, const char *column, const char *value);
};

// The source of the marks; nullptr for none.
void LstSetMarkSource(const LstMarkSource *source);

// A value the source refuses for the column of the table: its message shown, -1; else 0.
int LstRefuseValue(int handle, const char *table, const char *column, const char *value);

// ---- The open list ----
// Whether the list being built shows the button of its marked rows.
bool LstKeepsMarks();
// Reads the marks of the open list's table again (before a page is filled).
void LstLoadMarks();
// The colour and help of the cell of grid column g in the row, by the mark of the record buffer's row
// (handle 0: an empty row, unmarked).
void LstMarkCell(int handle, int grid, int row);
// A corrected cell loses its mark; the list's title tells how many marked rows remain.
void LstMarkCorrected(int handle, const char *column);
// The list shows its marked rows alone, or all its rows again: the button's command; with no marked row it
// says so and stays as it is. 0, or -1.
int LstToggleMarkedRows();
bool LstMarkedRowsOnly();
// Forgets the narrowing (the list closed).
void LstResetMarkedRows();

// ---- The card ----
// The colour and help of the card's fields by the marks of the record shown (its table's handle); with
// shown false every field takes its own colour and help again.
void CadMarkFields(int slot, int handle, const char *table, bool shown);
// After the card's record was saved: a marked field whose text was changed loses its mark.
void CadMarksSaved(int slot, int handle, const char *table);
