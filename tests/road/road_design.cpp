// Steps 1 and 2 of the road. Design: NaloTerb started in this process, the reading window opened on a new
// sheet database and the sheet made in its editing state through the item editor, the check-field list
// with its question CSV and the tools; the output table and the list and card screens generated; where the
// boxes are printed worked out from the sheet's items. Print: the numbered sheets through the print dialog
// and CUPS to the PDF printer, checked for their pages, numbers and corner marks.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/design/pln.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "tabulation/tab_main.h"
#include "tests/road/road_page.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_shot.h"
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace
{
constexpr const char *SHEET_DB = "ROADSHEET";
constexpr const char *OUTPUT_TABLE = "ROADOUT";
constexpr const char *KEY_ITEM = "ID";
constexpr const char *INDEX_ITEM = "KAI";
constexpr const char *INDEX_VALUE = "07";
constexpr int READING_KEY = 90;

// The sheet's layout in millimetres of the sheet: the key box right of the top-left mark's search area,
// the two entry boxes below it, the questions below them.
struct EntryLayout {
    const char *name, *title;
    int x, y, chars, width, height, gap;
};
constexpr EntryLayout KEY_BOX = {"ID", "番号", 120, 24, 4, 7, 8, 2};
constexpr EntryLayout ENTRY_BOXES[ROAD_ENTRIES] = {{"NUM1", "回答１", 60, 40, ROAD_DIGITS, 8, 9, 4},
                                                   {"NUM2", "回答２", 60, 56, ROAD_DIGITS, 8, 9, 4}};
constexpr int CHECK_X = 100, CHECK_Y = 80, CHECK_PITCH = 15;
constexpr int MARK_THRESHOLD = 100; // per mille of a box's cells: frames about 43, a pencilled box about 900

// The print dialog's values of the road: the printer set, full scale, and 5 mm margins: an office printer
// leaves about that much unprinted at the paper's edge, where the sheet's items and corner marks expect it, but
// the PDF printer prints to the edge, which would put the marks 1 mm from it, lost to any scanned page.
constexpr int PRINT_LEFT = 5, PRINT_TOP = 5, PRINT_SCALE = 100;

HWND Reading() { return ScrWindow(SCRW_DOVI_READ); }
int ReadingSlot() { return ScrSlotOfWindow(Reading()); }

// The messages shown since the recorder was last cleared that were no question.
int Reports()
{
    int n = 0;
    for (const RecordedMsg &m : RecorderBoxes())
        n += m.kind == MSG_INFO || m.kind == MSG_ERROR;
    return n;
}

// A reading-window tool command with the row of its choice, as a click on the tool gives it.
void Command(int command, int row = 0)
{
    ScrSetLastRow(row);
    SendMessageA(Reading(), SCRM_COMMAND, command, 0);
}

// The messages shown since the recorder was last cleared, one a line.
std::string Messages()
{
    std::string all;
    for (const RecordedMsg &m : RecorderBoxes())
        all += (all.empty() ? "" : " / ") + m.text;
    return all;
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\'));
}

// The working folder made the program folder of NaloTerb: its screen database, layouts, settings, path
// files, bitmaps and the engine's dictionary copied from the kit (the settings files "OCR.INI", "PRJ.INI" and
// "server.dat" already there are kept),
// the sheet screen from the built screens. "" or what could not be copied.
std::string PrepareWorkFolder(const std::string &work)
{
    CreateDirectoryA(work.c_str(), nullptr);
    std::string kit = ProgramFolder();
    for (const char *pattern : {"*.mdb", "*.SPC", "*.BMP", "*.dat", "*.txt", "pattern.dic", "PRJ.INI", "OCR.INI"}) {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((kit + "\\" + pattern).c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            std::string target = work + "\\" + found.cFileName;
            bool settings = _stricmp(found.cFileName, "OCR.INI") == 0 || _stricmp(found.cFileName, "PRJ.INI") == 0 ||
                            _stricmp(found.cFileName, "server.dat") == 0;
            bool keep = settings && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!keep && !CopyFileA((kit + "\\" + found.cFileName).c_str(), target.c_str(), FALSE))
                return found.cFileName;
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    if (!CopyFileA((kit + "\\..\\screens\\SHEET.mdb").c_str(), (work + "\\SHEET.mdb").c_str(), FALSE))
        return "SHEET.mdb";
    // The file databases of the run (the sheet's, the settings') live in the working folder: the data
    // folder of the settings file, unless it names one already.
    std::string ini = TestReadFile(work + "\\OCR.INI");
    if (ini.find("DBPATH=") == std::string::npos &&
        !TestWriteFile(work + "\\OCR.INI",
                       ini + (ini.empty() || ini.back() == '\n' ? "" : "\r\n") + "DBPATH=" + work + "\r\n"))
        return "OCR.INI";
    // The office's scanner reads at 300 dpi, which the reading takes from "USER.INI".
    if (!TestWriteFile(work + "\\USER.INI", "DPI=300\r\n"))
        return "USER.INI";
    for (const char *sub : {"\\image", "\\log"})
        CreateDirectoryA((work + sub).c_str(), nullptr);
    return "";
}

// A statement on a sheet table, through a handle of its own. "" or the failure.
std::string Exec(const char *section, const std::string &sql)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return std::string("cannot open ") + section + ": " + Messages();
    int rc = db_exec(t, sql.c_str());
    db_close(t);
    return rc == 0 ? "" : "cannot run " + sql + ": " + Messages();
}

int Rows(const char *section)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return -1;
    int n = 0;
    for (int rc = db_fetch(t, 2); rc == 0; rc = db_nread(t))
        n++;
    db_close(t);
    return n;
}

