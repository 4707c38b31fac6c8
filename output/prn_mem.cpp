// The print settings of the run (g_prn) and the .MEM file that keeps them per job name: one line of 33
// comma-separated fields per job, the job saved last first. A save writes the whole new file as "PRWORK"
// and only then puts it in the .MEM file's place, so a failed save leaves the old settings whole.
#include "output/prn.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/screen/scr.h"
#include "output/out_dev.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

PrnSettings g_prn;
PrnFlags g_prnFlags;

int PrnDisplayMode(int previous)
{
    const char *flags = g_prnFlags.counts;
    bool counts = flags[0] == '1', percents = flags[0] && flags[1] == '1';
    return counts && percents ? 2 : counts ? 0 : percents ? 1 : previous;
}

constexpr int PRN_FIELD_SIZE = PRN_PATH_SIZE;   // one field as read from a line: the longest text whole
constexpr const char *PRN_WORK_FILE = "PRWORK"; // scratch file of a rewrite, in the current folder

static int s_writeFault; // test seam: line writes until one fails (1 the next), 0 never

int PrnJobKind() { return g_out.jobKind; }
void PrnSetJobKind(int kind) { g_out.jobKind = kind; }
void PrnSetWriteFault(int line) { s_writeFault = line; }

// Leading decimal digits (a sign allowed); none give 0.
static int PrnInt(const char *text) { return (int)strtol(text, nullptr, 10); }

// Where field i of a record lives: a text of a size, or an int.
struct PrnSlot {
    char *text;
    size_t size;
    int *number;
};

static PrnSlot PrnSlotOf(PrnSettings &r, int field)
{
    int *ints[PRN_FIELDS + 1] = {nullptr, nullptr, nullptr,   nullptr,    nullptr,    &r.tmgn,    &r.inji,
                                 &r.lmgn, &r.line, &r.lpch,   &r.spare10, &r.spare11, &r.spare12, nullptr,
                                 &r.lwid, &r.lhig, &r.rcnt,   &r.lcnt,    &r.rspc,    &r.gspc,    &r.ymgn,
                                 &r.xmgn, &r.wprn, &r.notch,  &r.tmax,    &r.tmin,    &r.psort,   &r.spare27,
                                 nullptr, nullptr, &r.ttlput, &r.noput,   &r.saidai,  &r.labstt};
    switch (field) {
    case 1:
        return {r.name, sizeof r.name, nullptr};
    case 2:
        return {r.sno, sizeof r.sno, nullptr};
    case 3:
        return {r.eno, sizeof r.eno, nullptr};
    case 4:
        return {r.yosi, sizeof r.yosi, nullptr};
    case 28:
        return {r.prfield, sizeof r.prfield, nullptr};
    case 29:
        return {r.imgpath, sizeof r.imgpath, nullptr};
    default:
        return {nullptr, 0, field >= 1 && field <= PRN_FIELDS ? ints[field] : nullptr};
    }
}

// The zoom as written: one decimal, or every digit when one decimal would not fit a field ("inf", "nan"
// for what is no number), so that what a damaged file held comes back the same.
static std::string PrnZoomText(double zoom)
{
    char text[40];
    if (std::isnan(zoom))
        return "nan";
    if (std::isinf(zoom))
        return zoom > 0 ? "inf" : "-inf";
    snprintf(text, sizeof text, fabs(zoom) < 1e15 ? "%.1f" : "%.17g", zoom);
    return text;
}

static double PrnZoomOf(const char *text)
{
    while (*text == ' ')
        text++;
    const char *digits = *text == '-' || *text == '+' ? text + 1 : text;
    if (_strnicmp(digits, "nan", 3) == 0)
        return NAN;
    if (_strnicmp(digits, "inf", 3) == 0)
        return *text == '-' ? -INFINITY : INFINITY;
    return atof(text);
}

static void PrnSetFieldOf(PrnSettings &r, int field, const char *text)
{
    if (field == 13) {
        r.zoom = PrnZoomOf(text);
        return;
    }
    PrnSlot slot = PrnSlotOf(r, field);
    if (slot.text)
        StrCopy(slot.text, slot.size, text);
    else if (field == 18 || field == 19)
        *slot.number = 0; // the gaps live in TESK_PRN, never in the .MEM line
    else if (slot.number)
        *slot.number = PrnInt(text);
}

void PrnSetField(int field, const char *text) { PrnSetFieldOf(g_prn, field, text ? text : ""); }

// Reads the fields of a line into the record; the job name of the line (field 1) into name.
static void PrnReadLine(PrnSettings &r, const char *line, char *name, size_t nameSize)
{
    CsvScanner scanner;
    char field[PRN_FIELD_SIZE];
    name[0] = '\0';
    for (int i = 1; i <= PRN_FIELDS; i++) {
        int next = CsvNextFieldOn(scanner, field, PRN_FIELD_SIZE - 1, line);
        if (next == -2)
            break; // a field too long for any column: the line is foreign from here on
        if (i == 1)
            StrCopy(name, nameSize, field);
        PrnSetFieldOf(r, i, field);
        if (next < 0)
            break;
    }
}

// The job name of a line: its first field.
static void PrnLineName(const char *line, char *name, size_t size)
{
    CsvScanner scanner;
    char field[PRN_FIELD_SIZE];
    int next = CsvNextFieldOn(scanner, field, PRN_FIELD_SIZE - 1, line);
    StrCopy(name, size, next == -2 ? "" : field);
}

