// The survey's questions as the outputs page them: per question its text, its no-answer and percentage-base
// flags and its print and page-break flags per output kind, read from the table 調査項目 of the survey
// database; and the page counts of the output kinds with the end page of the output being set up.
#pragma once

constexpr int TAB_QUESTIONS_MAX = 200;      // questions of one survey
constexpr int TAB_OUTPUT_KINDS = 12;        // output kinds whose pages are counted together
constexpr int TAB_FLAG_COLUMNS = 14;        // 印字01..印字14 and 改頁01..改頁14 of 調査項目
constexpr int TAB_ITEM_NAME_SIZE = 31;      // 項目名: 30 bytes
constexpr int TAB_QUESTION_TEXT_SIZE = 256; // 質問内容: 255 bytes
constexpr int TAB_CODES_SIZE = 2048;        // カウントデータ, or the codes of a count table joined: 2047 bytes
constexpr int TAB_CHOICES_SIZE = 6001;      // 選択肢 + 選択肢２ + 選択肢３, or the labels of a count table
constexpr int TAB_CHOICES_MAX = 512;        // choices of one question: entries 1..512 of the count rows

struct TabQuestion {
    char name[TAB_ITEM_NAME_SIZE];
    char text[TAB_QUESTION_TEXT_SIZE];
    int noNoAnswer; // チェック05: 1 = no no-answer column
    int baseFlag;   // チェック06: 1 = percentages over the sum of hits under base setting 3
    // Entry k belongs to output kind k: print flag 0 = printed; break flag 1 = a page break follows.
    unsigned char printFlags[TAB_FLAG_COLUMNS + 1];
    unsigned char breakFlags[TAB_FLAG_COLUMNS + 1];
    // Filled by TabLoadQuestions only.
    char codes[TAB_CODES_SIZE];     // single-byte codes, one per choice, or a comma list
    char choices[TAB_CHOICES_SIZE]; // the comma list of choice labels
    int maxAnswers;                 // 最大回答数
    int digits, loadedDigits;       // cell width, and the width it had when loaded
    int labelWidth, labelRows;      // widest label and its rows under the survey's choice width
    int codeKind;                   // 0 single-byte codes, 1 comma list
    int choiceCount;
};

// Questions 1..TabQuestionCount(); entry 0 is no question.
const TabQuestion *TabQuestionAt(int question);
int TabQuestionCount();
// The entry to fill while loading (0..TAB_QUESTIONS_MAX), and the count of loaded questions.
TabQuestion *TabQuestionSlot(int question);
void TabSetQuestionCount(int count);

// Re-reads every row of 調査項目 in 質問コード order: question text, チェック05, チェック06 and, for kind 1 to
// TAB_FLAG_COLUMNS, the print and break flags of that output kind, whose pages are then counted and become
// the end page. A negative kind reloads the texts only. 0, or -1 when no survey is chosen, the table is
// missing, has no row or lacks a column (the layer's message), and then nothing is changed.
int TabLoadQuestionFlags(int kind);
// The pages of an output kind: one per printed question with a break flag, and one more when the last printed
// question has none; 0 without printed questions. Kept with the kind's break count.
int TabCountPages(int kind);
void TabCountAllPages();
int TabPageCount(int kind);
int TabBreakCount(int kind);
