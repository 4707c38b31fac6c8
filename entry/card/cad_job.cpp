// The card's jobs over a code range: deleting records, writing one value into a field of each, CSV output,
// and printing or previewing the card of each record with its field images.
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "entry/card/cad_wnd.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "entry/list/lst_job.h"
#include "framework/controls/ctl_text.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt_draw.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs each job on the card's own slot. The record loops place its cursor on the start code with
// db_keyeq, step with db_nread and stop once the stored code is past the end code, so nothing
// inside a loop may move that cursor. CadCodeRange proposes the range in g_job, which the delete,
// input and CSV jobs use; printing takes its own from g_prn. Codes are compared as text.
static const char *CadStoredCode() { return db_getstr(g_cad.handle, CadFieldColumn(0)); }

int CadCodeRange()
{
    // Kept first, before the two finds below move the cursor.
    if (g_cad.state == 2)
        CadCodeText(g_cad.shownCode, sizeof g_cad.shownCode);
    int key = CadKeyNumber();
    if (g_cad.handle <= 0 || db_tfind(g_cad.handle, key) != 0) {
        MsgInfo("", "データは登録されていません。");
        return -1;
    }
    StrCopy(g_job.from, sizeof g_job.from, CadStoredCode());
    // When the last record cannot be found, g_job.to keeps what it held.
    if (db_efind(g_cad.handle, key) == 0)
        StrCopy(g_job.to, sizeof g_job.to, CadStoredCode());
    return 0;
}

static int CadCheckRange()
{
    // Compared byte by byte: "0009" to "0010" is a valid range, but "9" to "10" is refused because
    // '9' is greater than '1'. Equal ends give a range of one code.
    if (strcmp(g_job.from, g_job.to) <= 0)
        return 0;
    MsgInfo("", "コード番号の設定が間違っています。");
    return -1;
}

int CadRangeDelete()
{
    if (g_cad.handle <= 0 || CadCheckRange() != 0)
        return -1;
    (void)db_tfind(g_cad.handle, CadKeyNumber()); // the key whose field the range is of
    // One statement deletes from g_job.from to g_job.to, both included, on the last field of the
    // slot's key. It closes the cursor, so the record is cleared whatever the result.
    int rc = db_rdelete(g_cad.handle, g_job.from, g_job.to, "");
    db_clear(g_cad.handle);
    return rc == 0 ? 0 : -1;
}

int CadRangeInput()
{
    if (g_cad.handle <= 0 || CadCheckRange() != 0)
        return -1;
    // Writes by one of three ways: by SQL statement per code, into the master record a lookup
    // finds, or into the card's own record. Returns the count, or -1 at the first failed write; no
    // transaction is opened here, so undoing the earlier writes is up to the caller's.
    int h = g_cad.handle, key = CadKeyNumber(), field = g_cad.jobField;
    const char *column = CadFieldColumn(field);
    int lookup = -1;
    for (int l = 0; l < g_cad.lookupCount; l++)
        if (g_cad.lookups[l].field == field)
            lookup = l;
    // A lookup field's column lies in the master table, so its type is asked of that slot and not
    // of the card's.
    int target = lookup >= 0 ? g_cad.lookups[lookup].handle : h;
    // No column, a display-only field and a column the table does not have all end as a negative
    // type, refused by the one check below.
    int type = column[0] && !CadIsDisplayOnly(field) ? db_fldtype(target, column) : -1;
    const CtlEntry *e = CadField(field);
    if (type < 0) {
        MsgInfo("", "“%s”には書き込めません。", e ? (e->caption[0] ? e->caption : e->name) : "");
        return -1;
    }
    if (db_keyeq(h, g_job.from, key) != 0) {
        MsgInfo("", "“%s”は登録されていません。", g_job.from);
        return -1;
    }
    int count = 0;
    if (lookup < 0 && g_cad.sqlText) { // the codes first: each statement leaves the cursor unplaced
        std::vector<std::string> codes;
        do {
            // The end code itself is included: for "0003" to "0007" over records 0003, 0005 and
            // 0008, two codes are collected.
            if (strcmp(CadStoredCode(), g_job.to) > 0)
                break;
            codes.push_back(CadStoredCode());
        } while (db_nread(h) == 0);
        for (const std::string &code : codes) {
            if (CadSqlSetColumn(code.c_str(), column, type, g_job.value) != 0)
                return -1;
            count++;
        }
        return count;
    }
    do {
        if (strcmp(CadStoredCode(), g_job.to) > 0)
            break;
        if (lookup >= 0) {
            if (CadSearchLookup(lookup) == 0) { // a record without its master record is passed by
                CadPutText(target, column, type, g_job.value);
                if (db_qrewrite(target) != 0)
                    return -1;
            }
        } else {
            CadPutText(h, column, type, g_job.value);
            if (db_rewrite(h) != 0)
                return -1;
        }
        // Counts the records walked, also those passed by for want of a master record; a master
        // shared by two records is written and counted twice.
        count++;
    } while (db_nread(h) == 0);
    return count;
}

