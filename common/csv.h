// The comma tokenizer: one field per call, double quotes protect commas and are dropped.
#pragma once

// One tokenizer instance. Modules that scan a line while calling code that scans another keep their own.
struct CsvScanner {
    int position = 0; // index of the next byte to read in the line
    int count = 0;    // fields already returned from the current line
    int limit = 1000; // fields taken from one line at most (CSV_FIELD_LIMIT)
};

// Copies the next field (at most maximum bytes, plus the zero) into dest. Returns the position after the
// comma (> 0) when more fields may follow, -1 after the line's last field, -2 when the field was longer than
// maximum (dest holds its first maximum bytes). A negative result resets the instance. maximum -1 resets.
int CsvNextFieldOn(CsvScanner &scanner, char *dest, int maximum, const char *line);
int CsvResetOn(CsvScanner &scanner);

// The shared instance used by the common services, the framework and most windows.
int CsvNextField(char *dest, int maximum, const char *line);
int CsvReset();
void CsvSetLimit(int limit);
