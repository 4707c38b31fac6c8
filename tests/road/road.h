// The whole road of the system, end to end: a sheet designed, printed, filled in, read, corrected,
// tabulated, charted and handed between the three programs, once per database kind. The steps share one
// context; each step fills its own part of it and records its time and result for the summary.
#pragma once
#include <string>
#include <vector>

constexpr int ROAD_SHEETS = 30;    // numbered sheets "０００１" to "００３０"
constexpr int ROAD_QUESTIONS = 10; // check-field questions imported from the question CSV
constexpr int ROAD_CHOICES = 5;    // choices of each question
constexpr int ROAD_ENTRIES = 2;    // entry boxes for handwritten numbers
constexpr int ROAD_DIGITS = 3;     // digits of each entry box

// A box on the printed paper, in millimetres from the paper's top-left corner.
struct RoadBox {
    int page = 1; // 1 or 2 of the sheet
    double x = 0, y = 0, w = 0, h = 0;
};

// Where the sheet printing puts a millimetre of the sheet on the paper: paper = offset + (sheet + shift) x
// scale / 100, the offset being the printer's unprintable margin and the shift the print margin less the
// 5 mm every sheet item is drawn up and left.
struct RoadPrintPlace {
    double offsetX = 0, offsetY = 0;
    double shiftX = -5, shiftY = -5;
    int scale = 100;
};

// What one filled-in sheet says: the answer key (made from a fixed seed), and how its scan is spoiled.
struct RoadAnswer {
    std::string key;                       // "0001".."0030", as the key column holds it
    int choice[ROAD_QUESTIONS];            // 1..ROAD_CHOICES, the one mark of each question
    int digits[ROAD_ENTRIES][ROAD_DIGITS]; // the held-out handwritten digit written in each box
    bool upsideDown = false;               // scanned upside down (two of the sheets)
};

// A bad page for the second run, and the message and ERR log line it must give.
struct RoadBadPage {
    std::string file;   // its file in the scanner's source folder
    std::string why;    // "blank key", "another sheet without marks"
    std::string keptAt; // where it is kept aside until the second run (full path)
};

struct RoadStep {
    std::string name; // "design", "print", "fill", "read", "correct", "tabulate", "relvan", "dovimelk"
    double seconds = 0;
    bool ok = false;
    std::string result; // one line for the summary (figures, or the failure's message)
};

// A timed figure of the summary (the count table, each chart, RELVAN's start).
struct RoadFigure {
    std::string name;
    double seconds = 0;
};

struct RoadContext {
    // Given by the driver before the first step.
    int kind = 0;             // database kind: 1 or 4 (SQLite files) or 2 (PostgreSQL)
    std::string server;       // "127.0.0.1,PORT" for kind 2
    std::string work;         // the fresh working folder (Windows path), made by mktemp -d
    std::string artefacts;    // where the sheet PDF, filled pages, chart PDF and screenshots are kept
    std::string pdfFolder;    // where the PDF printer delivers (Windows path)
    std::string digitsFolder; // the handwritten digits' files (the last 200 of each are held out)
    unsigned seed = 20261215; // the answer key's seed

    // Design: the sheet database, its output table and where its boxes are printed.
    std::string sheetDb; // the sheet database: its definition file
    std::string dataDb;  // the data database holding the output table, by name (beside the sheet, or on the server)
    std::string outputTable;
    std::string keyColumn;                       // the output table's key column
    std::string questionColumns[ROAD_QUESTIONS]; // the check-field questions' columns
    std::string entryColumns[ROAD_ENTRIES];      // the entry boxes' columns
    std::string indexColumn;                     // the index item given in the run dialog
    std::string indexValue;
    RoadBox keyBox;
    RoadBox markBoxes[ROAD_QUESTIONS][ROAD_CHOICES];
    RoadBox digitBoxes[ROAD_ENTRIES][ROAD_DIGITS];
    RoadPrintPlace printPlace; // how the boxes above were placed (the print dialog's margins and scale)
    double imageRatio = 2.95;  // pixels a sheet unit at which a scanned page lies on the sheet (300 dpi)
    // After the design the working folder is the current folder and NaloTerb's program folder (its screen
    // database, layouts and settings copied there); the reading window stays open over the sheet in its
    // sheet-read mode (2), in the reading state, for the steps that follow.

    // Print: the sheet PDF (one page per sheet and side).
    std::string sheetPdf; // its copy kept in the artefacts (Windows path)

    // Fill: the answers and the scanner's source folder.
    std::vector<RoadAnswer> answers;
    std::string scannerFolder;
    std::vector<RoadBadPage> badPages; // kept aside until the second run
    std::string blankPage;             // an unfilled printed sheet as scanned, to register its corner marks

    // Read: what the run stored, compared with the answer key.
    double secondsPerPage = 0; // from the run's own statistics line
    double driverSecondsPerPage = 0;
    int marksRight = 0, marksTotal = 0;
    int digitsRight = 0, digitsTotal = 0;

    // Tabulate: the cells of the cross count table equal to the answer key's counts, and the chart PDF.
    int countsMatched = 0, countsTotal = 0;
    std::string chartPdf;
    std::vector<RoadFigure> figures;

    std::vector<RoadStep> steps;
};

// The steps, in the road's order. Each returns 0, or -1 after recording its failure's message in its step
// (ctx.steps.back()); the driver stops the road at the first failure.
int RoadDesign(RoadContext &ctx);   // road_design.cpp
int RoadPrint(RoadContext &ctx);    // road_design.cpp
int RoadFill(RoadContext &ctx);     // road_fill.cpp
int RoadRead(RoadContext &ctx);     // road_read.cpp (the continuous run, then the second run of bad pages)
int RoadCorrect(RoadContext &ctx);  // road_read.cpp
int RoadTabulate(RoadContext &ctx); // road_tab.cpp
int RoadRelvan(RoadContext &ctx);   // road_tab.cpp
int RoadDovimelk(RoadContext &ctx); // road_tab.cpp

// What a hand writes into a box of a printed page: a held-out handwritten digit 0..9, or -1 for a pencil mark.
struct RoadPen {
    RoadBox box; // on the paper, in millimetres
    int digit = -1;
};
// One printed page (a PBM at 300 dpi) filled in by hand and scanned at dpi (at most 300; shifted, turned,
// specks), written as a 1-bit BMP; without pens, the page scanned straight. The boxes are found at their printed frames
// near where they are given (the whole set moved by up to 3 mm together). 0, or -1 with why.
int RoadFillPage(const std::string &pbm, const std::vector<RoadPen> &pens, const std::string &digitsFolder,
                 unsigned seed, int dpi, const std::string &bmp, std::string &why); // road_fill.cpp

// Opens the step's record in the context (its name, and the clock started).
RoadStep &RoadBeginStep(RoadContext &ctx, const char *name);
// Closes the step's record: its time, its result line; returns 0 when ok, else -1.
int RoadEndStep(RoadContext &ctx, bool ok, const std::string &result);
