// Message boxes: every box the system shows passes through here, so tests can record and answer them.
#pragma once
#include <windows.h>

// Each shows a box (caption, printf-style text) owned by the active window, topmost.
void MsgInfo(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Beeps (MB_ICONERROR) first.
void MsgError(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Returns 6 (IDYES) or 7 (IDNO); the owner is repainted afterwards.
int MsgYesNo(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));
// As MsgYesNo, without the repaint.
int MsgYesNoQuiet(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));

// The reading run's information box: owned by the program's main window (the root owner of the active
// window), topmost; the reading code passes an empty caption.
int MsgReadInfo(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));

// How many boxes were shown since the start: a caller compares two counts to know whether a step told
// the user anything.
unsigned long MsgShownCount();

// RELVAN shows its boxes without MB_TOPMOST; its WinMain clears this once.
void MsgSetTopmost(bool topmost);

// The kinds of box, as a hook sees them.
enum MsgKind { MSG_INFO = 1, MSG_ERROR = 2, MSG_YESNO = 3, MSG_YESNO_QUIET = 4 };

// A hook replaces the real box (tests record and answer with it). It gets the owner, the formatted text
// and the style, and returns what MessageBoxA would. nullptr restores the real box.
typedef int (*MsgHook)(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style);
void MsgSetHook(MsgHook hook);
