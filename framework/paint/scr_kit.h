// Binding of the imaging kit: its five DLLs loaded by name at start-up, every entry point bound by its
// exported name, the ones this system calls reachable through typed pointers.
#pragma once
#include "common/sys_limits.h"
#include "platform/imagekit7/ik7_api.h"

// The entry points the system calls; null when the DLL or the name is missing.
struct ImageKit {
    IKFreeMemoryFn IKFreeMemory;
    IKGetImageTypeFn IKGetImageType;
    IKFileLoadFn IKFileLoad;
    IKFileTypeFn IKFileType;
    IKBmpFileLoadFn IKBmpFileLoad;
    IKBmpFileSaveFn IKBmpFileSave;
    IKTiffFileLoadFn IKTiffFileLoad;
    IKTiffFileSaveFn IKTiffFileSave;
    IKOpenFileDlgFn IKOpenFileDlg;
    IKImageOutFn IKImageOut;
    IKRotationFn IKRotation;
    IKSelectImageFn IKSelectImage;
};
extern ImageKit g_ik;
// Module handles in loading order (IK7COM, IK7FILE, IK7SCAN, IK7PRINT, IK7EFFECT); 0 = not loaded.
extern HMODULE g_ikModules[IK_DLL_COUNT];

// Loads the DLLs in order, folder (null, or a text ending in a backslash) put in front of each file name,
// and binds every name; a missing DLL or name leaves its pointers null. Shows no message.
void ScrBindImageKit(const char *folder);
// Unloads the loaded DLLs in loading order and clears the pointers; safe to call twice.
void ScrFreeImageKit();
// The pointer bound for an exported name (any of the 238), null when unbound or unknown.
FARPROC ScrKitEntry(const char *name);
// 0 when the entry point was bound. Else -1, after telling the user once (per name, per binding) that the
// kit lacks it: "イメージ処理ライブラリの機能“%s”がありません。" with an empty caption.
[[nodiscard]] int ScrKitNeed(const void *entry, const char *name);
