// A survey for the graph tests, counted as the output driver counts it, and the two forms a graph is drawn
// on: a printer that is an enhanced metafile (read back as records) and a preview page in a bitmap.
#pragma once
#include "common/str.h"
#include "db/db.h"
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "tests/output/emf_records.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// 40 answers to four questions: Q1 はい/いいえ/不明 20, 20, 0; Q2 A/B/C/D 18, 2, 20, 0; Q3 31 choices, each
// answered; 問3 (question 4) the axis 男/女, alternating.
struct GraSurvey {
    // Empty for the server kind, whose calls below take the database name alone.
    std::string base;
    // Keeps the caller's pointer without copying it, so the string must last as long as the
    // survey.
    const char *database = "";
    HWND owner = nullptr;

    // Writes the tables, then loads the state from them, and returns false at the first failing
    // step. The owner window is made last, so a failed Write leaves none behind.
    bool Write(const std::string &folder, const char *db, int kind)
    {
        base = kind == DB_KIND_SERVER ? "" : folder;
        database = db;
        char server[128], user[128], password[128];
        db_getlogin(server, user, password);
        db_setserver(kind, 7, server);
        std::string spc = folder + "\\..\\" SCREEN_DIR "\\FSCRTBL3.SPC";
        // The GCOLOR table is opened with FSCRTBL3 as its screen file, so every kind needs this
        // copy, the server kind too.
        if (!CopyFileA(spc.c_str(), (folder + "\\FSCRTBL3.SPC").c_str(), FALSE))
            return false;
        // A server database outlives the test, so colours saved by an earlier one would come back.
        // A failed connection is passed over, since the first test has yet to create the database.
        if (kind == DB_KIND_SERVER) {
            int h = db_connect("", db, "GCOLOR", kind);
            if (h >= 0) {
                db_runsql(h, "drop table if exists gcolor", 1);
                db_disconn(h);
            }
        }
        std::string codes, labels;
        for (int i = 1; i <= 31; i++) {
            char code[8], label[8];
            snprintf(code, sizeof code, "%02d", i);
            snprintf(label, sizeof label, "L%d", i);
            codes += (i > 1 ? "," : "") + std::string(code);
            labels += (i > 1 ? "," : "") + std::string(label);
        }
        std::vector<TabItemRow> items = {{"Q1", "123", "はい,いいえ,不明"},
                                         {"Q2", "1234", "A,B,C,D"},
                                         {"Q3", codes, labels},
                                         {"問3", "12", "男,女"}};
        // Makes question 4 the only axis, which is why TabLoadAxes must give 1 below.
        items[3].axis1 = 1;
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 40; r++) {
            char q3[8];
            snprintf(q3, sizeof q3, "%02d", r % 31 + 1);
            // Q1 and the axis follow the same parity, so category "1" holds only the first answer
            // of Q1. Q3 wraps after 31: rows 31 to 39 give choices 1 to 9 again. The 20 even rows
            // hit 20 different choices, the odd ones 1 to 31 and then 2, 4, 6, 8.
            rows.push_back({r % 2 ? "2" : "1", r < 18 ? "1" : r < 20 ? "2" : "3", q3, r % 2 ? "2" : "1"});
        }
        if (TabWriteItems(base.c_str(), db, kind, items) != 0 ||
            TabWriteAnswers(base.c_str(), db, kind, "ANS", {"Q1", "Q2", "Q3", "問3"}, rows) != 0)
            return false;
        TabResetState();
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, base.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
        StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, base.c_str());
        StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, db);
        TabSetAnswerTable(base.c_str(), db, "ANS");
        TabSetOutputKind(4);
        TabSetCountColumns(0, 0);
        TabSetPercentSetting(0);
        if (TabLoadQuestions() != 0 || TabLoadAxes() != 1)
            return false;
        // Set after loading, straight into the loaded slots. Question 2 has full-width ・ and 、
        // because the pie test expects its title with the half-width forms.
        StrCopy(TabQuestionSlot(1)->text, TAB_QUESTION_TEXT_SIZE, "問1 満足度");
        StrCopy(TabQuestionSlot(2)->text, TAB_QUESTION_TEXT_SIZE, "問2 ・地域、年代");
        StrCopy(TabQuestionSlot(3)->text, TAB_QUESTION_TEXT_SIZE, "問3 三十一択");
        g_prnFlags = PrnFlags();
        StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "000000");
        StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "01");
        // The result is not checked, as a first load returns -1 when it falls back on the default
        // rows. SolidPieColours later needs the row "03" this leaves in GCOLOR.
        for (int type = 1; type <= GRA_TYPES; type++)
            GraLoadColours(base.c_str(), db, type);
        owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return true;
    }
    void Close()
    {
        TabForgetAnswers();
        if (owner)
            DestroyWindow(owner);
        // Cleared so that a second Close does not destroy the window again.
        owner = nullptr;
    }
    // The layout of a graph settings kind (26 bar, 27 band, 28 pie, 29 radar) as a first load gives it.
    static void Layout(int kind)
    {
        // Starts from default settings, so nothing of another layout remains. Must run before
        // Print or GraPage, which copy margins, font size and line pitch from g_prn.
        g_prn = PrnSettings();
        // The tests' positions follow from these rows: for the pie, lmgn 26 puts the left edge at
        // 26 * 5 = 130, and rspc 60 adds 240 before the next pie. The radar's saidai 50 gives five
        // rings.
        struct L {
            int kind, tmgn, lmgn, inji, notch, lhig, lpch, gspc, rspc, rcnt, saidai;
        } layouts[] = {{26, 10, 14, 8, 7, 20, 32, 30, 0, 0, 0},
                       {27, 14, 14, 8, 9, 50, 14, 30, 0, 0, 0},
                       {28, 22, 26, 7, 46, 0, 0, 30, 60, 2, 0},
                       {29, 20, 30, 7, 50, 0, 0, 24, 50, 2, 50}};
        for (const L &l : layouts)
            if (l.kind == kind) {
                g_prn.tmgn = l.tmgn, g_prn.lmgn = l.lmgn, g_prn.inji = l.inji, g_prn.notch = l.notch;
                g_prn.lhig = l.lhig, g_prn.lpch = l.lpch, g_prn.gspc = l.gspc, g_prn.rspc = l.rspc;
                g_prn.rcnt = l.rcnt, g_prn.saidai = l.saidai;
            }
    }
    // Every answer, or those of one axis category, counted into the cell set.
    void Count(int question)
    {
        TabClearCellSet();
        EXPECT_EQ(TabPositionAnswers(0, 0), 0);
        EXPECT_EQ(TabCount(question), 0);
    }
    void CountCategory(int question, const char *value)
    {
        TabClearCellSet();
        TabSetCategoryValue(1, value);
        // When the filter returns anything but 0 the cell set stays cleared, and no test failure
        // is raised here.
        if (TabFilterAnswers(0, value, "", 1) == 0)
            TabCount(question);
    }
    // Pie colours 1 to 4 solid blue, red, magenta and green (GCOLOR written, then read as the graphs read it).
    void SolidPieColours()
    {
        int table = db_open(base.c_str(), database, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
        ASSERT_GE(table, 0);
        // Row "03" holds the colours of graph type 3, the pie.
        ASSERT_EQ(db_search(table, "03", "CODE"), 0);
        for (int e = 1; e <= 4; e++) {
            char column[16], code[8];
            snprintf(column, sizeof column, "GCOL%02d", e);
            // Colour number, then pattern 00, which draws solid: entry 2 becomes "02-00" in
            // GCOL02.
            snprintf(code, sizeof code, "%02d-00", e);
            db_setstr(table, column, code);
        }
        EXPECT_EQ(db_rewrite(table), 0);
        db_close(table);
        // Read again because the graphs use the loaded colours, not the table. This time the
        // stored row is found, so 0 is expected.
        EXPECT_EQ(GraLoadColours(base.c_str(), database, 3), 0);
    }
    // The drawing of body on a printer page that is a metafile, read back.
    std::vector<EmfRecord> Print(const std::function<void()> &body)
    {
        // With no file name the metafile stays in memory until EmfClose turns it into records.
        HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
        Begin();
        EXPECT_NE(OutOpen(OUT_PRINTER, "H", 0, 0, -1), 0);
        GraStartPage();
        body();
        OutEnd();
        // Puts the dialog source back, so that a later job does not print to this finished
        // metafile.
        OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
        return EmfClose(emf);
    }
    void Begin()
    {
        g_out.paper = 2;
        g_out.orientation = 1;
        g_out.zoom = 1.0;
        RptBegin(owner, 2, 1, g_prn.inji, g_prn.lmgn, g_prn.tmgn);
        // RptBegin is not given the line pitch, so it is set separately, after the call.
        g_rpt.linePitch = g_prn.lpch;
        g_out.notifyWindow = nullptr;
    }
};

