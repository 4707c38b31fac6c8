// The cache's slot rules against a counting fake kit: one load per name, reuse of freed slots, the full
// cache giving up slot 500, failed frees, over-long names, and the angles handed to the kit.
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

// Replaces the image kit's load, free, rotate and save entries in g_ik with fakes, so the cache
// runs without real images. Loading and rotation draw handles from one rising counter and add them
// to s_live; a successful free removes them. The set therefore holds the images still owed a free,
// and the fixture demands that it is empty once ImgTerm has run. SetUp must install the fakes and
// reset this shared state before the test body uses the cache.
int s_loads;
IKIMAGE s_nextHandle;
std::set<IKIMAGE> s_live, s_refuseFree;
std::vector<long> s_angles;

IKIMAGE WINAPI FakeLoad(const char *, long, long, long, long, long *, long *, long *)
{
    s_loads++;
    s_live.insert(s_nextHandle);
    return s_nextHandle++;
}
long WINAPI FakeFree(IKIMAGE image)
{
    // A handle that is not live also fails, so a double free shows up as an error instead of
    // passing unnoticed.
    if (s_refuseFree.count(image) || !s_live.count(image))
        return 0;
    s_live.erase(image);
    return 1;
}
IKIMAGE WINAPI FakeRotation(IKIMAGE, long angle, long, long, long, long, long, long, long, long)
{
    s_angles.push_back(angle);
    // The turned image is a second live handle beside its source, so both must be freed to pass
    // the check in TearDown.
    s_live.insert(s_nextHandle);
    return s_nextHandle++;
}
long WINAPI FakeSave(const char *file, IKIMAGE, long, long) { return TestWriteFile(file, "turned"); }

class ImgCache : public testing::Test
{
  protected:
    void SetUp() override
    {
        RecorderClear();
        g_ik = ImageKit();
        g_ik.IKFileLoad = FakeLoad;
        g_ik.IKFreeMemory = FakeFree;
        g_ik.IKRotation = FakeRotation;
        g_ik.IKBmpFileSave = FakeSave;
        s_loads = 0;
        s_nextHandle = 1000;
        s_live.clear();
        s_refuseFree.clear();
        s_angles.clear();
        ASSERT_EQ(ImgInit(), 0);
    }
    void TearDown() override
    {
        // Refusals are lifted first, or ImgTerm could not free the images a test had blocked.
        s_refuseFree.clear();
        ImgTerm();
        EXPECT_TRUE(s_live.empty()) << "images left behind: " << s_live.size();
        g_ik = ImageKit();
    }
    static std::string Name(int i) { return "img" + std::to_string(i) + ".bmp"; }
};

} // namespace

TEST_F(ImgCache, SameNameLoadsOnceAndLetterCaseCounts)
{
    IKIMAGE a = ImgLoad("a.bmp");
    EXPECT_EQ(ImgLoad("a.bmp"), a);
    EXPECT_EQ(ImgFind("a.bmp"), a);
    EXPECT_NE(ImgLoad("A.BMP"), a);
    EXPECT_EQ(s_loads, 2);
    EXPECT_EQ(ImgLoad(""), 0u);
    EXPECT_EQ(ImgFind(""), 0u);
    EXPECT_EQ(ImgFind("b.bmp"), 0u);
    // Still 2: neither an empty name nor a failed find reaches the kit.
    EXPECT_EQ(s_loads, 2);
}