// The defaults of a job without a line, by the job kind.
static void PrnDefaults(const char *job)
{
    int kind = PrnJobKind();
    bool labels = kind == 4 || kind == 15;
    bool relvan = ScrIsRelvan();
    StrCopy(g_prn.name, sizeof g_prn.name, job);
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, kind == 17 ? "はがき" : "Ａ４縦");
    g_prn.ttlput = 0;
    g_prn.noput = relvan ? 0 : 1;
    g_prn.line = 50;
    g_prn.psort = 1;
    g_prn.zoom = 1.0;
    g_prn.inji = 10;
    g_prn.notch = 10;
    g_prn.lpch = 1;
    if (relvan) {
        g_prn.tmgn = g_prn.lmgn = 10;
        labels = false;
    } else {
        g_prn.tmgn = labels ? 24 : 14;
        g_prn.lmgn = labels ? 20 : 14;
    }
    g_prn.lwid = labels ? 85 : 91;
    g_prn.lhig = labels ? 42 : 55;
    g_prn.lcnt = labels ? 6 : 5;
    g_prn.ymgn = labels ? 4 : 11;
    g_prn.xmgn = labels ? 4 : 13;
    if (!relvan && kind == 15)
        g_prn.labstt = 1;
    g_prn.rcnt = 2;
    g_prn.tmax = 100;
    g_prn.tmin = 0;
    g_prn.wprn = -1;
    g_prn.imgpath[0] = '\0';
}

// One line of the file without its line end; false at the end. Over-long lines are cut at a whole character.
static bool PrnNextLine(FILE *file, char *line, int size)
{
    if (!FilReadLine(file, line, size))
        return false;
    StrCutWhole(line);
    return true;
}

int PrnLoadSettings(const char *job)
{
    char key[PRN_NAME_SIZE]; // the job name as a line keeps it
    StrCopy(key, sizeof key, job ? job : "");
    job = key;
    FILE *file = fopen(ScrMemName(), "rb");
    if (file) {
        char line[PRN_LINE_SIZE], name[PRN_FIELD_SIZE];
        while (PrnNextLine(file, line, sizeof line)) {
            PrnLineName(line, name, sizeof name);
            if (strcmp(name, job) == 0) {
                PrnReadLine(g_prn, line, name, sizeof name);
                fclose(file);
                return 0;
            }
        }
        fclose(file);
    }
    PrnDefaults(job);
    return 0;
}

// A text field as the comma tokenizer reads it back: in double quotes when it holds a comma.
static std::string PrnTextField(const char *text)
{
    return strchr(text, ',') ? "\"" + std::string(text) + "\"" : std::string(text);
}

bool PrnTextKept(const char *text) { return !strchr(text, '"'); }

static int PrnWriteLine(FILE *file, const std::string &line)
{
    if (s_writeFault > 0 && --s_writeFault == 0)
        return -1;
    return fputs(line.c_str(), file) >= 0 && fputs("\r\n", file) >= 0 ? 0 : -1;
}

static int PrnWriteRecord(FILE *file, PrnSettings r)
{
    std::string line;
    for (int i = 1; i <= PRN_FIELDS; i++) {
        if (i > 1)
            line += ',';
        PrnSlot slot = PrnSlotOf(r, i);
        if (i == 13)
            line += PrnZoomText(r.zoom);
        else if (i == 18 || i == 19)
            line += '0'; // the gaps live in TESK_PRN, never in the .MEM line
        else if (slot.text)
            line += PrnTextField(slot.text);
        else
            line += std::to_string(*slot.number);
    }
    return PrnWriteLine(file, line);
}

int PrnWriteSettings(FILE *file) { return PrnWriteRecord(file, g_prn); }

// Copies every line of the .MEM file but the job's own into the scratch file, normalised. A line whose
// name no job can have (longer than a job name) is copied as it stands: cut to a job name it would take
// the place of another job's line.
static int PrnCopyOtherLines(FILE *work, const char *job)
{
    FILE *file = fopen(ScrMemName(), "rb");
    if (!file)
        return 0; // no file yet: the job's line alone
    PrnSettings scratch = g_prn;
    char line[PRN_LINE_SIZE], name[PRN_FIELD_SIZE];
    int result = 0;
    while (result == 0 && PrnNextLine(file, line, sizeof line)) {
        if (!line[0])
            continue;
        PrnLineName(line, name, sizeof name);
        if (strlen(name) >= sizeof scratch.name) {
            result = PrnWriteLine(work, line);
            continue;
        }
        PrnReadLine(scratch, line, name, sizeof name);
        if (strcmp(name, job) != 0)
            result = PrnWriteRecord(work, scratch);
    }
    fclose(file);
    return result;
}

int PrnSaveSettings(const char *job)
{
    StrCopy(g_prn.name, sizeof g_prn.name, job ? job : "");
    job = g_prn.name; // the name as the line keeps it, so that a long name finds its own line
    FILE *work = fopen(PRN_WORK_FILE, "wb");
    bool written = work && PrnWriteRecord(work, g_prn) == 0 && PrnCopyOtherLines(work, job) == 0;
    if (work && fflush(work) != 0)
        written = false;
    if (work && fclose(work) != 0)
        written = false;
    if (written && !MoveFileExA(PRN_WORK_FILE, ScrMemName(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        written = false;
    if (!written) {
        if (work)
            DeleteFileA(PRN_WORK_FILE);
        MsgError("", "印刷設定ファイル“%s”を保存できません。", ScrMemName());
        return -1;
    }
    return 0;
}