// The server database of the road dropped, so that the step makes it anew. "" or the failure.
std::string DropServerDatabase()
{
    int h = db_connect("", "postgres", "T", DB_KIND_SERVER);
    if (h <= 0)
        return "no server connection: " + Messages();
    char quoted[DB_QUOTED_SIZE];
    std::string failure;
    if (DbQuoteIdent(quoted, sizeof quoted, DB_KIND_SERVER, SHEET_DB) != 0 ||
        db_runsql(h, (std::string("drop database if exists ") + quoted + " with (force)").c_str(), 1) != 0)
        failure = "cannot drop the road's database: " + Messages();
    db_disconn(h);
    return failure;
}

int Control(const char *name) { return CtlIndexInSlot(ShtSheetSlot(), name); }

// A new entry box made in the item editor at its place on the sheet. "" or the failure.
std::string NewEntryBox(const EntryLayout &box)
{
    RecorderClear();
    PlnSetTarget(-1, box.x * 4, box.y * 4);
    int panel = PlnOpen(1);
    if (panel < 0)
        return std::string("the item editor did not open for ") + box.name + ": " + Messages();
    const std::pair<const char *, std::string> values[] = {
        {"領域名", box.name},
        {"タイトル", box.title},
        {"タイトル位置", "←"},
        {"文字数", std::to_string(box.chars)},
        {"横幅", std::to_string(box.width)},
        {"高さ", std::to_string(box.height)},
        {"字間", std::to_string(box.gap)},
        {"全半角", "2"},
        {"文字型", "1"},
        {"有効文字種", "100"},
        {"編集", strcmp(box.name, KEY_ITEM) == 0 ? "2" : "1"},
    };
    for (auto &v : values)
        CtlPutText(panel, v.first, v.second.c_str());
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
    if (PlnPanelSlot() >= 0)
        return std::string("the item editor kept ") + box.name + ": " + Messages();
    if (Control(box.name) < 0)
        return std::string("no item ") + box.name + " on the sheet";
    return "";
}

// A check field's threshold raised in the item editor: the sheet is printed black, whose box frames alone
// blacken some 4 % of a box, which the default of 1 % would read as marked. "" or the failure.
std::string MarkThreshold(const char *name)
{
    RecorderClear();
    PlnSetTarget(Control(name), 0, 0);
    int panel = PlnOpen(0);
    if (panel < 0)
        return std::string("the item editor did not open for ") + name + ": " + Messages();
    CtlPutText(panel, "しきい値", std::to_string(MARK_THRESHOLD).c_str());
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
    if (PlnPanelSlot() >= 0)
        return std::string("the item editor kept ") + name + ": " + Messages();
    return "";
}

// The question file of the road: ten questions of five choices, one mark each.
std::string QuestionCsv()
{
    std::string csv;
    for (int q = 1; q <= ROAD_QUESTIONS; q++) {
        char line[128];
        snprintf(line, sizeof line, "Q%02d,問%d　この道をどう思いますか,\"1,2,3,4,5\"\r\n", q, q);
        csv += line;
    }
    return csv;
}

