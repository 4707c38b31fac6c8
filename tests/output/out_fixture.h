// A device ready for jobs: an owner window, a window that records the notices it gets, the preview page
// window, and a printer that is an enhanced metafile (the document calls counted, the drawing recorded).
#pragma once
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/rpt.h"
#include "tests/output/emf_records.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct Notice {
    UINT message;
    WPARAM wparam;
};
std::vector<Notice> &Notices();
HWND CreateNotifyWindow();

class OutTest : public testing::Test
{
  protected:
    HWND owner = nullptr, notify = nullptr, fom = nullptr;
    HDC emf = nullptr;
    void SetUp() override;
    void TearDown() override;
    // A printer job from the print settings window (abort state 0) or the report writer (-1).
    void JobFrom(int abortState, int jobKind = 0);
    // Opens a printer job on a new metafile; the result of OutOpen.
    INT_PTR OpenPrinter(const char *letter, int factor = -1, int x = 0, int y = 0);
    // Ends the job and reads the metafile back.
    std::vector<EmfRecord> EndAndRead();
    std::string Boxes();
    // The preview's drawing recorded: a metafile DC standing in for the preview page's (factor 1, y down).
    void OpenRecordedPreview();
    std::vector<EmfRecord> EndRecordedPreview();
};
