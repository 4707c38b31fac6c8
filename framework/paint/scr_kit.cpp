// Owns the imaging kit's module handles and entry-point table (g_ikModules, g_ik); reads nothing else.
// The kit is bound once at start-up, before any window exists, and unloaded once at shutdown.
#include "framework/paint/scr_kit.h"
#include "common/msg.h"
#include <cstdio>
#include <cstring>

// Turns five DLLs loaded by name at run time into callable pointers, so the program starts even
// when some or all of them are absent. The name lists are joined end to end into one index running
// from the first name of the first DLL to the last name of the last. s_entries and s_told share
// that index, and EntryIndex recomputes it from a name. ScrBindImageKit fills the table and then
// copies the few entries with known signatures into g_ik. Callers test such a pointer through
// ScrKitNeed before using it. ScrFreeImageKit puts everything back to null, and a second binding
// should come only after it.
ImageKit g_ik;
// Position d here belongs to s_dlls[d]. Static storage starts the handles as null, so freeing
// before any binding finds nothing to unload.
HMODULE g_ikModules[IK_DLL_COUNT];

namespace
{

// Each string must match the DLL's exported name exactly, including letter case, because
// GetProcAddress compares it that way. A wrong spelling still compiles and only shows up as a null
// entry at run time. These 25 names take indexes 0 to 24.
const char *const s_comNames[] = {
    "IKBitmapFromDib",  "IKClearClipBrd",     "IKCopyImage",          "IKBitBlt",
    "IKStretchBlt",     "IKCreateImage",      "IKDeleteBitmapObject", "IKDibFromBitmap",
    "IKFreeMemory",     "IKGetDpi",           "IKGetDpiFromHdc",      "IKGetErrorStatus",
    "IKGetFromClipBrd", "IKGetImageType",     "IKGetMemorySize",      "IKGetOneBitPalCount",
    "IKGetPalette",     "IKGetSystemPalette", "IKIsClipBrdData",      "IKResizeRefine1BitImage",
    "IKSetDpi",         "IKSetPalette",       "IKSetToClipBrd",       "IKGetDpiF",
    "IKSetDpiF"};
// These 95 names take indexes 25 to 119. IKFileLoad, third in the list, is therefore entry 25 + 2
// = 27.
const char *const s_fileNames[] = {"IKFileLoadAsRawData",
                                   "IKFileSaveAsRawData",
                                   "IKFileLoad",
                                   "IKFileType",
                                   "IKOpenFileDialog",
                                   "IKOpenFileDlg",
                                   "IKSaveFileDialog",
                                   "IKSaveFileDlg",
                                   "IKSaveFileDlgEx",
                                   "IKFTPGetFile",
                                   "IKFTPPutFile",
                                   "IKFTPDeleteFile",
                                   "IKFTPRenameFile",
                                   "IKHTTPGetFile",
                                   "IKHTTPPutFile",
                                   "IKBmpFileLoad",
                                   "IKBmpFileSave",
                                   "IKJpegFileLoad",
                                   "IKJpegFileSave",
                                   "IKJpegExifInfo",
                                   "IKGifFileLoad",
                                   "IKGifFileSave",
                                   "IKTiffFileLoad",
                                   "IKTiffFileSave",
                                   "IKPngFileLoad",
                                   "IKPngFileLoadEx",
                                   "IKPngFileSave",
                                   "IKPngFileSaveEx",
                                   "IKFpxFileLoad",
                                   "IKFpxFileSave",
                                   "IKPcxFileLoad",
                                   "IKPcxFileSave",
                                   "IKWmfFileLoad",
                                   "IKWmfFileSave",
                                   "IKEmfFileLoad",
                                   "IKEmfFileSave",
                                   "IKDxfFileLoad",
                                   "IKDxfFileSave",
                                   "IKSvgFileLoad",
                                   "IKSvgFileSave",
                                   "IKJ2kFileLoad",
                                   "IKJ2kFileSave",
                                   "IKSxfP21FileLoad",
                                   "IKSxfP21FileSave",
                                   "IKSxfSfcFileLoad",
                                   "IKSxfSfcFileSave",
                                   "IKRGBBmpPlaneFileLoad",
                                   "IKRGBBmpPlaneFileSave",
                                   "IKCMYKBmpPlaneFileLoad",
                                   "IKCMYKBmpPlaneFileSave",
                                   "IKYCCBmpPlaneFileLoad",
                                   "IKYCCBmpPlaneFileSave",
                                   "IKFileLoadMem",
                                   "IKFileTypeMem",
                                   "IKBmpFileLoadMem",
                                   "IKBmpFileSaveMem",
                                   "IKJpegFileLoadMem",
                                   "IKJpegFileSaveMem",
                                   "IKJpegExifInfoMem",
                                   "IKGifFileLoadMem",
                                   "IKGifFileSaveMem",
                                   "IKTiffFileLoadMem",
                                   "IKTiffFileSaveMem",
                                   "IKPngFileLoadMem",
                                   "IKPngFileLoadExMem",
                                   "IKPngFileSaveMem",
                                   "IKPngFileSaveExMem",
                                   "IKFpxFileLoadMem",
                                   "IKFpxFileSaveMem",
                                   "IKPcxFileLoadMem",
                                   "IKPcxFileSaveMem",
                                   "IKWmfFileLoadMem",
                                   "IKWmfFileSaveMem",
                                   "IKEmfFileLoadMem",
                                   "IKEmfFileSaveMem",
                                   "IKDxfFileLoadMem",
                                   "IKDxfFileSaveMem",
                                   "IKSvgFileLoadMem",
                                   "IKSvgFileSaveMem",
                                   "IKJ2kFileLoadMem",
                                   "IKJ2kFileSaveMem",
                                   "IKSxfP21FileLoadMem",
                                   "IKSxfP21FileSaveMem",
                                   "IKSxfSfcFileLoadMem",
                                   "IKSxfSfcFileSaveMem",
                                   "IKFTPConnect",
                                   "IKFTPDisconnect",
                                   "IKFTPGetFileEx",
                                   "IKFTPPutFileEx",
                                   "IKFTPDeleteFileEx",
                                   "IKFTPRenameFileEx",
                                   "IKHTTPConnect",
                                   "IKHTTPDisconnect",
                                   "IKHTTPGetFileEx",
                                   "IKHTTPPutFileEx"};
// These 16 names take indexes 120 to 135. None of them has a typed pointer in g_ik, so they are
// reached through ScrKitEntry and the caller has to cast the result to the right signature.
const char *const s_scanNames[] = {
    "IKScanCloseDS",      "IKScanExec",       "IKScanGetBitDepth",    "IKScanGetCapEnum",
    "IKScanGetCapRange",  "IKScanGetDSInfo",  "IKScanGetMinimumSize", "IKScanGetPhysicalSize",
    "IKScanGetPixelType", "IKScanInitialize", "IKScanIsCapSupported", "IKScanList",
    "IKScanListLen",      "IKScanOpenDS",     "IKScanSelect",         "IKScanTerminate"};
// These 51 names take indexes 136 to 186. IKImageOut, the fourteenth, is entry 136 + 13 = 149.
const char *const s_printNames[] = {"IKArc",
                                    "IKChord",
                                    "IKDrawText",
                                    "IKEllipse",
                                    "IKEnumPrinters",
                                    "IKFillRect",
                                    "IKGetDevModeHandle",
                                    "IKGetDevModeInfo",
                                    "IKGetImageFromHdc",
                                    "IKGetPaperSize",
                                    "IKGetPixel",
                                    "IKGetPrinterPort",
                                    "IKGetTextExtent",
                                    "IKImageOut",
                                    "IKImageOutToHwnd",
                                    "IKLine",
                                    "IKPaint",
                                    "IKPie",
                                    "IKPolygon",
                                    "IKPolyline",
                                    "IKPreviewInit",
                                    "IKPrintAbortDoc",
                                    "IKPrintCreateDC",
                                    "IKPrintDeleteDC",
                                    "IKPrintDlg",
                                    "IKPrintEndDoc",
                                    "IKPrintEndPage",
                                    "IKPrintStartDoc",
                                    "IKPrintStartPage",
                                    "IKRectangle",
                                    "IKReleaseDevModeHandle",
                                    "IKRoundRect",
                                    "IKSetDevModeInfo",
                                    "IKSetPixel",
                                    "IKSetPrint",
                                    "IKTextOut",
                                    "IKEnumPorts",
                                    "IKPolyBezier",
                                    "IKFrameRect",
                                    "IKDrawFocusRect",
                                    "IKEnumPaperSizes",
                                    "IKEnumPaperBins",
                                    "IKEnumResolutions",
                                    "IKPrintGetArrayNum",
                                    "IKGetDefaultPrinter",
                                    "IKSetDefaultPrinter",
                                    "IKDrawString",
                                    "IKMeasureString",
                                    "IKSaveDevModeHandle",
                                    "IKPrintGdipEnd",
                                    "IKPrintGdipStart"};
// These 51 names take indexes 187 to 237. Names that differ only by an ending, such as IKRotation
// and IKRotationEx, are separate entries, and the lookup compares whole names, so neither can
// stand in for the other.
const char *const s_effectNames[] = {"IKAffine",
                                     "IKAntiAlias",
                                     "IKAutoSelectImageEx",
                                     "IKBlur",
                                     "IKCanvas",
                                     "IKCheckSecretImage",
                                     "IKChroma",
                                     "IKConvertColor",
                                     "IKCustomFilter",
                                     "IKCutRectImage",
                                     "IKEmboss",
                                     "IKEndDibAccess",
                                     "IKGetDibPixel",
                                     "IKGlassTile",
                                     "IKLayer",
                                     "IKLayerEx",
                                     "IKLens",
                                     "IKMakeRGBAImage",
                                     "IKMosaic",
                                     "IKMotionBlur",
                                     "IKOilPaint",
                                     "IKOutline",
                                     "IKPanorama",
                                     "IKPasteImage",
                                     "IKRemoveNoise",
                                     "IKResizeEx",
                                     "IKRGBGamma",
                                     "IKRGBLevel",
                                     "IKRGBRev",
                                     "IKRGBSpline",
                                     "IKRipple",
                                     "IKRotationEx",
                                     "IKSelectImageEx",
                                     "IKSetDibPixel",
                                     "IKSetGray",
                                     "IKSetSecretImage",
                                     "IKSharp",
                                     "IKSplitRGBAImage",
                                     "IKStartDibAccess",
                                     "IKUnifyColor",
                                     "IKWaves",
                                     "IKWhirlPinch",
                                     "IKYCCGamma",
                                     "IKYCCLevel",
                                     "IKYCCRev",
                                     "IKYCCSpline",
                                     "IKAutoSelectImage",
                                     "IKResize",
                                     "IKRotation",
                                     "IKSelectImage",
                                     "IKRedEyeRemoval"};

// One DLL with its list of exports. The lists differ in length, so count travels with the pointer.
// Adding up the counts of the preceding DLLs gives the index at which this one's entries begin.
struct KitDll {
    const char *file;
    const char *const *names;
    int count;
};
// The count comes from sizeof, so names must be a real array. Given a pointer, the division would
// still compile but yield a wrong count.
#define KIT_DLL(file, names)                                                                                           \
    {                                                                                                                  \
        file, names, (int)(sizeof names / sizeof names[0])                                                             \
    }
// The order here fixes three things at once: the loading order, the meaning of each position in
// g_ikModules, and the start of each DLL's block in s_entries. Reordering the rows means updating
// the order documented for g_ikModules as well.
const KitDll s_dlls[IK_DLL_COUNT] = {KIT_DLL("IK7COM.DLL", s_comNames), KIT_DLL("IK7FILE.DLL", s_fileNames),
                                     KIT_DLL("IK7SCAN.DLL", s_scanNames), KIT_DLL("IK7PRINT.DLL", s_printNames),
                                     KIT_DLL("IK7EFFECT.DLL", s_effectNames)};
// Adds 25 + 95 + 16 + 51 + 51 = 238. The binding loops write s_entries and s_told by running index
// without a bounds test, so this equality is what keeps them inside both arrays. Adding or
// removing a name requires changing IK_ENTRY_COUNT too.
static_assert(sizeof s_comNames / sizeof *s_comNames + sizeof s_fileNames / sizeof *s_fileNames +
                      sizeof s_scanNames / sizeof *s_scanNames + sizeof s_printNames / sizeof *s_printNames +
                      sizeof s_effectNames / sizeof *s_effectNames ==
                  IK_ENTRY_COUNT,
              "every name of the kit has its pointer");

// The pointer table, grouped by DLL in binding order.
FARPROC s_entries[IK_ENTRY_COUNT];
// Names already reported as missing, so that a repainting screen does not repeat the box.
bool s_told[IK_ENTRY_COUNT];

// Finds a name's position in the joined lists by linear search with an exact, case-sensitive
// comparison. name must not be null; ScrKitEntry tests for that before calling.
int EntryIndex(const char *name)
{
    // index is the start of the current DLL's block. The step adds the count of the DLL just
    // searched before d moves on; the other way round it would add the next DLL's count and shift
    // every later block.
    for (int d = 0, index = 0; d < IK_DLL_COUNT; index += s_dlls[d].count, d++)
        for (int i = 0; i < s_dlls[d].count; i++)
            if (strcmp(s_dlls[d].names[i], name) == 0)
                return index + i;
    // Not found has to be negative, because 0 is a valid index, that of IKBitmapFromDib.
    return -1;
}

// Copies one table entry into a typed pointer. Fn is deduced from the member passed in, so a
// single template serves all the signatures. A name that was not bound gives null, which is stored
// like any other value and overwrites what the pointer held before.
template <class Fn> void Take(Fn *pointer, const char *name)
{
    FARPROC entry = ScrKitEntry(name);
    static_assert(sizeof entry == sizeof *pointer, "entry points are plain function pointers");
    // Copying the bytes avoids a cast between unrelated function pointer types. The size check
    // above ensures that the copy fills the pointer exactly.
    memcpy(pointer, &entry, sizeof entry);
}

// The typed pointers follow the table.
void TakeCalledEntries()
{
    // Member and string must name the same function. The compiler cannot check this, and a
    // mismatch would call one export with another's signature. A new typed pointer needs its
    // member in ImageKit, a line here, and its name in one of the lists.
    Take(&g_ik.IKFreeMemory, "IKFreeMemory");
    Take(&g_ik.IKGetImageType, "IKGetImageType");
    Take(&g_ik.IKFileLoad, "IKFileLoad");
    Take(&g_ik.IKFileType, "IKFileType");
    Take(&g_ik.IKBmpFileLoad, "IKBmpFileLoad");
    Take(&g_ik.IKBmpFileSave, "IKBmpFileSave");
    Take(&g_ik.IKTiffFileLoad, "IKTiffFileLoad");
    Take(&g_ik.IKTiffFileSave, "IKTiffFileSave");
    Take(&g_ik.IKOpenFileDlg, "IKOpenFileDlg");
    Take(&g_ik.IKImageOut, "IKImageOut");
    Take(&g_ik.IKRotation, "IKRotation");
    Take(&g_ik.IKSelectImage, "IKSelectImage");
}

} // namespace

