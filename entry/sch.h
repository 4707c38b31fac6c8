// The string search of a list: from the focused row up or down to the first record whose column matches.
#pragma once

// Whether a stored value matches the search text for a column of that DbFieldType: integers and doubles by
// number; text: an empty text matches only an empty value, one character matches it as a single-byte
// character (never inside a double-byte one), a longer text matches a value that contains it.
bool SchMatches(int type, const char *value, const char *text);
// Searches the list's column from the focused row (direction 1 up, 2 down) and shows the page from the
// matching record; 0, or -1 when nothing matches (the list stays as it was).
int SchRun(const char *column, const char *text, int direction);
