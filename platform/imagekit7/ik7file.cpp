// IK7FILE.DLL: image files (load, save, type information) and the open dialog for image files.
#include "platform/imagekit7/ik7_image.h"
#include <commdlg.h>
#include <cstring>

// Exports thin entry points over the Ik image functions and the Windows open dialog. Loaders pass
// on the image handle they get, while saving and type queries turn a bool into 1 or 0. Nothing is
// kept between calls.
#define IK_EXPORT extern "C" __declspec(dllexport)

IK_EXPORT IKIMAGE WINAPI IKFileLoad(const char *file, long page, long flags, long reserved1, long reserved2,
                                    long *width, long *height, long *bits)
{
    IKIMAGE image = IkLoad(file, page, 0);
    IkBits b;
    // The && keeps a zero image from IkGetBits; b has no initial values, so it is read only when
    // known is true.
    bool known = image && IkGetBits(image, &b);
    if (width)
        *width = known ? b.width : 0;
    if (height)
        *height = known ? b.height : 0;
    if (bits)
        *bits = known ? b.bits : 0;
    return image;
}

IK_EXPORT long WINAPI IKFileType(const char *file, long flags, void *info)
{
    return info && IkFileInfo(file, (BYTE *)info) ? 1 : 0;
}

IK_EXPORT IKIMAGE WINAPI IKBmpFileLoad(const char *file, long flags) { return IkLoad(file, 0, 1); }

IK_EXPORT long WINAPI IKBmpFileSave(const char *file, IKIMAGE image, long compression, long flags)
{
    return IkSaveBmp(file, image) ? 1 : 0;
}

IK_EXPORT IKIMAGE WINAPI IKTiffFileLoad(const char *file, long page, long flags) { return IkLoad(file, page, 2); }

IK_EXPORT long WINAPI IKTiffFileSave(const char *file, IKIMAGE image, long compression, long flags, long append)
{
    return IkSaveTiff(file, image, compression, append != 0) ? 1 : 0;
}

IK_EXPORT long WINAPI IKOpenFileDlg(HWND owner, char *result, const char *folder, const char *title, long flags)
{
    if (!result)
        return 0;
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // Pairs of label and pattern; the written final \0 plus the literal's own terminator form the
    // double null that ends the list.
    ofn.lpstrFilter = "イメージ ファイル\0*.bmp;*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.gif\0すべてのファイル\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder && *folder ? folder : nullptr;
    ofn.lpstrTitle = title && *title ? title : nullptr;
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | ((flags & 1) ? OFN_NOCHANGEDIR : 0);
    // Cancelling and a dialog error both end here, leaving result untouched.
    if (!GetOpenFileNameA(&ofn))
        return 0;
    // The caller's buffer must hold up to MAX_PATH bytes, terminator included.
    memcpy(result, file, strlen(file) + 1);
    return 1;
}
