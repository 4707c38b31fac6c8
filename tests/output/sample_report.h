// A sample tabular report on the open output device: a title, framed header and rows, a wrapped cell
// whose wrap point falls on a double-byte character, an image tile beside the table and page numbers.
#pragma once

constexpr int SAMPLE_ROWS = 6; // rows of a page
constexpr const char *SAMPLE_TITLE = "売上一覧表";
constexpr const char *SAMPLE_WRAPPED = "ABCDEFGHI漢字の説明"; // cut at 10 bytes: "ABCDEFGHI", then "漢字の説明"

// Margins 15 and 25 mm, font size 5, rows of 16 units; the image (may be empty) right of the table.
void SampleReportBegin();
// Draws the pages; each page after the first starts with OutSetupPage on the printer.
void SampleReport(const char *image, int pages);