// Works through the DLLs one at a time, clearing, loading and binding each block, and lets one
// fail without stopping the rest. The module handles are overwritten without being freed, so a
// repeated binding must be preceded by ScrFreeImageKit.
void ScrBindImageKit(const char *folder)
{
    for (int d = 0, index = 0; d < IK_DLL_COUNT; index += s_dlls[d].count, d++) {
        // The whole block is cleared before loading, so a DLL that fails to load leaves nulls
        // behind rather than pointers from an earlier binding. Clearing s_told lets a missing name
        // be reported afresh after each binding.
        for (int i = 0; i < s_dlls[d].count; i++) {
            s_entries[index + i] = nullptr;
            s_told[index + i] = false;
        }
        char path[MAX_PATH];
        // snprintf returns the length the full text needs, even when it had to cut it. MAX_PATH is
        // 260, leaving 259 characters: a folder of 248 still fits IK7COM.DLL (258 in all) but not
        // IK7EFFECT.DLL (261), which then counts as missing.
        int n = snprintf(path, sizeof path, "%s%s", folder ? folder : "", s_dlls[d].file);
        // A path cut short would name another file: that DLL counts as missing.
        g_ikModules[d] = n > 0 && n < (int)sizeof path ? LoadLibraryA(path) : nullptr;
        // continue still runs the loop's step, so index moves past this DLL's block and the
        // following DLLs keep their proper positions.
        if (!g_ikModules[d])
            continue;
        // GetProcAddress gives null for a name the DLL does not export, so an older or reduced DLL
        // loses only the functions it lacks.
        for (int i = 0; i < s_dlls[d].count; i++)
            s_entries[index + i] = GetProcAddress(g_ikModules[d], s_dlls[d].names[i]);
    }
    // Runs after the loop because the typed entries come from several DLLs; any earlier, those of
    // the DLLs not yet loaded would be copied as null.
    TakeCalledEntries();
}

