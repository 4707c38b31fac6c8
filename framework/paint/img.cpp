// Owns the image cache (s_slots: 501 named slots and the high-water mark). Reaches the imaging kit only
// through the bound entry points of scr_kit; an entry point that is missing refuses its operation.
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "common/fil.h"
#include "common/mem.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/screen/scr.h"
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct ImgSlot {
    char name[IMG_NAME_SIZE]; // the file name exactly as the caller passed it; empty = free
    IKIMAGE handle;           // 0 = free
};

HGLOBAL s_block;
ImgSlot *s_slots;
int s_highWater;
std::string s_toldLongName; // a repainting screen must not repeat the same box

#define KIT_READY(entry) (ScrKitNeed((const void *)g_ik.entry, #entry) == 0)

// The slot holding the name, from 0 up; -1 when none.
int FindName(const char *name)
{
    for (int i = 0; s_slots && i < IMG_CACHE_SLOTS; i++)
        if (s_slots[i].handle && strcmp(s_slots[i].name, name) == 0)
            return i;
    return -1;
}

// Where a new name goes: the first free slot up to the high-water mark, else the next one above it; -1
// when all slots are taken.
int FreeSlot()
{
    for (int i = 0; i <= s_highWater; i++)
        if (!s_slots[i].handle)
            return i;
    if (s_highWater < IMG_CACHE_SLOTS - 1)
        return ++s_highWater;
    return -1;
}

void ClearSlot(int i)
{
    s_slots[i].name[0] = '\0';
    s_slots[i].handle = 0;
}

IKIMAGE KitLoad(const char *file)
{
    long width, height, bits;
    return KIT_READY(IKFileLoad) ? g_ik.IKFileLoad(file, 0, 0, 0, 0, &width, &height, &bits) : 0;
}

// Frees an image that never was in the cache, without a message (a failure here is the kit's own).
void FreeQuietly(IKIMAGE image)
{
    if (image && g_ik.IKFreeMemory)
        g_ik.IKFreeMemory(image);
}

// A unique empty file beside the target, so that replacing it stays on one volume; 0, or -1.
int TempBeside(const char *file, char *temp)
{
    std::vector<char> folder(strlen(file) + 1);
    FilDir(folder.data(), folder.size(), file);
    const char *dir = folder[0] ? folder.data() : ".";
    return strlen(dir) < MAX_PATH - 14 && GetTempFileNameA(dir, "IMG", 0, temp) ? 0 : -1;
}

} // namespace

int ImgInit()
{
    if (s_slots)
        return 0;
    s_block = MemAlloc(sizeof(ImgSlot) * IMG_CACHE_SLOTS);
    if (!s_block)
        return -1;
    s_slots = (ImgSlot *)GlobalLock(s_block);
    s_highWater = 0;
    return 0;
}

void ImgTerm()
{
    if (!s_slots)
        return;
    for (int i = 0; i < IMG_CACHE_SLOTS; i++)
        if (s_slots[i].handle)
            (void)ImgFree(s_slots[i].handle); // a failure has shown its message; shutdown goes on
    GlobalUnlock(s_block);
    GlobalFree(s_block);
    s_block = nullptr;
    s_slots = nullptr;
    s_highWater = 0;
    s_toldLongName.clear();
}

IKIMAGE ImgLoad(const char *name)
{
    if (!name || !name[0] || !s_slots)
        return 0;
    int found = FindName(name);
    if (found >= 0)
        return s_slots[found].handle;
    if (strlen(name) >= IMG_NAME_SIZE) {
        if (s_toldLongName != name)
            MsgError("", "イメージファイル名が長すぎます。“%s”", name);
        s_toldLongName = name;
        return 0;
    }
    IKIMAGE image = KitLoad(name);
    if (!image && !strchr(name, '\\') && !strchr(name, '/') && !strchr(name, ':')) {
        // A bare name not in the current folder: the pictures the programs ship lie in the program folder.
        std::string shipped = std::string(ScrProgramFolder()) + "\\" + name;
        image = KitLoad(shipped.c_str());
    }
    if (!image)
        return 0;
    int slot = FreeSlot();
    if (slot < 0) {
        // All slots are in use: the last one gives up its image.
        slot = IMG_CACHE_SLOTS - 1;
        if (ImgFree(s_slots[slot].handle) != 0) {
            FreeQuietly(image);
            return 0;
        }
    }
    StrCopy(s_slots[slot].name, sizeof s_slots[slot].name, name);
    s_slots[slot].handle = image;
    return image;
}

const char *ImgSlotName(int slot) { return s_slots && slot >= 0 && slot < IMG_CACHE_SLOTS ? s_slots[slot].name : ""; }

