// MemAlloc: movable zero-filled global memory, reported once on failure.
#include "common/mem.h"
#include "common/msg.h"

HGLOBAL MemAlloc(SIZE_T size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        MsgError("", "ﾒﾓﾘを確保できません。");
    return block;
}
