// The one allocator of the framework's and the database layer's global tables.
#pragma once
#include <windows.h>

// A movable, zero-filled block; the caller locks it and keeps it locked. On failure shows
// "ﾒﾓﾘを確保できません。" (empty caption) and returns nullptr.
HGLOBAL MemAlloc(SIZE_T size);
