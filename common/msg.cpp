// Message boxes: owns the shared 4096-byte text buffer and the test hook.
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include <cstdarg>
#include <cstdio>

static char s_text[MSG_TEXT_SIZE];
static MsgHook s_hook = nullptr;
static UINT s_topmost = MB_TOPMOST;
static unsigned long s_shown = 0;

void MsgSetTopmost(bool topmost) { s_topmost = topmost ? MB_TOPMOST : 0; }
void MsgSetHook(MsgHook hook) { s_hook = hook; }
unsigned long MsgShownCount() { return s_shown; }

// Formats, shows and repaints as the kind asks. Text longer than the buffer is cut at a whole character.
static int MsgShow(MsgKind kind, const char *caption, const char *format, va_list args, bool mainOwner = false)
{
    HWND owner = GetActiveWindow();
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

    int answer = s_hook ? s_hook(kind, owner, caption ? caption : "", s_text, style)
                        : MessageBoxA(owner, s_text, caption ? caption : "", style);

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
    caption = caption ? caption : "";
    s_shown++;
    return s_hook ? s_hook(MSG_INFO, owner, caption, text, style) : MessageBoxA(owner, text, caption, style);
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