// A preview page drawn into a white bitmap: one unit a pixel, y downwards.
struct GraPage {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void *bits = nullptr;
    int width, height;
    GraPage(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info = {};
        // The negative height stores the top row first, so y runs downwards in memory as on the
        // page.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
        // A new DIB section is all zero, which is black.
        PatBlt(dc, 0, 0, w, h, WHITENESS);
        // Opened without a device; the preview fields are then filled by hand, with factor and
        // ySign 1 so that one unit is one pixel.
        OutOpen(OUT_NONE, "", 0, 0, -1);
        g_rpt.fontSize = g_prn.inji;
        g_rpt.leftMargin = g_prn.lmgn;
        g_rpt.topMargin = g_prn.tmgn;
        g_rpt.linePitch = g_prn.lpch;
        RptResetJob();
        g_out.mode = OUT_PREVIEW;
        g_out.dc = dc;
        g_out.factor = 1;
        g_out.ySign = 1;
        g_out.pageHeight = h;
        g_out.zoom = 1.0;
        GraStartPage();
    }
    ~GraPage()
    {
        OutReleaseFont();
        g_out.dc = nullptr;
        g_out.mode = OUT_NONE;
        // GDI does not delete a bitmap still selected into a device context, so the old one goes
        // back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Gives CLR_INVALID for a point outside the bitmap.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // The page as a BMP file in the working folder, to look at.
    void Save(const char *name) const
    {
        BITMAPFILEHEADER file = {0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        BITMAPINFOHEADER header = {sizeof header, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // At 32 bits a pixel, rows need no padding: 900 by 900 gives 3,240,000 bytes, after 54
        // bytes of headers.
        DWORD size = (DWORD)width * height * 4;
        file.bfSize = file.bfOffBits + size;
        // A file that cannot be opened is skipped without failing the test.
        if (FILE *f = fopen(name, "wb")) {
            fwrite(&file, sizeof file, 1, f);
            fwrite(&header, sizeof header, 1, f);
            fwrite(bits, 1, size, f);
            fclose(f);
        }
    }
};
