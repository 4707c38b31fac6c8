// Sheet printing: the PrnSheet dialog (margins, scale, printer and PDF sets, number range) and the print
// runs of blank, numbered, master-merged and array-merged sheets, each page with the sheet's corner marks.
#include "ocr/screens/prn_sheet.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/fkey.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/sheet/sht_state.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/rpt.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace
{
constexpr int CMD_CANCEL = 100, CMD_RUN = 112, CMD_PDF = 201, CMD_ENTER = 13;
// Longest number the two number fields take; ShtPrintNumbered also sizes its buffer from it, two
// bytes for a full-width digit: 12 * 2 + 8 = 32.
constexpr int NUMBER_LENGTH = 12;
constexpr int MARK_SIDE = 2;
// Numbered runs above this count ask first: 1000 sheets start at once, 1001 bring the question.
constexpr int MANY_SHEETS = 1000;
constexpr int ADVICE_CHAR_WIDTH = 7, ADVICE_X = 540, ADVICE_Y = 40;
constexpr int DIALOG_WIDTH = 326;

// State of the one dialog. The slot is -1 while it is closed, which PrnSheetOpen and the window
// procedure test; cancelled stays true until Finish is called to execute.
struct PrnSheetState {
    int mode = 0;
    int slot = -1;
    int pdf = 0; // the set shown: 0 printer, 1 PDF
    bool cancelled = true;
    int readingSlot = -1;
    int sets[2][3] = {}; // left margin, top margin, scale of each set
};
PrnSheetState s_prn;
// Outlives the dialog: Finish fills it, Close and the print runs read it, and callers reach it
// through PrnSheetSettings.
PrnSheetRun s_run;

// The master chosen for merge printing.
struct MergeMaster {
    std::string table;
    // In FLDCODE order; the first one is also the sort column of OpenMergeRows.
    std::vector<std::string> fields;
};
// Replaced by each LoadMaster call, ShtMasterHasArrayItem's included, so a run loads its master
// itself before opening the rows.
MergeMaster s_master;

int SheetSlot() { return ShtSheetSlot(); }

// The data items of the sheet shown: controls whose area code begins with "0".
std::vector<CtlEntry *> DataItems()
{
    // Built afresh at each call, so it follows the page shown at that moment; the pointers lead
    // into the control table and are not owned.
    std::vector<CtlEntry *> items;
    if (ScrSlot *s = ScrSlotAt(SheetSlot()))
        for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
            if (CtlEntry *e = CtlAt(i); e && e->fldCode[0] == '0' && e->name[0])
                items.push_back(e);
    return items;
}

// First item of that name on the page shown, null when that page has none. A two-sided merge
// therefore fills its items once per side.
CtlEntry *ItemNamed(const std::string &name)
{
    for (CtlEntry *e : DataItems())
        if (name == e->name)
            return e;
    return nullptr;
}

// An item's printed text.
void SetItemText(const std::string &name, const char *text)
{
    // A name that is not on the page shown is passed over without a message, so callers need not
    // know which side holds the item.
    if (CtlEntry *e = ItemNamed(name))
        StrCopy(e->linkTarget, sizeof e->linkTarget, text);
}

// The printed texts of the data items, put back after a run so the sheet view keeps what it showed.
struct SavedTexts {
    // Taken at construction, which has to come before BeginRun because that clears the values.
    std::vector<std::pair<CtlEntry *, std::string>> texts;
    SavedTexts()
    {
        for (CtlEntry *e : DataItems())
            texts.emplace_back(e, e->linkTarget);
    }
    void Restore()
    {
        // A saved pointer is written through only if it is still among the items shown now; the
        // search compares addresses and does not touch the control itself.
        std::vector<CtlEntry *> now = DataItems();
        for (auto &t : texts)
            if (std::find(now.begin(), now.end(), t.first) != now.end())
                StrCopy(t.first->linkTarget, sizeof t.first->linkTarget, t.second.c_str());
    }
    void Clear()
    {
        // Empties the items of the page shown at the call, not those saved, so it serves the back
        // page too.
        for (CtlEntry *e : DataItems())
            e->linkTarget[0] = '\0';
    }
};

void Advice(int sheetMode)
{
    // Stays null for a sheet mode other than 1 and 2, and then no window is shown. A shown window
    // stays up until BeginRun closes it after OutOpen.
    const char *text = nullptr;
    if (sheetMode == 2)
        text = g_reading.paper.orientation == 2
                   ? "印刷の設定画面の〔詳細設定〕で､｢両面印刷｣にチェックしてく|ださい。|"
                     "印刷を行う用紙の表面と裏面の天地を揃える場合は､｢とじ方向｣|の設定も行ってください。|"
                     "印刷する用紙は、裏写りしない厚目のものを使用してください。"
                   : "印刷の設定画面の〔詳細設定〕で､｢両面印刷｣にチェックしてく|ださい。|"
                     "印刷する用紙は、裏写りしない厚目のものを使用してください。";
    else if (sheetMode == 1)
        text = "印刷する用紙は、裏写りしない厚目のものを使用してください。";
    if (text)
        (void)MsgWinShow(text, ADVICE_CHAR_WIDTH, ADVICE_X, ADVICE_Y);
}

// The common start of a run: the front page shown, values cleared, the device opened. 0, or -1.
int BeginRun(int sheetMode)
{
    // A two-sided run prints front then back, so it must start from page "0001" even if the user
    // was looking at the back.
    if (sheetMode == 2 && strcmp(ShtCurrentCode(), "0002") == 0) {
        if (OcrShowSide("0001") != 0)
            return -1;
        if (HWND reading = ScrWindow(SCRW_DOVI_READ))
            FldSetTextOn(ScrSlotOfWindow(reading), "RYOUMEN", "1");
    }
    OcrClearValues();
    OutSetSheetMode(1);
    RptBegin(ScrWindow(SCRW_FOM), g_reading.paper.code, g_reading.paper.orientation, 6, 0, 0);
    Advice(sheetMode);
    // A scale of 0 or less, such as an emptied scale field, prints at 100.
    INT_PTR opened = OutOpen(OUT_PRINTER, "O", 0, 0, s_run.scale > 0 ? s_run.scale : 100);
    // Closed before the result is looked at, so the advice also goes away when the device did not
    // open.
    if (sheetMode != 0)
        MsgWinClose();
    return opened ? 0 : -1;
}

// One page as it stands, with its marks, begun and ended; 0, or -1 when the job was cancelled or the printer
// refused the page.
int PrintPage()
{
    // The cancel test comes first, so no further page is begun once the job is cancelled. The
    // caller still has to end the document.
    if (OutAbortIfCancelled() != 0 || OutBeginPage() != 0)
        return -1;
    // Marks and form get the same shifts, which keeps the distance between them whatever margins
    // are set.
    ShtPrintMarks(s_run.leftShift, s_run.topShift);
    ScrPrint(SheetSlot(), s_run.leftShift, s_run.topShift);
    OutEndPage();
    return 0;
}

// The back page filled by fill (nothing when null), printed, and the front shown again.
template <typename Fill> int PrintBack(Fill fill)
{
    // When the back cannot be shown, nothing is filled or printed.
    if (OcrShowSide("0002") != 0)
        return -1;
    // Runs after the switch of sides, since SetItemText reaches only items of the page shown. It
    // is called without a test, so a caller with nothing to fill passes an empty function.
    fill();
    int rc = PrintPage();
    // The front comes back even after a failed print, because the next sheet starts from it; if
    // that fails, a printed back still counts as -1 and stops the run.
    if (OcrShowSide("0001") != 0)
        rc = -1;
    return rc;
}

bool AllDigits(const std::string &text)
{
    // Only the half-width digits pass; an empty text fails, as do signs, blanks and full-width
    // digits.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digit count of the numbered item (its 文字数) among items, 0 when it is none of them.
int NumberDigitsIn(const std::vector<ShtGenItem> &items, const std::string &name)
{
    for (const ShtGenItem &g : items)
        if (g.name == name)
            return g.chars;
    return 0;
}

// The digit count of the numbered item, read from the sheet.
int NumberDigits(const std::string &name)
{
    std::vector<ShtGenItem> items;
    // A failed load also gives 0, so callers see it as an item that is not there.
    return ShtLoadGenItems(items) < 0 ? 0 : NumberDigitsIn(items, name);
}

// Without a chosen item the number goes into the sheet's own key item.
std::string NumberItemName() { return s_run.numberItem.empty() ? std::string(ShtKeyItemName()) : s_run.numberItem; }

// Where the numbered item's master look-up writes, found once per run among the open masters: none when
// the item names no master (handle 0).
struct NumberLookup {
    int handle = 0;
    std::string keyField, order, fetchField, writeField;
};

NumberLookup FindNumberLookup(const std::vector<ShtGenItem> &items, const std::string &itemName)
{
    // The handle put in here belongs to g_ocrMasters, so the result is good only between
    // OcrOpenMasters and OcrCloseMasters.
    NumberLookup lookup;
    for (const ShtGenItem &g : items) {
        // An entry of the same name without a complete look-up is skipped, not taken as the
        // answer: a later one may still have it.
        if (g.name != itemName || g.refTable.empty() || g.keyField.empty() || g.writeField.empty())
            continue;
        for (int m = 0; m < g_ocrMasters.count; m++) {
            OcrMaster &master = g_ocrMasters.masters[m];
            if (g.refTable != master.table || master.handle <= 0)
                continue;
            char order[DB_QUOTED_SIZE];
            // The key column is quoted for the master's kind of database. If that fails, the
            // look-up still has handle 0 and the run prints numbers only.
            if (DbQuoteIdent(order, sizeof order, db_slotkind(master.handle), g.keyField.c_str()) != 0)
                return lookup;
            lookup.handle = master.handle;
            lookup.keyField = g.keyField;
            lookup.order = order;
            lookup.fetchField = g.fetchField;
            lookup.writeField = g.writeField;
            return lookup;
        }
    }
    return lookup;
}

// The master's value for number written into the look-up's item; searched in the order of its key, a
// number the master lacks leaves the item empty, never showing the value found for the sheet before.
void FillNumberLookup(const NumberLookup &lookup, const std::string &number)
{
    // No look-up: the item is left alone rather than emptied.
    if (lookup.handle <= 0)
        return;
    char condition[256];
    // Each step runs only if the one before succeeded: build the condition, find the row, check
    // that the fetch column exists. A failure in any of them writes an empty text.
    bool found = DbKeyCondition(condition, sizeof condition, db_slotkind(lookup.handle), lookup.keyField.c_str(),
                                number.c_str()) == 0 &&
                 db_wsearch(lookup.handle, condition, lookup.order.c_str()) == 0 &&
                 db_fldidxq(lookup.handle, lookup.fetchField.c_str()) >= 0;
    SetItemText(lookup.writeField, found ? db_tostr(lookup.handle, lookup.fetchField.c_str()) : "");
}

// The master's rows "printflag=1" in the order of its first field; the handle, or -1 after the message.
int OpenMergeRows()
{
    const char *table = s_master.table.c_str();
    if (ShtCheckTableName(table, "マスターファイル名") != 0)
        return -1;
    // The table is opened twice. This first time only shows whether the flag column exists and
    // which kind of database it is, which the quoting for the real SELECT needs.
    int h = db_openx("", ShtOutputDb(), table, ShtOutputKind(), table, "", "");
    if (h <= 0) {
        MsgInfo("", "マスターファイル“%s”に、データが登録されていません。", table);
        return -1;
    }
    // Both spellings are tried because a server may report its columns in capitals.
    bool flagged = db_fldidxq(h, "printflag") >= 0 || db_fldidxq(h, "PRINTFLAG") >= 0;
    int kind = db_slotkind(h);
    db_close(h);
    if (!flagged || s_master.fields.empty()) {
        MsgInfo("", "マスターファイル“%s”に、データが登録されていません。", table);
        return -1;
    }
    char quoted[DB_QUOTED_SIZE], first[DB_QUOTED_SIZE], flag[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, kind, table) != 0 ||
        DbQuoteIdent(first, sizeof first, kind, s_master.fields[0].c_str()) != 0 ||
        DbQuoteIdent(flag, sizeof flag, kind, "printflag") != 0)
        return -1;
    // Table and column names are put into the statement in quoted form. On success the handle
    // passes to the caller, who closes it.
    h = db_openx("", ShtOutputDb(), table, ShtOutputKind(), table, "", "select * from %s where %s=1 order by %s",
                 quoted, flag, first);
    // The fetch already stands on the first row, so callers use that row before their first
    // db_nread.
    if (h > 0 && db_fetch(h, 2) == 0)
        return h;
    if (h > 0)
        db_close(h);
    MsgInfo("", "マスターファイル“%s”に、データが登録されていません。", table);
    return -1;
}

// Loads master n (its S_SCREEN row "0nn" of the sheet database and its S_FIELD names). 0, or -1.
int LoadMaster(int number)
{
    // Cleared first, so a failed load never leaves the table or fields of the master before.
    s_master = MergeMaster();
    char code[8];
    // The code has three digits: master 7 is looked up as "007".
    snprintf(code, sizeof code, "%03d", number);
    int screen = ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN where SCRCODE='%s'", code);
    if (screen < 0)
        return -1;
    if (db_fetch(screen, 2) == 0)
        s_master.table = db_getstr(screen, "SCRTBL");
    db_close(screen);
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s' order by FLDCODE", code);
    if (field < 0)
        return -1;
    // Rows without a field name are skipped.
    for (int found = db_fetch(field, 2); found == 0; found = db_nread(field))
        if (db_getstr(field, "FLDNAME")[0])
            s_master.fields.push_back(db_getstr(field, "FLDNAME"));
    db_close(field);
    // A master without a table name counts as failed, even if field names were found.
    return s_master.table.empty() ? -1 : 0;
}
} // namespace

