// The work behind the CsvInp window on the check-field list (key '9', the rows of TESK_LST): questions
// imported from a CSV file, and the question texts filled up to a common length or freed of that fill.
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "framework/input/ctl_focus.h"
#include "ocr/design/sht_questions.h"
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int LINE_PIECE = 1023;
constexpr int NAME_WIDTH = 30, TITLE_WIDTH = 200, CHOICES_WIDTH = 255;
constexpr int CODE_LAST = 999;     // 一覧コード is text(3)
constexpr int QUESTION_FIELDS = 3; // name, title and choices at most

// A text without a byte order mark that reads as UTF-8 with characters beyond ASCII.
bool LooksUtf8(const std::string &text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return true;
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = (unsigned char)text[i];
        int follow = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || i + follow >= text.size() + (follow ? 0 : 1))
            return false;
        for (int k = 1; k <= follow; k++)
            if (((unsigned char)text[i + k] & 0xC0) != 0x80)
                return false;
        wide = wide || follow > 0;
        i += follow + 1;
    }
    return wide;
}

// The non-empty lines of the file, each cut at its first CR or LF. A line over 1023 bytes, an empty file
// and a file that is not Shift-JIS are refused with their message.
int ReadLines(const char *path, std::vector<std::string> &lines)
{
    if (FilExists(path) != 0) {
        MsgInfo("", "ＣＳＶファイル“%s”はありません。", path);
        return -1;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        MsgInfo("", "ＣＳＶファイル“%s”をオープンできません。", path);
        return -1;
    }
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    if (LooksUtf8(text)) {
        MsgInfo("", "ＣＳＶファイル“%s”の文字コードがシフトJISではありません。\nシフトJISで保存してください。", path);
        return -1;
    }
    size_t start = 0;
    // A line ends at CR LF, LF or a CR alone (as some programs write them).
    for (int number = 1; start <= text.size(); number++) {
        size_t end = text.find_first_of("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            end++;
        if (line.size() > (size_t)LINE_PIECE) {
            MsgInfo("", "ＣＳＶファイルの%d行目が%dバイトを越えています。\n%.60s", number, LINE_PIECE, line.c_str());
            return -1;
        }
        if (line.find('\0') != std::string::npos) {
            MsgInfo("", "ＣＳＶファイル“%s”はテキストファイルではありません。", path);
            return -1;
        }
        // A quote opened and not closed on its line would take the rest of the line, commas and all, into one
        // field: the file is refused with the line named.
        if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
            MsgInfo("", "ＣＳＶファイル“%s”の%d行目のダブルクォーテーションが閉じていません。\n%.60s", path, number,
                    line.c_str());
            return -1;
        }
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (lines.empty()) {
        MsgInfo("", "ＣＳＶファイル“%s”にはデータがありません。", path);
        return -1;
    }
    return 0;
}

// Fields of a line, all of them: a line of more than the import takes is refused, never cut.
int FieldCount(const std::string &line)
{
    CsvScanner scanner;
    char field[LINE_PIECE + 1];
    int count = 0;
    for (;;) {
        count++;
        if (CsvNextFieldOn(scanner, field, LINE_PIECE, line.c_str()) < 0)
            return count;
    }
}

// The insert of one imported question: code, name, title, choices and gap, the rest fixed.
int PrepareInsert(int table)
{
    int kind = db_slotkind(table);
    char name[DB_QUOTED_SIZE];
    std::string columns;
    for (const char *column :
         {"一覧コード", "領域名", "タイトル", "重ね文字", "Ｂサイズ", "横幅", "高さ", "最大数", "しきい値"}) {
        if (DbQuoteIdent(name, sizeof name, kind, column) != 0)
            return -1;
        columns += (columns.empty() ? "" : ",") + std::string(name);
    }
    char tableName[DB_NAME_SIZE], quoted[DB_QUOTED_SIZE];
    if (db_tblname(table, tableName) != 0 || DbQuoteIdent(quoted, sizeof quoted, kind, tableName) != 0)
        return -1;
    std::string sql = std::string("insert into ") + quoted + " (" + columns + ") values (?,?,?,?,?,5,5,1,10)";
    return db_prepare(table, sql.c_str());
}

int ListTable()
{
    int table = LstTableByKey('9');
    if (table < 0)
        MsgInfo("", "チェック欄一覧が開かれていません。");
    return table;
}

// Each row of the range in code order; the callback changes the タイトル, which is then rewritten. false
// when a write failed.
template <typename Change> bool EachTitle(int table, const CsvInpFill &fill, Change change)
{
    for (int rc = db_toppos(table, "一覧コード"); rc == 0; rc = db_nread(table)) {
        std::string code = db_getstr(table, "一覧コード");
        if ((fill.from[0] && code < fill.from) || (fill.to[0] && code > fill.to))
            continue;
        std::string title = db_getstr(table, "タイトル");
        change(title);
        db_setstr(table, "タイトル", title.c_str());
        if (db_rewrite(table) != 0)
            return false;
    }
    return true;
}
} // namespace

