// DOVIMELK: finds the reading window (class DOVI_READ), may record an image folder in "IMGFOLDER", and sends
// the window its commands ("/E" 130, "/Q" 100) while a small popup shows the program's bitmap. No message
// loop: the program ends when the commands have been handled.
#include "platform/imagekit5/ik5.h"
#include <cstdio>
#include <cstring>
#include <string>

static const char *const RELAY_CLASS = "DOVIMELK";
static const char *const RELAY_TARGET = "DOVI_READ";
constexpr UINT RELAY_SCRM_COMMAND = WM_USER + 101; // the system's SCRM_COMMAND (1125)
constexpr UINT RELAY_SCRM_CLOSE = WM_USER + 107;   // SCRM_CLOSE (1131)
constexpr WPARAM RELAY_CMD_E = 130;
constexpr WPARAM RELAY_CMD_Q = 100;
constexpr int RELAY_PATH_SIZE = 128; // the path after "/F" and the current folder: up to 127 bytes

static int s_flagF, s_flagE, s_flagQ;
static char s_path[RELAY_PATH_SIZE];
static char s_folder[RELAY_PATH_SIZE];

static bool RelayIsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Copies at most size - 1 bytes, never splitting a double-byte character.
static void RelayCopy(char *dest, size_t size, const char *src, size_t length)
{
    size_t n = 0;
    while (n < length && src[n]) {
        size_t step = RelayIsLead((unsigned char)src[n]) && n + 1 < length && src[n + 1] ? 2 : 1;
        if (n + step > size - 1)
            break;
        n += step;
    }
    memcpy(dest, src, n);
    dest[n] = '\0';
}

IK5IMAGE RelayImgLoad(const char *path)
{
    long width = 0, height = 0, bits = 0;
    return IK5FileLoad(path, 0, 0, &width, &height, &bits);
}

void RelayImgSize(IK5IMAGE image, int *width, int *height)
{
    int info[IK5_TYPE_INTS] = {};
    IK5GetImageType(image, info);
    *width = info[4];
    *height = info[5];
}

void RelayImgDraw(HDC dc, IK5IMAGE image, int x, int y, int width, int height)
{
    if (width < 1 || height < 1)
        RelayImgSize(image, &width, &height);
    IK5ImageOut(dc, image, x, y, x + width, y + height, 0);
}

void RelayImgFree(IK5IMAGE image)
{
    if (image)
        IK5FreeMemory(image);
}

// The path, one line, into "%s\IMGFOLDER" of the current folder; an empty path writes nothing. 0, or -1 when
// the file cannot be written (no message).
int RelayWriteFolder(const char *path)
{
    if (!path[0])
        return 0;
    std::string file = s_folder[0] ? std::string(s_folder) + "\\IMGFOLDER" : std::string("IMGFOLDER");
    FILE *out = fopen(file.c_str(), "w");
    if (!out)
        return -1;
    bool written = fprintf(out, "%s\n", path) > 0;
    return fclose(out) == 0 && written ? 0 : -1;
}

LRESULT CALLBACK RelayWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        IK5IMAGE image = RelayImgLoad("DOVIMELK.BMP");
        if (image)
            RelayImgDraw(dc, image, 0, 0, -1, -1);
        RelayImgFree(image);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
    case RELAY_SCRM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The switches: "/" followed by "F" sets F (its path follows), any other "/" starts switch letters, "E" and
// "Q" in switch mode set E and Q; a blank ends switch mode. Then the path after the first "/F".
static void RelayScanSwitches(const char *line)
{
    bool letters = false;
    for (const char *p = line; *p; p++) {
        if (RelayIsLead((unsigned char)*p) && p[1]) {
            p++;
            continue;
        }
        if (*p == ' ')
            letters = false;
        else if (*p == '/' && (p[1] == 'F' || p[1] == 'f'))
            s_flagF = 1;
        else if (*p == '/')
            letters = true;
        else if (letters && (*p == 'E' || *p == 'e'))
            s_flagE = 1;
        else if (letters && (*p == 'Q' || *p == 'q'))
            s_flagQ = 1;
    }
    if (!s_flagF)
        return;
    for (const char *p = line; *p; p++) {
        if (RelayIsLead((unsigned char)*p) && p[1]) {
            p++;
            continue;
        }
        if (*p == '/' && (p[1] == 'F' || p[1] == 'f')) {
            const char *start = p + 2;
            RelayCopy(s_path, sizeof s_path, start, strcspn(start, " "));
            return;
        }
    }
}

static HWND RelayCreatePopup(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = RelayWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = RELAY_CLASS;
    wc.lpszClassName = RELAY_CLASS;
    if (!RegisterClassA(&wc))
        return nullptr;
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, RELAY_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                                 nullptr, nullptr, instance, nullptr);
    if (!popup)
        return nullptr;
    ShowWindow(popup, SW_SHOW);
    MoveWindow(popup, 100, 126, 38, 38, TRUE);
    return popup;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    s_flagF = s_flagE = s_flagQ = 0;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    if (commandLine && commandLine[0]) {
        // A folder longer than the buffer is not cut (a cut path names another folder): the file then goes
        // to the current folder by its plain name.
        char current[MAX_PATH] = "";
        DWORD length = GetCurrentDirectoryA(sizeof current, current);
        if (length > 0 && length < sizeof s_folder)
            memcpy(s_folder, current, length + 1);
        RelayScanSwitches(commandLine);
    }
    HWND popup = RelayCreatePopup(instance);
    if (!popup)
        return 0;
    if (HWND reader = FindWindowA(RELAY_TARGET, nullptr)) {
        if (s_flagF)
            (void)RelayWriteFolder(s_path); // a folder that cannot be written is passed over silently
        if (s_flagE) {
            InvalidateRect(popup, nullptr, TRUE);
            UpdateWindow(popup);
            SendMessageA(reader, RELAY_SCRM_COMMAND, RELAY_CMD_E, 0);
        }
        if (s_flagQ)
            SendMessageA(reader, RELAY_SCRM_COMMAND, RELAY_CMD_Q, 0);
    }
    InvalidateRect(popup, nullptr, FALSE);
    UpdateWindow(popup);
    return 0;
}
