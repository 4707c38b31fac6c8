// The database fixture of the sheet-table tests: a fresh folder with "TESKDATA.SPC" as the sheet database
// of the kind under test. On the server each test program has a database of its own (OCR_TEST_DB), so the
// programs and the database layer's own tests may run side by side.
#pragma once
#include "common/str.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/db/db_test_util.h"
#include <windows.h>
#include <cctype>
#include <string>

class OcrDbTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        DbTest::SetUp(); // not DbKindTest's: that one clears the layer tests' own server tables
        if (kind() == DB_KIND_SERVER) {
            if (!UseServer())
                GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
            db = OCR_TEST_DB;
            RecorderScriptAnswer(IDYES); // the first test creates the database
            if (!KeepsSheet())
                ClearSheetTables();
        }
        // The test runs in its own folder below the test program's: the layout file is copied beside it.
        std::string spc = home + "\\" SCREEN_DIR "\\TESKDATA.SPC";
        ASSERT_TRUE(CopyFileA(spc.c_str(), (folder + "\\TESKDATA.SPC").c_str(), FALSE)) << spc;
        ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : folder.c_str());
        ShtSetDataDb(db);
        ShtSetCurrentCode("0001");
        ShtSetDataKind(kind());
        DefaultKind();
        OcrResetReadingState();
        RecorderClear();
    }
    void TearDown() override
    {
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
        DbKindTest::TearDown();
    }
    // A program started by a test to work on the sheet that test stored keeps the sheet tables.
    virtual bool KeepsSheet() const { return false; }
    void ClearSheetTables()
    {
        static const char *const SECTIONS[] = {"TESK_PAP", "TESK_FLD", "TESK_LIN", "TESK_LST", "TESK_SMN", "TESK_HMK",
                                               "TESK_TMK", "TESK_IDX", "TESK_ORG", "TESK_SET", "TESK_MEM"};
        for (const char *section : SECTIONS) {
            std::string name = ShtTableOf(section);
            for (char &c : name)
                c = (char)tolower((unsigned char)c);
            Sql("drop table if exists \"" + name + "\"");
        }
    }
    // The layer started again, pointed at the server again for that kind.
    void Reopen()
    {
        Restart();
        if (kind() == DB_KIND_SERVER)
            UseServer();
        DefaultKind();
    }
    // The kind under test is the installation's default kind too, where the reading keeps its data.
    void DefaultKind()
    {
        char server[128], user[128], password[128];
        db_getlogin(server, user, password);
        db_setserver(kind(), 7, server);
    }
};