// The check-field list of the editing state filled from the question file and saved. "" or the failure.
std::string ImportQuestions(const std::string &csvFile)
{
    RecorderClear();
    Command(134);
    int list = LstSlot();
    if (list < 0 || LstTableByKey('9') <= 0)
        return "the check-field list did not open: " + Messages();
    HWND listWindow = ScrWindow(SCRW_LST);
    auto press = [&](int code) { // a click on the list's button: the list is the active window
        SetActiveWindow(listWindow);
        ScrSetCurrentSlot(LstSlot());
        ScrSetLastKey(code);
        SendMessageA(listWindow, SCRM_COMMAND, code, 0);
    };
    press(21); // CSVから入力
    HWND csvWindow = ScrWindow(SCRW_CSVINP);
    int csvSlot = ScrSlotOfWindow(csvWindow);
    if (csvSlot < 0)
        return "the CSV input window did not open: " + Messages();
    FldSetTextOn(csvSlot, "TXTFILE", csvFile.c_str());
    ScrSetCurrentSlot(csvSlot);
    RecorderScriptAnswer(IDYES); // "…から入力を行います。"
    SendMessageA(csvWindow, SCRM_COMMAND, 112, 0);
    if (ScrSlotOfWindow(csvWindow) >= 0)
        return "the CSV input window stayed open: " + Messages();
    if (Reports() > 0)
        return "the question file was refused: " + Messages();
    FldSetTextOn(list, "Ｘ座標", std::to_string(CHECK_X).c_str());
    FldSetTextOn(list, "Ｙ座標", std::to_string(CHECK_Y).c_str());
    FldSetTextOn(list, "行送り", std::to_string(CHECK_PITCH).c_str());
    press(24); // 保存して終了
    if (LstSlot() >= 0)
        return "the check-field list stayed open: " + Messages();
    return "";
}

// The boxes of the context worked out from the sheet screen's items. "" or what is missing.
std::string PlaceBoxes(RoadContext &ctx)
{
    RoadPrintPlace &place = ctx.printPlace;
    if (!PrinterOffset(place.offsetX, place.offsetY))
        return "no default printer to print on";
    place.shiftX = PRINT_LEFT - 5;
    place.shiftY = PRINT_TOP - 5;
    place.scale = PRINT_SCALE;
    auto item = [](const std::string &name) { return CtlAt(Control(name.c_str())); };
    const CtlEntry *key = item(ctx.keyColumn);
    if (!key)
        return "no key box";
    ctx.keyBox = PrintedBox(*key, 1, place);
    RoadBox last = PrintedBox(*key, key->length, place);
    ctx.keyBox.w = last.x + last.w - ctx.keyBox.x;
    for (int q = 0; q < ROAD_QUESTIONS; q++) {
        const CtlEntry *e = item(ctx.questionColumns[q]);
        if (!e || e->length != ROAD_CHOICES)
            return "question " + ctx.questionColumns[q] + " has not " + std::to_string(ROAD_CHOICES) + " boxes";
        for (int c = 0; c < ROAD_CHOICES; c++)
            ctx.markBoxes[q][c] = PrintedBox(*e, c + 1, place);
    }
    for (int i = 0; i < ROAD_ENTRIES; i++) {
        const CtlEntry *e = item(ctx.entryColumns[i]);
        if (!e || e->length != ROAD_DIGITS)
            return "entry box " + ctx.entryColumns[i] + " has not " + std::to_string(ROAD_DIGITS) + " boxes";
        for (int d = 0; d < ROAD_DIGITS; d++)
            ctx.digitBoxes[i][d] = PrintedBox(*e, d + 1, place);
    }
    return "";
}

// The output table's columns read on a connection of their own, comma-joined.
std::string OutputColumns(const RoadContext &ctx)
{
    int t = db_openx(ctx.kind == DB_KIND_SERVER ? "" : ctx.work.c_str(), SHEET_DB, ctx.outputTable.c_str(), ctx.kind,
                     ctx.outputTable.c_str(), "", "");
    if (t <= 0)
        return "";
    std::string columns;
    for (int i = 1; db_fldname(t, i)[0]; i++)
        columns += std::string(columns.empty() ? "" : ",") + db_fldname(t, i);
    db_close(t);
    return columns;
}

