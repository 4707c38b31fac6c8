// Activation of buttons and popups (by a release over them, a function key or Enter on a button): return
// codes to the screen, candidate windows, notified command numbers and links. Reads CtlEntry and the slot.
#include "framework/ctl_mouse.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "entry/lst.h"
#include "entry/sel.h"
#include "framework/ctl.h"
#include "framework/ctl_focus.h"
#include "framework/scr.h"
#include "framework/scr_open.h"
#include "framework/scr_slot.h"
#include "framework/scr_win.h"
#include "framework/scrm.h"
#include <cstdio>
#include <cstring>

static ScrSlot &Slot() { return *ScrSlotAt(ScrCurrentSlot()); }

static void CtlSendCode(const CtlEntry &e)
{
    SendMessageA(Slot().commandWindow, SCRM_COMMAND, (WPARAM)(e.returnCode & 0xFFFF), 0);
}

static bool CandidateWindowOpen()
{
    HWND sel = ScrWindow(SCRW_SEL);
    return sel && IsWindowVisible(sel);
}

// Starts a program by its full path with a quoted command line; nothing is looked up by the search path
// from the working folder. A failure is not reported.
static void CtlStart(const char *program, const char *file)
{
    char line[MAX_PATH * 2 + CTL_LINK_SIZE];
    if (file)
        snprintf(line, sizeof line, "\"%s\" \"%s\"", program, file);
    else
        snprintf(line, sizeof line, "\"%s\"", program);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    if (CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info)) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

// A viewer of the system: the file in the Windows folder (winhlp32) or in its system folder (notepad).
static void CtlStartViewer(const char *exe, bool windowsFolder, const char *file)
{
    char folder[MAX_PATH], path[MAX_PATH + 32];
    UINT n = windowsFolder ? GetWindowsDirectoryA(folder, sizeof folder) : GetSystemDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        return;
    snprintf(path, sizeof path, "%s\\%s", folder, exe);
    CtlStart(path, file);
}

// A program link is run only when it names a full path (drive or UNC) to an existing file.
static void CtlStartProgram(const char *target)
{
    bool full = (target[0] && target[1] == ':' && target[2] == '\\') || (target[0] == '\\' && target[1] == '\\');
    if (full && GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES)
        CtlStart(target, nullptr);
}

// The link of a button, after its code was sent: a file by its kind, else a screen of another database.
static void CtlFollowLink(const CtlEntry &e)
{
    if (e.frameKind == 6 && strcmp(e.linkDb, "EXE") == 0)
        CtlStartProgram(e.linkTarget);
    else if (e.frameKind == 6 && (strcmp(e.linkDb, "TXT") == 0 || strcmp(e.linkDb, "DOC") == 0))
        CtlStartViewer("NOTEPAD.EXE", false, e.linkTarget);
    else if (e.frameKind == 6 && strcmp(e.linkDb, "HLP") == 0)
        CtlStartViewer("WINHLP32.EXE", true, e.linkTarget);
    else
        (void)ScrOpenByName("", e.linkDb, e.linkTarget, -1, -1, "");
}

// Steps 10 to 14: what a button or popup does outside layout-edit mode.
static int CtlActivateRun(int index, CtlEntry &e)
{
    ScrSlot &s = Slot();
    CtlEntry *cur = CtlAt(CtlGetCurrent());
    int last = ScrLastKey();
    bool modifiers = CtlGetShift() || CtlGetCtrl();
    if (cur && strncmp(cur->list, "SENDMESSAGE", 11) == 0 && (index == s.cbbox || last == VK_F11)) {
        ScrSetLastKey(StrNumberBetween(cur->list, '(', ')'));
        SendMessageA(ScrMainWindow(), SCRM_NOTIFY, (WPARAM)s.callerKey, 0);
        return 0;
    }
    if (modifiers) {
        CtlSendCode(e);
        return 0;
    }
    if ((cur && cur->list[0] && s.inputMode == 2) || index == s.cbbox || last == VK_F11) {
        if (!s.rowSelectMode)
            (void)SelOpenCandidates(CtlGetCurrent());
        return 0;
    }
    if (e.list[0]) {
        (void)SelOpenCandidates(index);
        return 0;
    }
    CtlSendCode(e);
    if (e.linkTarget[0])
        CtlFollowLink(e);
    return 0;
}

int CtlActivate(int index)
{
    LstHandOverText[0] = '\0';
    CtlEntry *p = CtlAt(index);
    if (!p)
        return -1;
    CtlEntry &e = *p;
    if (e.state != CTL_ENABLED)
        return -3;
    ScrSlot &s = Slot();
    CtlDrawButtonState(index, 2);
    ScrSetLastKey(e.returnCode);
    CtlSetNavPending(0);
    if (s.layoutEdit && e.keyButton != 9) {
        ScrKeyDispatch(ScrLastKey());
        return 0;
    }
    if (CandidateWindowOpen()) {
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
        return -1;
    }
    if (e.type == 'M' && e.list[0]) {
        if (CtlGetShift() || CtlGetCtrl())
            CtlSendCode(e);
        else
            (void)SelOpenCandidates(index);
        return 0;
    }
    if (e.type != 'B' && e.type != 'M')
        return 0;
    if (ScrLastKey() == VK_F11 && CtlGetShift() && CtlGetCtrl()) {
        CtlSendCode(e);
        s.layoutEdit = !s.layoutEdit;   // the layout editor takes this over
        return 0;
    }
    if (ScrLastKey() == 100 && s.layoutEdit) {
        s.layoutEdit = false;
        return 0;
    }
    return CtlActivateRun(index, e);
}