// Clears all three kinds of state: module handles, table and typed pointers. s_told is left alone,
// since the next binding resets it.
void ScrFreeImageKit()
{
    for (int d = 0; d < IK_DLL_COUNT; d++) {
        if (g_ikModules[d])
            FreeLibrary(g_ikModules[d]);
        // A null handle is what makes a second call harmless: FreeLibrary is then skipped for this
        // DLL.
        g_ikModules[d] = nullptr;
    }
    // Cleared, so that a call after shutdown refuses instead of jumping into an unloaded DLL.
    memset(s_entries, 0, sizeof s_entries);
    // A value-initialised ImageKit has every pointer null. g_ik holds copies, so clearing
    // s_entries alone would leave its pointers aimed at unloaded code.
    g_ik = ImageKit();
}

// Reads the table, not g_ik, so it also serves names without a typed pointer. The result is valid
// only until ScrFreeImageKit, so callers should not keep it beyond that.
FARPROC ScrKitEntry(const char *name)
{
    int index = name ? EntryIndex(name) : -1;
    // Null has two causes the caller cannot tell apart here: a name in none of the lists, or a
    // listed name that could not be bound.
    return index < 0 ? nullptr : s_entries[index];
}

// Judges by the pointer passed in and does not look it up again. The name serves only for the
// message and its reported flag, so it must be the name of that same entry.
int ScrKitNeed(const void *entry, const char *name)
{
    if (entry)
        return 0;
    // The search runs only on the failure path, so a check before a frequent call costs one
    // comparison when the function is present.
    int index = EntryIndex(name);
    // A name outside the lists has no flag to remember it by, so it is reported on every call. The
    // index test comes first and keeps s_told from being read at -1.
    if (index < 0 || !s_told[index])
        MsgError("", "イメージ処理ライブラリの機能“%s”がありません。", name);
    if (index >= 0)
        s_told[index] = true;
    // The result is -1 whether or not the box was shown, so the caller must skip the call each
    // time, including when the user has already been told.
    return -1;
}
