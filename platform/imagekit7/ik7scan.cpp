// IK7SCAN.DLL: scanning from folders. Each source of "IK7SCAN.INI" (beside this DLL) is a folder of page
// files; a scan hands its BMP and TIFF pages in name order to the callback, one page at a time, and moves
// every file whose pages were all taken into the folder's "done" subfolder, so that a stopped scan goes on
// at the first page not taken. Held (IKScanHold), a taken page stays until the caller releases it.
#include "platform/imagekit7/ik7_image.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define IK_EXPORT extern "C" __declspec(dllexport)

namespace
{

constexpr long SCAN_HANDLE = 0x5CA7;
constexpr float BRIGHTNESS_MIN = -1000, BRIGHTNESS_MAX = 1000;

struct Source {
    std::string name, folder;
};
std::vector<Source> s_sources;
bool s_open = false;
bool s_hold = false;

// The pages taken by the last held scan, by page number from 1, and whether each was released.
struct Held {
    std::string file, done;
    bool lastOfFile, released;
};
std::vector<Held> s_held;
// The file and source folder of every page the last scan delivered, by page number from 1.
struct Delivered {
    std::string file, folder;
};
std::vector<Delivered> s_delivered;

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&ThisModule, &module);
    return module;
}

// The sources of the settings file beside the DLL, in their order.
std::vector<Source> ReadSources()
{
    std::vector<Source> sources;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(ThisModule(), path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return sources;
    char *slash = strrchr(path, '\\');
    if (!slash || (size_t)(slash - path) + sizeof "\\IK7SCAN.INI" > sizeof path)
        return sources;
    std::string home(path, slash);
    strcpy(slash, "\\IK7SCAN.INI");
    std::vector<char> section(32768);
    DWORD length = GetPrivateProfileSectionA("SOURCES", section.data(), (DWORD)section.size(), path);
    for (const char *line = section.data(); line < section.data() + length && *line; line += strlen(line) + 1) {
        const char *equals = strchr(line, '=');
        if (!equals || equals == line || !equals[1])
            continue;
        // A folder without a drive or a leading backslash lies beside the DLL.
        std::string folder = equals + 1;
        bool absolute = folder[0] == '\\' || (folder.size() > 1 && folder[1] == ':');
        sources.push_back({std::string(line, equals), absolute ? folder : home + "\\" + folder});
    }
    return sources;
}

// The source of the name; a name cut short by the caller matches the source it begins.
const Source *FindSource(const char *name)
{
    if (!name || !*name)
        return s_sources.empty() ? nullptr : &s_sources[0];
    for (const Source &s : s_sources)
        if (s.name == name)
            return &s;
    for (const Source &s : s_sources)
        if (s.name.compare(0, strlen(name), name) == 0)
            return &s;
    return nullptr;
}

bool IsPageFile(const char *name)
{
    const char *dot = strrchr(name, '.');
    return dot && (_stricmp(dot, ".bmp") == 0 || _stricmp(dot, ".tif") == 0 || _stricmp(dot, ".tiff") == 0);
}

// The page files of the folder in name order.
std::vector<std::string> PageFiles(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsPageFile(found.cFileName))
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

struct Page {
    std::string file;
    int index;       // page of the file, from 0
    bool lastOfFile; // the file leaves the tray with this page
};

// Every page of the files; false when a file's pages cannot be counted (a damaged file stops the scan).
bool ListPages(const std::string &folder, const std::vector<std::string> &names, std::vector<Page> *pages,
               size_t *firstBad)
{
    for (size_t f = 0; f < names.size(); f++) {
        std::string file = folder + "\\" + names[f];
        // A BMP holds one page; only a TIFF's directories are counted (a damaged BMP fails at its load).
        const char *dot = strrchr(names[f].c_str(), '.');
        short count = 1;
        BYTE info[IK_FILETYPE_SIZE] = {};
        if (_stricmp(dot, ".bmp") != 0) {
            if (!IkFileInfo(file.c_str(), info)) {
                *firstBad = pages->size();
                return false;
            }
            memcpy(&count, info + IK_FT_PAGES, sizeof count);
        }
        if (count < 1)
            count = 1;
        for (int i = 0; i < count; i++)
            pages->push_back({file, i, i == count - 1});
    }
    return true;
}

bool MoveToDone(const std::string &done, const std::string &file)
{
    const char *name = strrchr(file.c_str(), '\\');
    std::string target = done + name;
    return MoveFileExA(file.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

// The page image of a scan: a page of the same shape is read into the image of the page before (the
// callback has finished with it), and the last is freed at the end.
struct PageImage {
    IKIMAGE image = 0;
    PageImage() = default;
    PageImage(const PageImage &) = delete;
    PageImage &operator=(const PageImage &) = delete;
    ~PageImage() { Free(); }
    IKIMAGE Load(const Page &page)
    {
        IKIMAGE loaded = IkLoad(page.file.c_str(), page.index, 0, image);
        if (loaded != image)
            Free();
        image = loaded;
        return image;
    }
    void Free()
    {
        IkBits b;
        if (image && IkGetBits(image, &b))
            DeleteObject(IkBitmap(image));
        image = 0;
    }
};

} // namespace

IK_EXPORT long WINAPI IKScanInitialize(HWND owner, long mode, long reserved, const char *product, const char *maker,
                                       const char *family, const char *name)
{
    s_sources = ReadSources();
    s_open = !s_sources.empty();
    return s_open ? SCAN_HANDLE : 0;
}

IK_EXPORT long WINAPI IKScanList(long scan, char *list, long *length)
{
    if (scan != SCAN_HANDLE || !s_open || !list)
        return 0;
    std::string text = s_sources[0].name + ",";
    for (const Source &s : s_sources)
        text += s.name + ",";
    if (text.size() >= (size_t)IK_SCAN_LIST_SIZE)
        return 0;
    memcpy(list, text.c_str(), text.size() + 1);
    if (length)
        *length = (long)text.size();
    return 1;
}

IK_EXPORT long WINAPI IKScanGetCapRange(long scan, long reserved, const char *source, long capability, short *container,
                                        float *range)
{
    if (scan != SCAN_HANDLE || !FindSource(source) || capability != IK_CAP_BRIGHTNESS || !container || !range)
        return 0;
    *container = 2;
    range[0] = BRIGHTNESS_MIN;
    range[1] = BRIGHTNESS_MAX;
    return 1;
}

IK_EXPORT long WINAPI IKScanGetCapEnum(long scan, long reserved, const char *source, long capability, short *container,
                                       float *values, long reserved2, long *current, long *count, long maximum)
{
    if (scan != SCAN_HANDLE || !FindSource(source) || capability != IK_CAP_BRIGHTNESS || !values || maximum < 2)
        return 0;
    if (container)
        *container = 2;
    values[0] = BRIGHTNESS_MIN;
    values[1] = BRIGHTNESS_MAX;
    if (current)
        *current = 0;
    if (count)
        *count = 2;
    return 2;
}

IK_EXPORT long WINAPI IKScanExec(long scan, long reserved, void *record, long reserved2, long reserved3,
                                 IKScanCallback callback, long reserved4)
{
    if (scan != SCAN_HANDLE || !s_open || !record || !callback)
        return 0;
    const BYTE *r = (const BYTE *)record;
    const char *name = nullptr;
    memcpy(&name, r + IK_SR_SOURCE, sizeof name);
    short feeder;
    memcpy(&feeder, r + IK_SR_FEEDER, sizeof feeder);
    const Source *source = FindSource(name);
    if (!source)
        return 0;
    std::vector<Page> pages;
    size_t firstBad = 0;
    bool sound = ListPages(source->folder, PageFiles(source->folder), &pages, &firstBad);
    // The damaged file stops the scan where it lies: the pages before it are delivered.
    size_t usable = sound ? pages.size() : firstBad;
    if (usable == 0)
        return 0;
    size_t take = feeder == 0 ? 1 : usable;
    if (feeder == 2)
        take -= take % 2; // two-sided: whole sheets only; a lone last page stays in the tray
    if (take == 0)
        return 0;
    std::string done = source->folder + "\\done";
    CreateDirectoryA(done.c_str(), nullptr);
    s_held.clear(); // pages of the scan before that were not released stay for this one
    s_delivered.clear();
    PageImage image;
    long number = 1;
    for (size_t i = 0; i < take; i++) {
        if (!image.Load(pages[i]))
            return 0; // left in the folder
        if (s_hold)
            s_held.push_back({pages[i].file, done, pages[i].lastOfFile, false});
        s_delivered.push_back({pages[i].file, source->folder});
        long next = callback(image.image, 0, number, 0);
        if (!s_hold && pages[i].lastOfFile && !MoveToDone(done, pages[i].file))
            return 0;
        if (next == 0)
            return 1;
        number++;
    }
    return sound || take < usable ? 1 : 0;
}

IK_EXPORT long WINAPI IKScanHold(long scan, long hold)
{
    if (scan != SCAN_HANDLE || !s_open)
        return 0;
    s_hold = hold != 0;
    s_held.clear();
    return 1;
}

IK_EXPORT long WINAPI IKScanRelease(long scan, long page)
{
    if (scan != SCAN_HANDLE || !s_open || page < 1 || (size_t)page > s_held.size() || s_held[page - 1].released)
        return 0;
    Held &held = s_held[page - 1];
    held.released = true;
    bool whole = false; // the file's last page was taken in the scan
    for (const Held &h : s_held) {
        if (h.file != held.file)
            continue;
        if (!h.released)
            return 1; // the file waits for its other pages
        whole = whole || h.lastOfFile;
    }
    return !whole || MoveToDone(held.done, held.file) ? 1 : 0;
}

IK_EXPORT long WINAPI IKScanSourceFolder(long scan, const char *name, char *folder, long size)
{
    const Source *source = scan == SCAN_HANDLE && s_open ? FindSource(name) : nullptr;
    if (!source || !folder || size <= 0 || source->folder.size() >= (size_t)size)
        return 0;
    memcpy(folder, source->folder.c_str(), source->folder.size() + 1);
    return 1;
}

IK_EXPORT long WINAPI IKScanPageFile(long scan, long page, char *file, long size)
{
    if (scan != SCAN_HANDLE || !s_open || page < 1 || (size_t)page > s_delivered.size() || !file || size <= 0)
        return 0;
    const std::string &path = s_delivered[page - 1].file;
    if (path.size() >= (size_t)size)
        return 0;
    memcpy(file, path.c_str(), path.size() + 1);
    return 1;
}

IK_EXPORT long WINAPI IKScanSetAside(long scan, long page, const char *folder, char *moved, long size)
{
    if (scan != SCAN_HANDLE || !s_open || page < 1 || (size_t)page > s_delivered.size() || !folder || !*folder ||
        !moved || size <= 0)
        return 0;
    const Delivered &d = s_delivered[page - 1];
    const char *name = strrchr(d.file.c_str(), '\\');
    std::string aside = d.folder + "\\" + folder, target = aside + (name ? name : "\\");
    if (target.size() >= (size_t)size)
        return 0;
    CreateDirectoryA(aside.c_str(), nullptr);
    // A file of that name set aside before is kept: the new one gets a number.
    for (int n = 2; GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES && n < 1000; n++) {
        const char *dot = name ? strrchr(name, '.') : nullptr;
        std::string stem = name ? std::string(name, dot ? dot : name + strlen(name)) : "\\page";
        target = aside + stem + "(" + std::to_string(n) + ")" + (dot ? dot : "");
    }
    if (target.size() >= (size_t)size || !MoveFileExA(d.file.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED))
        return 0;
    memcpy(moved, target.c_str(), target.size() + 1);
    for (Held &h : s_held)
        if (h.file == d.file)
            h.released = true; // gone from the source: nothing to move into "done"
    return 1;
}

IK_EXPORT long WINAPI IKScanTerminate(long scan)
{
    if (scan != SCAN_HANDLE || !s_open)
        return 0;
    s_open = false;
    s_hold = false;
    s_held.clear();
    s_delivered.clear();
    s_sources.clear();
    return 1;
}
