// Ik5File.dll: loading an image file.
#define IK5_BUILDING
#include "platform/imagekit5/ik5.h"
#include "platform/imagekit7/ik7_image.h"

// Loads an image of whatever kind through IkLoad and reports its size and depth; on failure the
// outputs that were given are still written, as zeros.
IK5_API IK5IMAGE WINAPI IK5FileLoad(const char *file, long page, long flags, long *width, long *height, long *bits)
{
    IkBits b;
    IKIMAGE image = file && file[0] ? IkLoad(file, (int)page, 0) : 0;
    bool known = image && IkGetBits(image, &b);
    if (width)
        *width = known ? b.width : 0;
    if (height)
        *height = known ? b.height : 0;
    if (bits)
        *bits = known ? b.bits : 0;
    return known ? image : 0;
}
