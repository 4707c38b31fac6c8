// Another program's windows found, read and clicked from outside, and its program folder copied.
#include "tests/support/test_windows.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

// Works another program from outside, through what it shows. The finders walk the top-level
// windows with EnumWindows, TestPicture copies a client area off the display, and its Faces turns
// patches of one colour into screen rectangles, which TestClickFace clicks with real input.
// Picture and clicks both meet whatever lies on top at that spot, so the clicking functions first
// bring the window to the front and pump messages for 300 ms. TestInstallProgram stands apart: it
// copies a program folder and returns "" or the failure in words.
const char *const TEST_NALOTERB_CLASS = "集計表印刷";

namespace
{
// Carries the search into an enumeration callback and the result back out; window stays null when
// nothing matched. FindTitled keeps the wanted title in cls and ignores pid and owner.
struct Found {
    DWORD pid;
    const char *cls;
    HWND window;
    HWND owner = nullptr; // when given, only a window it owns
};

BOOL CALLBACK FindOf(HWND window, LPARAM data)
{
    Found &f = *(Found *)data;
    DWORD owner = 0;
    char cls[64] = "";
    GetWindowThreadProcessId(window, &owner);
    GetClassNameA(window, cls, sizeof cls);
    // A pid of 0 accepts the windows of any process. Hidden windows are passed over, so a box
    // counts as found only once it shows.
    if ((f.pid == 0 || owner == f.pid) && strcmp(cls, f.cls) == 0 && IsWindowVisible(window) &&
        (!f.owner || (window != f.owner && GetWindow(window, GW_OWNER) == f.owner))) {
        f.window = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindTitled(HWND window, LPARAM data)
{
    Found &f = *(Found *)data;
    char title[256] = "";
    RECT r = {};
    GetWindowRect(window, &r);
    if (IsWindowVisible(window) && !IsRectEmpty(&r) && GetWindowTextA(window, title, sizeof title) > 0 &&
        strcmp(title, f.cls) == 0) {
        f.window = window;
        return FALSE;
    }
    return TRUE;
}

// Texts of several static controls are joined in enumeration order with nothing between them;
// empty ones, such as an icon's, add nothing.
BOOL CALLBACK AddStaticText(HWND child, LPARAM data)
{
    char cls[64] = "", text[1024] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (_stricmp(cls, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        *(std::string *)data += text;
    return TRUE;
}
} // namespace

HWND TestWindowOf(DWORD pid, const char *cls)
{
    Found f = {pid, cls, nullptr};
    EnumWindows(FindOf, (LPARAM)&f);
    return f.window;
}

HWND TestWindowOwnedBy(DWORD pid, const char *cls, HWND owner)
{
    Found f = {pid, cls, nullptr, owner};
    EnumWindows(FindOf, (LPARAM)&f);
    return f.window;
}

HWND TestWindowTitled(const char *title)
{
    Found f = {0, title, nullptr};
    EnumWindows(FindTitled, (LPARAM)&f);
    return f.window;
}

std::string TestWindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string TestBoxText(HWND box)
{
    std::string all;
    if (box)
        EnumChildWindows(box, AddStaticText, (LPARAM)&all);
    return all;
}

// Copies the client rows from top up to, but not including, bottom; a negative or too large bottom
// means the end of the client area. When no part lies on the display, width and height become 0
// and no pixels are read.
TestPicture::TestPicture(HWND window, int top, int bottom)
{
    RECT r;
    GetClientRect(window, &r);
    if (bottom < 0 || bottom > r.bottom)
        bottom = r.bottom;
    origin = {0, top};
    ClientToScreen(window, &origin);
    // What lies off the display is not read: a copy that reaches past it fails whole.
    width = std::min<int>(r.right, GetSystemMetrics(SM_CXSCREEN) - origin.x);
    height = std::min<int>(bottom - top, GetSystemMetrics(SM_CYSCREEN) - origin.y);
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return;
    }
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A negative height asks for the top row first, so that pixel (x, y) lies at y * width + x,
    // where Is looks for it.
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    pixels.resize((size_t)width * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), (BITMAPINFO *)&info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

bool TestPicture::Is(int x, int y, COLORREF colour) const
{
    // The pixel holds red in its high colour byte and a COLORREF holds it in the low one, so the
    // channels are compared one by one, never the whole values.
    DWORD p = pixels[(size_t)y * width + x];
    // Differences of up to 11 pass: 200 is alike to 189 and 211, but not to 212.
    auto alike = [](int a, int b) { return a - b < 12 && b - a < 12; };
    return alike((p >> 16) & 0xFF, GetRValue(colour)) && alike((p >> 8) & 0xFF, GetGValue(colour)) &&
           alike(p & 0xFF, GetBValue(colour));
}

// An empty picture counts as plain, since the test is then never called.
bool TestPicture::Plain() const
{
    return std::all_of(pixels.begin(), pixels.end(), [&](DWORD p) { return p == pixels[0]; });
}

// A face grows from its top-left pixel along its top row and its left column, which the caption, centred,
// leaves plain.
std::vector<RECT> TestPicture::Faces(COLORREF colour) const
{
    std::vector<RECT> faces;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            if (!Is(x, y, colour))
                continue;
            // Found faces are kept in screen coordinates while x and y count from the picture's
            // corner, so origin is subtracted before comparing.
            bool inside = false;
            for (const RECT &f : faces)
                inside |= x >= f.left - origin.x && x < f.right - origin.x && y >= f.top - origin.y &&
                          y < f.bottom - origin.y;
            if (inside)
                continue;
            int right = x, bottom = y;
            while (right + 1 < width && Is(right + 1, y, colour))
                right++;
            while (bottom + 1 < height && Is(x, bottom + 1, colour))
                bottom++;
            // right and bottom are the last matching pixels, so a face is at least 31 wide and 11
            // high: x = 10 with right = 40 just passes. The stored RECT gets one more on each, as
            // its right and bottom edges lie outside.
            if (right - x >= 30 && bottom - y >= 10)
                faces.push_back({origin.x + x, origin.y + y, origin.x + right + 1, origin.y + bottom + 1});
            // Skips the run just walked, whether it was kept or too small.
            x = right;
        }
    // The caption splits a face's rows: pieces side by side on one row are one face.
    for (bool merged = true; merged;) {
        // A merged face is wider and may now reach a piece that was too far off, and erase shifts
        // the elements, so the search starts over after each merge until a pass finds no pair.
        merged = false;
        for (size_t i = 0; i < faces.size() && !merged; i++)
            for (size_t j = i + 1; j < faces.size() && !merged; j++) {
                RECT &a = faces[i], &b = faces[j];
                // Pieces join when their tops differ by at most 8 and the gap is at most 80: one
                // ending at 100 takes in one starting at 180, but not at 181. Overlapping pieces
                // have a negative gap and join too.
                if (abs(a.top - b.top) > 8 || b.left - a.right > 80 || a.left - b.right > 80)
                    continue;
                a = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
                faces.erase(faces.begin() + (long)j);
                merged = true;
            }
    }
    return faces;
}

POINT TestCentre(const RECT &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool TestPressButton(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    if (!button)
        return false;
    SetForegroundWindow(box);
    Pump(300);
    RECT r;
    GetWindowRect(button, &r);
    ClickScreen(TestCentre(r));
    // A box that is only hidden counts as closed, as a program may keep its window for later use.
    return PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
}

std::string TestAnswerBox(DWORD pid, int id, int ms)
{
    HWND box = nullptr;
    if (!PumpUntil([&] { return (box = TestWindowOf(pid, "#32770")) != nullptr; }, ms))
        return "(no message box)";
    // Read before the press, because the box's controls may be gone afterwards.
    std::string text = TestBoxText(box);
    return TestPressButton(box, id) ? text : "(the box stayed) " + text;
}

bool TestClickFace(HWND window, COLORREF colour, size_t nth, int rowsBelow)
{
    SetForegroundWindow(window);
    Pump(300);
    std::vector<RECT> faces = TestPicture(window).Faces(colour);
    // Two faces are needed even for the first one, because the pitch is measured between the tops
    // of the first two.
    if (faces.size() < 2 || nth >= faces.size())
        return false;
    int pitch = faces[1].top - faces[0].top;
    POINT p = TestCentre(faces[nth]);
    // rowsBelow counts half pitches: tops at 100 and 140 give a pitch of 40, so 3 moves the click
    // 60 pixels down.
    p.y += rowsBelow * pitch / 2;
    ClickScreen(p);
    return true;
}

std::string TestInstallProgram(const std::string &bin, const std::string &target)
{
    CreateDirectoryA(target.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((bin + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return "no program folder " + bin;
    auto endsWith = [](const std::string &name, const char *end) {
        size_t n = strlen(end);
        // The name must be longer than the ending, so a file called just ".dat" does not match;
        // case is ignored.
        return name.size() > n && _stricmp(name.c_str() + name.size() - n, end) == 0;
    };
    std::string failed;
    do {
        std::string name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Only these folders are made, and made empty; fonts alone is filled, after this loop,
            // and needs to exist by then.
            if (name == "teigi" || name == "join" || name == "fonts" || name == "SCANIN")
                CreateDirectoryA((target + "\\" + name).c_str(), nullptr);
            continue;
        }
        if (endsWith(name, "_bench.exe") || endsWith(name, "_test.exe"))
            continue;
        // Data files other than server.dat are created empty, so the copy starts without the
        // contents they have in bin.
        if (endsWith(name, ".dat") && name != "server.dat") {
            if (!TestWriteFile(target + "\\" + name, ""))
                failed = "cannot empty " + name;
        } else if (!CopyFileA((bin + "\\" + name).c_str(), (target + "\\" + name).c_str(), FALSE)) {
            failed = "cannot copy " + name;
        }
    } while (failed.empty() && FindNextFileA(find, &found));
    FindClose(find);
    if (!failed.empty())
        return failed;
    // TestFilesOf gives an empty list when bin has no fonts folder, so missing fonts are no
    // failure.
    for (const std::string &font : TestFilesOf(bin + "\\fonts"))
        if (!CopyFileA((bin + "\\fonts\\" + font).c_str(), (target + "\\fonts\\" + font).c_str(), FALSE))
            return "cannot copy the font " + font;
    // The loop above creates these two only if bin has them, so this check reports a bin without
    // them when target is new.
    for (const char *standard : {"teigi", "join"})
        if (GetFileAttributesA((target + "\\" + standard).c_str()) == INVALID_FILE_ATTRIBUTES)
            return std::string("the install has no folder ") + standard;
    return "";
}
