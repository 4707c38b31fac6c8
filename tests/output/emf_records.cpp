/*
 * Turns a recorded metafile back into plain records that tests can search. EmfClose closes the DC,
 * walks the finished metafile with EmfCollect, which copies each record into the caller's vector
 * through the LPARAM, and then deletes it, so the results outlive the metafile. EmfOfType and
 * EmfLines work on those copies.
 */
#include "tests/output/emf_records.h"
#include "common/str.h"

static int CALLBACK EmfCollect(HDC, HANDLETABLE *, const ENHMETARECORD *record, int, LPARAM data)
{
    auto *records = (std::vector<EmfRecord> *)data;
    EmfRecord r;
    r.type = record->iType;
    // nSize counts the 8 bytes of type and size too: a 16-byte LineTo record gives (16 - 8) / 4 =
    // 2 parameters.
    int count = (int)(record->nSize - 8) / 4;
    const LONG *params = (const LONG *)record->dParm;
    r.params.assign(params, params + count);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const EMREXTTEXTOUTW *t = (const EMREXTTEXTOUTW *)record;
        const wchar_t *chars = (const wchar_t *)((const char *)record + t->emrtext.offString);
        r.text = StrFromWide(chars, (int)t->emrtext.nChars);
    } else if (record->iType == EMR_GDICOMMENT) {
        const EMRGDICOMMENT *c = (const EMRGDICOMMENT *)record;
        r.text.assign((const char *)c->Data, c->cbData);
    }
    records->push_back(r);
    return 1;
}

std::vector<EmfRecord> EmfClose(HDC dc)
{
    std::vector<EmfRecord> records;
    HENHMETAFILE file = CloseEnhMetaFile(dc);
    if (!file)
        return records;
    EnumEnhMetaFile(nullptr, file, EmfCollect, &records, nullptr);
    DeleteEnhMetaFile(file);
    return records;
}

std::vector<EmfRecord> EmfOfType(const std::vector<EmfRecord> &records, DWORD type)
{
    std::vector<EmfRecord> found;
    for (const EmfRecord &r : records)
        if (r.type == type)
            found.push_back(r);
    return found;
}

std::vector<std::vector<LONG>> EmfLines(const std::vector<EmfRecord> &records)
{
    std::vector<std::vector<LONG>> lines;
    // A LineTo starts where the previous MoveTo or LineTo ended, so chained lines need no MoveTo
    // between them.
    LONG x = 0, y = 0;
    for (const EmfRecord &r : records) {
        if (r.type == EMR_MOVETOEX)
            x = r.params[0], y = r.params[1];
        else if (r.type == EMR_LINETO)
            lines.push_back({x, y, r.params[0], r.params[1]}), x = r.params[0], y = r.params[1];
    }
    return lines;
}