PrnSheetRun &PrnSheetSettings() { return s_run; }
// -1 while the dialog is closed.
int PrnSheetSlot() { return s_prn.slot; }

void ShtPrintMarks(int xShift, int yShift)
{
    if (g_reading.markMode == 0)
        return;
    // Set before the first mark, since the mark calls below pass no shift of their own.
    OutSetMarkShift(xShift, yShift);
    int width = g_reading.paper.widthMm;
    // Both results must be above 0 to be used; otherwise the fixed positions of the else branch
    // apply to both directions.
    int hmx = g_reading.markOffsetX - 2, hmy = g_reading.markOffsetY - 2;
    bool back = strcmp(ShtCurrentCode(), "0002") == 0;
    if (hmx > 0 && hmy > 0) {
        OutCornerMark(hmx, hmy, MARK_SIDE);
        // Mirrors the left mark. With a width of 210 and an offset of 10, hmx is 8 and the right
        // mark goes to 210 - 8 - 2 = 200.
        OutCornerMark(width - hmx - MARK_SIDE, hmy, MARK_SIDE);
        // The third mark, 4 below the upper left one, is what tells the back page from the front.
        if (back)
            OutCornerMark(hmx, hmy + 4, MARK_SIDE);
    } else {
        OutCornerMark(6, 6, MARK_SIDE);
        // The same mirroring with the fixed 6: width - 6 - MARK_SIDE.
        OutCornerMark(width - 8, 6, MARK_SIDE);
        if (back)
            OutCornerMark(6, 10, MARK_SIDE);
    }
}

