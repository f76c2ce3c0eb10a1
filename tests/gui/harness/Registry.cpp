/*
 * Reads, writes and deletes registry keys and values for the tests through the ANSI registry
 * functions. The settings live under one key of HKEY_CURRENT_USER, and clearSettings removes its
 * whole parent tree.
 */
#include "harness/Registry.h"

#include <gtest/gtest.h>

namespace {
constexpr char kSettingsKey[] = "Software\\Tarnwell\\Vorlix";
}

void deleteTree(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyA(root, key.c_str(), &opened) == ERROR_SUCCESS) {
        char child[256];
        // Index 0 is read every time because deleting a subkey renumbers the rest; a child that
        // survives its deletion ends the loop instead of repeating forever.
        while (RegEnumKeyA(opened, 0, child, sizeof child) == ERROR_SUCCESS) {
            std::string name = child;
            deleteTree(opened, name);
            HKEY stillThere = nullptr;
            if (RegOpenKeyA(opened, name.c_str(), &stillThere) == ERROR_SUCCESS) {
                RegCloseKey(stillThere);
                break;
            }
        }
        RegCloseKey(opened);
    }
    RegDeleteKeyA(root, key.c_str());
}

void clearSettings() { deleteTree(HKEY_CURRENT_USER, "Software\\Tarnwell"); }

void seedSetting(const char* name, const std::string& value) {
    HKEY key = nullptr;
    // ASSERT_EQ returns from this function on failure; the size counts the terminating null that a
    // REG_SZ value stores.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kSettingsKey, &key), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

namespace {
std::optional<std::string> queryValue(HKEY root, const std::string& key, const char* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyA(root, key.c_str(), &opened) != ERROR_SUCCESS) return std::nullopt;
    char value[1024] = {};
    // One byte is held back so that the zeroed last byte ends the string even if the stored value
    // lacks a terminator; longer values make the query fail and give nothing.
    DWORD length = sizeof value - 1;
    LONG result = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                                   &length);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return std::string(value);
}
}  // namespace

std::optional<std::string> storedSetting(const char* name) {
    return queryValue(HKEY_CURRENT_USER, kSettingsKey, name);
}

std::optional<std::string> defaultValue(HKEY root, const std::string& key) {
    return queryValue(root, key, nullptr);
}
