// What every item list sets up: its column table, the editor kind the reading window reads, and the first
// row's move.
#include "ocr/design/sht_list_cols.h"
#include "entry/records/lst.h"
#include "framework/screen/scr_slot.h"

namespace
{
int s_kind = 0; // ShtListKind
} // namespace

int ShtListKind() { return s_kind; }
void ShtSetListKind(int kind) { s_kind = kind; }

void ShtSetListColumns(const ShtListColumn *columns, int count)
{
    for (int i = 0; i < count; i++) {
        const ShtListColumn &c = columns[i];
        LstSetColumn(i, c.name, c.title, c.type, "", c.size);
        LstSetColumnLayout(i, c.cell, c.input, c.style, c.edit, c.locked, 0, 0, c.help, c.choices);
    }
}

void ShtMarkFirstRowMovable(int slot)
{
    if (ScrSlot *s = ScrSlotAt(slot))
        s->listCFlag = 1;
}
