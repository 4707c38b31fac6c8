// The framework's private window messages. Always sent (SendMessage), never posted: the receiver runs
// inside the sender's call, and the sender relies on what it did. wparam / lparam as noted.
#pragma once
#include <windows.h>

enum ScrMessage : UINT {
    SCRM_COMMAND = WM_USER + 101,      // 1125 key or command code / changed flag
    SCRM_KEYFOUND = WM_USER + 102,     // 1126 caller key / 0: the list's key search found a record
    SCRM_CHANGED = WM_USER + 103,      // 1127 control's return code / changed flag
    SCRM_PRINT = WM_USER + 104,        // 1128 job code / 0
    SCRM_PREVIEW = WM_USER + 105,      // 1129 job code / 0
    SCRM_OPEN = WM_USER + 106,         // 1130 slot / 0: initialise the screen's contents
    SCRM_CLOSE = WM_USER + 107,        // 1131 0 / 0: close like WM_CLOSE
    SCRM_NOTIFY = WM_USER + 108,       // 1132 caller key / 0
    SCRM_BUILD = WM_USER + 109,        // 1133 caller key / 0: before the controls are built
    SCRM_SHOWN = WM_USER + 110,        // 1134 caller key / 0: the main window may refuse the screen
    SCRM_OPENED = WM_USER + 111,       // 1135 caller key / 0
    SCRM_CLOSED = WM_USER + 112,       // 1136 caller key / 0
    SCRM_CARDSTORED = WM_USER + 113,   // 1137 caller key / 0
    SCRM_PRINTCLOSED = WM_USER + 114,  // 1138 job code / 0
    SCRM_EDITEND = WM_USER + 115,      // 1139 caller key / 0
    SCRM_BEFOREOPEN = WM_USER + 116,   // 1140 caller key / 0
    SCRM_CARDTITLED = WM_USER + 117,   // 1141 caller key / 0
    SCRM_TABLECHOICE = WM_USER + 118,  // 1142 button's return code / 0
    SCRM_LISTJET = WM_USER + 119,      // 1143 caller key / 0
    SCRM_LISTROWCHECK = WM_USER + 120, // 1144 caller key / 0
    SCRM_QUERYCLOSE = WM_USER + 122,   // 1146 caller key / 0: the owner may keep the screen open
    SCRM_LISTCLICK = WM_USER + 123,    // 1147 caller key / 0
    SCRM_DATESET = WM_USER + 124,      // 1148 0 / 0
    SCRM_FKEYBAR = WM_USER + 129,      // 1153 caller key / function-key bar result
    SCRM_JOBRUN = WM_USER + 130,       // 1154 job code / 0
    SCRM_LISTREREAD = WM_USER + 131,   // 1155 caller key / 0
    SCRM_FKEYCMD = WM_USER + 132,      // 1156 command 201-213 / 0
    SCRM_CARDFILLED = WM_USER + 133,   // 1157 caller key / 0
    SCRM_CARDSHOW = WM_USER + 135,     // 1159 caller key / 0
    SCRM_POPUPCHOICE = WM_USER + 138,  // 1162 key / chosen item
    SCRM_RBUTTON = WM_USER + 140,      // 1164 caller key / 0
    SCRM_LISTCHECKED = WM_USER + 142,  // 1166 caller key / 0
    SCRM_PRINTREQ = WM_USER + 146,     // 1170 1, 2 or 3 / 0
};
static_assert(SCRM_COMMAND == 1125 && SCRM_QUERYCLOSE == 1146 && SCRM_PRINTREQ == 1170, "message numbers are fixed");
