// IK7PRINT.DLL: drawing an image on a screen or printer device context.
#include "platform/imagekit7/ik7_image.h"

#define IK_EXPORT extern "C" __declspec(dllexport)

IK_EXPORT long WINAPI IKImageOut(HDC dc, IKIMAGE image, const RECT *rect, long mode, long reserved1, long reserved2)
{
    IkBits b;
    if (!dc || !rect || !IkGetBits(image, &b))
        return 0;
    IkDibInfo info = IkDibHeader(b.width, b.height, b.bits, b.palette, 0, 0);
    // Shrinking a scanned page keeps its thin lines when black wins over white; colour images are averaged.
    int oldMode = SetStretchBltMode(dc, b.bits == 1 ? BLACKONWHITE : HALFTONE);
    POINT oldOrigin;
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    int lines = StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0,
                              b.width, b.height, b.data, (BITMAPINFO *)&info, DIB_RGB_COLORS, SRCCOPY);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    return lines != 0 && lines != (int)GDI_ERROR ? 1 : 0;
}
