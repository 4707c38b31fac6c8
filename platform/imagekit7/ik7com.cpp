// IK7COM.DLL: image handles (free, type information).
#include "platform/imagekit7/ik7_image.h"

#define IK_EXPORT extern "C" __declspec(dllexport)

IK_EXPORT long WINAPI IKFreeMemory(IKIMAGE image)
{
    IkBits b;
    // The IkGetBits check runs first, so DeleteObject never sees a value that is no image of the
    // kit.
    return IkGetBits(image, &b) && DeleteObject(IkBitmap(image)) ? 1 : 0;
}

IK_EXPORT long WINAPI IKGetImageType(IKIMAGE image, long *info)
{
    IkBits b;
    if (!info || !IkGetBits(image, &b))
        return 0;
    long values[IK_TYPE_INTS] = {b.bits == 1 ? 1 : 24, b.bits, b.dpiX, b.dpiY, b.width, b.height, b.stride};
    // The caller's array needs room for IK_TYPE_INTS longs; when 0 is returned it is left
    // untouched.
    for (int i = 0; i < IK_TYPE_INTS; i++)
        info[i] = values[i];
    return 1;
}