int ShtPrintBlank(int sheetMode)
{
    SavedTexts saved;
    if (BeginRun(sheetMode) != 0) {
        saved.Restore();
        return -1;
    }
    int rc = PrintPage();
    // The back is printed only when its front came out.
    if (rc == 0 && sheetMode == 2)
        rc = PrintBack([] {});
    // Reached after a refused page too, since the device was opened; a failed BeginRun has
    // returned earlier.
    OutEnd();
    saved.Restore();
    return rc;
}

int ShtPrintNumbered(int sheetMode)
{
    std::string item = NumberItemName();
    std::vector<ShtGenItem> items; // read once for the run
    // A failed load ends in the same message as a missing item, because both give fewer than 1
    // digit.
    int digits = ShtLoadGenItems(items) < 0 ? 0 : NumberDigitsIn(items, item);
    if (digits < 1) {
        MsgInfo("", "識別番号を印刷する欄“%s”がありません。", item.c_str());
        return -1;
    }
    std::string start = s_run.start, end = s_run.end;
    if (!AllDigits(start) || !AllDigits(end)) {
        MsgInfo("", "開始番号と終了番号は数字で入力してください。");
        return -1;
    }
    if ((int)start.size() > digits || (int)end.size() > digits) {
        MsgInfo("", "識別番号の桁数が“%s”の文字数(%d)を越えています。", item.c_str(), digits);
        return -1;
    }
    // Both ends are padded to the item's length: with 5 digits "12" becomes "00012". The length
    // test above keeps the insert count from going negative.
    start.insert(0, digits - start.size(), '0');
    end.insert(0, digits - end.size(), '0');
    long long first = atoll(start.c_str()), last = atoll(end.c_str());
    // The range may run either way and includes both ends: 7 to 10 and 10 to 7 are 4 sheets each.
    long long sheets = (first <= last ? last - first : first - last) + 1;
    if (sheets > MANY_SHEETS && MsgYesNo("", "“%lld”枚のシートを印刷します。よろしいですか？", sheets) != IDYES)
        return -1;
    // The items held from reading are dropped first, so the two loads below work from the sheet as
    // it is now.
    OcrForgetReadItems();
    if (OcrLoadReadItems("0001") != 0 || OcrLoadReadItems("0002") != 0 || OcrOpenMasters() != 0) {
        OcrCloseLogs();
        return -1;
    }
    // Has to follow OcrOpenMasters, as it searches only masters that are open.
    NumberLookup lookup = FindNumberLookup(items, item);
    SavedTexts saved;
    int rc = BeginRun(sheetMode);
    std::string number = start;
    bool up = first <= last;
    for (long long n = 0; rc == 0 && n < sheets; n++) {
        char full[NUMBER_LENGTH * 2 + 8];
        // The sheet shows the number in full-width digits, while the master is searched with the
        // half-width text.
        StrToFull(full, sizeof full, number.c_str());
        SetItemText(item, full);
        FillNumberLookup(lookup, number);
        rc = PrintPage();
        if (rc == 0 && sheetMode == 2)
            rc = PrintBack([] {});
        // The counting works in place on a terminated text, so the number is copied out and back.
        // Counting on the text and not on first keeps the leading zeros in play. The step after
        // the last sheet is made but not printed.
        std::vector<char> next(number.begin(), number.end());
        next.push_back('\0');
        up ? StrIncDigits(next.data()) : StrDecDigits(next.data());
        number = next.data();
    }
    // After a failure the document is ended only if an output is still open, which also covers a
    // BeginRun that did not open the device.
    if (rc == 0 || g_out.mode != OUT_NONE)
        OutEnd();
    // Only now, after the last look-up: the handle in lookup is one of these masters.
    OcrCloseMasters();
    OcrCloseLogs();
    saved.Restore();
    return rc;
}

