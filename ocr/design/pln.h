// The sheet item editor: the property panel of one TESK_FLD item (window class Pln) and the operations on
// item rows that go with it: preparing a new row, deleting and duplicating an item, the print start number
// and the double-byte tests of its checks.
#pragma once
#include <cstddef>
#include <string>
#include <windows.h>

// Panels: 1 entry box, 2 text item or frame, 3 bitmap item, 5 repeat settings, 6 check field.
enum { PLN_ENTRY = 1, PLN_TEXT = 2, PLN_BITMAP = 3, PLN_REPEAT = 5, PLN_CHECK = 6 };
// Return codes of the panel's fields.
enum { PLN_CMD_CHOICES = 1, PLN_CMD_CLOSE = 100, PLN_CMD_VALID = 201, PLN_CMD_CLASS = 203, PLN_CMD_ROWS = 206 };

// Opens the panel: 0 the item under the pointer by its family, 1 entry box, 2 text item, 4 repeat settings,
// 5 check field. The panel's slot, or -1 (nothing shown; a message where something was refused).
int PlnOpen(int kind);
// The panel kind (kept from one opening to the next) and the panel's slot (-1 when closed).
int PlnKind();
int PlnPanelSlot();
// Sets the kept kind, which gives a new item made without the panel its family and defaults.
void PlnSetKind(int kind);
// What the next operation acts on: the control of the sheet screen under the pointer (one past the slot's
// controls, or -1, for none: a new item) and the point where a new item goes, in sheet units. The sheet
// window sets them from its context menu (ScrPopup) or a file drop before it calls the operations below.
void PlnSetTarget(int control, int x, int y);

// TESK_FLD of the page positioned on the selected item's row, or on a cleared record of a new item of the
// family the file or the panel kind gives; with write 1 the new row is added. The table's handle (the caller
// closes it), or -1 after the message.
int PlnPrepareItem(int write, const char *name, const char *path, int valueType, int length);
// Rows of the family ('0' entry and check fields, 'T' text items) on the current page that a list editor
// added (no 種別 yet) get the defaults of a new item in the columns they leave empty; a row without a
// position goes to (PLN_LIST_ROW_X, PLN_LIST_ROW_Y). 0, or -1 when a row could not be written (after the
// layer's message).
constexpr int PLN_LIST_ROW_X = 80, PLN_LIST_ROW_Y = 80;
int PlnCompleteListRows(char family);
// The first free area code of the family of first ("0001", "T001", "B001") on the current page, into code
// (5 bytes). 0, or -1 after the message (a full family).
int PlnNextFreeCode(const char *first, char *code);
// Deletes or duplicates the selected item of the sheet screen; 0, or -1 when its row is missing (after the
// message) or nothing was done.
int PlnDeleteItem();
int PlnDuplicateItem();

// The print start number: a letter is stored as 1000 + its code, anything else as its number.
int PlnReadStartNumber(const char *text);
// The candidates that 変換条件 of a check field offers for its comma-separated choices.
std::string PlnConversionCandidates(const char *choices);
void PlnShowStartNumber(int value, char *out, size_t size);
// 0 when the text is made only of whole double-byte characters (an empty text passes), else -1.
int StrIsAllDoubleByte(const char *text);
// 0 when the text holds no double-byte character, else -1.
int StrHasNoDoubleByte(const char *text);
// 1 when the text holds a lead byte, else 0.
int StrHasDoubleByte(const char *text);
// Drops a leading drive letter and colon followed by a backslash.
void PlnStripDrive(char *path);

// Marks the open panel changed (the choice editor hands texts back).
void PlnSetChanged();

LRESULT CALLBACK PlnWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