void Shoot(const RoadContext &ctx, const char *name)
{
    if (HWND reading = Reading(); reading && IsWindowVisible(reading)) {
        RedrawWindow(reading, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        (void)TestShootWindow(reading, (ctx.artefacts + "\\" + name).c_str());
    }
}

// The whole design; "" or the failure.
std::string Design(RoadContext &ctx)
{
    if (std::string missing = PrepareWorkFolder(ctx.work); !missing.empty())
        return "cannot copy " + missing + " into " + ctx.work;
    SetCurrentDirectoryA(ctx.work.c_str());
    RecorderClear();
    ScrSetProgName("NaloTerb");
    HWND main = TabStartProgram(GetModuleHandleA(nullptr), "");
    if (!main)
        return "NaloTerb did not start: " + Messages();
    if (ctx.kind == DB_KIND_SERVER && (db_getdefkind() != DB_KIND_SERVER || ctx.server.empty()))
        db_setserver(DB_KIND_SERVER, 7, ctx.server.c_str());
    else if (ctx.kind != DB_KIND_SERVER)
        db_setserver(ctx.kind, 7, "");

    // A new sheet database: a definition file in the work folder, also when the data lives on the server,
    // where the output table goes into the database named like it.
    ctx.sheetDb = ctx.work + "\\" + SHEET_DB + (ctx.kind == DB_KIND_ANYWHERE ? ".db" : ".mdb");
    ctx.dataDb = SHEET_DB; // as the layer names it, in the sheet's data folder or on the server
    DeleteFileA(ctx.sheetDb.c_str());
    if (ctx.kind == DB_KIND_SERVER) {
        if (std::string failure = DropServerDatabase(); !failure.empty())
            return failure;
    }
    ShtSetDataFolder(ctx.work.c_str());
    ShtSetDataDb(SHEET_DB);
    ShtSetDataKind(ctx.kind == DB_KIND_SERVER ? DB_KIND_JET : ctx.kind);
    ShtSetCurrentCode("0001");
    OcrResetReadingState();
    OcrResetRun();
    if (Rows("TESK_PAP") != 0 || Rows("TESK_FLD") != 0)
        return "the sheet database is not new: " + Messages();

    // The sheet's definition (the definition screen of the main menu writes these rows): A4 upright, the
    // folder-fed scanner's type, corner marks, numbered sheets, black print, the output table created by the
    // program, a key already stored refused, the output database named by the sheet's file (where the survey
    // counts: the file itself, or the server database of its name); the index item given in the run dialog,
    // then the key item.
    ctx.outputTable = OUTPUT_TABLE;
    ctx.keyColumn = KEY_ITEM;
    ctx.indexColumn = INDEX_ITEM;
    ctx.indexValue = INDEX_VALUE;
    std::string failure =
        Exec("TESK_PAP",
             std::string("insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"用紙サイズ\",\"用紙方向\","
                         "\"テーブル\",\"テーブル作成\",\"予備１\",LINESTYLE,\"プレプリント\",\"印字カラー\","
                         "\"ＰＤＦ出力\",\"既存データ\",\"データベースＪ\") values ('0001','道路アンケート','Ａ４',"
                         "'縦','") +
                 OUTPUT_TABLE + "',1,2,1,1,1,0,1,'" + ctx.sheetDb + "')");
    if (failure.empty())
        failure = Exec("TESK_IDX", std::string("insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\","
                                               "\"タイトル\",\"文字数\") values ('0001','01','") +
                                       INDEX_ITEM + "','実施回',2),('0001','02','" + KEY_ITEM + "','番号',4)");
    if (!failure.empty())
        return failure;

    // The reading window over the sheet, in its design mode (test read), then the editing state: the key
    // field the window makes is put where the layout wants it, through the item editor.
    ShowWindow(main, SW_SHOW);
    SetActiveWindow(main);
    RecorderClear();
    if (OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 1, READING_KEY) != 0 || ReadingSlot() < 0)
        return "the reading window did not open: " + Messages();
    RecorderClear();
    Command(120);
    if (g_reading.editing != 1)
        return "the editing state did not start: " + Messages();
    if (Messages().find("キー項目欄") == std::string::npos || Control(KEY_ITEM) < 0)
        return "the key field was not made on entering the editing state: " + Messages();
    RecorderClear();
    PlnSetTarget(Control(KEY_ITEM), 0, 0);
    RecorderScriptAnswer(IDYES);
    if (PlnDeleteItem() != 0)
        return "the made key field could not be deleted: " + Messages();
    for (const EntryLayout *box : {&KEY_BOX, &ENTRY_BOXES[0], &ENTRY_BOXES[1]})
        if (std::string f = NewEntryBox(*box); !f.empty())
            return f;
    for (int i = 0; i < ROAD_ENTRIES; i++)
        ctx.entryColumns[i] = ENTRY_BOXES[i].name;

    // Ten questions from the question file through the check-field list.
    std::string csv = ctx.work + "\\questions.csv";
    if (!TestWriteFile(csv, QuestionCsv()))
        return "cannot write " + csv;
    if (std::string f = ImportQuestions(csv); !f.empty())
        return f;
    for (int q = 0; q < ROAD_QUESTIONS; q++) {
        char name[8];
        snprintf(name, sizeof name, "Q%02d", q + 1);
        ctx.questionColumns[q] = name;
        if (Control(name) < 0)
            return std::string("question ") + name + " is not on the sheet: " + Messages();
        if (std::string f = MarkThreshold(name); !f.empty())
            return f;
    }
    Shoot(ctx, "design_edit.bmp");
    RecorderClear();
    Command(120);
    if (g_reading.editing != 0)
        return "the editing state did not end: " + Messages();
    RecorderClear();
    if (ShtCheckSheet() != 0)
        return "the sheet fails its check: " + Messages();

    // The list and card screens generated; the run dialog asks for the index value first, which the
    // reading run gives: cancelled here.
    for (int command : {117, 116}) {
        RecorderClear();
        if (ctx.kind == DB_KIND_SERVER && command == 117)
            RecorderScriptAnswer(IDYES); // "データベース“ROADSHEET”を作成しますか？"
        Command(command);
        HWND def = ScrWindow(SCRW_DEF);
        if (DefSlot() < 0)
            return std::string(command == 117 ? "list" : "card") +
                   " screen: no run dialog for the index value: " + Messages();
        SendMessageA(def, SCRM_COMMAND, 100, 0);
        if (DefSlot() >= 0 || Reports() > 0)
            return "the run dialog of the input screen: " + Messages();
    }
    std::string columns = OutputColumns(ctx);
    for (const std::string &c : {ctx.keyColumn, ctx.indexColumn, ctx.entryColumns[0], ctx.questionColumns[9]})
        if (("," + columns + ",").find("," + c + ",") == std::string::npos)
            return "the output table " + ctx.outputTable + " has no column " + c + " (" + columns + ")";
    if (std::string f = PlaceBoxes(ctx); !f.empty())
        return f;

    // The reading window handed on in its sheet-read mode, in the reading state.
    RecorderClear();
    Command(100);
    if (ReadingSlot() >= 0)
        return "the reading window did not close: " + Messages();
    if (OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 2, READING_KEY) != 0 || ReadingSlot() < 0)
        return "the reading window did not open to read: " + Messages();
    return "";
}

