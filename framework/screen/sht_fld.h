// Sheet items (TESK_FLD rows) read as field rows into g_fldDef.
#pragma once

// Reads the current TESK_FLD row into g_fldDef; old rows are repaired and written back first, so that a
// repaired row reads the same the next time without a write.
void ShtReadFldRow();
// TESK_FLD of the current sheet's data database on the rows of the current OCR code (both pages), the
// columns that older tables lack added first. The table handle, or -1 after "フォーマット定義ファイルを
// オープンできません。".
[[nodiscard]] int ShtOpenFld();
[[nodiscard]] int ShtOpenFldBoth();
// The TESK_FLD slot ShtOpenFld opened last (the one ShtReadFldRow reads), -1 when none.
int ShtFldTable();
// Forgets the TESK_FLD slot when it is the table being closed.
void ShtForgetFldTable(int table);
