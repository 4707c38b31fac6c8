// Number texts for table cells, cell symbols ("＊" -1, "－" -2) and half-up rounding.
// Texts come back in a shared buffer, valid until the next call of any of these functions.
#pragma once

constexpr int NUM_NO_SYMBOL = -9999; // the text is no cell symbol

double NumRound(double value, int decimals);
const char *NumIntText(int value, int width);
const char *NumCodeText(short value, int width);
const char *NumDoubleText(double value, int width, int decimals);
int NumSymbolCode(const char *text);
int NumParseCell(char typeLetter, const char *text);
const char *NumThousands(double value);
// -1 with an error box when more than 4 decimals are asked.
double NumTruncDecimals(double value, int decimals);
// -1 when the count is 0 or less.
double NumStdDev(int count, double sum, double sumOfSquares);
// The column type (DbFieldType) for numbers in the range: 4 (double) with decimals, 3 (16-bit) or 6
// (32-bit) when the range fits, else 4.
int NumColumnType(double minimum, double maximum, int decimals);
