// Wave playback through MCI: one wave device for the program.
#pragma once
#include <windows.h>

// 0 when playback started (the window gets MM_MCINOTIFY at the end); the MCI error code; -1 for "".
int SndPlayWave(HWND notify, const char *path);
int SndStop();
