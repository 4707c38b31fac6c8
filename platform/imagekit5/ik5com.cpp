// Ik5Com.dll: image handles (type information, freeing).
#define IK5_BUILDING
#include "platform/imagekit5/ik5.h"
#include "platform/imagekit7/ik7_image.h"

// Describes and frees kit images, with IkGetBits turning away any value that is no image before it
// is used.
IK5_API long WINAPI IK5GetImageType(IK5IMAGE image, int *info)
{
    IkBits b;
    if (!info || !IkGetBits(image, &b))
        return 0;
    int values[IK5_TYPE_INTS] = {b.bits == 1 ? 1 : 24, b.bits, b.dpiX, b.dpiY, b.width, b.height, b.stride, 0, 0};
    for (int i = 0; i < IK5_TYPE_INTS; i++)
        info[i] = values[i];
    return 1;
}

IK5_API long WINAPI IK5FreeMemory(IK5IMAGE image)
{
    // A value that fails this check never reaches DeleteObject.
    IkBits b;
    return IkGetBits(image, &b) && DeleteObject(IkBitmap(image)) ? 1 : 0;
}
