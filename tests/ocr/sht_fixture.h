// The set-up the sheet tests share: a fixture folder with the sheet screens and definitions, a hidden main
// window with the framework started, and the sheet database on the kind (on kind 2 a server database, the
// test skipped without a test server). The caller returns when IsSkipped() or HasFatalFailure().
#pragma once
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/sheet/sht_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_window.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

inline void ShtOpenFixture(TestFixtureFolder &fixture, int kind, const char *run, const char *database,
                           const char *mainClass, WNDPROC mainProc, HWND &main)
{
    RecorderClear();
    const char *port = getenv("DB_TEST_PGPORT");
    if (kind == DB_KIND_SERVER && (!port || !port[0]))
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    std::string folder = run + std::to_string(kind);
    ASSERT_EQ(fixture.Open(folder.c_str(), SCREEN_DIR, {"SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
    main = TestMainWindow(mainClass, mainProc);
    OcrRegister();
    ASSERT_EQ(ScrStartup(main), 0);
    db_setdir(fixture.Path().c_str());
    db_setserver(kind, 7, kind == DB_KIND_SERVER ? (std::string("127.0.0.1,") + port).c_str() : "");
    ShtSetDataFolder(kind == DB_KIND_SERVER ? "" : fixture.Path().c_str());
    ShtSetDataDb(database);
    ShtSetCurrentCode("0001");
    ShtSetDataKind(kind);
    OcrResetReadingState();
    if (kind == DB_KIND_SERVER)
        RecorderScriptAnswer(IDYES); // the first run creates the database
}
