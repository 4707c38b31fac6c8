// Another program's windows as a user meets them, for tests and benchmarks that start the programs as
// processes: windows found by class, their texts, what the display shows of them, the start menu's buttons
// found by the colour of their faces, and a fresh copy of the program folder to start a program in.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// NaloTerb's start menu: its window class, and the faces of its buttons as the screen paints them: the
// survey buttons ("水") blue, the output buttons ("黄") olive, the sheet buttons ("緑") green; the file and
// end buttons are grey like the window and found from the others.
extern const char *const TEST_NALOTERB_CLASS;
const COLORREF TEST_MENU_SURVEY = RGB(100, 130, 230), TEST_MENU_OUTPUT = RGB(155, 155, 0),
               TEST_MENU_SHEET = RGB(102, 153, 0);

// A visible top-level window of the class in the process (of any process for pid 0), or null.
HWND TestWindowOf(DWORD pid, const char *cls);
// A visible top-level window of the class in the process that the window owns (a message box over a dialog),
// or null.
HWND TestWindowOwnedBy(DWORD pid, const char *cls, HWND owner);
// A visible top-level window of any process with the title, of some size (a window kept hidden at no size
// is left aside), or null.
HWND TestWindowTitled(const char *title);
// The window's title.
std::string TestWindowText(HWND window);
// The texts of a box's static children, joined: a message box's message.
std::string TestBoxText(HWND box);

// The pixels of a window's client area, or of the band of its rows from top to bottom, as the display
// shows them (what lies off the display left out).
struct TestPicture {
    POINT origin = {}; // the screen point of the first pixel
    int width = 0, height = 0;
    std::vector<DWORD> pixels; // 0x00RRGGBB, top row first

    explicit TestPicture(HWND window, int top = 0, int bottom = -1);
    // The pixel is the colour, within 12 on each channel.
    bool Is(int x, int y, COLORREF colour) const;
    // Nothing drawn: every pixel alike (or none).
    bool Plain() const;
    // The faces filled with the colour (at least 30 by 10 pixels), top to bottom and left to right, in screen
    // coordinates.
    std::vector<RECT> Faces(COLORREF colour) const;
};

POINT TestCentre(const RECT &r);
// The box's button clicked where it shows; true when the box went.
bool TestPressButton(HWND box, int id);
// The message box of the process that must come within the time, answered by its button: its text, or
// "(no message box)", or "(the box stayed) " and its text.
std::string TestAnswerBox(DWORD pid, int id, int ms = 15000);
// The window brought to the front and the nth face of the colour clicked, moved down by menu rows (the first
// two faces of a colour lie two rows apart); false when there is no such face.
bool TestClickFace(HWND window, COLORREF colour, size_t nth, int rowsBelow = 0);

// A fresh installation in target: the files of the program folder bin (its benchmarks and test programs
// left out), the standard folders it has and its fonts, the path files empty (no definition file
// remembered). "" or what went wrong.
std::string TestInstallProgram(const std::string &bin, const std::string &target);
