// The benchmarks' medians, load and checks of their work. The PDF read-back runs pdfinfo and pdftotext on the host.
#include "bench/bench_check.h"
#include "tests/support/test_host.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

// Sums up timed rounds, prints them as figures beside a floor, and checks that the measured work
// came out right. The checks share one convention: they return an empty string when the work is
// right, else the first difference as text, which BenchVerdict::Fail can keep and BenchFigure
// prints in place of the times. Rows and CSV texts are compared cell by cell, and count tables are
// matched block by block. For printing, BenchAwaitPdf compares snapshots from BenchPdfFiles until
// a new file settles, then hands it to BenchCheckPdf, which reads it back through host commands
// and scratch files. Load and processor time come from the host's /proc, reached through drive Z:.
double BenchRounds::Median() const
{
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    size_t n = sorted.size();
    return n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double BenchRounds::Min() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }

double BenchRounds::Max() const { return seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end()); }

// Reads in chunks until fread returns nothing, so it needs no size beforehand; files under /proc
// report none. An empty file and an unreadable one both give an empty text, and only *read tells
// them apart.
std::string BenchReadFile(const std::string &path, bool *read)
{
    std::string text;
    FILE *f = fopen(path.c_str(), "rb");
    if (read)
        *read = f != nullptr;
    if (!f)
        return text;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    fclose(f);
    return text;
}

double BenchLoad()
{
    bool read = false;
    std::string text = BenchReadFile("Z:\\proc\\loadavg", &read);
    return read && !text.empty() ? atof(text.c_str()) : -1;
}

// Fields of /proc/PID/stat after the command's name: [0] state, [1] parent, ... [11] utime, [12] stime,
// [13] cutime, [14] cstime (clock ticks).
static std::vector<long long> ProcStat(long pid)
{
    // A process that has ended since it was listed has no stat file: the text is empty, no ')' is
    // found and the caller gets an empty vector, which it must check by size.
    std::string text = BenchReadFile("Z:\\proc\\" + std::to_string(pid) + "\\stat");
    std::vector<long long> fields;
    // The command's name stands in parentheses and may itself hold spaces or ')', so the fields
    // are counted from the last ')' and not from the start of the line.
    size_t at = text.rfind(')');
    if (at == std::string::npos)
        return fields;
    for (const char *p = text.c_str() + at + 2; *p;) {
        // The state is a letter and is stored as 0, which keeps the later fields at their fixed
        // indexes.
        fields.push_back(*p >= '0' && *p <= '9' ? atoll(p) : (*p == '-' ? atoll(p) : 0));
        const char *space = strchr(p, ' ');
        if (!space)
            break;
        p = space + 1;
    }
    return fields;
}

// Takes the backend's parent as the server process, then adds up the server's own time, the time
// of the children it has reaped, and the time of its children still alive. The result is a running
// total since the server started, so a benchmark's cost is the difference of two calls.
double BenchClusterCpu(long backendPid)
{
    std::vector<long long> backend = ProcStat(backendPid);
    if (backend.size() < 15)
        return -1;
    long long server = backend[1];
    std::vector<long long> top = ProcStat((long)server);
    if (top.size() < 15)
        return -1;
    // cutime and cstime hold the time of children already waited for. Without them the work of a
    // backend that has ended would drop out of the total.
    long long ticks = top[11] + top[12] + top[13] + top[14];
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    do {
        // Names in /proc that are not process ids, such as "meminfo" or ".", turn into 0 here and
        // are skipped.
        long pid = atol(found.cFileName);
        if (pid <= 0)
            continue;
        std::vector<long long> f = ProcStat(pid);
        // Only direct children of the server count, each with its own utime and stime.
        if (f.size() >= 15 && f[1] == server)
            ticks += f[11] + f[12];
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return (double)ticks / 100.0; // USER_HZ
}

void BenchPrintLoad(const char *when)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    double load = BenchLoad();
    if (load < 0)
        printf("machine load %s: unknown (%lu cores)\n", when, info.dwNumberOfProcessors);
    else
        printf("machine load %s: %.2f (1-minute average, %lu cores)\n", when, load, info.dwNumberOfProcessors);
}