TEST_F(ImgCache, AFreedSlotIsReusedBelowTheHighWaterMark)
{
    for (int i = 0; i < 6; i++)
        ImgLoad(Name(i).c_str());
    ASSERT_EQ(ImgFree(ImgSlotHandle(3)), 0);
    EXPECT_STREQ(ImgSlotName(3), "");
    IKIMAGE fresh = ImgLoad("new.bmp");
    EXPECT_EQ(ImgSlotHandle(3), fresh);
    EXPECT_STREQ(ImgSlotName(3), "new.bmp");
    // Six loads filled slots 0 to 5, so an empty slot 6 shows that the new image did not extend
    // the range.
    EXPECT_EQ(ImgSlotHandle(6), 0u);

    ImgForget("new.bmp"); // the caller took the image over
    EXPECT_EQ(ImgSlotHandle(3), 0u);
    // ImgForget empties the slot without freeing, so the handle is still live and the test must
    // free it.
    EXPECT_EQ(FakeFree(fresh), 1);
    ImgFreeName(Name(4).c_str());
    EXPECT_EQ(ImgSlotHandle(4), 0u);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ImgCache, AFullCacheGivesUpSlot500Only)
{
    for (int i = 0; i < IMG_CACHE_SLOTS; i++)
        ImgLoad(Name(i).c_str());
    IKIMAGE last = ImgSlotHandle(500);
    IKIMAGE fresh = ImgLoad("one-more.bmp");
    EXPECT_EQ(ImgSlotHandle(500), fresh);
    EXPECT_STREQ(ImgSlotName(500), "one-more.bmp");
    EXPECT_FALSE(s_live.count(last));
    for (int i = 0; i < 500; i++)
        ASSERT_STREQ(ImgSlotName(i), Name(i).c_str()) << i;

    // Slot 500's image cannot be freed: the new image is not kept and not leaked.
    s_refuseFree.insert(fresh);
    // A result of 0 alone would not reveal a leaked load; the s_live check in TearDown does.
    EXPECT_EQ(ImgLoad("two-more.bmp"), 0u);
    EXPECT_EQ(ImgSlotHandle(500), fresh);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].caption, "");
    EXPECT_EQ(RecorderBoxes()[0].text, "削除エラー(ﾋﾞｯﾄﾏｯﾌﾟ:" + std::to_string(fresh) + ")");
}

TEST_F(ImgCache, FailedFreesAreReported)
{
    IKIMAGE a = ImgLoad("a.bmp");
    s_refuseFree.insert(a);
    EXPECT_EQ(ImgFree(a), -1);
    EXPECT_EQ(ImgSlotHandle(0), a); // the slot stays taken
    ImgFreeName("a.bmp");           // the slot is freed all the same
    EXPECT_EQ(ImgSlotHandle(0), 0u);
    EXPECT_EQ(ImgFree(0), 0);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    for (auto &box : RecorderBoxes())
        EXPECT_EQ(box.text, "削除エラー(ﾋﾞｯﾄﾏｯﾌﾟ:" + std::to_string(a) + ")");
    // The slot was emptied although the kit refused, so ImgTerm can no longer free this handle.
    s_live.erase(a);
}

TEST_F(ImgCache, NamesLongerThanASlotAreRefusedOnce)
{
    // IMG_NAME_SIZE includes the terminating NUL, so the longest accepted name is one character
    // shorter.
    std::string fits(IMG_NAME_SIZE - 1, 'n');
    std::string tooLong(IMG_NAME_SIZE, 'n');
    EXPECT_NE(ImgLoad(fits.c_str()), 0u);
    EXPECT_STREQ(ImgSlotName(0), fits.c_str());
    EXPECT_EQ(ImgLoad(tooLong.c_str()), 0u);
    EXPECT_EQ(ImgLoad(tooLong.c_str()), 0u);
    EXPECT_EQ(s_loads, 1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "イメージファイル名が長すぎます。“" + tooLong + "”");
}

TEST_F(ImgCache, RotationAnglesInHundredthsTruncated)
{
    std::string file = TestFolder("img_angles") + "\\page.bmp";
    TestWriteFile(file, "page");
    // Expected angles are degrees times 100 cut toward zero, with 180 degrees added for a flip:
    // 270.999 gives 27099, not 27100, and -0.5 flipped gives 179.5, so 17950.
    struct {
        double degrees;
        bool flip;
        long angle;
    } cases[] = {
        {90, false, 9000}, {0.5, true, 18050}, {-90.505, false, -9050}, {270.999, false, 27099}, {-0.5, true, 17950}};
    for (auto &c : cases) {
        s_angles.clear();
        EXPECT_EQ(c.flip ? ImgRotateFileFlip(file.c_str(), c.degrees) : ImgRotateFile(file.c_str(), c.degrees), 0);
        ASSERT_EQ(s_angles.size(), 1u);
        EXPECT_EQ(s_angles[0], c.angle) << c.degrees;
    }
    EXPECT_EQ(TestReadFile(file), "turned");
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ImgCache, ShutdownFreesEveryCachedImage)
{
    for (int i = 0; i < 10; i++)
        ImgLoad(Name(i).c_str());
    EXPECT_EQ(ImgFree(ImgSlotHandle(2)), 0);
    ImgTerm();
    EXPECT_TRUE(s_live.empty());
    EXPECT_EQ(ImgLoad("after.bmp"), 0u); // no cache, no load
    EXPECT_EQ(ImgSlotHandle(0), 0u);
    // TearDown calls ImgTerm again, so the cache is set up once more for it.
    ASSERT_EQ(ImgInit(), 0);
}