int CsvCountColumns(const std::vector<std::string> &lines)
{
    int count = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        int n = FieldCount(lines[i]);
        if ((i > 0 && n != count) || n > QUESTION_FIELDS) {
            MsgInfo("", "矛盾する行が存在します。行番号%d\n%s", (int)i + 1, lines[i].c_str());
            return -1;
        }
        count = n;
    }
    return count;
}

int CsvLongestItem(const char *list)
{
    int longest = 0, length = 0;
    for (const char *p = list;; p++) {
        if (!*p || *p == ',') {
            longest = std::max(longest, length);
            length = 0;
            if (!*p)
                return longest;
            continue;
        }
        bool lead = StrIsLead((unsigned char)*p) && p[1];
        length += lead ? 2 : 1;
        p += lead ? 1 : 0;
    }
}

std::string StrWrapAt(const char *text, int n)
{
    std::string out;
    int total = (int)strlen(text);
    std::vector<char> piece(n + 2);
    for (int start = 1; start <= total;) {
        (void)StrMid(piece.data(), text, start, n); // -1 for the last, shorter piece
        int taken = (int)strlen(piece.data());
        if (taken == 0)
            break;
        out += (out.empty() ? "" : "|") + std::string(piece.data());
        start += taken;
    }
    return out;
}

