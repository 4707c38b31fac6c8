// Sheet printing: the PrnSheet window and the print runs of blank, numbered and merged sheets.
#pragma once
#include <string>
#include <windows.h>

// mode 5 numbered sheets, 0 blank or merged sheets. 0, or -1 when mode 5 finds the handwriting face
// missing (after the message).
int PrnSheetOpen(int mode);

LRESULT CALLBACK PrnSheetWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The PrnSheet window's slot, -1 when closed.
int PrnSheetSlot();

// The values of a print run, taken from the dialog and kept until its next opening.
struct PrnSheetRun {
    int leftShift = 0, topShift = 0; // sheet units (mm x 4)
    int scale = 100;                 // percent
    std::string start, end;          // numbers of numbered printing, digits
    std::string numberItem;          // the item that receives the number (empty: the key item)
    int sheetMode = 1;               // 0 the page shown, no advice; 1 one side; 2 both pages
};
PrnSheetRun &PrnSheetSettings();

// The print runs on the sheet shown in the sheet window; 0, or -1 after the message.
int ShtPrintBlank(int sheetMode);
int ShtPrintNumbered(int sheetMode);
int ShtPrintMerged(int master, int sheetMode);
int ShtPrintArrayMerged(int master, int sheetMode);
// The corner marks of the page shown, shifted by the print shift (sheet units).
void ShtPrintMarks(int xShift, int yShift);
// The master marked for printing into sheets: its number, 0 without one, -1 when S_SCREEN cannot be read.
int ShtFindMergeMaster();
// 1 when an item of either page takes its values from the master's table as an array, else 0.
int ShtMasterHasArrayItem(int master);
