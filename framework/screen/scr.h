// Start-up and shutdown of the screen framework, and the values it keeps for the whole run.
#pragma once
#include <windows.h>

// The program kind a WinMain sets before ScrStartup: NaloTerb 2, otherwise 0.
extern int ScrProgKind;
// Windows version class from SysWinVersion, set at start-up.
extern int ScrWinVersion;

// The program name (working-folder step, file names); set by WinMain before ScrStartup.
void ScrSetProgName(const char *name);
// RELVAN's start-up creates only the first nine windows and prepares no working folder.
void ScrSetRelvan(bool relvan);
bool ScrIsRelvan();

// Cursors, layout file, metrics, folders, imaging kit, global tables, framework windows, slots,
// .MEM name, database layer, working folder. Always 0.
int ScrStartup(HWND main);
// Frees all of it; no framework window, kit module or open table remains. Safe to call twice.
void ScrShutdown();

int SysWinVersion();
void ScrDisplayMetrics();
int ScrDisplayClass();
// The display class of a screen width: up to 640 1, 800 2, 1024 3, 1280 4, 1600 5, any other 6.
int ScrDisplayClassFor(int width);
void ScrPrepareWorkFolder();
int ScrCopyToWork(const char *sourceFolder, const char *fileName);
void ScrMakeWorkSubfolder(const char *format);
int ScrCopyDefDatabases(const char *sourceFolder);
void ScrSetMemName(const char *text);

HINSTANCE ScrInstance();
HWND ScrMainWindow();
const char *ScrLayoutFile(); // "FSCRTBL3.SPC" or "FSCRTBL2.SPC"
int ScrLayoutFlag();         // 1 with FSCRTBL3.SPC
int ScrScreenWidth();
int ScrScreenHeight(); // grows by the cascade height code of ScrOpen
void ScrGrowScreenHeight(int pixels);
int ScrClientHeight();
int ScrBaseCharWidth();
const char *ScrProgramFolder();
const char *ScrWorkFolder();
const char *ScrImageFolder();
const char *ScrLogFolder();
const char *ScrMemName();
int ScrPostalPos();
HCURSOR ScrCursor(int which); // 0 wait, 1 arrow, 2 CTRMOVE, 3 PBUTTN, 4 HOSEI, 5 FINGER
