// A white memory bitmap that the drawing context draws on, set up as a paint would set it up.
#pragma once
#include "framework/paint/drw.h"
#include <windows.h>

// Open points g_drw.dc at a white in-memory bitmap, so drawing code paints there and At reads the
// pixels back. Close undoes this and must run before the next Open, which overwrites the handles.
class DrwCanvas
{
  public:
    void Open(int width, int height)
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a match
        // for it would lose colours.
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        FillRect(m_dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        g_drw.dc = m_dc;
        DrwSetupDC(nullptr, 0, 0);
    }
    void Close()
    {
        // A selected font must not be deleted, so the previous one goes back first.
        if (g_drw.createdFont) {
            SelectObject(m_dc, g_drw.previousFont);
            DeleteObject(g_drw.createdFont);
            g_drw.createdFont = nullptr;
        }
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        g_drw.dc = nullptr;
    }
    HDC dc() const { return m_dc; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

  private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};
