/*
 * Sets up and tears down the device the output tests work on, and runs its jobs against a
 * metafile. SetUp builds the windows and puts the shared g_out and g_rpt into a known state;
 * OpenPrinter gives the device a fresh metafile DC, and EndAndRead ends the job before reading it
 * back. The member emf is non-null only while a metafile is open, so TearDown can discard one a
 * test left behind.
 */
#include "tests/output/out_fixture.h"

std::vector<Notice> &Notices()
{
    static std::vector<Notice> notices;
    return notices;
}

static LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Notices are application messages from WM_USER up; recording the system's creation and
    // destruction messages too would spoil the counts.
    if (message >= WM_USER)
        Notices().push_back({message, wparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND CreateNotifyWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "OutNotify";
    // From the second call on this fails because the class exists, and the window is made from the
    // first registration.
    RegisterClassA(&wc);
    return CreateWindowA("OutNotify", "notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void OutTest::SetUp()
{
    RecorderInstall();
    RecorderClear();
    Notices().clear();
    owner =
        CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 1200, 980, 20, 20, nullptr, nullptr, nullptr, nullptr);
    notify = CreateNotifyWindow();
    fom = PrnCreatePreview(owner);
    ScrSetWindow(SCRW_FOM, fom);
    g_out.mode = OUT_NONE;
    g_out.previewX = g_out.previewY = 0;
    g_out.zoom = 1.0;
    g_out.paper = 2;
    g_out.orientation = 1;
    g_out.factor = 11;
    g_rpt = RptWriter();
    g_rpt.fontSize = 5;
    g_outDocCalls = OutDocCalls();
    JobFrom(0);
}

void OutTest::TearDown()
{
    if (emf)
        DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    emf = nullptr;
    OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
    ScrSetRelvan(false);
    ScrSetWindow(SCRW_FOM, nullptr);
    DestroyWindow(fom);
    DestroyWindow(notify);
    DestroyWindow(owner);
}

void OutTest::JobFrom(int abortState, int jobKind)
{
    g_out.abortState = abortState;
    g_out.jobKind = jobKind;
    g_out.owner = owner;
    g_out.notifyWindow = notify;
    g_out.notifyCode = 7;
}

INT_PTR OutTest::OpenPrinter(const char *letter, int factor, int x, int y)
{
    if (emf)
        DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    return OutOpen(OUT_PRINTER, letter, x, y, factor);
}

std::vector<EmfRecord> OutTest::EndAndRead()
{
    // The job may still use the DC while ending, so this runs before EmfClose makes the handle
    // invalid.
    OutEnd();
    std::vector<EmfRecord> records = EmfClose(emf);
    emf = nullptr;
    return records;
}

std::string OutTest::Boxes()
{
    std::string all;
    for (auto &b : RecorderBoxes())
        all += b.caption + "|" + b.text + "\n";
    return all;
}

void OutTest::OpenRecordedPreview()
{
    emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    // OUT_NONE passes through OutOpen without getting a DC; the preview's fields are then filled
    // in by hand around the metafile.
    OutOpen(OUT_NONE, "", 0, 0, -1);
    RptResetJob();
    g_out.mode = OUT_PREVIEW;
    g_out.dc = emf;
    g_out.factor = 1;
    g_out.ySign = 1;
}

std::vector<EmfRecord> OutTest::EndRecordedPreview()
{
    // The device lets go of the DC first, because EmfClose invalidates it.
    g_out.dc = nullptr;
    g_out.mode = OUT_NONE;
    std::vector<EmfRecord> records = EmfClose(emf);
    emf = nullptr;
    return records;
}
