// The recognition engine bound for the reading run, and the reading of one sheet item of the current page:
// character boxes, a free one-line field, or mark boxes measured by their share of black.
#pragma once
#include "platform/tesk32/tesk_api.h"
#include <string>
#include <vector>

// Item kinds of OcrRecognizeField.
enum OcrItemKind {
    OCR_KIND_BOXES = 0,   // character boxes, read box by box
    OCR_KIND_LINE = 1,    // boxes read as one line across their gaps
    OCR_KIND_FREE = 2,    // a free one-line field of one box's width
    OCR_KIND_MARK = 3,    // mark boxes, black ratio of the rectangle
    OCR_KIND_ELLIPSE = 4, // mark boxes, black ratio inside the inscribed ellipse
};

// The engine's state, one per program.
struct OcrEngine {
    short engine, env, dict;
    int dictState;                        // -1 no dictionary registered, 0 registered
    unsigned char param[TESK_PARAM_SIZE]; // passed to every recognition call
    OcrRect rect;                         // the rectangle of the current call
};
extern OcrEngine g_ocrEngine;

// Starts the engine and registers "pattern.dic" of the program folder: 0, or -1 when the engine or its
// environment cannot be had (the caller reports). A missing dictionary shows "ＯＣＲ辞書ファイルがありません。"
// and the start still succeeds.
int OcrEngineStart();
// The engine of the reading window, kept from one opening to the next (its dictionary takes long to load):
// started anew only when it is not running, runs without its dictionary, or the dictionary file changed
// (path, size or time). 0 or -1 as OcrEngineStart.
int OcrEngineKeep();
// Ends the engine (and its dictionary when registered): the result of TeskEnd, 0 or -1.
int OcrEngineEnd();
// Sets the character types the next recognitions may answer: 0, or -1 when refused.
int OcrSetCharType(unsigned long mask);
// What the engine said of one character of the last read: its confidence in percent, the next best
// characters (double-byte text, empty when none) and the confidence of the first of them.
struct OcrCharScore {
    int confidence;
    std::string others;
    int second = 0;
    bool scrawled = false; // a digit read from a scribble (its confidence lowered by the engine)
};
// One entry per double-byte character of the last OcrRecognizeField text (100 for a blank box); emptied by
// every call and filled by character reads. A reader standing in for the engine may fill it likewise.
extern std::vector<OcrCharScore> g_ocrCharScores;

// Reads one item of the current page into text (and, for marks, the measured values as "4,12,0").
// Positions, sizes and gaps are page pixels; a gap of -1.0 reads the boxes as one line. 0, -1 (an engine
// error, reported) or -2 (outside the image or refused by the engine; the caller reports). The score is the
// lowest confidence of the characters read (100 when none was), 0 for marks.
int OcrRecognizeField(std::string &text, int *score, int threshold, double left, double top, double width,
                      double height, int count, double gap, int rows, double rowGap, int order, int kind,
                      unsigned long mask, int inner, std::string &markValues);
// The engine's text as field text: each pair of bytes that is no double-byte character becomes "＊".
// The result lives in a module buffer that the next call overwrites.
const char *OcrResultText(const std::string &engineText);
