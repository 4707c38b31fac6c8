// Dropping a table after asking the user.
#pragma once

// Asks, tells how many records the table holds, and drops it. 0 when dropped or when the user said no; -1
// for an empty name, a table that does not exist or a failed drop (each after its message).
int RecDropTableAsk(const char *database, const char *table);
