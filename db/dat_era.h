// Era dates: Western dates "YYYY/MM/DD" and the Japanese era form, through the era file "西暦和暦.txt" in
// the program folder (one era a line, newest first: start year, month, day, era name, era letter), and
// today's date with its era from an era table.
#pragma once
#include <cstddef>

// The folder of the era file: the program folder, which start-up sets; until then the current folder.
void DatSetEraFolder(const char *folder);

constexpr int DAT_ERA_SIZE = 40;   // "%s %2d 年 %2d 月 %2d 日" with a two-character era name
constexpr int DAT_PART_SIZE = 11;  // one part of DatSplitDate: the whole date text at most
constexpr int DAT_ERA_LINE = 2048; // bytes read of one line of the era file

// A Western date to the era form: format 2 "%s %2d 年 %2d 月 %2d 日", else "%s%2d年%2d月%2d日". 0, or -1
// with out empty when the file is missing, the date is not "YYYY/MM/DD" or no era starts on or before it.
int DatWesternToEraFmt(char *out, size_t size, const char *date, int format);
int DatWesternToEra(char *out, size_t size, const char *date);
// An era date led by its era letter (any case), "H10/4/1", to "%04d/%02d/%02d" in out (DAT_TEXT_SIZE
// bytes). 0, or -1 with out empty when the file is missing, no era has the letter, or the text names no
// real day of that era (month, day, leap year, a day before the era's start or from the next era's start).
int DatEraToWestern(char *out, const char *eraDate);
// "%04d/%02d/%02d" of the date parts (as DatSplitDate gives them) into out (DAT_TEXT_SIZE bytes) when they
// are digits only (year 1 to 4, month and day 1 or 2) and name a real day; else -1 with out empty.
int DatRealDayText(char *out, const char *year, const char *month, const char *day);
// Splits a date text of 1 to 10 bytes at '/' and blanks into three parts (DAT_PART_SIZE bytes each);
// ASCII letters are dropped, a fourth part ignored; a longer or empty text gives three empty parts.
void DatSplitDate(char *year, char *month, char *day, const char *text);

// The era file's own comma tokenizer, so that a conversion can run while another caller is between two
// fields of its own line (results as CsvNextField).
int EraCsvReset();
int EraCsvNext(char *dest, int width, const char *line);
void EraCsvSetLimit(int limit);

// Today as display text: type 1 western "%04d年%2d月%2d日"; 2 the era text from the era table (columns
// SEIREKI, GENGO, WAREKI) when a table handle is given; 3 western (era); 4 era (western); other types
// "%04d/%2d/%2d". dest holds at least DAT_DISPLAY_SIZE bytes.
constexpr int DAT_DISPLAY_SIZE = 128;
int DatTodayText(int table, int type, char *dest);
