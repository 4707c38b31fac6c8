// Every fixed size of the system in one place; each line says why it is what it is.
#pragma once

// Common services
constexpr int MSG_TEXT_SIZE = 4096;      // one shared text buffer of the message boxes, zero included
constexpr int STR_WORK_SIZE = 2048;      // StrTrim / StrRemoveChar build their result here
constexpr int STR_SKIP_SIZE = 1025;      // StrSkipBlanks / StrNumericPart shared work buffer
constexpr int STR_MIDINT_SIZE = 128;     // StrMidInt takes fewer bytes than this
constexpr int STR_ALIGN_SIZE = 256;      // StrRightAlign's local buffer
constexpr int NUM_TEXT_SIZE = 1024;      // shared result buffer of the number texts
constexpr int NUM_THOUSANDS_SIZE = 56;   // NumThousands' own buffer: enough for any double rounded to a whole number
constexpr int FIL_PRINTF_SIZE = 4096;    // FilPrintf's shared format buffer
constexpr int FIL_CURDIR_SIZE = 128;     // FilCurrentDir gives at most 127 characters
constexpr int FIL_MAKEPATH_MAX = 126;    // FilMakePath takes folder paths of at most this many characters
constexpr int PRJINI_LINE_SIZE = 255;    // PRJ.INI lines are read up to 254 characters
constexpr int CSV_FIELD_LIMIT = 1000;    // at most this many fields are taken from one line
