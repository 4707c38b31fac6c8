// Counting of a survey's answers: the question table loaded with codes and labels, the axes of cross tables
// and their categories, one copy of the answer rows per output run, and the cell, group and grand sets.
#pragma once
#include "tabulation/tab_question.h"
#include <string>

constexpr int TAB_LABEL_SIZE = 101;  // a choice label as shown: 100 bytes
constexpr int TAB_CODE_SIZE = 51;    // one code of a comma list: 50 bytes
constexpr int TAB_ANSWER_SIZE = 256; // an answer value: 255 bytes
constexpr int TAB_AXIS_NAME_SIZE = 31;

enum { TAB_SET_CELL = 0, TAB_SET_GROUP = 1, TAB_SET_GRAND = 2 };

struct TabAxis {
    int question;
    char name[TAB_AXIS_NAME_SIZE]; // 項目名: the label and the answer column
    int width;
    char categories[TAB_CODES_SIZE];
    int count;
};

struct TabCountSet {
    double hits[TAB_QUESTIONS_MAX + 1][TAB_CHOICES_MAX + 1]; // [q][0] the sum of the hits of q
    double respondents[TAB_QUESTIONS_MAX + 1];
    double noAnswer[TAB_QUESTIONS_MAX + 1];
    double invalid[TAB_QUESTIONS_MAX + 1];
};

// ---- Questions ----
// Loads 調査項目 (upgraded first) into the question table: at most 200 questions, codes and labels from the
// item's count table when its own are empty. 0, or -1 after "“調査項目”（質問や選択肢等）が登録されていません。"
// or the message of a bad 項目名 (then the table is as it was before).
int TabLoadQuestions();
// Codes and labels from the count table named after the item (columns CODE and DATA, in CODE order), joined
// by commas; nothing taken when it is missing, empty, or its labels pass 6000 bytes (then with a message).
void TabLoadCodesFromItemTable(const char *name, std::string &codes, char *choices);
// The labels of a question into the label list; the widest label (at least 6 without a choice width).
int TabLoadChoiceLabels(int question);
const char *TabChoiceLabel(int choice);
// The codes of a question into the code list; the longest code, 1 for single-byte codes, 0 for none.
int TabLoadCodeList(int question);
const char *TabCode(int choice);
int TabWidestLabel();

// ---- Axes ----
// Reads the axis rows of an open 調査項目; 0 unchanged, 1 axis found, 2 none. Rebuilds the categories.
int TabFindAxes(int itemTable, int first);
int TabLoadAxes();
const TabAxis *TabAxisAt(int axis); // 1 or 2
const char *TabAxisChoiceList();    // the entries of the cross setting
// The category list of an axis: its codes, or the distinct answers of its column. 0, or -1 when the axis is
// not set or the answers cannot be read. destination may be null (the axis keeps the list).
int TabBuildCategories(int axis, char *destination);

// ---- Answers of one output run ----
// The answer table the counts read from: the copy of its rows is read at the first use after this call.
void TabSetAnswerTable(const char *folder, const char *database, const char *table);
void TabForgetAnswers();
// All rows in the order of the axis column and the first column; 0, or -1 without rows.
int TabPositionAnswers(int answerTable, int axis);
// The rows whose axis answers hold the values (ASCII case ignored); depth 1 axis 1, 2 both. 0 when a row
// matches, else -1.
int TabFilterAnswers(int answerTable, const char *value1, const char *value2, int depth);
int TabAnswerRowCount(); // rows of the copy; -1 when it could not be read

// ---- Counting ----
void TabSetOutputKind(int kind);                 // the print flags that count
void TabSetCountColumns(int noAnswer, int over); // the no-answer and invalid columns of the table
int TabCount(int question);
void TabClearCellSet();
void TabClearGroupSet();
void TabClearGroupQuestion(int question); // the group counts of one question only
void TabClearGrandSet();
const TabCountSet &TabCountSetAt(int set);
void TabSetPercentSetting(int setting);
double TabPercentBase(int set, int question);
// count / base x 100 rounded to one decimal; 0.0 over a base of 0.
double TabPercent(double count, double base);
int TabSkipAxisQuestion(int mode, int question);
void TabSetCategoryValue(int axis, const char *value);
void TabCategoryLabel(int axis, char *destination, int size);