// A one-line count of what the design made.
std::string DesignSummary(const RoadContext &ctx)
{
    char line[256];
    snprintf(line, sizeof line,
             "sheet %s, table %s: key, %d entry boxes, %d questions, index %s; list and card screens",
             ctx.sheetDb.c_str(), ctx.outputTable.c_str(), ROAD_ENTRIES, ROAD_QUESTIONS, ctx.indexColumn.c_str());
    return line;
}

// The numbered sheets through the print dialog. "" or the failure.
std::string PrintSheets()
{
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr); // the default printer chosen in its dialog
    RecorderClear();
    Command(112);
    int dialog = PrnSheetSlot();
    if (dialog < 0)
        return "the print dialog did not open: " + Messages();
    char last[8];
    snprintf(last, sizeof last, "%04d", ROAD_SHEETS);
    const std::pair<const char *, std::string> values[] = {{"PRESNO", "0001"},
                                                           {"PREENO", last},
                                                           {"LFTMGN", std::to_string(PRINT_LEFT)},
                                                           {"TOPMGN", std::to_string(PRINT_TOP)},
                                                           {"WARIAI", std::to_string(PRINT_SCALE)}};
    for (auto &v : values)
        CtlPutText(dialog, v.first, v.second.c_str());
    SendMessageA(ScrWindow(SCRW_PRNSHEET), SCRM_COMMAND, 112, 0);
    if (PrnSheetSlot() >= 0)
        return "the print dialog stayed open: " + Messages();
    return Reports() == 0 ? "" : "printing: " + Messages();
}

