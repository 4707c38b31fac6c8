// Binding the imaging kit from a folder: which DLLs and names are bound, a folder without its backslash,
// a kit without some DLLs (operations refuse with one message, nothing crashes).
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>

TEST(ScrKit, BindsEveryDllButTheMissingScannerAndImagesStillWork)
{
    RecorderClear();
    std::string kit = AllKit("kit_all");
    ScrBindImageKit(kit.c_str());
    // The modules keep fixed places in g_ikModules, so a DLL that is absent leaves a null at its
    // own index and does not shift the others.
    for (int d : {0, 1, 3, 4})
        EXPECT_NE(g_ikModules[d], nullptr) << d;
    EXPECT_EQ(g_ikModules[2], nullptr); // IK7SCAN.DLL does not exist yet
    for (const char *name :
         {"IKFreeMemory", "IKGetImageType", "IKFileLoad", "IKFileType", "IKBmpFileLoad", "IKBmpFileSave",
          "IKTiffFileLoad", "IKTiffFileSave", "IKOpenFileDlg", "IKImageOut", "IKRotation", "IKSelectImage"})
        EXPECT_NE(ScrKitEntry(name), nullptr) << name;
    EXPECT_EQ(ScrKitEntry("IKScanExec"), nullptr);
    EXPECT_EQ(ScrKitEntry("IKBlur"), nullptr); // bound name that the stand-in does not export
    // The g_ik table and the lookup by name must lead to the same function.
    EXPECT_EQ((void *)g_ik.IKFileLoad, (void *)ScrKitEntry("IKFileLoad"));

    ASSERT_EQ(ImgInit(), 0);
    std::string file = TestFolder("kit_all_img") + "\\a.bmp";
    TestWriteFile(file, BmpOneBit({"#..", ".#."}));
    IKIMAGE image = ImgLoad(file.c_str());
    ASSERT_NE(image, 0u);
    EXPECT_EQ(Render(image), (Picture{"#..", ".#."}));
    ImgTerm();
    // Ending and freeing twice must be harmless. Afterwards the module handles and the function
    // pointers must be null, so that nothing can call into an unloaded DLL.
    ImgTerm();
    ScrFreeImageKit();
    ScrFreeImageKit();
    for (HMODULE module : g_ikModules)
        EXPECT_EQ(module, nullptr);
    EXPECT_EQ(g_ik.IKFileLoad, nullptr);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST(ScrKit, FolderIsJoinedToTheFileNameWithoutASeparator)
{
    std::string kit = AllKit("kit_join");
    std::string bare = kit.substr(0, kit.size() - 1); // "...\kit_join"
    // "...\kit_joinIK7COM.DLL" is the file such a folder names.
    CopyFileA((std::string(IK7_DIR) + "\\IK7COM.DLL").c_str(), (bare + "IK7COM.DLL").c_str(), FALSE);
    ScrBindImageKit(bare.c_str());
    EXPECT_NE(g_ikModules[0], nullptr);
    // The folder itself holds these DLLs, but without the separator the names looked for are of
    // the form "kit_joinIK7...", and only the first was copied under such a name.
    for (int d = 1; d < IK_DLL_COUNT; d++)
        EXPECT_EQ(g_ikModules[d], nullptr) << d;
    ScrFreeImageKit();
    // The copy lies beside the kit folder, not in it, and can be deleted only after the DLL has
    // been unloaded.
    DeleteFileA((bare + "IK7COM.DLL").c_str());
}

TEST(ScrKit, MissingDllsRefuseOperationsWithOneMessageEach)
{
    RecorderClear();
    std::string kit = KitFolder("kit_com_only", {"IK7COM.DLL"});
    ScrBindImageKit(kit.c_str());
    ASSERT_EQ(ImgInit(), 0);
    std::string folder = TestFolder("kit_com_only_img");
    std::string bmp = folder + "\\page.bmp";
    std::string bytes = BmpOneBit({"#.", ".#"});
    TestWriteFile(bmp, bytes);

    EXPECT_EQ(ImgLoad(bmp.c_str()), 0u);
    EXPECT_EQ(ImgLoad(bmp.c_str()), 0u); // a repainting screen asks again: no second box
    EXPECT_EQ(ImgRotateFile(bmp.c_str(), 90), -1);
    EXPECT_EQ(ImgBmpToTiff(bmp.c_str(), (folder + "\\page.tif").c_str(), 0), -1);
    ImgDraw(GetDC(nullptr), 5, 0, 0, 0, 0);
    // Starts at 7 to show that a refused call still sets the page count to 0.
    int pages = 7, bits = 7;
    EXPECT_EQ(ImgFilePages(bmp.c_str(), &pages, &bits), -1);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(TestReadFile(bmp), bytes);
    EXPECT_EQ(TestReadFile(folder + "\\page.tif"), "<missing>");

    auto &boxes = RecorderBoxes();
    std::vector<std::string> texts;
    for (auto &box : boxes) {
        EXPECT_EQ(box.kind, MSG_ERROR);
        EXPECT_EQ(box.caption, "");
        texts.push_back(box.text);
    }
    // Six calls give four boxes, one for each function found missing, in the order they were first
    // needed. The repeated ImgLoad adds none.
    EXPECT_EQ(texts, (std::vector<std::string>{"イメージ処理ライブラリの機能“IKFileLoad”がありません。",
                                               "イメージ処理ライブラリの機能“IKBmpFileLoad”がありません。",
                                               "イメージ処理ライブラリの機能“IKImageOut”がありません。",
                                               "イメージ処理ライブラリの機能“IKFileType”がありません。"}));
    ImgTerm();
    ScrFreeImageKit();
}

TEST(ScrKit, NoKitAtAllStillDoesNotCrash)
{
    RecorderClear();
    ScrBindImageKit((TestFolder("kit_none") + "\\").c_str());
    for (HMODULE module : g_ikModules)
        EXPECT_EQ(module, nullptr);
    // Starting succeeds even with nothing bound; the lack shows only when an operation needs the
    // kit, and then as a failure result and a box.
    ASSERT_EQ(ImgInit(), 0);
    EXPECT_EQ(ImgLoad("nothing.bmp"), 0u);
    EXPECT_EQ(ImgFree(12345), -1);
    ImgTerm();
    ScrFreeImageKit();
    EXPECT_EQ(RecorderBoxes().size(), 2u);
}
