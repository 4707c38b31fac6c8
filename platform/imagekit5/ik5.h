// ImageKit5: the small bitmap kit DOVIMELK links by name (Ik5File, Ik5Print, Ik5Com). An image handle is
// the kit's DIB-section value, as in the larger kit; 0 is no image.
#pragma once
#include <windows.h>

#ifdef IK5_BUILDING
#define IK5_API extern "C" __declspec(dllexport)
#else
#define IK5_API extern "C" __declspec(dllimport)
#endif

typedef DWORD IK5IMAGE;
constexpr int IK5_TYPE_INTS = 9; // the info block of IK5GetImageType: entry 4 width, entry 5 height

// Ik5File: loads an image file (BMP, PNG, TIFF, JPEG; page 0); width, height and bits per pixel out (any
// may be null). 0 when the file is missing or no image.
IK5_API IK5IMAGE WINAPI IK5FileLoad(const char *file, long page, long flags, long *width, long *height, long *bits);
// Ik5Com: the nine ints of the info block: 0 colour kind (1 two-colour, 24 colour), 1 bits per pixel,
// 2 and 3 dots per metre across and down, 4 width, 5 height, 6 bytes per row, 7 and 8 zero. 1, or 0.
IK5_API long WINAPI IK5GetImageType(IK5IMAGE image, int *info);
// Ik5Com: frees the image. 1, or 0 for a value that is no image.
IK5_API long WINAPI IK5FreeMemory(IK5IMAGE image);
// Ik5Print: draws the image stretched into the rectangle of the device context. 1, or 0.
IK5_API long WINAPI IK5ImageOut(HDC dc, IK5IMAGE image, long left, long top, long right, long bottom, long mode);
