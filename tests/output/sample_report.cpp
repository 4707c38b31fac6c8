/*
 * Draws a fixed table page by page on the output device that is already open. SampleReportBegin
 * replaces g_prn as a whole, so paper and zoom have to be set after it and before SampleReport.
 * Ending the output is left to the caller.
 */
#include "tests/output/sample_report.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"

void SampleReportBegin()
{
    RptBegin(nullptr, 2, 1, 5, 15, 25);
    g_rpt.linePitch = 6;
    g_prn = PrnSettings();
    g_prn.lhig = 100;
}

static void SamplePage(const char *image, int page)
{
    OutPageTitle(SAMPLE_TITLE);
    RptCenterCell(8, "%s", "番号"); // as wide as the cells below
    RptCenterCell(12, "%s", "品名");
    RptCenterCell(8, "%s", "金額");
    RptNextRow(1);
    for (int i = 0; i < SAMPLE_ROWS; i++) {
        // Numbers run on across pages: row 0 of page 2 gives 1 x 6 + 0 + 1 = 7.
        int number = (page - 1) * SAMPLE_ROWS + i + 1;
        RptSetFrameRows(2);
        RptPrintf("  %04d  ", number);
        int rows = RptWrapCell(10, 20, "%s", i == 0 ? SAMPLE_WRAPPED : "商品");
        // Set again because a frame depth holds for one cell only.
        RptSetFrameRows(2);
        RptPrintf("%8d", number * 1250);
        RptNextRow(rows);
    }
    if (image && image[0]) {
        g_rpt.xCursor = 0;
        g_rpt.xOffset = 200 * (g_out.mode == OUT_PRINTER ? g_out.factor : 1); // 40 mm right of the table
        RptImageTile(image, 0, 0);
        g_rpt.xOffset = 0;
    }
    OutPageNumber(page, 1, 0);
}

void SampleReport(const char *image, int pages)
{
    for (int page = 1; page <= pages; page++) {
        if (page > 1 && g_out.mode == OUT_PRINTER)
            OutSetupPage();
        SamplePage(image, page);
        if (g_out.mode == OUT_PRINTER)
            OutEndPage();
    }
}
