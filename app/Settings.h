// The per-user settings under HKEY_CURRENT_USER\Software\Tarnwell\<subkey>.
#pragma once

#include <windows.h>

constexpr char kSettingsSubkey[] = "Vorlix";

// Stores text as REG_SZ (its terminating zero included). 1 on success, 0 on any failure.
int writeSetting(const char* subkey, const char* valueName, const char* text);

// 0 and the buffer untouched when a key cannot be opened; 0 and fallback in the buffer
// when the value is absent or does not fit; 1 and a terminated text otherwise.
int readSetting(const char* subkey, const char* valueName, const char* fallback, char* buffer,
                DWORD bufferSize);
