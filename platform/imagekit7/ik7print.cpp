// IK7PRINT.DLL: drawing an image on a screen or printer device context.
#include "platform/imagekit7/ik7_image.h"

#define IK_EXPORT extern "C" __declspec(dllexport)

IK_EXPORT long WINAPI IKImageOut(HDC dc, IKIMAGE image, const RECT *rect, long mode, long reserved1, long reserved2)
{
    IkBits b;
    if (!dc || !rect || !IkGetBits(image, &b))
        return 0;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = b.width;
    info.header.biHeight = b.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)b.bits;
    info.header.biCompression = BI_RGB;
    if (b.bits == 1) {
        info.header.biClrUsed = 2;
        info.colours[0] = b.palette[0];
        info.colours[1] = b.palette[1];
    }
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
