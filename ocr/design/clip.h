// Question texts between the check fields and their two editing surfaces: the question-text list
// (質問内容一覧 over "質問内容") and the clipboard window Clip.
#pragma once
#include <string>
#include <windows.h>

constexpr int CLIP_TEXT_SIZE = 8192; // the clipboard text with its terminating zero
constexpr int CLIP_LINES = 256;
constexpr int CLIP_LINE_SIZE = 513; // 512 bytes and the zero

// One row per check field of the shown page into the question list's table; 0, or -1 when the page has no
// check fields or they cannot be read.
int ShtExportQuestions(int table);
// Each row's question, formatted to its 行文字数, back into the check field of the same name; 0, or -1 when
// the fields cannot be read or a write failed (the writes before it kept).
int ShtImportQuestions(int table);
// The byte position of the first single-byte '|', 0 when there is none.
int StrFirstBarPos(const char *text);
// Every trailing "・" removed in place.
void StrCutTrailingDots(char *text);
// The question laid out for a title of lines of L full-width characters (at most 200 bytes): broken by '|'
// every 2 x L bytes (never inside a double-byte character) or filled with "・".
std::string ShtFormatQuestion(const char *question, int length);

// Reads the clipboard and opens the Clip window.
void ClipOpen();
// The clipboard window.
HWND ClipRegisterClass(HWND main);
LRESULT CALLBACK ClipWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The clipboard's CF_TEXT into the clipboard text, cut on a whole character before 8192 bytes; empty when
// there is none or it holds bytes that are not text. 0.
int ClipReadClipboard();
// The text into the line table (slots 1 to 256); the number of lines.
int ClipSplitLines(const char *text);
// Pastes line k into the title of the k-th check field of both pages, formatted to its 行文字数; fields
// beyond the last line get an empty title. 0, or -1 when the fields cannot be read or a write failed.
int ClipPasteQuestions();
// The line table, for the window and its callers.
int ClipLineCount();
const char *ClipLine(int n); // 1 .. 256
const char *ClipText();
// The line at a row on screen (1 .. 20) below the first line shown, after "“%s”を削除してもよろしいですか？":
// the lines below move up. 0, or -1 when declined or no line is there.
int ClipDeleteLine(int row, int first);
// An empty line inserted at a row on screen below the first line shown, the lines below moved down. 0, or -1
// (with the message) when the table is full, so that its last line is never lost.
int ClipInsertLine(int row, int first);
