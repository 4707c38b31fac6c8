// Image operations through the real kit DLLs: 1-bit and colour BMP, multi-page TIFF, drawing, cutting,
// turning files in place, BMP to TIFF, and bad files (missing, corrupt, lying headers).
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>

namespace
{

// Each test runs between ImgInit and ImgTerm with the kit bound around them: binding comes first
// in SetUp and the kit is released last in TearDown, after the images. The recorder is emptied at
// the start, so the boxes a test counts are its own. Input and output files lie together in dir,
// which lets FilesInDir show whether an operation left a file behind.
class ImgKit : public testing::Test
{
  protected:
    std::string dir;
    void SetUp() override
    {
        RecorderClear();
        // Static, so the DLLs are copied once, at the first test; later tests bind the same folder
        // again.
        static std::string kit = AllKit("img_kit");
        ScrBindImageKit(kit.c_str());
        ASSERT_EQ(ImgInit(), 0);
        dir = TestFolder("img_files") + "\\";
    }
    void TearDown() override
    {
        ImgTerm();
        ScrFreeImageKit();
    }
    // Returns the full path, so that a call can be wrapped directly around it. A failed write is
    // reported but does not stop the test.
    std::string Write(const char *name, const std::string &bytes)
    {
        EXPECT_TRUE(TestWriteFile(dir + name, bytes));
        return dir + name;
    }
    int FilesInDir()
    {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
        int n = 0;
        // The search also finds "." and "..", so directories must be left out of the count. SetUp
        // has made the folder, so there is an entry to look at before the first FindNextFileA.
        do
            n += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        while (FindNextFileA(h, &found));
        FindClose(h);
        return n;
    }
};

// Neither picture is symmetrical, so a mirrored, turned or upside-down result cannot pass for the
// right one. The sheet is 10 pixels wide: its rows end inside a byte and need padding in a 1-bit
// file.
const Picture kSheet = {"#.......##", "........#.", "..####....", ".........#"};
const Picture kColour = {"rgb.", "#..b", "g..r"};

} // namespace

