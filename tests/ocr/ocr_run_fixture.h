// What the reading-run tests stand on: the imaging kit copied into the test's folder with a scanner source
// "TRAY" (the folder tray), the work and log folders, a sheet of the database under test (key item ID and
// item NAME, one-sided or over two pages), pages fed into the tray, and a recording engine that answers
// from a list and notes which page and side it read.
#pragma once
#include <functional>
#include <string>
#include <vector>

class RunKit
{
  public:
    enum PageKind { PLAIN, FRONT, BACK, NO_MARKS, SPECKED, CUT_MARKS }; // CUT_MARKS: fed 25 rows high, top marks cut
    // Kit, folders, reading state and engine; false when the kit's DLLs cannot be copied.
    bool Open(const std::string &folder);
    void Close();
    // The sheet record of scanner type (1..4) over the output table, its items and index item ID (4
    // characters, the key), read into the reading state at 200 dpi. 0, or -1.
    int Sheet(int scannerType, const char *table, bool twoPages = false);
    // The sheet stored before (by Sheet) read into the reading state, as another desk reads it. 0, or -1.
    int LoadSheet();
    // The sheet asks for its correction marks (registered at the pages' marks).
    void MarksOn();
    // A 200 dpi A4 page in the tray, named in feeding order (or by name); a SPECKED page carries a speck
    // placed by its feeding number, so that no two pages are alike.
    void Feed(const char *label, PageKind kind = PLAIN, const char *name = nullptr);
    // Engine texts, one a recognition call in order.
    void Answer(std::vector<std::string> texts);
    // The engine answers from the page read instead: a SPECKED page of feeding number n gives its key
    // (the first call of a sheet) "%04d" of n and its other item (the second) "%d" of n x 7; with the key
    // numbered by the program (not read: keyRead false) each call is the other item.
    void AnswerByPage(bool keyRead = true);
    // The next page fed carries the feeding number `number` (each desk its own pages).
    void FeedFrom(int number) { fed = number - 1; }
    static std::string PageAnswers(int pages); // the rows "0001,7,;..." of pages 1..pages, as Raw gives them
    // A continuous scanning read (read kind 2, sub-mode 1).
    void Continuous();
    int TrayLeft() const;
    int Done() const;
    int Aside() const; // the pages that stopped a run, set aside in the tray's "stopped"
    void EmptyTray();
    std::string TrayFile(const std::string &name) const { return tray + "\\" + name; }
    std::string AsideFile(const std::string &name) const { return tray + "\\stopped\\" + name; }
    std::string ImageFile(const std::string &name) const { return folder + "\\image\\" + name; }
    // A one-page 1-bit TIFF whose directory chain points back at itself.
    static std::string LoopingTiff(const std::string &folder);
    // "page:front" or "page:back" a call: the page read and whether the front's block was on it.
    std::vector<std::string> calls;
    // Called before each recognition call is answered, with the number of the call (from 1).
    std::function<void(int)> onRead;

  private:
    std::string folder, tray;
    int fed = 0;
};

// Lines of the text made of 100 of the character.
int CountLines(const std::string &text, char c);
