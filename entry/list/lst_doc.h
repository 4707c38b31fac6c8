// The table documentation of the open list: its database, table, key, columns, conditions, row count and
// SELECT written to "<screen name>.TXT" in the current folder and shown in Notepad.
#pragma once

// Asks first; 0 when written and shown or when the user declines, -1 after a message when the file
// cannot be written or Notepad cannot be started.
int LstWriteTableDoc();
