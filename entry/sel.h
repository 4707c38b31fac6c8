// The candidate window Sel: the choices of a field opened beside it.
#pragma once
#include <cstddef>

// Opens the candidate window for a control of the current screen from its candidate text; 0 opened or
// handled, -1 nothing to show (an empty text).
int SelOpenCandidates(int index);
// The control the candidate window was last asked for, -1 none (read by tests).
int SelLastRequest();
// The condition a master table's candidate list selects by ("where ..."), registered per table (10 tables).
void SelSetWhere(const char *table, const char *format, ...) __attribute__((format(printf, 2, 3)));
void SelGetWhere(const char *table, char *buffer, size_t size);
// The number of display columns the last choice wrote back (1 for a plain list).
int SelColumnCount();