int ShtImportQuestionCsv(const char *path)
{
    int table = ListTable();
    if (table < 0)
        return -1;
    std::vector<std::string> lines;
    if (ReadLines(path, lines) != 0)
        return -1;
    // Codes are text(3): "001" upward, as the rows copied from the sheet.
    char code[8] = "001";
    int used = 0;
    if (db_endpos(table, "一覧コード") == 0) {
        StrCopy(code, sizeof code, db_getstr(table, "一覧コード"));
        used = atoi(code);
        StrIncDigits(code);
        if (MsgYesNo("", "すでにデータが存在します。追加登録しますか？\n　追加する先頭コード“%s”", code) != IDYES)
            return -1;
    }
    if (used + (int)lines.size() > CODE_LAST) {
        MsgInfo("", "登録できる質問は%d件までです。\nＣＳＶファイル“%s”の%d件は登録できません。", CODE_LAST, path,
                (int)lines.size());
        return -1;
    }
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    int columns = CsvCountColumns(lines);
    if (columns == 1)
        MsgInfo("", "ＣＳＶファイル“%s”には、質問と選択肢が区切られていません。", path);
    if (columns < 2) {
        SetCursor(previous);
        return -1;
    }
    static const struct {
        const char *column;
        int width;
    } THREE[] = {{"領域名", NAME_WIDTH}, {"タイトル", TITLE_WIDTH}, {"重ね文字", CHOICES_WIDTH}};
    const auto *layout = columns == 3 ? THREE : THREE + 1;
    // Every line split and checked before a row is written: a bad file changes nothing.
    std::vector<std::vector<std::string>> rows;
    for (const std::string &line : lines) {
        CsvScanner scanner;
        std::vector<std::string> row;
        for (int f = 0; f < columns; f++) {
            char field[LINE_PIECE + 2] = "";
            int rc = CsvNextFieldOn(scanner, field, LINE_PIECE + 1, line.c_str());
            if ((int)strlen(field) > layout[f].width) {
                SetCursor(previous);
                MsgInfo("", "“%s”の桁数が%dを越えました。", field, layout[f].width);
                return -1;
            }
            row.push_back(field);
            if (rc < 0)
                break;
        }
        row.resize(columns);
        rows.push_back(row);
    }
    // One prepared insert on the list table's connection, run for every row inside one transaction that a
    // failed row rolls back whole (so on the server no row needs a savepoint of its own): the values are
    // bound, never put into the SQL text.
    int statement = PrepareInsert(table);
    int result = statement >= 0 && db_beginbulk(table) == 0 ? 0 : -1;
    for (size_t i = 0; i < rows.size() && result == 0; i++) {
        const std::string &choices = rows[i][columns - 1];
        std::string gap = CsvLongestItem(choices.c_str()) >= 3 ? "16" : "10";
        const char *values[] = {code, columns == 3 ? rows[i][0].c_str() : "", rows[i][columns - 2].c_str(),
                                choices.c_str(), gap.c_str()};
        for (int n = 0; n < 5 && result == 0; n++)
            result = db_setparam(statement, n + 1, n == 4 ? DB_SHORT : DB_TEXT, values[n]);
        if (result == 0)
            result = db_runprep(statement) == 0 ? 0 : -1;
        StrIncDigits(code);
    }
    if (statement >= 0)
        (void)db_freeprep(statement);
    if (result == 0)
        result = db_commit(table) == 0 ? 0 : -1;
    else
        (void)db_rollback(table); // the rows of this file go; the list keeps what it had
    SetCursor(previous);
    LstRefresh();
    if (result == 0)
        CtlMarkChanged();
    return result;
}

int ShtFillQuestions(const CsvInpFill &fill)
{
    int table = ListTable();
    if (table < 0)
        return -1;
    int n = 2 * fill.length;
    int fillBytes = std::max(1, (int)strlen(fill.text));
    bool ok = EachTitle(table, fill, [&](std::string &title) {
        int length = (int)title.size();
        if (length > n) {
            title = StrWrapAt(title.c_str(), n);
            return;
        }
        int times = (n - length) / 2 * (fillBytes == 1 ? 2 : 1);
        for (int i = 0; i < times; i++)
            title += fill.text;
    });
    LstRefresh();
    LstMarkChanged();
    if (ok)
        MsgInfo("", "後部余白を“%s”で埋めました。", fill.text);
    return ok ? 0 : -1;
}

int ShtClearQuestionFill(const CsvInpFill &fill)
{
    int table = ListTable();
    if (table < 0)
        return -1;
    std::string text = fill.text;
    bool ok = EachTitle(table, fill, [&](std::string &title) {
        std::string kept;
        for (size_t i = 0; i < title.size(); i++) {
            bool lead = StrIsLead((unsigned char)title[i]) && i + 1 < title.size();
            if (!lead && title[i] == '|')
                continue;
            kept += title[i];
            if (lead)
                kept += title[++i];
        }
        while (!text.empty() && kept.size() >= text.size() &&
               kept.compare(kept.size() - text.size(), text.size(), text) == 0)
            kept.erase(kept.size() - text.size());
        title = kept;
    });
    LstRefresh();
    LstMarkChanged();
    if (ok)
        MsgInfo("", "後部余白(文字)“%s”を削除しました。", fill.text);
    return ok ? 0 : -1;
}