int ShtPrintMerged(int master, int sheetMode)
{
    if (LoadMaster(master) != 0)
        return -1;
    int h = OpenMergeRows();
    if (h < 0)
        return -1;
    SavedTexts saved;
    int rc = BeginRun(sheetMode);
    bool begun = rc == 0;
    // Writes only fields that are both an item of the page shown and a column of the table; other
    // items keep the text they have.
    auto fill = [h] {
        for (const std::string &f : s_master.fields)
            if (ItemNamed(f) && db_fldidxq(h, f.c_str()) >= 0)
                SetItemText(f, db_tostr(h, f.c_str()));
    };
    // Starts with found at 0 because OpenMergeRows has already fetched the first row. Each row
    // makes one sheet.
    for (int found = 0; rc == 0 && found == 0; found = db_nread(h)) {
        fill();
        rc = PrintPage();
        // The back takes the same row as its front; the next row is read only after both.
        if (rc == 0 && sheetMode == 2)
            rc = PrintBack(fill);
    }
    if (begun)
        OutEnd(); // also after a refused page: the document is ended, the device let go
    db_close(h);
    saved.Restore();
    return rc;
}

int ShtPrintArrayMerged(int master, int sheetMode)
{
    if (LoadMaster(master) != 0)
        return -1;
    int h = OpenMergeRows();
    if (h < 0)
        return -1;
    SavedTexts saved;
    int rc = BeginRun(sheetMode);
    bool begun = rc == 0;
    bool more = true;
    // Fills the items of the page shown from the rows; the rows consumed.
    auto fill = [&]() {
        // Each item that names a reference table uses up one row. With 3 such items and 5 rows,
        // the first page takes 3 rows and the second 2, leaving its third item blank.
        int consumed = 0;
        // Emptied before filling, so items beyond the last row do not repeat values of the sheet
        // before.
        saved.Clear();
        for (CtlEntry *e : DataItems()) {
            if (!more)
                break;
            // An item without a reference table takes no row; it may still be filled as the write
            // item of another.
            if (!e->refTable[0])
                continue;
            if (e->keyField[0] && db_fldidxq(h, e->keyField) >= 0)
                StrCopy(e->linkTarget, sizeof e->linkTarget, db_tostr(h, e->keyField));
            // The second value comes from the same row as the key, so it must be fetched before
            // db_nread moves on.
            if (e->writeField[0] && e->fetchField[0] && db_fldidxq(h, e->fetchField) >= 0)
                SetItemText(e->writeField, db_tostr(h, e->fetchField));
            consumed++;
            more = db_nread(h) == 0;
        }
        return consumed;
    };
    while (rc == 0 && more) {
        int consumed = fill();
        rc = PrintPage();
        // The back goes on with the rows after those of the front; when none are left it is still
        // printed, with its items empty.
        if (rc == 0 && sheetMode == 2 && more)
            rc = PrintBack([&] { consumed += fill(); });
        else if (rc == 0 && sheetMode == 2)
            rc = PrintBack([&] { saved.Clear(); });
        // When neither side has an item that takes rows, more would stay true forever; one sheet
        // is printed and the run ends.
        if (consumed == 0)
            break;
    }
    if (begun)
        OutEnd(); // also after a refused page: the document is ended, the device let go
    db_close(h);
    saved.Restore();
    return rc;
}

