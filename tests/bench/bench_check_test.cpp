// The benchmarks' checks on broken work: rows of a read at the wrong resolution, a cut or foreign PDF, a CSV
// with one wrong cell, too few rounds. Each must end in a FAILED line, never a figure.
#include "bench/bench_check.h"
#include "tests/support/test_host.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

BenchRounds Rounds(std::vector<double> seconds)
{
    BenchRounds r;
    r.seconds = seconds;
    return r;
}

bool Failed(const std::string &line) { return line.find(": FAILED: ") != std::string::npos; }

// A PDF of `pages` pages, each with one line of text ("page N" and, on the last, `last`).
std::string MakePdf(int pages, const std::string &last)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    int font = 3;
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int p = 1; p <= pages; p++) {
        std::string text = "page " + std::to_string(p) + (p == pages ? " " + last : "");
        std::string stream = "BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET";
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
        int content = (int)objects.size();
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + std::to_string(content) +
                          " 0 R /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); i++) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[32];
        snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

bool Write(const std::string &hostPath, const std::string &bytes)
{
    FILE *f = fopen(TestHostPath(hostPath).c_str(), "wb");
    bool written = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return f && fclose(f) == 0 && written;
}

class BenchCheckTest : public ::testing::Test
{
  protected:
    std::string folder = "/tmp/bench_check_test_" + std::to_string(GetCurrentProcessId());
    void SetUp() override { CreateDirectoryA(TestHostPath(folder).c_str(), nullptr); }
    void TearDown() override
    {
        for (const auto &file : BenchPdfFiles(folder))
            DeleteFileA(TestHostPath(folder + "/" + file.first).c_str());
        RemoveDirectoryA(TestHostPath(folder).c_str());
    }
};

} // namespace

TEST_F(BenchCheckTest, MediansSpreadAndTooFewRounds)
{
    BenchRounds r = Rounds({0.5, 0.1, 0.3, 0.2, 0.4});
    EXPECT_DOUBLE_EQ(r.Median(), 0.3);
    EXPECT_DOUBLE_EQ(r.Min(), 0.1);
    EXPECT_DOUBLE_EQ(r.Max(), 0.5);
    EXPECT_DOUBLE_EQ(Rounds({4, 1, 2, 3, 5, 6}).Median(), 3.5);
    BenchVerdict sound;
    std::string line = BenchFigure("read", sound, r, &r, "at most 1.5");
    EXPECT_FALSE(Failed(line)) << line;
    EXPECT_NE(line.find("median 0.300 s (min 0.100, max 0.500, 5 rounds)"), std::string::npos) << line;
    EXPECT_NE(line.find("ratio of medians 1.00"), std::string::npos) << line;
    // Times under a tenth of a second show in milliseconds.
    line = BenchFigure("page", sound, Rounds({0.0021, 0.0019, 0.002, 0.0022, 0.0018}), nullptr, "");
    EXPECT_NE(line.find("median 2.000 ms (min 1.800, max 2.200, 5 rounds)"), std::string::npos) << line;
    // Four rounds, or a floor of four, are too few for a figure.
    BenchRounds four = Rounds({0.1, 0.2, 0.3, 0.4});
    EXPECT_TRUE(Failed(BenchFigure("read", sound, four, nullptr, "")));
    EXPECT_TRUE(Failed(BenchFigure("read", sound, r, &four, "")));
    EXPECT_GE(BenchLoad(), 0.0); // the host's load average is readable under Wine
}

// A read at 200 dpi of pages scanned at 300: the rows are there, their values junk.
TEST_F(BenchCheckTest, RowsOfAWrongResolutionFail)
{
    std::vector<std::string> columns = {"ID", "D1", "D2", "M01"};
    std::vector<BenchRow> control = {{"1", "4837826932", "1234567890", "3"}, {"2", "5511230987", "0987654321", "7"}};
    std::vector<BenchRow> junk = {{"1", "    0 0", "", ""}, {"2", "    0 0", "", ""}};
    std::string why = BenchCompareRows(junk, control, columns);
    EXPECT_EQ(why, "row 1, D1: \"    0 0\" where the control has \"4837826932\"");
    BenchVerdict check;
    check.Fail(why);
    std::string line = BenchFigure("read of all pages", check, Rounds({1, 1, 1, 1, 1}), nullptr, "");
    EXPECT_TRUE(Failed(line)) << line;
    EXPECT_EQ(line.find("median"), std::string::npos) << line;
    // One mark wrong, a row missing, and the same rows.
    std::vector<BenchRow> mark = control;
    mark[1][3] = "1";
    EXPECT_EQ(BenchCompareRows(mark, control, columns), "row 2, M01: \"1\" where the control has \"7\"");
    EXPECT_EQ(BenchCompareRows({control[0]}, control, columns), "1 rows where the control has 2");
    EXPECT_EQ(BenchCompareRows(control, control, columns), "");
}

