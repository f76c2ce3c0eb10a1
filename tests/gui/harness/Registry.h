// Registry state for a test: the editor's settings and the file association.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// HKEY_CURRENT_USER\Software\Tarnwell\Vorlix.
void clearSettings();
void seedSetting(const char* name, const std::string& value);
std::optional<std::string> storedSetting(const char* name);

// Default value of a key under root, or nothing when the key is absent.
std::optional<std::string> defaultValue(HKEY root, const std::string& key);
void deleteTree(HKEY root, const std::string& key);
