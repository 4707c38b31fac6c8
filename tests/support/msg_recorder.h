// Records every message box instead of showing it, and answers yes/no questions from a script.
#pragma once
#include "common/msg.h"
#include <string>
#include <vector>

struct RecordedMsg {
    MsgKind kind;
    std::string caption;
    std::string text;
    UINT style;
    HWND owner;
    std::string title; // what the box's title bar would show
};

void RecorderInstall(); // quiet mode: boxes are recorded, never shown
void RecorderClear();   // forgets the boxes and the scripted answers
const std::vector<RecordedMsg> &RecorderBoxes();
std::string RecorderBoxesText();       // "caption|text" of each box, a line each: for failure messages
void RecorderScriptAnswer(int answer); // next yes/no question gets this (6 or 7); unscripted ones get 7
// Boxes are recorded and shown for real, each closed by Enter through the input queue as a user closes it
// (what the box takes from the window's focus is taken); RecorderInstall() goes back to recording alone.
void RecorderShowAndEnter();
// How many of those real boxes stood with their titles cut.
int RecorderCutTitles();