// Digits read off pages scanned at another resolution: a few right by chance, far below a sound read.
TEST_F(BenchCheckTest, AReadFarBelowItsShareFails)
{
    EXPECT_EQ(BenchCheckShare("digits", 1985, 2000, 95), "");
    std::string why = BenchCheckShare("digits", 210, 2000, 95);
    EXPECT_EQ(why, "digits: 210 of 2000 right (10.5 %), below 95.0 %");
    EXPECT_NE(BenchCheckShare("marks", 0, 0, 99), ""); // nothing read is no sound read
    BenchVerdict check;
    check.Fail(why);
    EXPECT_TRUE(Failed(BenchFigure("time per page", check, Rounds({1, 1, 1, 1, 1}), nullptr, "")));
}

TEST_F(BenchCheckTest, AWrongCsvCellFails)
{
    std::string floor = "\"Q1\",\"計\"\r\n\"A\",123\r\n\"B, \"\"b\"\"\",45\r\n";
    EXPECT_EQ(BenchCsvCells(floor)[2][0], "B, \"b\"");
    EXPECT_EQ(BenchCompareCsv(floor, floor), "");
    std::string wrong = "\"Q1\",\"計\"\r\n\"A\",124\r\n\"B, \"\"b\"\"\",45\r\n";
    std::string why = BenchCompareCsv(wrong, floor);
    EXPECT_EQ(why, "line 2, cell 2: \"124\" where the floor wrote \"123\"");
    BenchVerdict check;
    check.Fail(why);
    EXPECT_TRUE(Failed(BenchFigure("CSV", check, Rounds({1, 1, 1, 1, 1}), nullptr, "")));
    EXPECT_EQ(BenchCompareCsv(floor.substr(0, floor.rfind("\"B")), floor), "2 lines where the floor wrote 3");

    // A count table's blocks: a question's text line, labels, codes, then lines of counts after their labels.
    std::string table = "Q,\r\nA,B\r\n1,2\r\n10,20,30\r\n33.3,66.7,\r\n"
                        ",,Q,\r\nQ51,Q52,A,B\r\n,,1,2\r\na,v,3,4,7\r\n,w,5,6,11\r\n";
    std::vector<std::vector<BenchRow>> counted = {{{"10", "20"}}, {{"5", "6"}, {"3", "4"}}};
    EXPECT_EQ(BenchFindCounts(table, "Q", counted), "");
    std::string wrongCell = table;
    wrongCell.replace(wrongCell.find(",w,5"), 4, ",w,8");
    why = BenchFindCounts(wrongCell, "Q", counted);
    EXPECT_EQ(why, "block 2: no line of counts 5,6, as counted apart");
    check = BenchVerdict();
    check.Fail(why);
    EXPECT_TRUE(Failed(BenchFigure("CSV of the cross table", check, Rounds({1, 1, 1, 1, 1}), nullptr, "")));
    EXPECT_NE(BenchFindCounts(table.substr(0, table.rfind(",,Q,")), "Q", counted).find("1 blocks"), std::string::npos);
}

TEST_F(BenchCheckTest, ACutOrForeignPdfFails)
{
    std::string pdf = MakePdf(3, "20-359 77-0p");
    std::string whole = folder + "/whole.pdf", cut = folder + "/cut.pdf";
    ASSERT_TRUE(Write(whole, pdf));
    ASSERT_TRUE(Write(cut, pdf.substr(0, pdf.size() * 2 / 3)));
    EXPECT_EQ(BenchCheckPdf(whole, 3, {"77-0p", "20-359"}), "");
    EXPECT_NE(BenchCheckPdf(cut, 3, {"77-0p"}).find("no end marker"), std::string::npos);
    EXPECT_NE(BenchCheckPdf(whole, 4, {"77-0p"}).find("has 3 pages where 4 were printed"), std::string::npos);
    // An earlier run's job: its stamp is not this round's; the last page's text only on the last page.
    EXPECT_NE(BenchCheckPdf(whole, 3, {"77-1p"}).find("does not read back \"77-1p\""), std::string::npos);
    EXPECT_EQ(BenchCheckPdf(whole, 3, {"20-359"}, "page 1"), "");
    EXPECT_NE(BenchCheckPdf(whole, 3, {"20-359"}, "77-1p").find("is not this job's"), std::string::npos);
    EXPECT_NE(BenchCheckPdf(whole, 3, {"page 1"}, "page 2").find("does not read back \"page 1\""), std::string::npos);

    // Waiting for the job: a file there before is not it; a cut one is never taken; the whole one written after
    // the snapshot is, with the time of its last byte.
    auto before = BenchPdfFiles(folder);
    ASSERT_TRUE(Write(folder + "/later.pdf", pdf.substr(0, pdf.size() / 2)));
    double lastByte = 0;
    std::string why = BenchAwaitPdf(folder, before, 3, 3, {"77-0p"}, &lastByte);
    EXPECT_NE(why.find("not complete"), std::string::npos) << why;
    before = BenchPdfFiles(folder);
    double start = BenchWallClock();
    ASSERT_TRUE(Write(folder + "/later.pdf", pdf));
    EXPECT_EQ(BenchAwaitPdf(folder, before, 20, 3, {"77-0p"}, &lastByte), "");
    EXPECT_NEAR(lastByte, start, 5.0);
    before = BenchPdfFiles(folder);
    EXPECT_NE(BenchAwaitPdf(folder, before, 2, 3, {"77-0p"}, &lastByte).find("no PDF arrived"), std::string::npos);
}