int ShtFindMergeMaster()
{
    // The lowest code wins when several masters are marked for merging.
    int screen =
        ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN where SCRCODE<='099' and COMPORT=1 order by SCRCODE");
    if (screen < 0)
        return -1;
    // 0 when no master is marked, as distinct from -1 for a table that did not open. "007" gives
    // 7.
    int number = db_fetch(screen, 2) == 0 ? atoi(db_getstr(screen, "SCRCODE")) : 0;
    db_close(screen);
    return number;
}

int ShtMasterHasArrayItem(int master)
{
    // Answers 0 on failure as well. It leaves this master in s_master.
    if (LoadMaster(master) != 0)
        return 0;
    std::vector<ShtGenItem> items;
    if (ShtLoadGenItems(items) < 0)
        return 0;
    for (const ShtGenItem &g : items)
        if (g.arrayCount >= 1 && g.refTable == s_master.table)
            return 1;
    return 0;
}

namespace
{
// ---- The dialog ----

int PaperTable() { return ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'"); }

std::string Field(const char *name)
{
    // Reads the control's stored value, so an edit in progress needs CtlCommitEdit first.
    char text[CTL_VALUE_SIZE] = "";
    CtlGetText(s_prn.slot, name, text, sizeof text);
    StrTrim(text, 0);
    return text;
}

void LoadSet(int set)
{
    // Set together with the fields, because StoreShownSet files the fields under this set.
    s_prn.pdf = set;
    int *values = s_prn.sets[set];
    // A set without a scale is shown with 103 for PDF and 100 for the printer; that value is
    // stored like a typed one at the next StoreShownSet.
    int scale = values[2] > 0 ? values[2] : set == 1 ? 103 : 100;
    FldSetIntOn(s_prn.slot, "LFTMGN", values[0]);
    FldSetIntOn(s_prn.slot, "TOPMGN", values[1]);
    FldSetIntOn(s_prn.slot, "WARIAI", scale);
    FldSetTextOn(s_prn.slot, "WMSG", set == 1 ? "｢割合｣　Adobe PDF ＝“103”" : "");
    FldSetIntOn(s_prn.slot, "PDFPUT", set);
}

void StoreShownSet()
{
    // Must run before LoadSet shows the other set, or the entries on the screen are lost. An empty
    // field is stored as 0.
    int *values = s_prn.sets[s_prn.pdf];
    values[0] = atoi(Field("LFTMGN").c_str());
    values[1] = atoi(Field("TOPMGN").c_str());
    values[2] = atoi(Field("WARIAI").c_str());
}

// The sheet record gets the shown set, the PDF flag and (numbered printing) the number item. 0 or -1.
int SaveSettings()
{
    StoreShownSet();
    int t = PaperTable();
    if (t < 0)
        return -1;
    // The rewrite below needs the row fetched; when the fetch fails, its result is returned and
    // nothing is written.
    int rc = db_fetch(t, 2);
    if (rc == 0) {
        if (s_prn.mode == 5)
            db_setstr(t, "プレプリント欄", Field("プレプリント欄").c_str());
        db_setint(t, "ＰＤＦ出力", s_prn.pdf);
        const char *columns[2][3] = {{"左側余白１", "上部余白１", "割合１"}, {"左側余白２", "上部余白２", "割合２"}};
        for (int i = 0; i < 3; i++)
            db_setint(t, columns[s_prn.pdf][i], s_prn.sets[s_prn.pdf][i]);
        rc = db_rewrite(t);
    }
    db_close(t);
    return rc;
}

// The names of the entry items of both pages that can take a number, for the item list.
std::string ItemChoices()
{
    std::vector<ShtGenItem> items;
    std::string list;
    if (ShtLoadGenItems(items) < 0)
        return "(5)";
    for (const ShtGenItem &g : items) {
        // An array item is one with a start of 0 or more and a count of 1 or more, and is left
        // out: start 0 with count 3 goes, start -1 stays.
        if (g.name.empty() || g.IsCheck() || !(g.arrayStart < 0 || g.arrayCount < 1))
            continue;
        list += (list.empty() ? "" : ",") + g.name;
    }
    return list + "(5)";
}

void NumberWidth(const std::string &item)
{
    // The fields keep their shown length of 12, while the digits follow the item: 5 for an item of
    // 5 characters, 12 when the item is unknown.
    int digits = NumberDigits(item);
    for (const char *name : {"PRESNO", "PREENO"})
        if (CtlEntry *e = CtlAt(CtlIndexInSlot(s_prn.slot, name))) {
            e->length = NUMBER_LENGTH;
            e->digits = digits > 0 ? digits : NUMBER_LENGTH;
        }
}

// The controls, row by row below the buttons; the number of rows used.
int AddControls(int mode)
{
    CtlBeginOpen();
    CtlAddBmpButton("ｷｬﾝｾﾙ", "DEF00", 2, 0, 10, CMD_CANCEL, CTL_ENABLED, "QUIT_S.BMP", "", "");
    CtlAddBmpButton("実 行", "DEF01", 8, 0, 10, CMD_RUN, CTL_ENABLED, "PRINTOUT.BMP", "", "");
    // Mode 5 uses rows 3 to 10 for the numbers, their texts and the picture. The function then
    // returns 14, otherwise 6, and PrnSheetOpen derives the window height from it.
    int row = 3;
    if (mode == 5) {
        // The numbers are texts of digits: "0001" stays as typed, and "1" is shown with the item's zeros.
        CtlAdd("開始番号", "PRESNO", 10, row++, 0, NUMBER_LENGTH, NUMBER_LENGTH, 8, CTL_TYPE_DIGITS, 0, 0, 'S', 'Z',
               CTL_ENABLED, 0, CTL_KIND_LEFT, 0, 0, "", "");
        CtlAdd("終了番号", "PREENO", 10, row++, 0, NUMBER_LENGTH, NUMBER_LENGTH, 8, CTL_TYPE_DIGITS, 0, 0, 'E', 'Z',
               CTL_ENABLED, 0, CTL_KIND_LEFT, 0, 0, "", "");
        CtlAddLabel("識別番号を印刷する欄", "FLDTTL", 2, 0, row, 0, 7, 0);
        CtlAdd("", "プレプリント欄", 22, row++, 0, 14, SHT_NAME_SIZE - 1, 8, CTL_TYPE_HALF, 0, 0, 'F', 'L', CTL_ENABLED,
               0, CTL_KIND_NO_TITLE, 0, 0, "", ItemChoices().c_str());
        CtlAddLabel("印刷する識別番号の範囲を設定してください｡", "FMSG1", 2, 0, row++, 0, 7, 0);
        CtlAddLabel("印刷後､シートに印刷された識別番号が､下記", "FMSG2", 2, 0, row++, 0, 7, 0);
        CtlAddLabel("の書体になっているか確認してください｡", "FMSG3", 2, 0, row++, 0, 7, 0);
        int picture = CtlAdd("", "NALOTESKb", 2, row, 0, 21, 2, 7, CTL_TYPE_OUTPUT, 0, 1, 0, 'I', CTL_DISABLED, 0,
                             CTL_KIND_NO_TITLE, 0, 0, "", "");
        if (CtlEntry *e = CtlAt(picture))
            snprintf(e->join, sizeof e->join, "%s", "NALOTESK.BMP");
        // The picture takes two rows.
        row += 2;
    }
    // A check group's digits are its height in pixels: one choice without a caption, as the item editor's.
    int pdf = CtlAdd("", "PDFPUT", 2, row++, 0, 26, 18 + 6, 7, CTL_TYPE_CHECK, 0, 1, CMD_PDF, 'S', CTL_ENABLED, 0,
                     CTL_KIND_NO_TITLE, 0, 0, "", "ＰＤＦファイルに出力");
    if (CtlEntry *e = CtlAt(pdf))
        e->frameKind = CTL_FRAME_NONE;
    CtlAdd("左側余白", "LFTMGN", 10, row, 0, 3, 3, 8, CTL_TYPE_INTEGER, 0, 0, 'L', 'R', CTL_ENABLED, 0, CTL_KIND_LEFT,
           0, 999, "", "");
    CtlAdd("上部余白", "TOPMGN", 24, row, 0, 3, 3, 8, CTL_TYPE_INTEGER, 0, 0, 'T', 'R', CTL_ENABLED, 0, CTL_KIND_LEFT,
           0, 999, "", "");
    CtlAdd("割合", "WARIAI", 34, row++, 0, 3, 3, 8, CTL_TYPE_INTEGER, 0, 0, 'W', 'R', CTL_ENABLED, 0, CTL_KIND_LEFT, 0,
           999, "", "");
    CtlAdd("", "WMSG", 2, row++, 0, 36, 40, 7, CTL_TYPE_OUTPUT, 0, 1, 0, 'L', CTL_DISABLED, 0, CTL_KIND_NO_TITLE, 0, 0,
           "", "");
    return row;
}

void EnableOwners(BOOL enable)
{
    for (ScrWindowId id : {SCRW_DOVI_READ, SCRW_OCR})
        if (HWND w = ScrWindow(id))
            EnableWindow(w, enable);
}

void OnOpen(int slot)
{
    // Set first, since the field helpers called below work on s_prn.slot.
    s_prn.slot = slot;
    int t = PaperTable();
    if (t > 0 && db_fetch(t, 2) == 0) {
        const char *columns[2][3] = {{"左側余白１", "上部余白１", "割合１"}, {"左側余白２", "上部余白２", "割合２"}};
        for (int s = 0; s < 2; s++)
            for (int i = 0; i < 3; i++)
                s_prn.sets[s][i] = db_getint(t, columns[s][i]);
        s_prn.pdf = db_getint(t, "ＰＤＦ出力") == 1 ? 1 : 0;
        if (s_prn.mode == 5) {
            std::string item = db_getstr(t, "プレプリント欄");
            if (item.empty())
                item = ShtKeyItemName();
            FldSetTextOn(slot, "プレプリント欄", item.c_str());
            // The digit limits are set before the numbers are put in, so these are shown by the
            // item's length.
            NumberWidth(item);
            FldSetTextOn(slot, "PRESNO", s_run.start.c_str());
            FldSetTextOn(slot, "PREENO", s_run.end.c_str());
        }
    }
    if (t > 0)
        db_close(t);
    // Also runs when the sheet record could not be read; the dialog then opens with zero margins
    // and the default scale.
    LoadSet(s_prn.pdf);
    if (s_prn.mode == 5 && ShtFindMergeMaster() > 0)
        MsgInfo("", "〔マスター定義〕で「シートに差し込み印刷する」の欄がチェックされています。\n差し込み印刷を有効にす"
                    "る場合は〔ＯＣＲシート定義〕の「シートに識別番号を印刷する」を無効にしてください。");
}

void Close()
{
    int slot = s_prn.slot;
    // Cleared before ScrClose, so a message that arrives while the window closes finds no open
    // dialog and cannot enter Finish again.
    s_prn.slot = -1;
    // Before the dialog goes, because a disabled window cannot be activated in its place.
    EnableOwners(TRUE);
    ScrClose(slot);
    // The reading window's slot is made current again before any printing starts.
    if (HWND reading = ScrWindow(SCRW_DOVI_READ))
        if (int r = ScrSlotOfWindow(reading); r >= 0)
            ScrSetCurrentSlot(r);
    if (s_prn.cancelled)
        return;
    int sheetMode = s_run.sheetMode;
    if (s_prn.mode == 5) {
        (void)ShtPrintNumbered(sheetMode);
        return;
    }
    // 0 prints blank sheets, and so does a "no" to the question; -1, a failed look-up, prints
    // nothing.
    int master = ShtFindMergeMaster();
    if (master > 0 && LoadMaster(master) == 0 &&
        MsgYesNo("", "ＯＣＲシートに、マスターファイル“%s”の差し込み印刷を行いますか？", s_master.table.c_str()) !=
            IDYES)
        master = 0;
    if (master == 0)
        (void)ShtPrintBlank(sheetMode);
    else if (master > 0)
        (void)(ShtMasterHasArrayItem(master) ? ShtPrintArrayMerged(master, sheetMode)
                                             : ShtPrintMerged(master, sheetMode));
}

// Execute or cancel: the settings stored in both cases; execute checks the numbers first.
void Finish(bool execute)
{
    // Takes over the field being edited, which the reads below would otherwise miss.
    CtlCommitEdit();
    if (s_prn.mode == 5) {
        s_run.numberItem = Field("プレプリント欄");
        s_run.start = Field("PRESNO");
        s_run.end = Field("PREENO");
    }
    (void)SaveSettings();
    if (execute && s_prn.mode == 5) {
        // Returns with the dialog still open; the settings are already saved by then. Digits and
        // length are checked later, in ShtPrintNumbered.
        if (s_run.start.empty()) {
            MsgInfo("", "開始番号が入力されていません。");
            return;
        }
        if (s_run.end.empty()) {
            MsgInfo("", "終了番号が入力されていません。");
            return;
        }
    }
    // Read before Close, which gives up the slot. An entry of 5 becomes a shift of 20.
    s_run.leftShift = atoi(Field("LFTMGN").c_str()) * 4;
    s_run.topShift = atoi(Field("TOPMGN").c_str()) * 4;
    s_run.scale = atoi(Field("WARIAI").c_str());
    // Close decides by this flag whether to print, so it is set first.
    s_prn.cancelled = !execute;
    Close();
}
} // namespace

int PrnSheetOpen(int mode)
{
    // Only one dialog at a time.
    if (s_prn.slot >= 0)
        return -1;
    if (mode == 5 && ShtCheckHandFontInstalled() != 0)
        return -1;
    // Tested before controls are added, so this exit has nothing to undo.
    if (ScrFreeSlot() < 0)
        return -1;
    // Set before ScrOpen, because OnOpen reads the mode.
    s_prn.mode = mode;
    s_prn.cancelled = true;
    int rows = AddControls(mode);
    EnableOwners(FALSE);
    // The height follows the rows used: (14 + 3) * 24 = 408 in mode 5, (6 + 3) * 24 = 216
    // otherwise.
    ScrOpenArgs args = {ScrWindow(SCRW_PRNSHEET), 10, 10, DIALOG_WIDTH, (rows + 3) * 24, 0, 98, 1, 1, -1, "シート印刷"};
    if (ScrOpen(args) != 0) {
        // Undoes the two steps taken: the controls added for the window and the disabling of the
        // owners.
        CtlDropOpen();
        EnableOwners(TRUE);
        return -1;
    }
    return 0;
}

LRESULT CALLBACK PrnSheetWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        OnOpen((int)wparam);
        return 0;
    case SCRM_CHANGED:
        if (s_prn.slot < 0)
            break;
        // Another number item may have another length, so the limits of both number fields are set
        // again.
        if (s_prn.mode == 5)
            NumberWidth(Field("プレプリント欄"));
        else
            s_run.scale = atoi(Field("WARIAI").c_str());
        break;
    case SCRM_COMMAND:
        if (s_prn.slot < 0)
            break;
        if (wparam == CMD_PDF) {
            // The order matters: commit the edit, store it under the set shown, then switch; 1 -
            // pdf turns 0 into 1 and back.
            CtlCommitEdit();
            StoreShownSet();
            LoadSet(1 - s_prn.pdf);
            return 0;
        }
        if (wparam == CMD_RUN || wparam == CMD_CANCEL) {
            Finish(wparam == CMD_RUN);
            return 0;
        }
        // Enter in the scale field (without Shift) runs the print.
        if (wparam == CMD_ENTER && (FldGetCode("/CUR") & 0xFF) == 'W' && GetKeyState(VK_SHIFT) >= 0) {
            CtlCommitEdit();
            Finish(true);
            return 0;
        }
        CtlCommitEdit();
        return 0;
    case SCRM_CLOSE:
    case WM_CLOSE:
        // Closing the window counts as cancel, which still saves the settings. Finish(false) skips
        // the number checks and so cannot leave the dialog open.
        if (s_prn.slot >= 0) {
            Finish(false);
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
