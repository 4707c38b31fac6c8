// The output table and the list and card input screens generated from a sheet.
#pragma once

// Writes "%s\%s.spc" (working folder, output table) from the sheet's key and read items and opens the
// output table, creating it from that file when it is missing. 0, or -1 after the message.
int ShtCreateOutputTable();
// Checks the read fields, makes the output table and inserts or updates the S_SCREEN row of kind (1 list
// "101", 2 card "201"). 0 done, 1 the screen does not exist and may not be created (after the message), -1.
int ShtBuildScreenRecord(int kind);
// Rebuilds the S_FIELD rows of the screen of kind from the sheet. 0, or -1 (the old rows kept).
int ShtRebuildScreenFields(int kind);
