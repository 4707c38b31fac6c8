// Guards for what lives inside one function: a window's device context, a memory device context, a GDI
// object selected for one drawing step, and undo steps that run on every early return until dismissed.
#pragma once
#include <utility>
#include <windows.h>

// A window's device context (GetDC), released on every path. The window's handle is kept beside it.
class ScopedWindowDC
{
  public:
    explicit ScopedWindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~ScopedWindowDC()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    ScopedWindowDC(const ScopedWindowDC &) = delete;
    ScopedWindowDC &operator=(const ScopedWindowDC &) = delete;
    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

  private:
    HWND m_window;
    HDC m_dc;
};

// A memory device context compatible with another (CreateCompatibleDC), deleted on every path.
class ScopedMemoryDC
{
  public:
    explicit ScopedMemoryDC(HDC like) : m_dc(CreateCompatibleDC(like)) {}
    ~ScopedMemoryDC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    ScopedMemoryDC(const ScopedMemoryDC &) = delete;
    ScopedMemoryDC &operator=(const ScopedMemoryDC &) = delete;
    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

  private:
    HDC m_dc;
};

// A GDI object selected into a device context for one step: the previous object is selected back and an
// owned object deleted. A null object or context selects nothing.
class ScopedSelect
{
  public:
    ScopedSelect(HDC dc, HGDIOBJ object, bool owned) : m_dc(dc), m_object(object), m_owned(owned)
    {
        m_previous = dc && object ? SelectObject(dc, object) : nullptr;
    }
    ~ScopedSelect()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
        if (m_owned && m_object)
            DeleteObject(m_object);
    }
    ScopedSelect(const ScopedSelect &) = delete;
    ScopedSelect &operator=(const ScopedSelect &) = delete;

  private:
    HDC m_dc;
    HGDIOBJ m_object, m_previous;
    bool m_owned;
};

// Undo steps run when the scope ends, on every path, unless dismiss() was called once the work succeeded.
template <class Undo> class ScopedUndo
{
  public:
    explicit ScopedUndo(Undo undo) : m_undo(std::move(undo)) {}
    ~ScopedUndo()
    {
        if (m_active)
            m_undo();
    }
    ScopedUndo(const ScopedUndo &) = delete;
    ScopedUndo &operator=(const ScopedUndo &) = delete;
    void dismiss() { m_active = false; }

  private:
    Undo m_undo;
    bool m_active = true;
};
