// Screenshots of test windows.
#include "tests/support/test_shot.h"
#include "common/scoped.h"
#include <cstdio>

// Wine copies what was drawn on a window's DC to the display when its thread next looks at its messages,
// and only after a short idle time: drawing done outside WM_PAINT (a preview drawn by its opener) reaches
// the screen only then.
static void TestLetDrawingReachTheDisplay()
{
    GdiFlush();
    for (int i = 0; i < 10; i++) {
        MSG msg;
        (void)PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(20);
    }
}

bool TestShootWindow(HWND window, const char *path)
{
    UpdateWindow(window);
    TestLetDrawingReachTheDisplay();
    RECT r;
    GetClientRect(window, &r);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return TestShootScreen(r, path);
}

bool TestShootScreen(const RECT &area, const char *path)
{
    int width = area.right - area.left, height = area.bottom - area.top;
    ScopedWindowDC screen(nullptr);
    ScopedMemoryDC memory(screen.get());
    BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen.get(), (BITMAPINFO *)&header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    ScopedSelect selected(memory.get(), bitmap, true);
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
    GdiFlush();
    DWORD size = (DWORD)(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof file + sizeof header + size), 0, 0, sizeof file + sizeof header};
    bool written = false;
    if (FILE *out = fopen(path, "wb")) {
        written = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&header, sizeof header, 1, out) == 1 &&
                  fwrite(bits, 1, size, out) == size;
        written = fclose(out) == 0 && written;
    }
    return written;
}
