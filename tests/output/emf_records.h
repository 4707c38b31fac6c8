// The records of an enhanced metafile that stood in for a printer: what the output device drew, read back.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct EmfRecord {
    DWORD type;
    std::vector<LONG> params; // the record's parameters after its type and size
    std::string text;         // text records: the text in code page 932; comments: their data
};

// Closes the metafile DC and returns its records.
std::vector<EmfRecord> EmfClose(HDC dc);
// The records of one type, in order.
std::vector<EmfRecord> EmfOfType(const std::vector<EmfRecord> &records, DWORD type);
// The lines drawn, each MoveTo followed by its LineTo: x1, y1, x2, y2.
std::vector<std::vector<LONG>> EmfLines(const std::vector<EmfRecord> &records);
