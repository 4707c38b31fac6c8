// The card window's own procedures: the window and its function keys, the date fields' handlers, the
// range jobs, CSV output and printing. The card's binding, showing and saving stand beneath in cad.h.
#pragma once
#include "entry/records/cad.h"
#include <windows.h>

LRESULT CALLBACK CadWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The function keys of the card; -1 when refused.
int CadFunctionKey(int key);
// Locks or unlocks the card's fields against typing (the lock key, an OCR card, a settings screen).
void CadSetLocked(int locked);

// ---- Date fields ----
// Card field handlers on the focused field ("/CUR"). A date or birth date left or changed: an era date
// becomes its Western date, any other text is written back as "%04d/%02d/%02d" of its parts. 0, or -1 when
// the text names no real day: the message is shown and the field keeps the typed text.
int CadDateNormalize();
// A date or birth date with a linked era field (its sub-field name): that field gets the era form, or ""
// when the conversion fails.
void CadEraShow();
// A birth date: the screen's age field (type 'A') gets the age in full years at today.
void CadAgeShow();

// ---- Jobs and printing ----
// A job the job window sent (207 go to a code, 204, 205, 202); 0, or -1 refused or failed.
int CadRunJob(int job);
// Remembers the shown code and sets the job range to the first and last stored code; -1 for no records.
int CadCodeRange();
int CadRangeDelete();
int CadRangeInput(); // the number of records written, or -1
int CadCsvOutput(const char *file);
int CadCsvWrite(const char *file); // the number of records written, or -1
int CadPrintRange(int mode);       // 0 preview, 1 printer
void CadPrintImages(int slot);

// The job window for a job of the card over the job range; closing it once the job ran.
int CadOpenJob(const char *title, int job);
void CadCloseJob();
