// One per-user registry value: the default value of a key under HKEY_CURRENT_USER.
#pragma once

// size: characters the buffer may hold without the zero. 0, or -1 when the key cannot be opened.
int RegReadDefault(const char *keyPath, char *buffer, int size);
int RegWriteDefault(const char *keyPath, const char *text);