// The printed PDF checked: its pages, each page's number and its corner marks. "" or the failure.
std::string CheckPdf(const RoadContext &ctx, const std::string &pdf, const std::string &scratch)
{
    RoadPdf printed(pdf, scratch);
    int pages = printed.Pages();
    if (pages != ROAD_SHEETS)
        return "the sheet PDF has " + std::to_string(pages) + " pages, not " + std::to_string(ROAD_SHEETS);
    for (int page = 1; page <= pages; page++) {
        char number[8];
        snprintf(number, sizeof number, "%04d", page);
        std::string text = printed.TextIn(page, ctx.keyBox);
        if (text != number)
            return "page " + std::to_string(page) + " shows \"" + text + "\" in its key box, not its number " + number;
        RoadPage render;
        if (!printed.Render(page, render))
            return "page " + std::to_string(page) + " could not be rendered";
        const double width = g_reading.paper.widthMm;
        for (double sheetX : {6.0, width - 8}) {
            double wantX = ctx.printPlace.offsetX + (sheetX + 1 + ctx.printPlace.shiftX) * ctx.printPlace.scale / 100;
            double wantY = ctx.printPlace.offsetY + (7 + ctx.printPlace.shiftY) * ctx.printPlace.scale / 100;
            double x, y;
            if (!render.InkCentre(wantX, wantY, 6, x, y))
                return "page " + std::to_string(page) + ": no corner mark near " + std::to_string(wantX) + " mm";
            if (std::abs(x - wantX) > 0.5 || std::abs(y - wantY) > 0.5)
                return "page " + std::to_string(page) + ": corner mark at " + std::to_string(x) + "," +
                       std::to_string(y) + " mm, not " + std::to_string(wantX) + "," + std::to_string(wantY);
        }
    }
    return "";
}
} // namespace

int RoadDesign(RoadContext &ctx)
{
    RoadBeginStep(ctx, "design");
    std::string failure = Design(ctx);
    Shoot(ctx, "design.bmp");
    return RoadEndStep(ctx, failure.empty(), failure.empty() ? DesignSummary(ctx) : failure);
}

int RoadPrint(RoadContext &ctx)
{
    RoadBeginStep(ctx, "print");
    std::string folder = RoadUnixPath(ctx.pdfFolder), scratch = RoadUnixPath(ctx.work);
    if (folder.empty() || scratch.empty())
        return RoadEndStep(ctx, false, "the PDF folder and the working folder must lie on the host");
    if (ReadingSlot() < 0)
        return RoadEndStep(ctx, false, "no reading window to print from");
    std::set<std::string> before = TestPdfFiles(folder);
    std::string failure = PrintSheets();
    std::string pdf = failure.empty() ? TestWaitNewPdf(folder, before) : "";
    if (failure.empty() && pdf.empty())
        failure = "no PDF arrived in " + folder;
    if (!failure.empty()) {
        // Nothing half-made: a file that came all the same is not the road's sheet PDF.
        for (const std::string &name : TestPdfFiles(folder))
            if (!before.count(name))
                failure += "; a PDF came all the same: " + name;
        Shoot(ctx, "print.bmp");
        return RoadEndStep(ctx, false, failure);
    }
    std::string kept = ctx.artefacts + "\\sheet.pdf";
    if (!CopyFileA(TestHostPath(pdf).c_str(), kept.c_str(), FALSE))
        failure = "cannot keep the sheet PDF in " + ctx.artefacts;
    if (failure.empty())
        failure = CheckPdf(ctx, pdf, scratch);
    if (failure.empty())
        ctx.sheetPdf = kept;
    Shoot(ctx, "print.bmp");
    char line[128];
    snprintf(line, sizeof line, "%d numbered sheets printed to %s", ROAD_SHEETS, kept.c_str());
    return RoadEndStep(ctx, failure.empty(), failure.empty() ? line : failure);
}
