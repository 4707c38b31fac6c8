// The survey's tables in its definition file (調査項目, 調査定義), the answer source named by the sheet row of
// TESK_PAP, the upgrades of old survey tables, the pre-checks of the commands and the answer table's .spc.
#pragma once
#include "tabulation/tab_state.h"
#include <string>
#include <vector>

constexpr int TAB_TABLE_SIZE = 61; // an answer table name: 60 bytes
constexpr int TAB_FILL_SIZE = 8;   // the fill text of "KOMK-INP": one character
constexpr int TAB_SURVEY_NAME_SIZE = 256;

struct TabSurveyState {
    char answerFolder[TAB_PATH_SIZE];
    char answerDatabase[TAB_PATH_SIZE];
    char answerTable[TAB_TABLE_SIZE];
    char trendItem[TAB_TABLE_SIZE]; // join mode: the time-series item and its title
    int joinKind;                   // チェック06 of 調査定義: 1 multi-sheet join, 2 time series
    int choiceWidth;                // チェック04 of 調査定義: 0 = labels not wrapped
    char surveyName[TAB_SURVEY_NAME_SIZE];
    int surveyDef;      // 調査定義 held open for the main window, or -1
    int transferSource; // TESK_FLD rows or the label table while "KOMK-INP" is open, or -1
    char indexItem[31]; // 項目名 of the sheet's first TESK_IDX row
    char fillText[TAB_FILL_SIZE];
    int fillFlag;
    char counter[4]; // the next 質問コード of the transfer
};

extern TabSurveyState g_survey;
void TabResetSurvey();

// ---- Upgrades of old survey tables: each opens its table, changes it and closes it; 0, or -1 when a change
// failed (the layer's message) ----
int TabUpgradeItemTable();
int TabWidenCountData();
int TabWidenSurveyName();

// ---- Checks before the commands ----
// The definition file exists; else the arrow shows and the message of what is missing. 0 or -1.
int TabCheckSurveyFile();
// 調査定義 open and positioned on its first row (written when missing); choice width, survey name and join
// kind taken. 0, or -1 (table closed).
int TabOpenSurveyDef();
void TabCloseSurveyDef();
// Answer folder, database and table from the sheet row of TESK_PAP (or the label tables); 0 or -1 after
// the message.
int TabCheckAnswerSource();
// The answer database path of the sheet row: a default made from the program folder when it is empty, a bare
// name put into the data folder. path of MAX_PATH bytes. 1 when a path was made, 0 when the stored one holds.
int TabDefaultJoinDbPath(int paperTable, char *path);
// The step that makes what a message found missing, named by its button, as the message's last line: the
// survey items, the answers (read, typed, or in label mode the label table another program writes).
const char *TabItemsStep();
const char *TabAnswersStep();
// In label mode, the label table missing from the definition file: its message with where it comes from. -1.
int TabTellNoLabelTable();
// The answer entry screen may open: 調査項目 has rows and the answer table's .spc exists. 0 or -1.
int TabPrepareAnswerEntry();
// "%s\%s.spc" of the answer table from the S_FIELD rows of screen "101"; 0, or -1 after the message.
int TabWriteAnswerSpc();

// A column of the answer table: a field of screen "101" and its width.
struct TabSpcField {
    std::string name;
    int width;
};
// The fields of screen "101" of the definition file in FLDCODE order, names checked; 0, or -1 after the
// message of a bad name (fields emptied). No screen rows: 0 and no fields.
int TabReadEntryFields(std::vector<TabSpcField> &fields);
// The answer table's .spc text for these fields, the first one its index; empty without fields.
std::string TabAnswerSpcOf(const std::vector<TabSpcField> &fields);
// Writes the text beside the path and moves it over, so a failure keeps the old file; 0, or -1 after
// "“%s”をオープンできません。".
int TabWriteFileWhole(const char *path, const std::string &text);
