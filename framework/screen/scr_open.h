// Opening a screen by name from its definition tables.
#pragma once
#include <windows.h>

// 0 opened (or handed over), -1 not opened after its message; a refused open leaves the slot and the
// control table as they were.
[[nodiscard]] int ScrOpenByName(const char *folder, const char *database, const char *screen, int key, int openMode,
                                const char *condition);
[[nodiscard]] int ScrOpenByNameAt(const char *folder, const char *database, const char *screen, int key, int openMode,
                                  const char *condition, int unusedX, int unusedY, HWND owner);
[[nodiscard]] int ScrOpenDef(const char *folder, const char *database, const char *screen, int key, int openMode,
                             const char *condition, int place1, int place2, int place3, int place4, HWND owner);
// The title of the screen opened last.
const char *ScrCurTitle();
