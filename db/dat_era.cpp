// Era dates: conversions both ways through the era file "西暦和暦.txt" of the program folder, and today's
// date in Western and era forms from an era table.
#include "db/dat_era.h"
#include "common/csv.h"
#include "common/dat.h"
#include "common/fil.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static CsvScanner s_eraCsv;
static char s_eraFolder[MAX_PATH]; // the program folder; the current folder until start-up sets it

void DatSetEraFolder(const char *folder) { StrCopy(s_eraFolder, sizeof s_eraFolder, folder ? folder : ""); }

int EraCsvReset() { return CsvResetOn(s_eraCsv); }
int EraCsvNext(char *dest, int width, const char *line) { return CsvNextFieldOn(s_eraCsv, dest, width, line); }
void EraCsvSetLimit(int limit) { s_eraCsv.limit = limit; }

namespace
{
struct EraLine {
    char year[5], month[3], day[3], name[5], letter[2];
};

// The era file, closed on every path out.
struct EraFile {
    FILE *file = nullptr;
    EraFile()
    {
        char path[MAX_PATH];
        if (s_eraFolder[0])
            snprintf(path, sizeof path, "%s\\西暦和暦.txt", s_eraFolder);
        else
            snprintf(path, sizeof path, "西暦和暦.txt");
        if (FilExists(path) == 0)
            file = fopen(path, "rb");
    }
    ~EraFile()
    {
        if (file)
            fclose(file);
    }
};
} // namespace

// The five fields of one line, each cut to its width; next reads one field (the era's own tokenizer for
// the Western-to-era direction, the shared one for the other).
template <typename Next> static void EraReadLine(EraLine &e, const char *line, Next next)
{
    char *fields[5] = {e.year, e.month, e.day, e.name, e.letter};
    const size_t sizes[5] = {sizeof e.year, sizeof e.month, sizeof e.day, sizeof e.name, sizeof e.letter};
    static char field[DAT_ERA_LINE];
    bool more = true;
    for (int i = 0; i < 5; i++) {
        field[0] = '\0';
        if (more)
            more = next(field, DAT_ERA_LINE - 1, line) > 0;
        StrTrim(field, 0);
        StrCopy(fields[i], sizes[i], field); // a longer field is cut to its width
    }
}

static bool IsWesternDate(const char *date)
{
    if (!date || strlen(date) != 10 || date[4] != '/' || date[7] != '/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isdigit((unsigned char)date[i]))
            return false;
    return true;
}

int DatWesternToEraFmt(char *out, size_t size, const char *date, int format)
{
    out[0] = '\0';
    EraFile era;
    if (!era.file || !IsWesternDate(date))
        return -1;
    char line[DAT_ERA_LINE];
    while (FilReadLine(era.file, line, sizeof line)) {
        EraLine e;
        EraCsvReset();
        EraReadLine(e, line, EraCsvNext);
        char start[DAT_TEXT_SIZE];
        snprintf(start, sizeof start, "%04d/%02d/%02d", atoi(e.year), atoi(e.month), atoi(e.day));
        if (!e.year[0] || strcmp(date, start) < 0)
            continue;
        int year = DatPart(date, 1) - atoi(e.year) + 1, month = DatPart(date, 2), day = DatPart(date, 3);
        snprintf(out, size, format == 2 ? "%s %2d 年 %2d 月 %2d 日" : "%s%2d年%2d月%2d日", e.name, year, month, day);
        return 0;
    }
    return -1;
}

int DatWesternToEra(char *out, size_t size, const char *date) { return DatWesternToEraFmt(out, size, date, 1); }

// The number of a date part of only digits, at most maxDigits of them; -1 for anything else.
static int DatPartNumber(const char *part, int maxDigits)
{
    int n = (int)strlen(part);
    if (n < 1 || n > maxDigits)
        return -1;
    for (int i = 0; i < n; i++)
        if (!isdigit((unsigned char)part[i]))
            return -1;
    return atoi(part);
}

// "%04d/%02d/%02d" into out (DAT_TEXT_SIZE bytes) when the parts name a real day of the years 1 to 9999;
// else -1 with out empty.
static int DatRealDay(char *out, int year, int month, int day)
{
    out[0] = '\0';
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DatDaysInMonth(year, month))
        return -1;
    snprintf(out, DAT_TEXT_SIZE, "%04d/%02d/%02d", year, month, day);
    return 0;
}

