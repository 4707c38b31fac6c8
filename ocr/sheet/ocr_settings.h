// Reading settings: the reading state filled from the sheet record (TESK_PAP), from "USER.INI" and, for
// a resolution, the image ratios, shifts and registered marks; the outside viewer of the error log.
#pragma once
#include <cstddef>

// Reads the current row of an open TESK_PAP slot into the reading state (sheet name, tables, scanner and
// mark settings, grid, paper, icon flags...) and marks the sheet kind 1. A defined paper (定義) whose
// ＩＮＴ１ or ＩＮＴ２ is 0 or less is refused with a message and the paper left as it was. 0.
int ShtLoadSettings(int table);
// The icon flags of a stored アイコン表示 text widened to nine digits (dest at least SHT_ICONFLAGS_SIZE).
void ShtWidenIconFlags(char *dest, const char *stored);
// Paper of a 用紙サイズ word, 用紙方向 and the defined size; 0, or -1 for an unknown word (paper unchanged).
struct OcrPaper;
int OcrPaperOf(OcrPaper &paper, const char *size, const char *orientation, int definedWidth, int definedHeight);

// Reads "USER.INI" of the working folder into the reading state (LINE, PFONT, CHARCHG, CUTIMGPATH, DPI,
// HMX, HMY); a missing file changes nothing, unknown or unreadable lines are passed over. 0.
int OcrReadUserIni();

// Resolution code c (1 200, 2 300, 3 400 dpi, any other 4 at 400 dpi): dpi, ratios and shifts of the
// shown page's TESK_PAP row (a ratio of 0 becomes dpi / 100), the registered first mark of TESK_HMK and the
// fields LMGN, TMGN, IMGRATE1, IMGRATE2 and 位置記憶 of the reading window. 0.
int OcrLoadRatioShift(int code);
// Shows page code ("0001" front or first sheet, "0002" back or second): its ratios and shifts, its items
// rebuilt on the sheet view, and its converted page ("%s\CONV%d_%d.BMP" for scanner type 3, else
// "%s\CONV_%d.BMP") loaded afresh into the image cache. 0, or -1 after the message of a refused code or a
// sheet that cannot be rebuilt.
int OcrShowSide(const char *code);

// The viewer command of a file: "NOTEPAD.EXE" and the path in double quotes.
void OcrViewerCommand(char *dest, size_t size, const char *path);
// Shows the file in the viewer, or closes the viewer when a window with that title is open. 0; -1 after
// the message when the file is missing or the command cannot be started.
int OcrToggleViewer(const char *command, const char *title, const char *path);