std::string BenchSpread(const BenchRounds &r, double scale, const char *unit)
{
    char text[160];
    snprintf(text, sizeof text, "median %.3f %s (min %.3f, max %.3f, %zu rounds)", r.Median() * scale, unit,
             r.Min() * scale, r.Max() * scale, r.Count());
    return text;
}

// A later failure never replaces the first. An empty reason becomes "unknown", because an empty
// failure text is what Ok() takes for success.
bool BenchVerdict::Fail(const std::string &why)
{
    if (failure.empty())
        failure = why.empty() ? "unknown" : why;
    return false;
}

std::string BenchFigure(const char *what, const BenchVerdict &check, const BenchRounds &measured,
                        const BenchRounds *floor, const char *goal)
{
    std::string line = std::string(what) + ": ";
    // The caller's verdict is const, so a shortage of rounds is noted on a copy. Since Fail keeps
    // the first reason, a check that already failed is still the one printed.
    BenchVerdict v = check;
    if (measured.Count() < (size_t)BENCH_ROUNDS || (floor && floor->Count() < (size_t)BENCH_ROUNDS))
        v.Fail("fewer than " + std::to_string(BENCH_ROUNDS) + " rounds");
    if (!v.Ok()) {
        line += "FAILED: " + v.failure;
    } else {
        // Times under a tenth of a second in milliseconds, so that their digits show.
        auto spread = [](const BenchRounds &r) { return r.Max() < 0.1 ? BenchSpread(r, 1000, "ms") : BenchSpread(r); };
        line += spread(measured);
        if (floor) {
            char ratio[64];
            double f = floor->Median();
            // A floor whose median is 0 gives a ratio of 0.00 instead of a division by zero.
            snprintf(ratio, sizeof ratio, "; ratio of medians %.2f", f > 0 ? measured.Median() / f : 0.0);
            line += "; floor " + spread(*floor) + ratio;
        }
        if (goal && goal[0])
            line += std::string(" (goal: ") + goal + ")";
        double load = BenchLoad();
        char at[48];
        snprintf(at, sizeof at, "; load %.2f", load);
        // BenchLoad gives -1 when the load cannot be read, and the line then ends without one.
        if (load >= 0)
            line += at;
    }
    printf("%s\n", line.c_str());
    fflush(stdout);
    return line;
}

std::string BenchCompareRows(const std::vector<BenchRow> &got, const std::vector<BenchRow> &want,
                             const std::vector<std::string> &columns)
{
    // Only the rows both sides have are compared here. A difference in their number is reported
    // after these agree, so a wrong value is named before a missing row.
    for (size_t r = 0; r < std::min(got.size(), want.size()); r++) {
        const BenchRow &g = got[r], &w = want[r];
        // Running to the wider row makes a missing or surplus cell show up as a difference against
        // "(none)".
        for (size_t c = 0; c < std::max(g.size(), w.size()); c++) {
            std::string a = c < g.size() ? g[c] : "(none)", b = c < w.size() ? w[c] : "(none)";
            if (a != b) {
                std::string column = c < columns.size() ? columns[c] : "column " + std::to_string(c + 1);
                std::string key = w.empty() ? std::to_string(r + 1) : w[0];
                return "row " + key + ", " + column + ": \"" + a + "\" where the control has \"" + b + "\"";
            }
        }
    }
    if (got.size() != want.size())
        return std::to_string(got.size()) + " rows where the control has " + std::to_string(want.size());
    return "";
}

std::string BenchCheckShare(const char *what, long right, long total, double least)
{
    double share = total > 0 ? 100.0 * right / total : 0;
    if (total > 0 && share >= least)
        return "";
    char text[200];
    snprintf(text, sizeof text, "%s: %ld of %ld right (%.1f %%), below %.1f %%", what, right, total, share, least);
    return text;
}

