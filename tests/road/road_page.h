// A printed PDF read back through the host's poppler tools: its page count, each page's text and each page
// rendered at 300 dpi as a 1-bit page, where ink is looked for in millimetres from the paper's top-left.
#pragma once
#include "framework/controls/ctl.h"
#include "tests/road/road.h"
#include <string>
#include <vector>

class RoadPage
{
  public:
    static constexpr double DPI = 300;
    // A PBM (P4) file's bytes; false when they are no whole page.
    bool Load(const std::string &bytes);
    bool Black(int x, int y) const;
    int Width() const { return width; }
    int Height() const { return height; }
    // The centre of the ink in a square of half side half (mm) around a point (mm); false when it holds less
    // than a square millimetre of ink.
    bool InkCentre(double xMm, double yMm, double half, double &cx, double &cy) const;
    // Ink within tolerance (mm) of each of the box's four edges, and (when empty) none in the middle half of
    // the box: its printed frame.
    bool FrameAt(const RoadBox &box, double tolerance, bool empty) const;

  private:
    int width = 0, height = 0;
    size_t rowBytes = 0;
    std::vector<unsigned char> bits;
    bool InkInRect(double x1, double y1, double x2, double y2) const;
};

class RoadPdf
{
  public:
    // The PDF and a scratch folder, both host paths.
    RoadPdf(const std::string &pdf, const std::string &scratch) : pdf(pdf), scratch(scratch) {}
    // The page count, -1 when it cannot be read.
    int Pages();
    // The page's text without blanks and line ends.
    std::string Text(int page);
    // The words of the page whose middle lies within the box (mm, widened by a millimetre), left to right.
    std::string TextIn(int page, const RoadBox &box);
    // The page at 300 dpi; false when it could not be rendered.
    bool Render(int page, RoadPage &out);

  private:
    std::string pdf, scratch;
    std::vector<std::string> texts;
    struct Word {
        double x, y; // its middle, mm
        std::string text;
    };
    std::vector<std::vector<Word>> words;
    int pages = -2;
    bool rendered = false;
};

// The physical offset of the default printer's page, in millimetres. false when it has none.
bool PrinterOffset(double &x, double &y);
// Box n of an item of the sheet screen as the sheet printing places it: the item at its sheet position less
// the 5 mm every sheet item is drawn up and left, plus the print margins, the boxes a box and a gap apart,
// all scaled about the printable area's corner, which lies at the printer's physical offset.
RoadBox PrintedBox(const CtlEntry &e, int n, const RoadPrintPlace &place);
