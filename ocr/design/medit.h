// The check-field choice editor (window class Medit): the choices of the check-field panel as a grid of
// MARKnn (printed text) and DATAnn (value taken) fields, handed back to the panel when it closes; and the
// correction-mark setting (window class Hosei) of the sheet record.
#pragma once
#include <cstddef>
#include <string>
#include <windows.h>

// Opens the choice editor for the open check-field panel; 0, or -1 after a message.
int MeditOpen();
// The choice editor's slot, -1 when closed.
int MeditSlot();
// Cell (column, row from 0) of choice i (from 0) of count choices: layout 2 rows filled across, 3 rows
// filled down, else one row; rows is the panel's 配列個数.
void MeditCell(int i, int count, int layout, int rows, int *column, int *row);
// Fills the MARK (which 1) or DATA (which 2) fields of the editor's screen from a text.
void MeditFillFields(const char *text, int which);
// The text of the MARK or DATA fields.
std::string MeditJoinFields(int which);
LRESULT CALLBACK MeditWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Opens the correction-mark setting; 0, or -1 after a message.
int HoseiOpen();
int HoseiSlot();
LRESULT CALLBACK HoseiWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