// Walks the text once with a flag for being inside quotes, where commas and line ends are ordinary
// characters. The line a,"b""c" gives the two cells a and b"c. A blank line gives a row with one
// empty cell, so row numbers keep pace with the lines outside quoted cells.
std::vector<BenchRow> BenchCsvCells(const std::string &text)
{
    std::vector<BenchRow> rows;
    BenchRow row;
    std::string cell;
    // any records that the current line has begun, even if its cells are empty. It lets a last
    // line without a line end such as "a," still give two cells, while a text that ends in a line
    // end gets no extra row.
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); i++) {
        char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += '"', i++;
            else if (ch == '"')
                quoted = false;
            else
                cell += ch;
            continue;
        }
        if (ch == '"') {
            quoted = any = true;
        } else if (ch == ',') {
            row.push_back(cell), cell.clear(), any = true;
        } else if (ch == '\r' || ch == '\n') {
            // CR LF is taken as one line end; without skipping the LF, each such line would be
            // followed by an empty row.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
            row.push_back(cell), cell.clear();
            rows.push_back(row), row.clear();
            any = false;
        } else {
            cell += ch, any = true;
        }
    }
    if (any || !cell.empty()) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

std::string BenchCompareCsv(const std::string &got, const std::string &want)
{
    std::vector<BenchRow> g = BenchCsvCells(got), w = BenchCsvCells(want);
    for (size_t r = 0; r < std::min(g.size(), w.size()); r++)
        for (size_t c = 0; c < std::max(g[r].size(), w[r].size()); c++) {
            std::string a = c < g[r].size() ? g[r][c] : "(none)", b = c < w[r].size() ? w[r][c] : "(none)";
            if (a != b)
                return "line " + std::to_string(r + 1) + ", cell " + std::to_string(c + 1) + ": \"" + a +
                       "\" where the floor wrote \"" + b + "\"";
        }
    if (g.size() != w.size())
        return std::to_string(g.size()) + " lines where the floor wrote " + std::to_string(w.size());
    return "";
}

static bool IsWholeNumber(const std::string &cell)
{
    return !cell.empty() && strspn(cell.c_str(), "0123456789") == cell.size();
}

// Works in two passes: the CSV is first cut into blocks of number rows, then each wanted row is
// looked up in its block and struck out. The order of lines within a block does not matter, but
// the order of the blocks does.
std::string BenchFindCounts(const std::string &csv, const std::string &blockHead,
                            const std::vector<std::vector<BenchRow>> &want)
{
    std::vector<BenchRow> rows = BenchCsvCells(csv);
    std::vector<std::vector<BenchRow>> blocks; // each block's lines from their first whole number on
    for (const BenchRow &row : rows) {
        // A block's head: its one non-empty cell (a cross table's stands after the axes' blank cells).
        size_t filled = 0, at = 0;
        for (size_t c = 0; c < row.size(); c++)
            if (!row[c].empty())
                filled++, at = c;
        if (filled == 1 && row[at] == blockHead) {
            blocks.emplace_back();
            continue;
        }
        // Label cells before the first whole number are dropped. Lines without a whole number, and
        // lines ahead of the first block head, are left out.
        size_t first = 0;
        while (first < row.size() && !IsWholeNumber(row[first]))
            first++;
        if (!blocks.empty() && first < row.size())
            blocks.back().emplace_back(row.begin() + (long)first, row.end());
    }
    // The numbers of blocks must agree before the loop below, which uses one index for both lists.
    if (blocks.size() != want.size())
        return std::to_string(blocks.size()) + " blocks \"" + blockHead + "\" where " + std::to_string(want.size()) +
               " were counted";
    for (size_t b = 0; b < want.size(); b++) {
        // A multiset keeps equal lines apart: if two wanted rows are both "3,0,", the block must
        // hold two such lines, as each match erases one.
        std::multiset<std::string> lines; // the block's lines cut to the width of its counts
        size_t width = want[b].empty() ? 0 : want[b][0].size();
        for (const BenchRow &line : blocks[b]) {
            if (line.size() < width)
                continue;
            std::string joined;
            // Cells beyond the counts, such as totals or percentages to their right, are cut off.
            // The comma after each cell keeps 1 and 23 distinct from 12 and 3.
            for (size_t c = 0; c < width; c++)
                joined += line[c] + ",";
            lines.insert(joined);
        }
        for (const BenchRow &w : want[b]) {
            std::string joined;
            for (const std::string &cell : w)
                joined += cell + ",";
            auto found = lines.find(joined);
            if (found == lines.end())
                return "block " + std::to_string(b + 1) + ": no line of counts " + joined + " as counted apart";
            lines.erase(found);
        }
    }
    return "";
}