TEST_F(ImgKit, OneBitAndColourBmpsLoadDrawAndSaveAsTheyWere)
{
    for (auto &c : {std::make_pair(BmpOneBit(kSheet), kSheet), std::make_pair(BmpColour(kColour), kColour)}) {
        std::string file = Write("in.bmp", c.first);
        IKIMAGE image = ImgLoad(file.c_str());
        ASSERT_NE(image, 0u);
        int w, h, pages, bits;
        ImgSize(image, &w, &h);
        EXPECT_EQ(w, (int)c.second[0].size());
        EXPECT_EQ(h, (int)c.second.size());
        EXPECT_EQ(Render(image), c.second);
        ASSERT_EQ(ImgFilePages(file.c_str(), &pages, &bits), 0);
        EXPECT_EQ(pages, 1);
        // The loop carries no depth of its own; the bytes tell which case is running. The sheet
        // must report 1 bit and the colour picture 24.
        EXPECT_EQ(bits, c.first == BmpOneBit(kSheet) ? 1 : 24);
        ASSERT_EQ(ImgFileInfo(file.c_str(), &w, &h), 0);
        EXPECT_EQ(w, (int)c.second[0].size());

        // Saved again byte for byte: a 1-bit image stays a 1-bit BMP with its palette and resolution.
        ASSERT_NE(g_ik.IKBmpFileSave((dir + "out.bmp").c_str(), image, 0, 0), 0);
        EXPECT_EQ(TestReadFile(dir + "out.bmp"), c.first);
        // Both passes use the path in.bmp, so the first image is dropped by name before the second
        // pass loads its own.
        ImgFreeName(file.c_str());
    }
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ImgKit, PngJpegAndRunLengthBmpLoadAsColourImages)
{
    EXPECT_EQ(Render(ImgLoad(Write("in.png", WicColour(kColour, 'p')).c_str())), kColour);
    EXPECT_EQ(Render(ImgLoad(Write("in.bmp", BmpRle8(kColour)).c_str())), kColour);
    // JPEG loses detail, so this picture is checked for its size only, while the PNG and the
    // run-length BMP must match pixel for pixel.
    Picture big(16, std::string(24, 'r'));
    IKIMAGE jpeg = ImgLoad(Write("in.jpg", WicColour(big, 'j')).c_str());
    int w, h;
    ImgSize(jpeg, &w, &h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
    // A run-length BMP whose runs stop short: no image, or one of the size the header gives.
    std::string cut = BmpRle8(kColour);
    IKIMAGE partial = ImgLoad(Write("cut.bmp", cut.substr(0, cut.size() - 6)).c_str());
    // Called even when no image came back, so ImgSize has to accept 0. The size counts only for an
    // image that exists, and must then be the 4 x 3 of the header.
    ImgSize(partial, &w, &h);
    EXPECT_TRUE(partial == 0 || (w == 4 && h == 3));
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Most cases are one good file with one thing damaged, so a failure points at the check concerned.
// Loading must fail silently, while turning the file must fail with exactly one message and leave
// its bytes alone.
TEST_F(ImgKit, BadFilesGiveNoImageAndLoseNothing)
{
    std::string good = BmpOneBit(kSheet);
    // A 10-pixel row takes 4 bytes, so the four rows need 16 bytes and 13 remain.
    std::string shortPixels = good.substr(0, good.size() - 3);
    std::string tallHeader = good;
    tallHeader[22] = 100; // 100 rows claimed, 4 present
    std::string hugeWidth = good;
    hugeWidth[21] = 0x7F; // about two thousand million pixels wide
    std::string pixelsPastEnd = good;
    // Byte 11 is the second byte of the pixel offset: 62 becomes 62 + 0x4000 = 16446 in a file of
    // 78 bytes.
    pixelsPastEnd[11] = 0x40; // pixel data said to start beyond the end
    std::string fourBits = good;
    // At 4 bits, 10 pixels take 5 bytes, padded to 8, so four rows need 32 bytes where 16 are
    // present.
    fourBits[28] = 4; // 4-bit rows are longer than the file holds
    std::string tiff = TiffPages({kSheet});
    // Bytes 4 to 7 of a TIFF hold the offset of the first directory, here 0xFFF0 = 65520, far past
    // the end. The length 4 must be given because the zero bytes would otherwise end the string.
    std::string tiffBadDirectory = tiff.substr(0, 4) + std::string("\xF0\xFF\x00\x00", 4) + tiff.substr(8);
    // The directory starts at 8 with a 2-byte count and 12-byte entries, so 40 bytes hold two
    // whole entries and half of the third.
    std::string tiffCut = tiff.substr(0, 40);
    std::string tiffStripCut = tiff.substr(0, tiff.size() - 2);
    std::string tiffStripFar = tiff;
    tiffStripFar[8 + 2 + 5 * 12 + 10] = 0x7F; // the strip is said to start 2 GB into the file
    struct {
        const char *name;
        std::string bytes;
    } cases[] = {{"empty.bmp", ""},
                 {"text.bmp", "this is no image"},
                 {"short.bmp", shortPixels},
                 {"tall.bmp", tallHeader},
                 {"huge.bmp", hugeWidth},
                 {"past.bmp", pixelsPastEnd},
                 {"four.bmp", fourBits},
                 {"header.bmp", good.substr(0, 30)},
                 {"dir.tif", tiffBadDirectory},
                 {"cut.tif", tiffCut},
                 {"random.tif", "II*\0garbage garbage"},
                 {"stripcut.tif", tiffStripCut},
                 {"stripfar.tif", tiffStripFar}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecorderClear();
        std::string file = Write(c.name, c.bytes);
        EXPECT_EQ(ImgLoad(file.c_str()), 0u);
        EXPECT_EQ(ImgFind(file.c_str()), 0u);
        EXPECT_TRUE(RecorderBoxes().empty());
        EXPECT_EQ(g_ik.IKTiffFileLoad(file.c_str(), 0, 0), 0u);
        int a = 1, b = 1;
        // True for stripcut.tif and stripfar.tif, whose directories are whole: their size can be
        // read though the image cannot be loaded. A BMP with too few pixel bytes must already fail
        // in ImgFileInfo.
        bool headersSound = std::string(c.name).rfind("strip", 0) == 0; // only the pixels are wrong
        EXPECT_EQ(ImgFileInfo(file.c_str(), &a, &b), headersSound ? 0 : -1);

        EXPECT_EQ(ImgRotateFile(file.c_str(), 90), -1);
        EXPECT_EQ(TestReadFile(file), c.bytes);
        ASSERT_EQ(RecorderBoxes().size(), 1u);
        EXPECT_EQ(RecorderBoxes()[0].kind, MSG_INFO);
        EXPECT_EQ(RecorderBoxes()[0].text, "イメージ“" + file + "”をロードできません。");
    }
    RecorderClear();
    std::string missing = dir + "missing.bmp";
    EXPECT_EQ(ImgLoad(missing.c_str()), 0u);
    EXPECT_EQ(ImgBmpToTiff(missing.c_str(), (dir + "missing.tif").c_str(), 0), -1);
    EXPECT_EQ(TestReadFile(dir + "missing.tif"), "<missing>");
    // The box comes from ImgBmpToTiff; a single one also proves that ImgLoad said nothing about
    // the missing file.
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "イメージ“" + missing + "”をロードできません。");
    // Each case wrote one file, so any surplus would come from the failed turns or the failed
    // conversion. This needs dir to be empty at the start of the test.
    EXPECT_EQ(FilesInDir(), (int)(sizeof cases / sizeof cases[0])); // no temporary file left behind
}

TEST_F(ImgKit, MultiPageTiffCountsAndLoadsEachPage)
{
    Picture second = {"##..##..##..", "............"};
    // The pages differ in size (10 x 4, 12 x 2 and 1 x 1), so a page read with its neighbour's
    // directory would show.
    std::string file = Write("pages.tif", TiffPages({kSheet, second, {"#"}}));
    int pages, bits;
    ASSERT_EQ(ImgFilePages(file.c_str(), &pages, &bits), 0);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(bits, 1);
    IKIMAGE page = g_ik.IKTiffFileLoad(file.c_str(), 1, 0);
    ASSERT_NE(page, 0u);
    EXPECT_EQ(Render(page), second);
    EXPECT_EQ(ImgFree(page), 0);
    // Pages count from 0, so 2 is the last valid number here; 3 and -1 must both give no image.
    EXPECT_EQ(g_ik.IKTiffFileLoad(file.c_str(), 3, 0), 0u);
    EXPECT_EQ(g_ik.IKTiffFileLoad(file.c_str(), -1, 0), 0u);
    EXPECT_EQ(Render(ImgLoad(file.c_str())), kSheet); // the first page
}

// A directory chain that loops back, or runs past the file, counts its distinct pages only; appending to such
// a file writes its distinct pages and the new one.
TEST_F(ImgKit, TiffDirectoryChainsThatLoopOrRunPastTheFile)
{
    std::string one = TiffPages({kSheet});
    // An 8-byte header, a 2-byte count and eight 12-byte entries: 106. A change in the number of
    // tags TiffPages writes must be followed here and in the second directory below.
    const size_t nextAt = 8 + 2 + 8 * 12; // the next-directory offset of the first directory
    std::string loop = one, past = one;
    loop[nextAt] = 8; // back to itself
    // The third byte of the offset, so 0 becomes 0x700000, about 7 MB into a tiny file.
    past[nextAt + 2] = 0x70;
    std::string pages2 = TiffPages({kSheet, {"#."}});
    std::string loop2 = pages2;
    // Puts the offset together from its two low bytes, which suffices below 64 KB. The casts keep
    // a byte of 0x80 or more from being sign-extended.
    size_t secondDir = (unsigned char)pages2[nextAt] | (unsigned char)pages2[nextAt + 1] << 8;
    loop2[secondDir + 2 + 8 * 12] = 8; // the second directory leads back to the first
    struct {
        const char *name;
        std::string bytes;
        int pages;
    } cases[] = {{"loop.tif", loop, 1}, {"past.tif", past, 1}, {"loop2.tif", loop2, 2}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = Write(c.name, c.bytes);
        int pages = 0, bits = 0;
        ASSERT_EQ(ImgFilePages(file.c_str(), &pages, &bits), 0);
        EXPECT_EQ(pages, c.pages);
        // As pages count from 0, the number of distinct pages is the first invalid index. After
        // the append the same index must give the new page: for loop2.tif, page 2 is refused at
        // first and then loads.
        EXPECT_EQ(g_ik.IKTiffFileLoad(file.c_str(), c.pages, 0), 0u);

        IKIMAGE extra = g_ik.IKTiffFileLoad(file.c_str(), 0, 0);
        ASSERT_NE(extra, 0u);
        // The last argument, 1, appends. The broken chain must be mended in doing so, or the new
        // page could not be reached and counted.
        EXPECT_NE(g_ik.IKTiffFileSave(file.c_str(), extra, 0, 0, 1), 0);
        ASSERT_EQ(ImgFilePages(file.c_str(), &pages, &bits), 0);
        EXPECT_EQ(pages, c.pages + 1);
        IKIMAGE last = g_ik.IKTiffFileLoad(file.c_str(), c.pages, 0);
        ASSERT_NE(last, 0u);
        EXPECT_EQ(Render(last), kSheet);
        EXPECT_EQ(ImgFree(last), 0);
        EXPECT_EQ(ImgFree(extra), 0);
    }
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ImgKit, BmpToTiffWritesGroup4PagesForAnyLetterCase)
{
    // The mixed case of the extension is the point: the conversion must still take the file for a
    // BMP.
    std::string bmp = Write("sheet.Bmp", BmpOneBit(kSheet));
    std::string tiff = dir + "sheet.tif";
    ASSERT_EQ(ImgBmpToTiff(bmp.c_str(), tiff.c_str(), 0), 0);
    EXPECT_EQ(TiffTag(TestReadFile(tiff), 259), 4);           // CCITT Group 4
    ASSERT_EQ(ImgBmpToTiff(bmp.c_str(), tiff.c_str(), 1), 0); // a second page
    int pages, bits;
    ASSERT_EQ(ImgFilePages(tiff.c_str(), &pages, &bits), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(Render(ImgLoad(tiff.c_str())), kSheet);

    std::string jpg = Write("photo.jpg", "not read at all");
    // A name of another type is passed over: the result is 0 although no TIFF is written, so 0
    // alone does not prove that the output exists.
    EXPECT_EQ(ImgBmpToTiff(jpg.c_str(), (dir + "photo.tif").c_str(), 0), 0);
    EXPECT_EQ(TestReadFile(dir + "photo.tif"), "<missing>");
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Pages whose rows exercise every coding mode: runs beyond 2560 pixels, runs that start or end at the row's
// edges, rows that differ from the row above by a few pixels, and noise.
TEST_F(ImgKit, Group4PagesReadBackPixelForPixel)
{
    // A fixed seed makes the same rows on every run, so a failure can be repeated. Unsigned
    // arithmetic lets the product wrap without harm.
    unsigned seed = 12345;
    auto next = [&]() { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    std::vector<Picture> pictures;
    // Widths 1 and 7 lie below a byte, 64 is the step of the make-up codes, 1729 is one past a
    // multiple of it, and 6000 needs the longest code repeated: 2560 + 2560 + 832 + 48.
    for (int width : {1, 7, 64, 1729, 6000}) {
        Picture p;
        // Declared outside the row loop because some kinds change the row above instead of
        // building a new one.
        std::string row(width, '.');
        for (int y = 0; y < 24; y++) {
            // Rows 0 and 12 are all white, 6 and 18 all black. Kind 5 matches no branch and
            // repeats the row above, as does kind 4 at width 1. A black row of 6000 pixels under a
            // mostly white one gives the longest run.
            int kind = y % 6;
            if (kind == 0)
                row.assign(width, y % 12 ? '#' : '.');
            else if (kind == 1)
                for (int i = 0; i < 3; i++)
                    row[next() % width] = next() % 2 ? '#' : '.';
            else if (kind == 2)
                for (int x = 0; x < width; x++)
                    row[x] = next() % 3 ? '.' : '#';
            else if (kind == 3)
                row = std::string(width / 2, '#') + std::string(width - width / 2, '.');
            else if (kind == 4 && width > 4)
                row = "." + std::string(width - 2, '.') + "#", row[width / 3] = '#';
            p.push_back(row);
        }
        pictures.push_back(p);
    }
    std::string tiff = dir + "g4.tif";
    for (size_t i = 0; i < pictures.size(); i++) {
        IKIMAGE image = ImgLoad(Write("page.bmp", BmpOneBit(pictures[i])).c_str());
        // The first page starts the file and the later ones are appended, so page i of the TIFF is
        // pictures[i] when it is read back.
        ASSERT_NE(g_ik.IKTiffFileSave(tiff.c_str(), image, 4, 0, i > 0), 0) << i;
        ImgFreeName((dir + "page.bmp").c_str());
    }
    EXPECT_EQ(TiffTag(TestReadFile(tiff), 259), 4);
    for (size_t i = 0; i < pictures.size(); i++) {
        SCOPED_TRACE(pictures[i][0].size());
        IKIMAGE page = g_ik.IKTiffFileLoad(tiff.c_str(), (long)i, 0);
        ASSERT_NE(page, 0u);
        ASSERT_NE(g_ik.IKBmpFileSave((dir + "back.bmp").c_str(), page, 0, 0), 0);
        // Compares the whole file, so header, palette and row padding have to match as well as the
        // pixels.
        EXPECT_TRUE(TestReadFile(dir + "back.bmp") == BmpOneBit(pictures[i]));
        EXPECT_EQ(ImgFree(page), 0);
    }
}

TEST_F(ImgKit, DrawTakesOwnSizeOrStretchesByTheScale)
{
    IKIMAGE image = ImgLoad(Write("dots.bmp", BmpOneBit({"#.", ".#"})).c_str());
    ASSERT_NE(image, 0u);
    BITMAPINFO info = {};
    // The negative height stores the top row first, and 32-bit pixels need no row padding, so
    // pixel (x, y) is simply element y * 8 + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    auto at = [&](int x, int y) { return ((unsigned *)bits)[y * 8 + x] & 0xFFFFFF; };
    // Fills the target with grey, which the black and white image cannot produce, so pixels left
    // untouched can be told from painted ones.
    memset(bits, 0x80, 8 * 8 * 4);
    ImgDraw(dc, image, 1, 1, 0, 5); // a width below 1: own size
    // GDI may batch its drawing; without the flush the bits could be read before the image has
    // reached them.
    GdiFlush();
    EXPECT_EQ(at(1, 1), 0u);
    EXPECT_EQ(at(2, 2), 0u);
    EXPECT_EQ(at(2, 1), 0xFFFFFFu);
    EXPECT_EQ(at(3, 3), 0x808080u); // nothing drawn beyond 2 x 2
    memset(bits, 0x80, 8 * 8 * 4);
    ImgDraw(dc, image, 0, 0, 2, 2, 2.0, 3.0); // 4 x 6 pixels
    GdiFlush();
    // Each source pixel covers 2 x 3 target pixels: (1, 2) still belongs to the black top left
    // one, (2, 2) to the white one beside it and (3, 5) to the black bottom right one. Column 4
    // and row 6 are the first outside.
    EXPECT_EQ(at(1, 2), 0u);
    EXPECT_EQ(at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(at(3, 5), 0u);
    EXPECT_EQ(at(4, 0), 0x808080u);
    EXPECT_EQ(at(0, 6), 0x808080u);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
}

TEST_F(ImgKit, CutSaveWritesTheRectangle)
{
    IKIMAGE image = ImgLoad(Write("colour.bmp", BmpColour(kColour)).c_str());
    // The numbers are left, top, width and height: columns 1 to 3 of rows 1 and 2.
    ASSERT_EQ(ImgCutSave(image, 1, 1, 3, 2, (dir + "cut.bmp").c_str()), 0);
    IKIMAGE cut = ImgLoad((dir + "cut.bmp").c_str());
    EXPECT_EQ(Render(cut), (Picture{"..b", "..r"}));
    // Partly outside: cut to the image; wholly outside: refused without a message.
    ASSERT_EQ(ImgCutSave(image, 2, -5, 10, 7, (dir + "edge.bmp").c_str()), 0);
    // Columns 2 to 11 shrink to 2 and 3, and rows -5 to 1 shrink to 0 and 1, which leaves 2 x 2
    // pixels.
    EXPECT_EQ(Render(ImgLoad((dir + "edge.bmp").c_str())), (Picture{"b.", ".b"}));
    EXPECT_EQ(ImgCutSave(image, 10, 10, 3, 3, (dir + "none.bmp").c_str()), -1);
    EXPECT_TRUE(RecorderBoxes().empty());

    std::string nowhere = dir + "no-such-folder\\cut.bmp";
    EXPECT_EQ(ImgCutSave(image, 0, 0, 2, 2, nowhere.c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + nowhere + "”をセーブできません。");
    EXPECT_EQ(Render(image), kColour); // the source stays

    // A 1-bit page cut off byte boundaries stays a 1-bit picture.
    IKIMAGE sheet = ImgLoad(Write("sheet.bmp", BmpOneBit(kSheet)).c_str());
    // Columns 7 to 9 take the last bit of one byte and the first two of the next, so the bits must
    // be shifted, not copied as bytes.
    ASSERT_EQ(ImgCutSave(sheet, 7, 0, 3, 3, (dir + "bits.bmp").c_str()), 0);
    EXPECT_EQ(TestReadFile(dir + "bits.bmp"), BmpOneBit({".##", ".#.", "..."}));
}

TEST_F(ImgKit, RotateTurnsClockwiseOnWhite)
{
    IKIMAGE image = ImgLoad(Write("r.bmp", BmpColour(kColour)).c_str());
    // ImgRotate takes hundredths of a degree, 9000 for a quarter turn, whereas ImgRotateFile takes
    // whole degrees. It gives a new image, which the caller frees, and leaves the source as it
    // was.
    IKIMAGE turned = ImgRotate(image, 9000);
    EXPECT_EQ(Render(turned), (Picture{"g#r", "..g", "..b", "rb."}));
    EXPECT_EQ(ImgFree(turned), 0);
    turned = ImgRotate(image, 4500); // the corners are filled white
    Picture diamond = Render(turned);
    ASSERT_FALSE(diamond.empty());
    EXPECT_EQ(diamond[0][0], '.');
    EXPECT_EQ(diamond.back().back(), '.');
    EXPECT_EQ(ImgFree(turned), 0);
    EXPECT_EQ(Render(image), kColour);
}

TEST_F(ImgKit, RotateFileReplacesTheFileOnlyWhenTheNewOneIsWritten)
{
    std::string file = Write("scan.bmp", BmpOneBit({"#...", "...."}));
    ASSERT_EQ(ImgRotateFile(file.c_str(), 90), 0);
    EXPECT_EQ(TestReadFile(file), BmpOneBit({".#", "..", "..", ".."}));
    ASSERT_EQ(ImgRotateFileFlip(file.c_str(), 0), 0);
    // The black pixel goes from the top right to the bottom left, which is a half turn: mirrored
    // both ways.
    EXPECT_EQ(TestReadFile(file), BmpOneBit({"..", "..", "..", "#."}));
    EXPECT_EQ(FilesInDir(), 1);

    // Another program holds the file open without letting it be replaced: the save fails, the file stays.
    std::string before = TestReadFile(file);
    // Sharing for reading only lets the image still be loaded but blocks writing, deleting or
    // renaming over the file, so the failure falls on the save.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ImgRotateFile(file.c_str(), 90), -1);
    CloseHandle(held);
    EXPECT_EQ(TestReadFile(file), before);
    EXPECT_EQ(FilesInDir(), 1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_INFO);
    EXPECT_EQ(RecorderBoxes()[0].caption, "");
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + file + "”をセーブできません。");
}

namespace
{

// The 1-bit BMP of the picture with its rows stored top-down, or with its two colours the other way round.
std::string TopDown(const Picture &p)
{
    std::string bmp = BmpOneBit(p);
    // For the 10-pixel sheet a row is (10 + 31) / 32 * 4 = 4 bytes, and the pixels start at 78 -
    // 16 = 62. The rows are then copied last to first, and the negative height at offset 22
    // declares that order.
    size_t row = (p[0].size() + 31) / 32 * 4, pixels = bmp.size() - row * p.size();
    std::string out = bmp.substr(0, pixels);
    for (size_t y = p.size(); y-- > 0;)
        out += bmp.substr(pixels + y * row, row);
    int height = -(int)p.size();
    memcpy(&out[22], &height, 4);
    return out;
}

std::string Inverted(const Picture &p)
{
    std::string bmp = BmpOneBit(p);
    // The headers end at 54 and two 4-byte palette entries follow. Swapping the entries and
    // inverting every pixel bit cancel out, so the file still shows the same picture.
    std::string out = bmp.substr(0, 54) + bmp.substr(58, 4) + bmp.substr(54, 4);
    for (size_t i = 62; i < bmp.size(); i++)
        out += (char)~bmp[i];
    return out;
}

std::vector<Picture> s_scanned;

long WINAPI RenderPage(IKIMAGE image, long, long page, long)
{
    // Rendered at once, within the callback, because the scanner may read the next page into the
    // same image.
    s_scanned.push_back(Render(image));
    return page;
}

} // namespace

// The folder scanner reads pages of one shape into one image: each page still shows as it is, whatever
// its row order, colours or size, and the page after one of another shape too.
TEST(ImgScan, PagesOfEveryShapeArriveAsTheyAre)
{
    RecorderClear();
    std::string kit = KitFolder("img_scan_kit", {"IK7COM.DLL", "IK7FILE.DLL", "IK7PRINT.DLL", "IK7SCAN.DLL"});
    std::string tray = TestFolder("img_scan_tray");
    ASSERT_TRUE(TestWriteFile(kit + "IK7SCAN.INI", "[SOURCES]\r\nTRAY=" + tray + "\r\n"));
    const Picture wide = {"#..........#", "..########..", "#..........#"};
    const Picture inverted = {".##", "#.#"};
    std::vector<std::pair<std::string, Picture>> pages = {{BmpOneBit(kSheet), kSheet},    {Inverted(kSheet), kSheet},
                                                          {TopDown(kSheet), kSheet},      {BmpOneBit(wide), wide},
                                                          {Inverted(inverted), inverted}, {BmpColour(kColour), kColour},
                                                          {BmpOneBit(kSheet), kSheet}};
    // The names P0 to P6 sort in the order of the list, which the comparison by index at the end
    // relies on. From ten pages on, P10 would sort before P2.
    for (size_t i = 0; i < pages.size(); i++)
        ASSERT_TRUE(TestWriteFile(tray + "\\P" + std::to_string(i) + ".BMP", pages[i].first));
    ScrBindImageKit(kit.c_str());
    ASSERT_EQ(ImgInit(), 0);
    auto init = (IKScanInitializeFn)(void *)ScrKitEntry("IKScanInitialize");
    auto exec = (IKScanExecFn)(void *)ScrKitEntry("IKScanExec");
    auto terminate = (IKScanTerminateFn)(void *)ScrKitEntry("IKScanTerminate");
    ASSERT_TRUE(init && exec && terminate);
    long scan = init(nullptr, 1, 0, "", "", "", "");
    unsigned char record[IK_SCAN_RECORD_SIZE] = {};
    const char *source = "TRAY";
    // The record holds the address of the name, not its text, so the string must live until the
    // scan is over.
    memcpy(record + IK_SR_SOURCE, &source, sizeof source);
    short feeder = 1;
    memcpy(record + IK_SR_FEEDER, &feeder, sizeof feeder);
    s_scanned.clear();
    EXPECT_EQ(exec(scan, 0, record, 0, 0, RenderPage, 0), 1);
    terminate(scan);
    ASSERT_EQ(s_scanned.size(), pages.size());
    for (size_t i = 0; i < pages.size(); i++)
        EXPECT_EQ(s_scanned[i], pages[i].second) << "page " << i;
    EXPECT_TRUE(RecorderBoxes().empty());
    ImgTerm();
    ScrFreeImageKit();
}