IKIMAGE ImgSlotHandle(int slot) { return s_slots && slot >= 0 && slot < IMG_CACHE_SLOTS ? s_slots[slot].handle : 0; }

IKIMAGE ImgFind(const char *name)
{
    if (!name || !name[0])
        return 0;
    int found = FindName(name);
    return found < 0 ? 0 : s_slots[found].handle;
}

void ImgForget(const char *name)
{
    for (int i = 0; name && s_slots && i < IMG_CACHE_SLOTS; i++)
        if (s_slots[i].handle && strcmp(s_slots[i].name, name) == 0)
            ClearSlot(i);
}

int ImgFree(IKIMAGE handle)
{
    if (!handle)
        return 0;
    if (!KIT_READY(IKFreeMemory))
        return -1;
    if (!g_ik.IKFreeMemory(handle)) {
        MsgError("", "削除エラー(ﾋﾞｯﾄﾏｯﾌﾟ:%d)", (int)handle);
        return -1;
    }
    for (int i = 0; s_slots && i < IMG_CACHE_SLOTS; i++)
        if (s_slots[i].handle == handle) {
            ClearSlot(i);
            break;
        }
    return 0;
}

void ImgFreeName(const char *name)
{
    if (!name || !KIT_READY(IKFreeMemory))
        return;
    for (int i = 0; s_slots && i < IMG_CACHE_SLOTS; i++) {
        if (!s_slots[i].handle || strcmp(s_slots[i].name, name) != 0)
            continue;
        if (!g_ik.IKFreeMemory(s_slots[i].handle))
            MsgError("", "削除エラー(ﾋﾞｯﾄﾏｯﾌﾟ:%d)", (int)s_slots[i].handle);
        ClearSlot(i);
    }
}

void ImgSize(IKIMAGE handle, int *width, int *height)
{
    long info[IK_TYPE_INTS] = {};
    bool known = handle && KIT_READY(IKGetImageType) && g_ik.IKGetImageType(handle, info);
    *width = known ? (int)info[4] : 0;
    *height = known ? (int)info[5] : 0;
}

// The kit's type block of the file; false when the kit cannot read it.
static bool FileTypeBlock(const char *name, unsigned char *block)
{
    memset(block, 0, IK_FILETYPE_SIZE);
    return name && name[0] && KIT_READY(IKFileType) && g_ik.IKFileType(name, 0, block);
}

int ImgFileInfo(const char *name, int *a, int *b)
{
    unsigned char block[IK_FILETYPE_SIZE];
    bool known = FileTypeBlock(name, block);
    memcpy(a, block + IK_FT_WIDTH, 4);
    memcpy(b, block + IK_FT_HEIGHT, 4);
    return known ? 0 : -1;
}

int ImgFilePages(const char *name, int *pages, int *second)
{
    unsigned char block[IK_FILETYPE_SIZE];
    bool known = FileTypeBlock(name, block);
    short count;
    unsigned short bits;
    memcpy(&count, block + IK_FT_PAGES, 2);
    memcpy(&bits, block + IK_FT_BITS, 2);
    *pages = count;
    *second = bits;
    return known ? 0 : -1;
}

void ImgDraw(HDC dc, IKIMAGE handle, int x, int y, int width, int height, double scaleX, double scaleY)
{
    if (!handle || !KIT_READY(IKImageOut))
        return;
    if (width < 1 || height < 1)
        ImgSize(handle, &width, &height);
    RECT rect = {x, y, x + (int)(width * scaleX), y + (int)(height * scaleY)};
    g_ik.IKImageOut(dc, handle, &rect, 0, 0, 0);
}

int ImgCutSave(IKIMAGE handle, int x, int y, int width, int height, const char *file)
{
    if (!KIT_READY(IKSelectImage) || !KIT_READY(IKBmpFileSave) || !KIT_READY(IKFreeMemory))
        return -1;
    POINT points[5] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}};
    IKIMAGE cut = 0, rest = 0;
    g_ik.IKSelectImage(handle, 2, points, 5, 0, 1, 255, 255, 255, 0, &cut, &rest);
    if (!cut) {
        FreeQuietly(rest);
        return -1;
    }
    long saved = g_ik.IKBmpFileSave(file, cut, 0, 0);
    FreeQuietly(cut);
    FreeQuietly(rest);
    if (!saved) {
        MsgInfo("", "“%s”をセーブできません。", file);
        return -1;
    }
    return 0;
}

IKIMAGE ImgRotate(IKIMAGE handle, int angle)
{
    if (!handle || !KIT_READY(IKRotation))
        return 0;
    return g_ik.IKRotation(handle, angle, 0, 0, 0, 255, 255, 255, 0, 0);
}

