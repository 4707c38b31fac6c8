// The one drawing context of the screen framework, the colour numbers and the drawing primitives.
// Coordinates are content pixels: the context moves the viewport by the painted slot's scroll offsets.
#pragma once
#include <windows.h>

struct DrwContext {
    HDC dc;
    HWND window;
    PAINTSTRUCT paint;
    int paintSlot; // slot 0-4 being painted; negative: none
    int penStyle;  // PS_SOLID .. PS_NULL
    int fillStyle; // -2 hollow, -1 none, 0-5 hatch, 6 solid
    COLORREF fillColour;
    int fontFace, fontHeight, fontWeight; // the font cache; -2 after set-up
    HFONT createdFont;
    HFONT previousFont;
};
extern DrwContext g_drw;

struct CtlEntry;
struct ScrSlot;
// What a control painter paints: the control and the slot being painted; false when either is missing or no
// drawing context is open (the painter then draws nothing).
bool DrwPaintTarget(int index, CtlEntry *&entry, ScrSlot *&slot);

// RGB of a colour number; unknown numbers are black.
COLORREF DrwColorRgb(int colour);

HDC DrwBeginPaint(HWND window, int slot);
HDC DrwBeginPaintScroll(HWND window, int slot, int scrollX, int scrollY);
HDC DrwBeginDC(HWND window, int slot, int scrollX, int scrollY);
void DrwEndPaint();
void DrwEndDC();
void DrwSetupDC(HWND window, int scrollX, int scrollY);
void DrwSetPenStyle(int style);
void DrwSetFill(int fillStyle, int colour);

void DrwLine(int x1, int y1, int x2, int y2, int penWidth, int colour);
void DrwBoxLines(int left, int top, int right, int bottom);
void DrwFrame(int left, int top, int right, int bottom, int count, int colour);
void DrwRect(int left, int top, int right, int bottom, int corner, int colour);
void DrwRectStyled(int left, int top, int right, int bottom, int corner, int penStyle, int outline, int fillStyle,
                   int fillColour);
void DrwTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour);
void DrwCircle(int cx, int cy, int radius, int colour);
void DrwCircleWidth(int cx, int cy, int radius, int penWidth, int colour);
void DrwEllipse(int left, int top, int right, int bottom, int colour);
void DrwMarkOval(int left, int top, int right, int bottom, int radius, int colour);
void DrwCross(HDC dc, int left, int top, int right, int bottom, int which, int colour);
void DrwSlashedDisc(int cx, int cy, int radius, int colour);
void DrwRadioDot(int cx, int cy, int radius, int colour, int shadow);
void Drw3DFrame(int left, int top, int right, int bottom, int kind);
void Drw3DFrameDark(int left, int top, int right, int bottom, int kind);
void DrwPanel(int left, int top, int right, int bottom, int kind);
void DrwGrayFill(int left, int top, int right, int bottom, int shade);
void DrwClearRect(int slot, int left, int top, int right, int bottom);
void DrwSunkenFrame(int slot, int left, int top, int right, int bottom);
void DrwRuler(int left, int top, int right, int bottom, int step, int colour);
void DrwRing(int left, int top, int right, int bottom);

// Greys what is drawn into a rectangle of the drawing context while it lives, as a disabled button shows its
// picture: each pixel the drawing changed takes a grey of its own brightness, lightened, so that the picture
// stays recognisable but reads as out of use. Does nothing when on is false or the rectangle is empty.
class DrwGreyed
{
  public:
    DrwGreyed(bool on, int left, int top, int right, int bottom);
    ~DrwGreyed();
    DrwGreyed(const DrwGreyed &) = delete;
    DrwGreyed &operator=(const DrwGreyed &) = delete;

  private:
    HDC m_dc = nullptr, m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    DWORD *m_before = nullptr;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

// Fonts and text (drw_text.cpp).
constexpr int DRW_FACE_COUNT = 5;
HFONT DrwCreateFont(int face, int height, int weight);
void DrwSetFont(int face, int height);
void DrwSetFontWeight(int face, int height, int weight);
void DrwText(int x, int y, const char *text, int colour);
void DrwTextPlain(int x, int y, const char *text);
void DrwTextOpaque(int x, int y, const char *text, int blanks, int textColour, int backColour);
void DrwSetCharExtra(int pixels);
int DrwTextWidth(const char *text);
void DrwTextWrapped(HDC dc, int widthBytes, int pitch, int x, int y, const char *text);
void DrwTextWrapOrLine(int single, int widthBytes, int pitch, int x, int y, const char *text);
void DrwTextTwoLines(int ignored, int widthBytes, int gap, int x, int y, const char *text);
void DrwTextStacked(int x, int centreY, const char *text, int limit);
