// A second program that commands the reading window from outside: "send" or "post", then command numbers.
// Each goes to the window of class DOVI_READ as the framework's command message. Ends with 1 when no such
// window exists, 2 when a send was not answered in time.
#include <windows.h>
#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR line, int)
{
    const UINT command = WM_USER + 101;
    HWND reading = FindWindowA("DOVI_READ", nullptr);
    if (!reading)
        return 1;
    bool post = strncmp(line, "post", 4) == 0;
    const char *p = strchr(line, ' ');
    while (p && *p) {
        char *end = nullptr;
        long value = strtol(p, &end, 10);
        if (end == p)
            break;
        if (post) {
            PostMessageA(reading, command, (WPARAM)value, 0);
        } else {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(reading, command, (WPARAM)value, 0, SMTO_NORMAL, 20000, &result))
                return 2;
        }
        p = end;
    }
    return 0;
}