// ---- CSV output ----

// A field of the output: neither a button nor the ruler, and its output flag is not 1.
static bool CadOutputField(int field)
{
    const CtlEntry *e = CadField(field);
    // False for a missing control, so callers may use CadField(i)->name without a check once this
    // has said true.
    return e && !CtlIsButton(e->type) && strcmp(e->name, "RULER") != 0 && CadOutputFlag(field) != 1;
}

// A value quoted when asked, and always when it holds a comma, quote or line break (its quotes doubled), so
// that the list's import reads it back.
static std::string CadCsvField(const char *text, bool quote)
{
    if (!quote && !strpbrk(text, ",\"\r\n"))
        return text;
    std::string field = "\"";
    // For example a"b becomes "a""b". Going byte by byte is sound in Shift-JIS, since no second
    // byte of a character has the value of a quote, comma or line break.
    for (const char *p = text; *p; p++)
        field += *p == '"' ? std::string("\"\"") : std::string(1, *p);
    return field + "\"";
}

// Numbers are written bare, texts go through CadCsvField. A double takes the control's decimals:
// 1234.5 with two decimals gives 1234.50, with zero or fewer it is rounded to a whole number.
static std::string CadCsvValue(const CtlEntry &e, int type)
{
    int h = g_cad.handle;
    char text[64];
    switch (type) {
    case DB_CHAR:
        text[0] = (char)db_getchr(h, e.name), text[1] = '\0';
        return CadCsvField(text, g_job.quotes == 1);
    case DB_SHORT:
        snprintf(text, sizeof text, "%d", db_getint(h, e.name));
        return text;
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", db_getlong(h, e.name));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.*f", e.decimals > 0 ? e.decimals : 0, db_getdbl(h, e.name));
        return text;
    default:
        return CadCsvField(db_getstr(h, e.name), g_job.quotes == 1);
    }
}

static bool CadWriteLine(HANDLE file, std::string line)
{
    // Takes off one separator only, so an empty last value survives: "a,," becomes "a,".
    if (!line.empty() && (line.back() == ',' || line.back() == '\n'))
        line.pop_back();
    line += "\r\n";
    DWORD written = 0;
    return WriteFile(file, line.data(), (DWORD)line.size(), &written, nullptr) && written == line.size();
}

int CadCsvWrite(const char *file)
{
    int h = g_cad.handle;
    // Checked before the file is created, because CREATE_ALWAYS would already have emptied an
    // existing file when the start code proves missing.
    if (h <= 0 || db_keyeq(h, g_job.from, CadKeyNumber()) != 0) {
        MsgInfo("", "“%s”は登録されていません。", g_job.from);
        return -1;
    }
    HANDLE out = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        MsgInfo("", "ＣＳＶファイル“%s”をオープンできません。", file);
        return -1;
    }
    SetCursor(ScrCursor(0));
    bool ok = true;
    if (g_job.titles == 1) {
        std::string line;
        for (int i = 0; i < CadFieldCount(); i++) // the fields whose values follow
            if (CadOutputField(i) && db_fldtype(h, CadField(i)->name) >= 0)
                line += "\"" + std::string(CadField(i)->name) + "\",";
        ok = CadWriteLine(out, line);
    }
    int count = 0;
    do {
        if (strcmp(CadStoredCode(), g_job.to) > 0)
            break;
        std::string line;
        for (int i = 0; i < CadFieldCount(); i++) {
            const CtlEntry *e = CadField(i);
            int type = CadOutputField(i) ? db_fldtype(h, e->name) : -1;
            if (type < 0)
                continue;
            // Output flag 2 ends the line after this field: values a, b and c with flag 2 on b
            // give "a,b" and then "c" on a line of its own. The titles stay on one line, and the
            // count is of records, not lines.
            line += CadCsvValue(*e, type) + (CadOutputFlag(i) == 2 ? "\r\n" : ",");
        }
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
            line.erase(line.size() - 2); // the line's own end follows
        // After a failed line, the titles included, nothing more is written.
        ok = ok && CadWriteLine(out, line);
        count++;
    } while (ok && db_nread(h) == 0);
    CloseHandle(out);
    SetCursor(ScrCursor(1));
    if (!ok) {
        MsgInfo("", "ＣＳＶファイル“%s”に書き込めません。", file);
        return -1;
    }
    return count;
}

