// Settings store: three REG_SZ values per user; failures are never reported.
#include "app/Settings.h"

#include <cstring>

namespace {
constexpr char kCompanyKey[] = "Software\\Tarnwell";

// lstrcpynA copies at most bufferSize - 1 characters and always terminates; a zero size writes
// nothing.
void copyFallback(const char* fallback, char* buffer, DWORD bufferSize) {
    if (bufferSize == 0) return;
    lstrcpynA(buffer, fallback, static_cast<int>(bufferSize));
}
}  // namespace

int writeSetting(const char* subkey, const char* valueName, const char* text) {
    HKEY company = nullptr;
    // Both levels are created if absent; result carries the failure of the subkey creation or of
    // the value write, whichever comes first.
    if (RegCreateKeyA(HKEY_CURRENT_USER, kCompanyKey, &company) != ERROR_SUCCESS) return 0;
    HKEY key = nullptr;
    LONG result = RegCreateKeyA(company, subkey, &key);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                static_cast<DWORD>(std::strlen(text) + 1));
        RegCloseKey(key);
    }
    RegCloseKey(company);
    return result == ERROR_SUCCESS ? 1 : 0;
}

int readSetting(const char* subkey, const char* valueName, const char* fallback, char* buffer,
                DWORD bufferSize) {
    HKEY company = nullptr;
    // Checked first, since a zero-size buffer could not hold even the terminator.
    if (bufferSize == 0) return 0;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kCompanyKey, &company) != ERROR_SUCCESS) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyA(company, subkey, &key) != ERROR_SUCCESS) {
        RegCloseKey(company);
        return 0;
    }
    DWORD length = bufferSize;
    LONG result = RegQueryValueExA(key, valueName, nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer), &length);
    RegCloseKey(key);
    RegCloseKey(company);
    // A value larger than the buffer fails the query, so a 20-byte value read into 16 bytes yields
    // the fallback and 0.
    if (result != ERROR_SUCCESS || length > bufferSize) {
        copyFallback(fallback, buffer, bufferSize);
        return 0;
    }
    // An empty value can come back with length 0: terminate at the start, never before it.
    buffer[length > 0 ? length - 1 : 0] = '\0';
    return 1;
}
