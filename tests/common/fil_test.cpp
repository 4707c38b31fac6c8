// Paths with Shift-JIS names, files and folders, LZ expansion, line ends, registry and PRJ.INI.
#include "common/fil.h"
#include "common/sys_limits.h"
#include "common/reg.h"
#include "common/snd.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

TEST(FilPaths, SplitAtSingleByteSeparatorsOnly)
{
    char out[260];
    struct {
        int (*fn)(char *, size_t, const char *);
        const char *path, *result;
    } cases[] = {
        {FilDir, "C:\\a\\b.txt", "C:\\a"},
        {FilDir, "b.txt", ""},
        {FilDir, "C:\\表\\ソ", "C:\\表"}, // the 0x5C trail bytes are no separators
        {FilTopFolder, "\\\\srv\\share\\x", "\\"},
        {FilTopFolder, "C:\\a\\b\\c", "C:\\a"},
        {FilTopFolder, "C:\\a", "C:\\a"},
        {FilTitle, "db#folder\\name.spc", "name"},
        {FilTitle, "name", "name"},
        {FilTitle, "C:\\x.y\\表", "表"},
        {FilTitle, "C:\\表ソ.BMP", "表ソ"},
        {FilExt, "a.b.c", "c"},
        {FilExt, "name", ""},
        {FilExtUpper, "pic.bmp", "BMP"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(c.fn(out, sizeof out, c.path), 0) << c.path;
        EXPECT_STREQ(out, c.result) << c.path;
    }
    EXPECT_EQ(FilName(out, "C:x.txt"), 0);
    EXPECT_STREQ(out, "x.txt");
    EXPECT_EQ(FilName(out, "C:\\表\\ソ"), 0);
    EXPECT_STREQ(out, "ソ");
    EXPECT_EQ(FilName(out, ""), -1);
    EXPECT_EQ(FilPathSegment(out, "#SCREENS#MENU01"), 0);
    EXPECT_STREQ(out, "SCREENS");
    EXPECT_EQ(FilPathSegment(out, "abc"), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FilPathSegment(out, "x\\表ソ"), 0);
    EXPECT_STREQ(out, "表ソ");
    EXPECT_EQ(FilPathSegment(out, ""), -1);
    FilCurrentDir(out);
    EXPECT_EQ(out[0], FilCurrentDrive());
}

// Every copy out of a path stops at its destination: a part that does not fit gives -1 and an empty text,
// never a cut name; one that just fits is copied whole.
TEST(FilPaths, AShortPathKeepsItsDriveAndLastFoldersWholeCharacters)
{
    struct {
        const char *path;
        int width;
        const char *shown;
    } cases[] = {
        {"C:\\a\\b", 6, "C:\\a\\b"},
        {"Z:\\work\\wt\\fix2\\build\\bin\\IMAGE", 20, "Z:\\...\\bin\\IMAGE"},
        {"Z:\\work\\wt\\fix2\\build\\bin\\IMAGE", 23, "Z:\\...\\build\\bin\\IMAGE"},
        {"C:\\表表表表\\ソ", 8, "...\\ソ"},   // no trail byte 0x5C taken for a backslash
        {"C:\\a\\abcdefghij", 8, "...fghij"}, // the end of a last name too long
        {"C:\\a\\表表表表表", 8, "...表表"},  // cut before a whole character
    };
    for (const auto &c : cases) {
        char out[64];
        EXPECT_EQ(FilShortPath(out, sizeof out, c.path, c.width), 0) << c.path;
        EXPECT_STREQ(out, c.shown) << c.path;
        EXPECT_LE((int)strlen(out), c.width) << c.path;
    }
    char small[8];
    EXPECT_EQ(FilShortPath(small, sizeof small, "Z:\\work\\wt\\IMAGE", 10), -1);
    EXPECT_STREQ(small, "");
}

TEST(FilPaths, CopiesAreBoundedByTheDestination)
{
    char small[8];
    struct {
        int (*fn)(char *, size_t, const char *);
        const char *fits, *tooLong;
    } cases[] = {
        {FilDir, "C:\\abcd\\x", "C:\\abcde\\x"},       {FilTopFolder, "C:\\abcd\\x", "C:\\abcde\\x"},
        {FilName, "C:\\abcdefg", "C:\\abcdefgh"},      {FilTitle, "db#abcdefg.spc", "db#abcdefgh.spc"},
        {FilExt, "a.abcdefg", "a.abcdefgh"},           {FilExtUpper, "a.abcdefg", "a.abcdefgh"},
        {FilPathSegment, "#abcdefg#x", "#abcdefgh#x"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(c.fn(small, sizeof small, c.fits), 0) << c.fits;
        EXPECT_EQ(strlen(small), 7u) << c.fits;
        EXPECT_EQ(c.fn(small, sizeof small, c.tooLong), -1) << c.tooLong;
        EXPECT_STREQ(small, "") << c.tooLong;
    }
    // An array destination passes its own size.
    std::string longTitle = "C:\\" + std::string(300, 'n') + ".spc";
    char title[MAX_PATH];
    EXPECT_EQ(FilTitle(title, longTitle.c_str()), -1);
    EXPECT_STREQ(title, "");
}

TEST(FilFiles, ShiftJisFoldersAndFiles)
{
    std::string root = TestFolder("fil_files");
    std::string deep = root + "\\表\\ソ\\x";
    EXPECT_EQ(FilMakePath(deep.c_str()), 0);
    EXPECT_EQ(FilExists(deep.c_str()), 0);
    EXPECT_EQ(FilMakePath(deep.c_str()), 0); // already there
    EXPECT_EQ(FilMakePath(std::string(FIL_MAKEPATH_MAX + 1, 'a').c_str()), -1);
    EXPECT_EQ(FilMakeDir((root + "\\表\\ソ").c_str()), -1); // exists

    std::string file = root + "\\表\\ソ\\表.txt";
    ASSERT_TRUE(TestWriteFile(file, "x"));
    EXPECT_EQ(FilExists((root + "\\表\\ソ\\*.txt").c_str()), 0);
    EXPECT_EQ(FilProbe((root + "\\表\\*.bmp").c_str()), -1);
    EXPECT_NE(FilSetTime(file.c_str(), "2020/05/06", "07:08:09"), 0);
    WIN32_FILE_ATTRIBUTE_DATA info;
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &info));
    FILETIME local;
    SYSTEMTIME when;
    FileTimeToLocalFileTime(&info.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &when);
    EXPECT_EQ(when.wYear, 2020);
    EXPECT_EQ(when.wDay, 6);
    EXPECT_EQ(when.wSecond, 9);
    EXPECT_EQ(FilSetTime((root + "\\missing").c_str(), "2020/05/06", "07:08:09"), 0);

    RecorderClear();
    EXPECT_EQ(FilDeleteTell(file.c_str()), 0);
    EXPECT_EQ(FilDeleteTell(file.c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_EQ(RecorderBoxes()[0].text, file + " を削除しました。");
    EXPECT_EQ(RecorderBoxes()[1].text, file + " を削除できません。");
    EXPECT_EQ(FilDelete(file.c_str()), -1);

    for (const char *name : {"a1.log", "a2.log", "b.txt"})
        TestWriteFile(root + "\\" + name, "x");
    EXPECT_EQ(FilDeleteMatching(root.c_str(), "a*.log"), 2);
    EXPECT_EQ(FilDeleteMatching(root.c_str(), "a*.log"), -1);
    EXPECT_EQ(FilExists((root + "\\b.txt").c_str()), 0);
}

// An LZ-compressed file as the expansion service reads it: header, then flag bytes (1 = literal) and
// literals or back-references (12-bit window position, length - 3) into a 4 KB window starting at 4080.
static std::string LzCompressed(const std::string &plain)
{
    std::string out("SZDD\x88\xf0\x27\x33", 8);
    out += 'A';
    out += '\0';
    unsigned length = (unsigned)plain.size();
    for (int i = 0; i < 4; i++)
        out += (char)((length >> (8 * i)) & 0xFF);
    // "ABC" as literals, then one reference that repeats it twice from window position 4080.
    out += (char)0x07;
    out += "ABC";
    out += (char)(4080 & 0xFF);
    out += (char)(((4080 >> 4) & 0xF0) | (6 - 3));
    return out;
}

TEST(FilLzCopy, ExpandsCompressedAndCopiesPlainFiles)
{
    std::string root = TestFolder("fil_lz");
    std::string packed = root + "\\表.SP_";
    ASSERT_TRUE(TestWriteFile(packed, LzCompressed("ABCABCABC")));
    EXPECT_EQ(FilLzCopy(packed.c_str(), (root + "\\ソ.SPC").c_str()), 0);
    EXPECT_EQ(TestReadFile(root + "\\ソ.SPC"), "ABCABCABC");

    TestWriteFile(root + "\\plain.txt", "plain text\r\n");
    EXPECT_EQ(FilLzCopy((root + "\\plain.txt").c_str(), (root + "\\copy.txt").c_str()), 0);
    EXPECT_EQ(TestReadFile(root + "\\copy.txt"), "plain text\r\n");

    EXPECT_EQ(FilLzCopy((root + "\\missing").c_str(), (root + "\\x").c_str()), -1);
    EXPECT_EQ(TestReadFile(root + "\\x"), "<missing>");
    EXPECT_EQ(FilLzCopy((root + "\\plain.txt").c_str(), (root + "\\no\\such\\x").c_str()), -1);
    // The source was closed again: it can be deleted.
    EXPECT_EQ(FilDelete((root + "\\plain.txt").c_str()), 0);
}

// A compressed file that is cut short, or that names a method the expansion cannot read, is a failed copy;
// the destination keeps what it held and no scratch file is left beside it.
TEST(FilLzCopy, DamagedCompressedFilesFail)
{
    std::string root = TestFolder("fil_lz_bad");
    std::string whole = LzCompressed("ABCABCABC");
    std::string truncated = whole.substr(0, whole.size() - 2); // the back-reference is gone: 3 of 9 bytes
    std::string unknownMethod = whole;
    unknownMethod[8] = 'B';
    for (const std::string &bytes : {truncated, unknownMethod}) {
        std::string source = root + "\\bad.SP_", dest = root + "\\out.SPC";
        ASSERT_TRUE(TestWriteFile(source, bytes));
        ASSERT_TRUE(TestWriteFile(dest, "earlier"));
        EXPECT_EQ(FilLzCopy(source.c_str(), dest.c_str()), -1);
        EXPECT_EQ(TestReadFile(dest), "earlier");
        EXPECT_EQ(FilExists((root + "\\*.tmp").c_str()), -1);
    }
}

TEST(FilPrintf, WritesWindowsLineEnds)
{
    std::string root = TestFolder("fil_printf");
    std::string path = root + "\\out.txt";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FilPrintf(file, "%s\n%s\n", "a", "b"), 4);
    std::string longText(5000, 'x');
    EXPECT_EQ(FilPrintf(file, "%s", longText.c_str()), 4095); // cut to the shared buffer
    CloseHandle(file);
    EXPECT_EQ(TestReadFile(path), "a\r\nb\r\n" + std::string(4095, 'x'));
}

TEST(PrjIni, FirstCharacterOfAKey)
{
    TestFolder("prj_ini");
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    SetCurrentDirectoryA("prj_ini");
    EXPECT_EQ(PrjIniChar("DEBUG"), 0); // no file
    TestWriteFile("PRJ.INI", ":DEBUG=9\nDEBUG=1\nFONT=\nPRINT=Y\nDEBUG=2\nX");
    EXPECT_EQ(PrjIniChar("DEBUG"), '1');
    EXPECT_EQ(PrjIniChar("PRINT"), 'Y');
    EXPECT_EQ(PrjIniChar("FONT"), 0);
    EXPECT_EQ(PrjIniChar("NONE"), 0);
    EXPECT_EQ(PrjIniChar("X"), 0);
    // The rest of a line longer than 254 characters is no line of its own.
    TestWriteFile("PRJ.INI", std::string(254, 'X') + "DRV=Z\nPRINT=N\n");
    EXPECT_EQ(PrjIniChar("DRV"), 0);
    EXPECT_EQ(PrjIniChar("PRINT"), 'N');
    TestWriteFile("PRJ.INI", std::string(253, 'X') + "\r\nDRV=Z\r\n"); // just fits, with its line end
    EXPECT_EQ(PrjIniChar("DRV"), 'Z');
    // NUL bytes of a damaged copy: neither the line after a short one nor the rest of a long one is taken.
    TestWriteFile("PRJ.INI",
                  std::string("\0", 1) + std::string(253, 'X') + "DRV=Q\n" + std::string("FONT=\0x\n", 8) + "DRV=Y\n");
    EXPECT_EQ(PrjIniChar("DRV"), 'Y');
    SetCurrentDirectoryA(saved);
}

// Lines are measured by the bytes read: a NUL byte in a damaged file neither hides the next line nor
// splits an over-long one.
TEST(FilReadLine, DamagedLinesKeepTheirNeighbours)
{
    using namespace std::string_literals;
    std::string folder = TestFolder("fil_read_line");
    struct {
        std::string bytes;
        std::vector<std::string> lines; // read into a buffer of 8 bytes
    } cases[] = {
        {"ab\0c\r\nnext\r\n"s, {"abc", "next"}},
        {"\0"s + std::string(20, 'x') + "\nnext"s, {"xxxxxxx", "next"}}, // the rest of the long line skipped
        {"abcdefg\0\nnext\n"s, {"abcdefg", "next"}},                     // fits: the NUL is no byte of it
        {"abcdefgh\r\nnext\n"s, {"abcdefg", "next"}},
        {"\0\0\0"s, {""}},           // a tail of zeros left by a power loss is one empty line
        {"a\n\nb"s, {"a", "", "b"}}, // the last line needs no line end
    };
    for (const auto &c : cases) {
        std::string path = folder + "\\lines.txt";
        ASSERT_TRUE(TestWriteFile(path, c.bytes));
        FILE *file = fopen(path.c_str(), "rb");
        ASSERT_TRUE(file);
        std::vector<std::string> lines;
        char line[8];
        while (FilReadLine(file, line, sizeof line))
            lines.push_back(line);
        fclose(file);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

TEST(Reg, DefaultValueRoundTrips)
{
    const char *key = "Software\\NaloTerbTest\\表ソ";
    EXPECT_EQ(RegWriteDefault(key, "値\\表"), 0);
    char buffer[32];
    EXPECT_EQ(RegReadDefault(key, buffer, sizeof buffer - 1), 0);
    EXPECT_STREQ(buffer, "値\\表");
    EXPECT_EQ(RegReadDefault(key, buffer, 3), 0); // cut at a whole character
    EXPECT_STREQ(buffer, "値\\");
    EXPECT_EQ(RegReadDefault("Software\\NaloTerbTest\\missing", buffer, 31), -1);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

TEST(Snd, EmptyOrMissingWaveIsRefused)
{
    EXPECT_EQ(SndPlayWave(nullptr, ""), -1);
    EXPECT_NE(SndPlayWave(nullptr, "C:\\no\\such.wav"), 0);
    EXPECT_EQ(SndStop(), 0);
}

TEST(FilOpenAppend, WritesAtTheEndAndReportsAFolderThatIsMissing)
{
    RecorderClear();
    std::string folder = TestFolder("fil_append 追記");
    std::string path = folder + "\\ログ.txt";
    ASSERT_TRUE(TestWriteFile(path, "one\r\n"));
    HANDLE file = FilOpenAppend(path.c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "two\r\n", 5, &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(TestReadFile(path), "one\r\ntwo\r\n");
    file = FilOpenAppend((folder + "\\new.txt").c_str()); // created when missing
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(RecorderBoxes().empty());
    std::string missing = folder + "\\none\\x.txt";
    EXPECT_EQ(FilOpenAppend(missing.c_str()), INVALID_HANDLE_VALUE);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + missing + "”をオープンできません。");
}
