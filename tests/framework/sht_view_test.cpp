// The sheet view's setters: what they store, and the values they refuse with a message, keeping the old one.
#include "framework/screen/sht_view.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <string>

// Gives each setter values it accepts and values it refuses, and reads the getter to see which one
// stayed. The settings outlive each call, so later checks rest on earlier ones: code 0002 and 400
// dpi are the last accepted values.
TEST(ShtViewTest, SettersRefuseWhatTheSheetCannotUseAndKeepTheOldValue)
{
    RecorderClear();
    // As long as the buffer itself, so no room is left for the closing null: the shortest path
    // that is too long.
    const std::string longPath(SCR_PATH_SIZE, 'x');
    struct {
        const char *what;
        int (*set)(const char *);
        const char *(*get)();
        const char *good, *bad;
    } texts[] = {
        {"code", ShtSetCurrentCode, ShtCurrentCode, "0'1", "00012"},
        {"code", ShtSetCurrentCode, ShtCurrentCode, "0002", ""},
        {"folder", ShtSetDataFolder, ShtDataFolder, "C:\\data", longPath.c_str()},
        {"database", ShtSetDataDb, ShtDataDb, "SHTDATA", longPath.c_str()},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(std::string(t.what) + " " + t.bad);
        RecorderClear();
        EXPECT_EQ(t.set(t.good), 0);
        EXPECT_EQ(t.set(t.bad), -1);
        EXPECT_STREQ(t.get(), t.good);
        // One box for the pair: the accepted value is silent and the refused one reports.
        EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    }
    EXPECT_EQ(ShtSetCurrentCode(nullptr), -1);
    EXPECT_STREQ(ShtCurrentCode(), "0002");

    RecorderClear();
    for (int dpi : {200, 300, 400}) {
        EXPECT_EQ(ShtSetScanDpi(dpi), 0);
        EXPECT_EQ(ShtScanDpi(), dpi);
    }
    for (int dpi : {0, -200, 100, 250, 600}) {
        EXPECT_EQ(ShtSetScanDpi(dpi), -1) << dpi;
        EXPECT_EQ(ShtScanDpi(), 400);
    }
    EXPECT_EQ(RecorderBoxes().size(), 5u) << RecorderBoxesText();

    // A guide spacing below 1 is stored as 1; texts of names and faces are cut as a copy cuts them.
    RecorderClear();
    ShtSetGuideSpacing(0, -3);
    EXPECT_EQ(ShtGuideSpacing().across, 1);
    EXPECT_EQ(ShtGuideSpacing().down, 1);
    ShtSetGuideSpacing(5, 2);
    EXPECT_EQ(ShtGuideSpacing().across, 5);
    EXPECT_EQ(ShtGuideSpacing().down, 2);
    // Here -1 does not mean that the old value stays: the first SHT_FACE_SIZE - 1 characters are
    // stored, without a message.
    EXPECT_EQ(ShtSetPrintFace(std::string(40, 'F').c_str()), -1);
    EXPECT_EQ(std::string(ShtPrintFace()), std::string(SHT_FACE_SIZE - 1, 'F'));
    EXPECT_EQ(ShtSetPrintFace(""), 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}
