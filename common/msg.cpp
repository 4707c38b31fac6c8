// Message boxes: owns the shared 4096-byte text buffer and the test hook.
#include "common/msg.h"
#include "common/msg_title.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

static char s_text[MSG_TEXT_SIZE];
static MsgHook s_hook = nullptr;
static UINT s_topmost = MB_TOPMOST;
static unsigned long s_shown = 0;
static char s_program[64] = "";

void MsgSetProgramName(const char *name) { StrCopy(s_program, sizeof s_program, name ? name : ""); }

const char *MsgTitle(const char *caption, HWND owner, char *title, size_t size)
{
    if (caption && caption[0])
        return caption;
    char program[MAX_PATH] = "";
    if (s_program[0]) {
        StrCopy(program, sizeof program, s_program);
    } else if (GetModuleFileNameA(nullptr, program, sizeof program) > 0) {
        const char *slash = strrchr(program, '\\');
        memmove(program, slash ? slash + 1 : program, strlen(slash ? slash + 1 : program) + 1);
        if (char *dot = strrchr(program, '.'))
            *dot = '\0';
    }
    char about[160] = "";
    if (owner)
        GetWindowTextA(owner, about, sizeof about);
    StrCutWhole(about);
    // A box is as wide as its text: the window's name alone, without the state or file its title adds after a
    // blank in brackets ("　（不確かな行はありません）", " 〔P:\\teigi\\lab1〕"), keeps the box's title whole.
    for (int i = 0, previous = -1; about[i];
         previous = i, i += StrIsLead((unsigned char)about[i]) && about[i + 1] ? 2 : 1) {
        bool blank = previous >= 0 && (about[previous] == ' ' || strncmp(about + previous, "　", 2) == 0);
        if (blank && (strncmp(about + i, "（", 2) == 0 || strncmp(about + i, "〔", 2) == 0)) {
            about[i] = '\0';
            StrTrimRightWide(about);
            StrTrim(about, 2);
            break;
        }
    }
    if (about[0] && strncmp(about, program, strlen(program)) != 0)
        snprintf(title, size, "%s - %s", program, about);
    else
        snprintf(title, size, "%s", about[0] ? about : program);
    StrCutWhole(title);
    return title;
}

int MsgFitTitle(HWND window, bool centred)
{
    char title[512] = "";
    if (!GetWindowTextA(window, title, sizeof title))
        return 0;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, title, (int)strlen(title), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(font);
    // The title's room: the frame, the icon or a margin, and up to three caption buttons.
    int frame = 2 * (GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER));
    int needed = extent.cx + frame + GetSystemMetrics(SM_CXSMICON) + 3 * GetSystemMetrics(SM_CXSIZE) + 16;
    RECT r, work;
    GetWindowRect(window, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int width = r.right - r.left, widest = work.right - work.left;
    if (needed > widest)
        needed = widest;
    if (needed <= width)
        return 0;
    int grown = needed - width;
    int left = r.left - grown / 2;
    if (left + needed > work.right)
        left = work.right - needed;
    if (left < work.left)
        left = work.left;
    SetWindowPos(window, nullptr, left, r.top, needed, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!centred)
        return grown;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassNameA(child, cls, sizeof cls);
        if (_stricmp(cls, "Button") != 0)
            continue;
        RECT c;
        GetWindowRect(child, &c);
        MapWindowPoints(nullptr, window, (POINT *)&c, 2);
        SetWindowPos(child, nullptr, c.left + grown / 2, c.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return grown;
}

// The box widened for its title as it is activated, before it is first drawn.
static HHOOK s_fitHook = nullptr;
static LRESULT CALLBACK MsgFitHook(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_ACTIVATE) {
        char cls[16] = "";
        GetClassNameA((HWND)wparam, cls, sizeof cls);
        if (strcmp(cls, "#32770") == 0)
            MsgFitTitle((HWND)wparam, true);
    }
    return CallNextHookEx(s_fitHook, code, wparam, lparam);
}

int MsgBoxFitted(HWND owner, const char *text, const char *title, UINT style)
{
    HHOOK outer = s_fitHook;
    s_fitHook = SetWindowsHookExA(WH_CBT, MsgFitHook, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(owner, text, title, style);
    if (s_fitHook)
        UnhookWindowsHookEx(s_fitHook);
    s_fitHook = outer;
    return answer;
}

void MsgSetTopmost(bool topmost) { s_topmost = topmost ? MB_TOPMOST : 0; }
void MsgSetHook(MsgHook hook) { s_hook = hook; }
unsigned long MsgShownCount() { return s_shown; }

// Formats, shows and repaints as the kind asks. Text longer than the buffer is cut at a whole character.
// The window a box is about when no window of the thread is active (the one that was has just been hidden, the
// next not yet activated): the front-most shown, titled window of the thread, or none.
static HWND MsgFrontWindow()
{
    DWORD thread = GetCurrentThreadId();
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == thread && GetWindowTextLengthA(w) > 0)
            return w;
    return nullptr;
}

static int MsgShow(MsgKind kind, const char *caption, const char *format, va_list args, bool mainOwner = false)
{
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = MsgFrontWindow();
    if (mainOwner && owner)
        owner = GetAncestor(owner, GA_ROOTOWNER);
    vsnprintf(s_text, sizeof s_text, format, args);
    StrCutWhole(s_text);

    UINT style = 0;
    switch (kind) {
    case MSG_INFO:
        style = s_topmost | MB_ICONINFORMATION | MB_OK;
        break;
    case MSG_ERROR:
        style = s_topmost | MB_ICONERROR | MB_OK;
        break;
    case MSG_YESNO:
        style = s_topmost | MB_ICONQUESTION | MB_YESNO;
        break;
    case MSG_YESNO_QUIET:
        style = MB_TOPMOST | MB_ICONQUESTION | MB_YESNO;
        break;
    }
    if (kind == MSG_ERROR)
        MessageBeep(MB_ICONERROR);
    s_shown++;

    char title[256];
    int answer = s_hook ? s_hook(kind, owner, caption ? caption : "", s_text, style)
                        : MsgBoxFitted(owner, s_text, MsgTitle(caption, owner, title, sizeof title), style);

    // Repaint at once what the box covered, before the caller goes on.
    if (kind != MSG_YESNO_QUIET && owner) {
        InvalidateRect(owner, nullptr, FALSE);
        UpdateWindow(owner);
    }
    return answer;
}

void MsgInfo(const char *caption, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    MsgShow(MSG_INFO, caption, format, args);
    va_end(args);
}

int MsgReadInfo(const char *caption, const char *format, ...)
{
    // Its own buffer and owner: the reading run's boxes stay with the reading window, whatever is active.
    static char text[MSG_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    StrCutWhole(text);
    HWND owner = FindWindowA("DOVI_READ", nullptr);
    UINT style = MB_TOPMOST | MB_ICONINFORMATION | MB_OK;
    char title[256];
    s_shown++;
    return s_hook ? s_hook(MSG_INFO, owner, caption ? caption : "", text, style)
                  : MsgBoxFitted(owner, text, MsgTitle(caption, owner, title, sizeof title), style);
}

void MsgError(const char *caption, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    MsgShow(MSG_ERROR, caption, format, args);
    va_end(args);
}

int MsgYesNo(const char *caption, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = MsgShow(MSG_YESNO, caption, format, args);
    va_end(args);
    return answer;
}

int MsgYesNoQuiet(const char *caption, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = MsgShow(MSG_YESNO_QUIET, caption, format, args);
    va_end(args);
    return answer;
}
