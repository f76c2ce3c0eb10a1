// File association: four keys written in order, rolled back as a whole on failure.
#include "app/FileType.h"

#include <windows.h>

#include <string>

namespace {
// Creates (or opens) subkey under parent and sets its default value.
bool setDefaultValue(HKEY parent, const char* subkey, const std::string& text) {
    HKEY key = nullptr;
    if (RegCreateKeyA(parent, subkey, &key) != ERROR_SUCCESS) return false;
    LONG result = RegSetValueExA(key, nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// RegDeleteKey leaves a key that has subkeys, so delete the tree from the leaves up. An
// empty name would open the parent itself, so it is refused.
bool deleteKeyTree(HKEY parent, const char* subkey) {
    if (subkey[0] == '\0') return false;
    HKEY key = nullptr;
    if (RegOpenKeyA(parent, subkey, &key) == ERROR_SUCCESS) {
        char child[256];
        while (RegEnumKeyA(key, 0, child, sizeof child) == ERROR_SUCCESS &&
               deleteKeyTree(key, child)) {
        }
        RegCloseKey(key);
    }
    return RegDeleteKeyA(parent, subkey) == ERROR_SUCCESS;
}

bool writeFileType(const char* path, const char* extension, const char* typeName,
                   const char* description) {
    std::string type = typeName;
    return setDefaultValue(HKEY_CLASSES_ROOT, extension, typeName) &&
           setDefaultValue(HKEY_CLASSES_ROOT, typeName, description) &&
           setDefaultValue(HKEY_CLASSES_ROOT, (type + "\\DefaultIcon").c_str(),
                           std::string(path) + ",0") &&
           // The path goes in unquoted, as the shell has always been given it.
           setDefaultValue(HKEY_CLASSES_ROOT, (type + "\\shell\\Open\\command").c_str(),
                           std::string(path) + " %1");
}
}  // namespace

int registerFileType(const char* executablePath, const char* extension, const char* typeName,
                     const char* description) {
    if (writeFileType(executablePath, extension, typeName, description)) return 1;
    deleteKeyTree(HKEY_CLASSES_ROOT, extension);
    deleteKeyTree(HKEY_CLASSES_ROOT, typeName);
    return 0;
}
