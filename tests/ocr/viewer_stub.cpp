// A stand-in for the text editor the reading window starts on its error log: it writes the command line
// it was given to "viewer_cmdline.txt", shows a window titled "<file> - ﾒﾓ帳" as the editor would, and ends
// when that window is closed (or after 30 seconds).
#include <windows.h>
#include <cstdio>
#include <cstring>

static LRESULT CALLBACK StubProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    const char *line = GetCommandLineA();
    if (FILE *out = fopen("viewer_cmdline.txt", "wb")) {
        fputs(line, out);
        fclose(out);
    }
    // The file is the last argument, in double quotes.
    char file[MAX_PATH] = "";
    const char *close = strrchr(line, '"'), *open = nullptr;
    for (const char *p = line; close && p < close; p++)
        if (*p == '"')
            open = p;
    if (open && close > open) {
        snprintf(file, sizeof file, "%.*s", (int)(close - open - 1), open + 1);
        if (const char *slash = strrchr(file, '\\'))
            memmove(file, slash + 1, strlen(slash));
    }
    char title[MAX_PATH + 16];
    snprintf(title, sizeof title, "%s - ﾒﾓ帳", file);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StubProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ViewerStub";
    RegisterClassA(&wc);
    HWND window =
        CreateWindowA("ViewerStub", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, 1, 30000, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            DestroyWindow(window);
        DispatchMessageA(&msg);
    }
    return 0;
}
