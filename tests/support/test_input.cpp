// Real input through the system's input queue for the window tests.
#include "tests/support/test_input.h"
#include <cctype>
#include <cstring>

// Puts key and mouse events into the system's input queue and runs a message loop between them, so
// that windows of the test's own thread can react while the test waits. PumpUntil is that loop: it
// empties the message queue before it tests the condition, and tests it at least once even with no
// time given. Input goes to the window that has the focus or lies under the pointer, so the target
// must be in front beforehand.
bool PumpUntil(const std::function<bool()> &done, int ms)
{
    DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        // The signed difference survives the wrap of GetTickCount: with end at 5 and the clock at
        // 0xFFFFFFF0 it is -21, and the wait goes on.
        if ((int)(GetTickCount() - end) > 0)
            return false;
        Sleep(10);
    }
}

void Pump(int ms)
{
    (void)PumpUntil([] { return false; }, ms);
}

INPUT KeyInput(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

void Keys(std::initializer_list<WORD> keys)
{
    for (WORD vk : keys) {
        INPUT in[2] = {KeyInput(vk, false), KeyInput(vk, true)};
        SendInput(2, in, sizeof(INPUT));
        Pump(30);
    }
}

void Type(const char *text)
{
    for (const char *p = text; *p; p++) {
        // The key codes of letters and digits are their upper-case ASCII codes, so 'a' gives 0x41.
        // No Shift is sent: 'A' presses the same key as 'a'.
        WORD vk = *p == '.' ? VK_OEM_PERIOD : (WORD)toupper((unsigned char)*p);
        Keys({vk});
    }
}

static void TypeUnicode(wchar_t unit)
{
    INPUT in[2] = {};
    for (int k = 0; k < 2; k++) {
        in[k].type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the character travels in wScan and wVk must stay 0. A character
        // beyond 16 bits takes two calls, one for each surrogate.
        in[k].ki.wScan = unit;
        in[k].ki.dwFlags = KEYEVENTF_UNICODE | (k ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
    Pump(30);
}

void TypeChars(const char *text)
{
    for (const char *p = text; *p; p++)
        TypeUnicode((unsigned char)*p);
}

void TypeText(const wchar_t *text)
{
    for (const wchar_t *p = text; *p; p++)
        TypeUnicode(*p);
}

void ClickScreen(POINT p, bool right)
{
    SetCursorPos(p.x, p.y);
    Pump(20);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

void DragScreen(POINT from, POINT to)
{
    SetCursorPos(from.x, from.y);
    Pump(20);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof(INPUT));
    Pump(60);
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    for (int step = 1; step <= 8; step++) {
        INPUT move = {};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        // Absolute moves count from 0 to 65535 across the primary screen: at a width of 1920, x =
        // 960 becomes 960 * 65535 / 1919 = 32784.
        move.mi.dx = (from.x + (to.x - from.x) * step / 8) * 65535 / (width - 1);
        move.mi.dy = (from.y + (to.y - from.y) * step / 8) * 65535 / (height - 1);
        SendInput(1, &move, sizeof(INPUT));
        Pump(30);
    }
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
    Pump(60);
}

void ClickClient(HWND window, POINT p, bool right)
{
    ClientToScreen(window, &p);
    ClickScreen(p, right);
    Pump(60);
}

bool SetClipboardText(const char *text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool ok = true;
    if (text[0]) {
        size_t n = strlen(text) + 1;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(GlobalLock(memory), text, n);
        GlobalUnlock(memory);
        // Once this succeeds the system owns the memory, so it must not be freed here.
        ok = SetClipboardData(CF_TEXT, memory) != nullptr;
    }
    CloseClipboard();
    return ok;
}