int DatRealDayText(char *out, const char *year, const char *month, const char *day)
{
    return DatRealDay(out, DatPartNumber(year, 4), DatPartNumber(month, 2), DatPartNumber(day, 2));
}

// 0 when the Western date lies inside the era that starts on start: no other era of the file starts after
// start and on or before the date. The file is read again from its first line.
static int EraHolds(FILE *file, const char *date, const char *start)
{
    rewind(file);
    char line[DAT_ERA_LINE];
    while (FilReadLine(file, line, sizeof line)) {
        EraLine e;
        CsvReset();
        EraReadLine(e, line, CsvNextField);
        char next[DAT_TEXT_SIZE];
        snprintf(next, sizeof next, "%04d/%02d/%02d", atoi(e.year), atoi(e.month), atoi(e.day));
        if (strcmp(next, start) > 0 && strcmp(next, date) <= 0)
            return -1;
    }
    return 0;
}

int DatEraToWestern(char *out, const char *eraDate)
{
    out[0] = '\0';
    EraFile era;
    if (!era.file || !eraDate || !eraDate[0])
        return -1;
    char letter = (char)toupper((unsigned char)eraDate[0]);
    char line[DAT_ERA_LINE];
    while (FilReadLine(era.file, line, sizeof line)) {
        EraLine e;
        CsvReset();
        EraReadLine(e, line, CsvNextField);
        if ((char)toupper((unsigned char)e.letter[0]) != letter || !e.letter[0])
            continue;
        char year[DAT_PART_SIZE], month[DAT_PART_SIZE], day[DAT_PART_SIZE];
        DatSplitDate(year, month, day, eraDate);
        // A real day of the era, from its start to the day before the next era starts ("Habc" has no year).
        int eraYear = DatPartNumber(year, 4);
        char start[DAT_TEXT_SIZE];
        snprintf(start, sizeof start, "%04d/%02d/%02d", atoi(e.year), atoi(e.month), atoi(e.day));
        if (eraYear < 1 ||
            DatRealDay(out, eraYear + atoi(e.year) - 1, DatPartNumber(month, 2), DatPartNumber(day, 2)) != 0 ||
            strcmp(out, start) < 0 || EraHolds(era.file, out, start) != 0) {
            out[0] = '\0';
            return -1;
        }
        return 0;
    }
    return -1;
}

void DatSplitDate(char *year, char *month, char *day, const char *text)
{
    char *parts[3] = {year, month, day};
    for (char *p : parts)
        p[0] = '\0';
    size_t length = text ? strlen(text) : 0;
    if (length == 0 || length > 10)
        return;
    int part = 0, used = 0;
    bool inPart = false;
    for (size_t i = 0; i < length && part < 3; i++) {
        unsigned char c = (unsigned char)text[i];
        if (c == '/' || c == ' ') { // a run of separators ends one part
            if (inPart)
                part++, used = 0, inPart = false;
            continue;
        }
        if (c < 0x80 && isalpha(c))
            continue;
        inPart = true;
        if (used < DAT_PART_SIZE - 1)
            parts[part][used++] = (char)c, parts[part][used] = '\0';
    }
}

int DatTodayText(int table, int type, char *dest)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char western[48], era[DAT_DISPLAY_SIZE / 2];
    snprintf(western, sizeof western, "%04d年%2d月%2d日", now.wYear, now.wMonth, now.wDay);

    char eraName[32] = "";
    int eraYear = 0;
    if (type != 1 && table >= 0) {
        char year[8];
        snprintf(year, sizeof year, "%d", now.wYear);
        if (db_search(table, year, "SEIREKI") == 0) {
            StrCopy(eraName, sizeof eraName, db_getstr(table, "GENGO"));
            eraYear = db_getint(table, "WAREKI");
        }
    }
    snprintf(era, sizeof era, "%s%2d年%2d月%2d日", eraName, eraYear, now.wMonth, now.wDay);

    switch (type) {
    case 1:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s", western);
        break;
    case 2:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s", era);
        break;
    case 3:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s (%s)", western, era);
        break;
    case 4:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s (%s)", era, western);
        break;
    default:
        snprintf(dest, DAT_DISPLAY_SIZE, "%04d/%2d/%2d", now.wYear, now.wMonth, now.wDay);
        break;
    }
    return 0;
}
