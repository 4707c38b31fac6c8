// Ik5Print.dll: drawing an image into a rectangle of a device context.
#define IK5_BUILDING
#include "platform/imagekit5/ik5.h"
#include "platform/imagekit7/ik7_image.h"

// Stretches an image over a rectangle of the DC, straight from its DIB memory; an empty or
// reversed rectangle draws nothing and returns 0.
IK5_API long WINAPI IK5ImageOut(HDC dc, IK5IMAGE image, long left, long top, long right, long bottom, long mode)
{
    IkBits b;
    if (!dc || right <= left || bottom <= top || !IkGetBits(image, &b))
        return 0;
    IkDibInfo info = IkDibHeader(b.width, b.height, b.bits, b.palette, 0, 0);
    // COLORONCOLOR drops surplus rows and columns instead of combining them; the DC's former mode
    // is put back after drawing.
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    int lines = StretchDIBits(dc, left, top, right - left, bottom - top, 0, 0, b.width, b.height, b.data,
                              (BITMAPINFO *)&info, DIB_RGB_COLORS, SRCCOPY);
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    return lines != 0 && lines != (int)GDI_ERROR ? 1 : 0;
}
