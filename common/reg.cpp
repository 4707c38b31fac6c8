// Default value of one key under HKEY_CURRENT_USER.
#include "common/reg.h"
#include "common/str.h"
#include <windows.h>
#include <cstring>
#include <string>

int RegReadDefault(const char *keyPath, char *buffer, int size)
{
    buffer[0] = '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0, bytes = 0;
    LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && bytes > 0) {
        // The stored text need not end in a zero; read it whole, then cut it to the caller's size.
        std::string value(bytes + 1, '\0');
        if (RegQueryValueExA(key, nullptr, nullptr, &type, (BYTE *)&value[0], &bytes) == ERROR_SUCCESS)
            StrCopy(buffer, (size_t)size + 1, value.c_str());
    }
    RegCloseKey(key);
    return 0;
}

int RegWriteDefault(const char *keyPath, const char *text)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return -1;
    LONG status = RegSetValueExA(key, nullptr, 0, REG_SZ, (const BYTE *)text, (DWORD)strlen(text));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 0 : -1;
}