// Turns the file by angle hundredths of a degree: written to a temporary file beside it first, which then
// replaces it, so that a failure at any step leaves the original untouched.
static int RotateFileBy(const char *file, int angle)
{
    if (!KIT_READY(IKFileLoad) || !KIT_READY(IKBmpFileSave) || !KIT_READY(IKFreeMemory))
        return -1;
    IKIMAGE loaded = KitLoad(file);
    if (!loaded) {
        MsgInfo("", "イメージ“%s”をロードできません。", file);
        return -1;
    }
    IKIMAGE turned = ImgRotate(loaded, angle);
    if (!turned) {
        FreeQuietly(loaded);
        MsgInfo("", "イメージ“%s”を回転できません。", file);
        return -1;
    }
    char temp[MAX_PATH];
    bool saved = TempBeside(file, temp) == 0;
    if (saved) {
        saved = g_ik.IKBmpFileSave(temp, turned, 0, 0) &&
                MoveFileExA(temp, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!saved)
            DeleteFileA(temp);
    }
    int freed = ImgFree(loaded) | ImgFree(turned); // a failed free has shown its message
    if (!saved) {
        MsgInfo("", "“%s”をセーブできません。", file);
        return -1;
    }
    return freed ? -1 : 0;
}

int ImgRotateFile(const char *file, double degrees) { return RotateFileBy(file, (int)(degrees * 100)); }

int ImgRotateFileFlip(const char *file, double degrees) { return RotateFileBy(file, (int)((degrees + 180) * 100)); }

int ImgBmpToTiff(const char *bmpFile, const char *tiffFile, int option)
{
    std::vector<char> ext(strlen(bmpFile) + 1);
    FilExtUpper(ext.data(), ext.size(), bmpFile);
    if (strcmp(ext.data(), "BMP") != 0)
        return 0;
    if (!KIT_READY(IKBmpFileLoad) || !KIT_READY(IKTiffFileSave))
        return -1;
    IKIMAGE image = g_ik.IKBmpFileLoad(bmpFile, 0);
    if (!image) {
        MsgInfo("", "イメージ“%s”をロードできません。", bmpFile);
        return -1;
    }
    long saved = g_ik.IKTiffFileSave(tiffFile, image, 4, 0, option);
    if (ImgFree(image) != 0)
        return -1;
    return saved ? 0 : -1;
}

long ImgCountBlackBits(const unsigned char *top, long stride, int bytesPerRow, int height, int polarity, int widthLimit)
{
    long count = 0;
    unsigned char flip = polarity ? 0x00 : 0xFF;
    for (int y = 3; y <= height - 4 && y < IMG_GRID_ROWS; y++) {
        const unsigned char *row = top + (ptrdiff_t)y * stride;
        for (int b = 0; b < bytesPerRow - 1; b++) {
            unsigned char bits = row[b] ^ flip;
            if (!bits)
                continue;
            for (int i = 0; i < 8; i++) {
                int x = b * 8 + i;
                if ((bits & (0x80 >> i)) && x >= 3 && x < widthLimit - 3 && x < IMG_GRID_COLS)
                    count++;
            }
        }
    }
    return count;
}

long ImgCountBlack(IKIMAGE handle, int widthLimit)
{
    // The kit's images are DIB sections, handed over as their bitmap handle.
    HBITMAP bitmap = (HBITMAP)(ULONG_PTR)handle;
    if (GetObjectType(bitmap) != OBJ_BITMAP)
        bitmap = (HBITMAP)(LONG_PTR)(LONG)handle;
    DIBSECTION dib;
    if (!handle || GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib ||
        !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 1 || dib.dsBm.bmWidth < 1 || dib.dsBm.bmHeight < 1)
        return -1;
    RGBQUAD palette[2];
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc ? SelectObject(dc, bitmap) : nullptr;
    UINT colours = dc ? GetDIBColorTable(dc, 0, 2, palette) : 0;
    if (dc) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (colours != 2)
        return -1;
    GdiFlush();
    int polarity = palette[0].rgbBlue + palette[0].rgbGreen + palette[0].rgbRed <
                           palette[1].rgbBlue + palette[1].rgbGreen + palette[1].rgbRed
                       ? 0
                       : 1;
    long rowBytes = dib.dsBm.bmWidthBytes, height = dib.dsBm.bmHeight;
    const unsigned char *bits = (const unsigned char *)dib.dsBm.bmBits;
    // A positive height keeps the rows bottom-up: the top row is the last.
    bool bottomUp = dib.dsBmih.biHeight > 0;
    const unsigned char *top = bottomUp ? bits + (size_t)(height - 1) * rowBytes : bits;
    return ImgCountBlackBits(top, bottomUp ? -rowBytes : rowBytes, (int)rowBytes, (int)height, polarity, widthLimit);
}
