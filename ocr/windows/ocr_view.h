// The sheet window Ocr: the paper, the converted page under it, the items, the correction marks and their
// search areas; files dropped on it; the designer's context menu; the check-field list written back.
#pragma once
#include <windows.h>
#include <shellapi.h>

LRESULT CALLBACK OcrViewWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Painting on the sheet slot's drawing context (begun by the caller).
void ShtPaintSheet();
void ShtDrawMarks();
// A filled mark of size mm at (x, y) mm.
void ShtDrawMark(int x, int y, int size);
// The dashed search areas (a x b pixels) at the four corners.
void ShtDrawMarkAreas(int a, int b);
// The correction-mark rectangle in sheet pixels from mm.
void ShtSetMarkRect(int x, int y, int size);
void ShtSetMarkSize();

// The layout of new check fields from the check-field list (TESK_LST, a DbHandle): 0, or -1 after the
// message.
int ShtCheckMarkLayout(int table);
// Start X, start Y and row pitch (mm) of check fields made from the list; 0 unset.
struct ShtCheckLayout {
    int startX, startY, pitch;
};
ShtCheckLayout &ShtCheckFieldLayout();

// The check-field list written back into TESK_FLD of the shown page in one transaction; TESK_LST is then
// emptied. On a failure nothing of TESK_FLD changes and TESK_LST keeps its rows. 0, or -1.
int ShtWriteCheckFields();

// The number of choices of a check field's 重ね文字: commas + 1, or its byte length without commas; at
// least 1.
int ShtChoiceCount(const char *overlay);

// The drop of files: the HDROP handled as the sheet window does (the handle is released). 0, or -1 when
// the drop was refused or a file failed.
int OcrDropFiles(HDROP drop);