// A FILETIME counts units of 100 ns, hence the division by 1e7. BenchAwaitPdf scales a file's last
// write in the same way, so the two can be subtracted.
double BenchWallClock()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (double)(((unsigned long long)now.dwHighDateTime << 32) | now.dwLowDateTime) / 1e7;
}

std::string BenchHostPath(const std::string &windowsPath)
{
    if (windowsPath.size() < 2 || (windowsPath[0] != 'Z' && windowsPath[0] != 'z') || windowsPath[1] != ':')
        return windowsPath;
    std::string host = windowsPath.substr(2);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host.empty() ? "/" : host;
}

// A folder that cannot be listed gives the same empty map as one without PDF files.
std::map<std::string, BenchPdfState> BenchPdfFiles(const std::string &hostFolder)
{
    std::map<std::string, BenchPdfState> files;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((TestHostPath(hostFolder) + "\\*.pdf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        BenchPdfState &s = files[found.cFileName];
        s.size = ((unsigned long long)found.nFileSizeHigh << 32) | found.nFileSizeLow;
        s.written =
            ((unsigned long long)found.ftLastWriteTime.dwHighDateTime << 32) | found.ftLastWriteTime.dwLowDateTime;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return files;
}

// A scratch folder of this process on the host for the read-back's files.
static std::string BenchScratch()
{
    // The process id in the name keeps benchmarks running at the same time out of each other's
    // files. If the folder already exists the creation fails without harm and the folder is used
    // as it is.
    std::string folder = "/tmp/bench_check_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(TestHostPath(folder).c_str(), nullptr);
    return folder;
}

// Drops ASCII white space and form feeds byte by byte. That cannot split a UTF-8 character, whose
// further bytes all lie above the ASCII range.
static std::string WithoutSpaces(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            out += c;
    return out;
}

std::string BenchCheckPdf(const std::string &hostPath, int pages, const std::vector<std::string> &lastPageTexts,
                          const std::string &stamp)
{
    std::string tail = BenchReadFile(TestHostPath(hostPath));
    // The marker is looked for in the last 64 bytes only, as an updated PDF can hold earlier ones
    // further up. BenchAwaitPdf searches the returned text for "end marker" to tell an unfinished
    // file from a wrong one, so those words must stay.
    if (tail.size() < 5 || tail.find("%%EOF", tail.size() > 64 ? tail.size() - 64 : 0) == std::string::npos)
        return hostPath + " has no end marker (cut)";
    std::string scratch = BenchScratch(), info = scratch + "/pdfinfo.txt", text = scratch + "/lastpage.txt";
    // Results left by an earlier check are removed first, so that a command that writes nothing is
    // not judged by old text.
    DeleteFileA(TestHostPath(info).c_str());
    DeleteFileA(TestHostPath(text).c_str());
    if (!TestRunHost("pdfinfo " + TestShellWord(hostPath) + " > " + TestShellWord(info) + " 2>/dev/null", scratch))
        return "pdfinfo did not run on the host";
    std::string about = BenchReadFile(TestHostPath(info));
    // The scratch files go as soon as read: nothing is left on the host but the PDF.
    auto clean = [&] {
        // RemoveDirectoryA removes only an empty folder, so any further file put there must be
        // added to this list.
        for (const std::string &f : {info, text, scratch + "/host_done.txt"})
            DeleteFileA(TestHostPath(f).c_str());
        RemoveDirectoryA(TestHostPath(scratch).c_str());
    };
    size_t at = about.find("Pages:");
    // atoi skips the blanks after the label, so "Pages:   3" gives 3. Without the label the count
    // is -1, reported as a file that cannot be read back.
    int found = at == std::string::npos ? -1 : atoi(about.c_str() + at + 6);
    if (found != pages) {
        clean();
        return hostPath + (found < 0 ? std::string(" cannot be read back")
                                     : " has " + std::to_string(found) + " pages where " + std::to_string(pages) +
                                           " were printed");
    }
    // A stamp may stand on any page, so all pages are extracted when there is one; otherwise the
    // last page is enough.
    std::string page = std::to_string(pages), first = stamp.empty() ? page : "1";
    if (!TestRunHost("pdftotext -enc UTF-8 -f " + first + " -l " + page + " " + TestShellWord(hostPath) + " " +
                         TestShellWord(text) + " 2>/dev/null",
                     scratch)) {
        clean();
        return "pdftotext did not run on the host";
    }
    std::string all = BenchReadFile(TestHostPath(text));
    clean();
    if (!stamp.empty() && WithoutSpaces(all).find(WithoutSpaces(stamp)) == std::string::npos)
        return hostPath + " is not this job's: no \"" + stamp + "\" on its pages";
    // The search starts one character before the end to pass over the last page's own form feed.
    // In "A\fB\f" it finds the one at index 1, and the last page is "B\f". With a single page
    // nothing is found and the whole text is used.
    size_t lastPage = all.rfind('\f', all.size() > 1 ? all.size() - 2 : 0); // pdftotext ends each page with one
    std::string last = WithoutSpaces(lastPage == std::string::npos || stamp.empty() ? all : all.substr(lastPage + 1));
    for (const std::string &want : lastPageTexts)
        if (last.find(WithoutSpaces(want)) == std::string::npos)
            return "the last page of " + hostPath + " does not read back \"" + want + "\"";
    return "";
}

// Polls the folder in two states: while name is empty it looks for a file that differs from known,
// and then it watches that file until it settles and can be checked. A refused file sends it back
// to the first state. The limit is tested between polls, so a check already begun runs to its end.
std::string BenchAwaitPdf(const std::string &hostFolder, const std::map<std::string, BenchPdfState> &before,
                          double limit, int pages, const std::vector<std::string> &lastPageTexts, double *lastByte,
                          const std::string &stamp)
{
    double until = BenchWallClock() + limit;
    std::map<std::string, BenchPdfState> known = before;
    std::string name, refused;
    BenchPdfState seen;
    double stableSince = 0;
    while (BenchWallClock() < until) {
        std::map<std::string, BenchPdfState> now = BenchPdfFiles(hostFolder);
        if (name.empty()) {
            for (const auto &file : now) {
                auto was = known.find(file.first);
                if (was == known.end() || was->second.written != file.second.written ||
                    was->second.size != file.second.size) {
                    name = file.first, seen = file.second, stableSince = BenchWallClock();
                    break;
                }
            }
        } else {
            // If the file has vanished, the lookup adds an entry of size 0, which the size test
            // below keeps from being checked.
            const BenchPdfState &s = now[name];
            if (s.size != seen.size || s.written != seen.written) {
                seen = s, stableSince = BenchWallClock();
            } else if (s.size > 0 && BenchWallClock() - stableSince >= 1.0) {
                std::string why = BenchCheckPdf(hostFolder + "/" + name, pages, lastPageTexts, stamp);
                if (why.empty()) {
                    if (lastByte)
                        *lastByte = (double)s.written / 1e7;
                    return why;
                }
                if (why.find("end marker") != std::string::npos) {
                    stableSince = BenchWallClock(); // still being written: wait on
                } else {
                    // Another job's file (a shared printer), or this job's wrong: the next one is watched for.
                    refused = why;
                    // The refused state is remembered so that the same file is not picked again at
                    // the next poll; if it is written anew, it counts as changed.
                    known[name] = s;
                    name.clear();
                }
            }
        }
        Sleep(50);
    }
    // When time runs out, the reason a file was refused says more than that none arrived, so it
    // goes first.
    if (!refused.empty())
        return refused;
    return name.empty() ? "no PDF arrived in " + hostFolder + " within " + std::to_string((int)limit) + " s"
                        : hostFolder + "/" + name + " was not complete within " + std::to_string((int)limit) + " s";
}
