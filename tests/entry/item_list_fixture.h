// A list over the table ITEM (code, name, group, quantity) with its group table GRPS, on the file database
// or the test server, for the record editing and CSV tests: the tables made afresh for each test, rows put
// in and read back through connections of their own.
#pragma once
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

// Gives each test a scratch folder, two newly made tables and a main window, and takes the windows
// down again afterwards. The test parameter picks the database kind. A test puts rows in with Rows
// or Sql, shows them with Open and drives the list. It then compares Stored or Codes, which read
// on separate connections and so show what reached the database, not what the grid displays. The
// process's working directory is shared state: SetUp moves it into the scratch folder and TearDown
// puts it back.
static const char *ITEM_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                              "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                              "\"g\",\"char*\",\"GRP\",4,0,0,\"\",4\n"
                              "\"q\",\"long\",\"QTY\",0,0,0,\"\",6\n"
                              "INDEX\n\"CODE\",\"\"\nEND\n";
static const char *GRPS_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"GCODE\",4,0,0,\"\",4\n"
                              "\"n\",\"char*\",\"GNAME\",20,0,0,\"\",20\n"
                              "INDEX\n\"GCODE\",\"\"\nEND\n";

class ItemListTest : public testing::TestWithParam<int>
{
  protected:
    // The database and the scratch folder's name (the kind is added).
    ItemListTest(const char *database, const char *run) : db(database), run(run) {}
    // Pointers kept as given, so the strings must outlive the fixture; literals do.
    const char *db, *run;
    HWND main = nullptr;
    char saved[MAX_PATH] = "";
    std::string folder;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        // Taken before the skip below, because TearDown runs after a skipped SetUp too and goes
        // back to this directory.
        GetCurrentDirectoryA(sizeof saved, saved);
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        // Every kind but the server shares the "_file" folder.
        folder = TestFolder((std::string(run) + (kind() == DB_KIND_SERVER ? "_server" : "_file")).c_str());
        ASSERT_TRUE(TestWriteFile(folder + "\\ITEM.SPC", ITEM_SPC));
        ASSERT_TRUE(TestWriteFile(folder + "\\GRPS.SPC", GRPS_SPC));
        SetCurrentDirectoryA(folder.c_str());
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(folder.c_str());
        if (kind() == DB_KIND_SERVER) {
            db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
            RecorderScriptAnswer(IDYES); // the first run creates the database
        } else {
            DeleteFileA((folder + "\\" + db + ".mdb").c_str());
        }
        // Results are ignored here; the opens below are what must succeed.
        Sql("drop table if exists item");
        Sql("drop table if exists grps");
        for (const char *table : {"ITEM", "GRPS"}) {
            // Opening a dropped table creates it again from its SPC file, so the handle can be
            // closed at once. GRPS must exist before the insert that follows.
            int h = db_open("", db, table, kind(), table, "", "");
            ASSERT_GT(h, 0) << table << RecorderBoxesText();
            db_close(h);
        }
        Sql("insert into GRPS (GCODE, GNAME) values ('A', '分類Ａ'), ('B', '分類Ｂ')");
        // Drops the boxes shown during setup, so a test counts only its own.
        RecorderClear();
    }
    void TearDown() override
    {
        // A test may have closed the list already; then the window has no slot and is left alone.
        if (ScrWindow(SCRW_LST) && ScrSlotOfWindow(ScrWindow(SCRW_LST)) >= 0)
            SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        ScrShutdown();
        // Still null when SetUp skipped or failed before creating it.
        if (main)
            DestroyWindow(main);
        SetCurrentDirectoryA(saved);
    }

    // One statement on a connection of its own.
    int Sql(const std::string &sql)
    {
        int h = db_connect("", db, "ITEM", kind());
        if (h <= 0)
            return -1;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    // Codes must be exactly four characters with one separator between them, and at least one is
    // needed to form a valid insert. The quantity is the code as a number: "0001,0012" gives
    // quantities 1 and 12.
    void Rows(const char *codes, const char *group = "A")
    {
        std::string values;
        for (const char *p = codes; *p; p += 5) {
            std::string code(p, 4);
            values += std::string(values.empty() ? "" : ",") + "('" + code + "','名" + code + "','" + group + "'," +
                      std::to_string(atoi(code.c_str())) + ")";
            // The last code ends at the terminator; a further step of five would pass it.
            if (!p[4])
                break;
        }
        ASSERT_EQ(Sql("insert into ITEM (CODE, NAME, GRP, QTY) values " + values), 0);
    }
    // "code:name" of every row in code order, read through a slot of its own.
    std::string Stored()
    {
        int h = db_open("", db, "ITEM", kind(), "ITEM", "", "select * from ITEM order by CODE");
        if (h <= 0)
            return "(not opened)";
        std::vector<std::string> rows;
        for (int rc = db_fetch(h, 2); rc == 0; rc = db_nread(h))
            rows.push_back(std::string(db_getstr(h, "CODE")) + ":" + db_getstr(h, "NAME"));
        db_close(h);
        // Sorted again by bytes, so the result doesn't depend on how a database collates codes.
        std::sort(rows.begin(), rows.end());
        std::string all;
        for (const std::string &row : rows)
            all += (all.empty() ? "" : ",") + row;
        return all;
    }
    // Cuts Stored at its commas and keeps four characters of each piece: "0001:名0001,0005:名0005"
    // gives "0001,0005". Names must therefore hold no comma.
    std::string Codes()
    {
        std::string all, stored = Stored();
        for (size_t at = 0; at < stored.size();) {
            size_t comma = stored.find(',', at);
            all += (all.empty() ? "" : ",") + stored.substr(at, 4);
            at = comma == std::string::npos ? stored.size() : comma + 1;
        }
        return all;
    }
    // A list over ITEM: code, name, quantity (and the group name joined from GRPS when joined).
    int Open(int editMode, bool joined = false, const char *group = nullptr)
    {
        if (LstBind("", db, "ITEM", kind(), "ITEM", "", 0, 0) != 0)
            return -1;
        LstSetColumn(0, "CODE", "コード", DB_TEXT, "", 4);
        LstSetColumn(1, "NAME", "品名", DB_TEXT, "", 20);
        LstSetColumn(2, "QTY", "数量", DB_LONG, "", 6);
        LstSetColumnLayout(0, 4, 'X', 0, 'Z', 0, 0, 0, "", "");
        LstSetColumnLayout(1, 20, 'K', 0, 'L', 0, 0, 0, "", "");
        LstSetColumnLayout(2, 6, 'N', 0, 'R', 0, 0, 0, "", "");
        // Quantities typed or imported by tests should stay within 1 to 500.
        StrCopy(LstVisibleAt(2)->minText, sizeof LstVisibleAt(2)->minText, "1");
        StrCopy(LstVisibleAt(2)->maxText, sizeof LstVisibleAt(2)->maxText, "500");
        if (joined) {
            LstSetColumn(3, "GNAME", "分類名", DB_TEXT, "", 8);
            LstSetColumnLayout(3, 8, 'K', 0, 'L', 0, 0, 0, "", "");
            StrCopy(LstVisibleAt(3)->join, sizeof LstVisibleAt(3)->join, "GRP=GRPS.GCODE");
        }
        if (group)
            LstAddWhere("GRP", group);
        LstOpenArgs a = {nullptr, 'R', 2, 3, -1, -1, 8, 8, editMode, 1, 1, 0, "2222222200000000", "品目", 0, 0};
        return LstOpen(a);
    }
};
