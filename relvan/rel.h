// RELVAN: the count-table editor. Its state (the words of its command line, the table it edits and the
// fields of the table's definition file) and its own procedures over the list window.
#pragma once
#include <windows.h>

constexpr int REL_WORDS = 6;            // words read from the command line; later ones are ignored
constexpr int REL_WORD_SIZE = 256;      // one word: up to 255 bytes
constexpr int REL_NAME_SIZE = 128;      // table and database: up to 127 bytes
constexpr int REL_FIELDS = 10;          // fields taken from the definition file
constexpr int REL_CAPTION_SIZE = 128;   // a field's caption: up to 127 bytes
constexpr int REL_TYPEWORD_SIZE = 51;   // its type word and column name: up to 50 bytes
constexpr int REL_KEY_TABLE_SCREEN = 1; // the caller key of the table screen
constexpr int REL_CMD_BUILD = 1;        // SCRM_COMMAND: build the table screen
constexpr int REL_CMD_END = 99;         // SCRM_COMMAND: end the program
constexpr int REL_CMD_DROP = 11;        // the return code of the button "TBLDELETE"
extern const char *const REL_CLASS;     // the main window's class and title

struct RelField {
    char caption[REL_CAPTION_SIZE];
    char typeWord[REL_TYPEWORD_SIZE];
    char column[REL_TYPEWORD_SIZE];
    int size;
    int displayWidth;
};

struct RelState {
    char words[REL_WORDS][REL_WORD_SIZE];
    char table[REL_NAME_SIZE];
    char database[REL_NAME_SIZE];
    char folder[REL_WORD_SIZE];
    int kind; // the database kind the table is reached with
    RelField fields[REL_FIELDS];
    int fieldCount;
};
extern RelState g_rel;

// Forgets the command line and the fields.
void RelResetState();
// Splits the command line into words 1 to 6 and sets table, database and folder; tells the database layer
// the folder, the logical name of word 3 and, when its settings name no server, the file kind.
void RelParseCommandLine(const char *commandLine);
// The text without its single-byte '#' characters, ended at the second '#'; at most size - 1 bytes, never
// splitting a character.
void RelCutAtSecondHash(char *dest, size_t size, const char *text);
// The value of the last line of "%s\OCR.INI" (program folder) that begins with the key: the text one
// character after the key. dest stays empty for an empty key or a missing file. 0.
int RelIniLookup(char *dest, size_t size, const char *key);
// The fields of "%s\%s.SPC" (program folder, table); the field count is 0 when the file cannot be read. 0.
int RelReadSpec(const char *table);
// The value type of a type word: 1 "char*", 2 "char", 3 "int", 6 "long", 4 "double"; 0 for anything else.
int RelValueType(const char *typeWord);
// 0 when the table name may name a table; -1 after a message.
int RelCheckTableName(const char *table);

// The main window procedure and the table screen (command 1): the list over the table with its message
// line and drop button; a table that cannot be shown ends the program.
LRESULT CALLBACK RelMainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void RelBuildTableScreen();
// The program folder: the folder that was current at start-up.
const char *RelProgramFolder();