int CadCsvOutput(const char *file)
{
    char path[MAX_PATH];
    if (JobResolvePath(path, sizeof path, file) != 0)
        return -1;
    if (MsgYesNo("", "ＣＳＶファイル“%s”を作成します。", path) != IDYES)
        return -1;
    // FilExists returns 0 for a file that is there. The question must come before CadCsvWrite,
    // which empties the file on opening it.
    if (FilExists(path) == 0 &&
        MsgYesNo("", "ＣＳＶファイル“%s”は既に存在します。\n上書きしてもよろしいですか？", path) != IDYES)
        return -1;
    int count = CadCsvWrite(path);
    CadCloseJob();
    // The output has moved the cursor, so the card's code is looked up again, or the next code
    // after it, and shown. This is done after a failed output too.
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    if (code[0] && db_keyge(g_cad.handle, code, CadKeyNumber()) == 0)
        CadShowCurrent();
    if (count < 0)
        return -1;
    if (LstSpreadsheet()[0]) { // the program shows the file, or says why it could not start
        (void)LstStartSpreadsheet(LstSpreadsheet(), path);
        return 0;
    }
    MsgInfo("", "“%s”に、%d件のデータを出力しました。", path, count);
    return 0;
}

// ---- Printing ----

void CadPrintImages(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s->ocrCardMode || ShtCardImageSettings().shown != 1)
        return;
    int lines = s->imageScale != 0 ? s->imageScale : 73;
    // The percentage is halved as well: the default 73 gives a scale of 0.365.
    double scale = lines / 100.0 / 2;
    char code[CAD_CODE_SIZE];
    CadCodeText(code, sizeof code);
    // The code becomes part of a file name, so one holding a path separator, a colon or ".." gets
    // no images.
    if (!code[0] || strpbrk(code, "\\/:") || strstr(code, ".."))
        return;
    const char *folder = ShtCardImageSettings().folder[0] ? ShtCardImageSettings().folder : ScrImageFolder();
    for (int i = 0; i < CadFieldCount(); i++) {
        const CtlEntry *e = CadField(i);
        if (!e || e->uniqueMode == -1)
            continue;
        char path[MAX_PATH];
        // A path that does not fit is skipped, since a cut one would name another file.
        if (snprintf(path, sizeof path, "%s\\%s_%s.BMP", folder, code, e->name) >= (int)sizeof path ||
            FilExists(path) != 0)
            continue;
        // Mode 2 puts the image to the right of the field, other modes below it, one unit clear: a
        // field at x 100 with width 80 has its image at 181.
        if (e->uniqueMode == 2)
            RptImageFile(path, e->x + e->width + 1, e->y + s->topMargin, scale);
        else
            RptImageFile(path, e->x, e->y + e->height + 1 + s->topMargin, scale);
    }
}

int CadPrintRange(int mode)
{
    int h = g_cad.handle;
    if (h <= 0 || db_keyeq(h, g_prn.sno, CadKeyNumber()) != 0)
        return -1;
    // Here 0 means failure, unlike the db calls around it.
    if (OutBegin(mode, "P") == 0) // the card prints at its screen positions
        return -1;
    int pages = 0;
    do {
        // An empty end code prints on to the last record.
        if (g_prn.eno[0] && strcmp(CadStoredCode(), g_prn.eno) > 0)
            break;
        if (pages++ > 0 && mode == OUT_PRINTER && OutSetupPage() != 0)
            break;
        // The record must be on the card first: CadPrintImages takes its code, and ScrPrint the
        // screen, from what is shown.
        CadShow(1, 1);
        CadPrintImages(g_cad.slot);
        ScrPrint(g_cad.slot, 0, 0);
        OutEndPage();
        // A preview shows the first record only.
        if (mode == OUT_PREVIEW)
            break;
    } while (OutAbortIfCancelled() == 0 && db_nread(h) == 0);
    // Each way out of the loop comes through here, so a successful OutBegin is matched by its
    // OutEnd; a cancelled print returns 0 as well.
    OutEnd();
    return 0;
}
