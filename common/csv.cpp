// Comma tokenizer; owns the shared instance.
#include "common/csv.h"
#include "common/sys_limits.h"

static CsvScanner s_shared;

// Whether only CRs remain before the line end (a CR CR LF ending).
static bool CsvOnlyCrsToLineEnd(const char *p)
{
    while (*p == '\r')
        p++;
    return *p == '\n' || *p == '\0';
}

int CsvResetOn(CsvScanner &scanner)
{
    scanner.position = 0;
    scanner.count = 0;
    return 0;
}

int CsvNextFieldOn(CsvScanner &scanner, char *dest, int maximum, const char *line)
{
    if (maximum == -1)
        return CsvResetOn(scanner);
    if (scanner.position == 0)
        scanner.count = 0;

    int copied = 0;
    int quotes = 0;
    for (int i = scanner.position;; i++) {
        char c = line[i];
        if (c == ',' && quotes != 1) {
            dest[copied] = '\0';
            scanner.count++;
            if (scanner.count >= scanner.limit) {
                CsvResetOn(scanner);
                return -1;
            }
            scanner.position = i + 1;
            return scanner.position;
        }
        // A CR before the line end belongs to the line end; any other CR is a byte of the field.
        if (c == '\r' && CsvOnlyCrsToLineEnd(line + i + 1))
            continue;
        if (c == '\n' || c == '\0') {
            dest[copied] = '\0';
            CsvResetOn(scanner);
            return -1;
        }
        if (c == '"') {
            quotes++;
            continue;
        }
        if (copied >= maximum) {
            dest[copied] = '\0';
            CsvResetOn(scanner);
            return -2;
        }
        dest[copied++] = c;
    }
}

int CsvNextField(char *dest, int maximum, const char *line) { return CsvNextFieldOn(s_shared, dest, maximum, line); }
int CsvReset() { return CsvResetOn(s_shared); }
void CsvSetLimit(int limit) { s_shared.limit = (limit > 0) ? limit : CSV_FIELD_LIMIT; }
