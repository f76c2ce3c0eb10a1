// The settings store and the file association against the real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/FileType.h"
#include "app/Settings.h"
#include "harness/Registry.h"

namespace {
// A read buffer with guard bytes on both sides, to see any write outside it.
struct GuardedBuffer {
    char before[8];
    char text[16];
    char after[8];

    GuardedBuffer() {
        std::memset(this, '#', sizeof *this);
        std::strcpy(text, "X");
    }
    bool guardsIntact() const {
        for (std::size_t i = 0; i < sizeof before; ++i) {
            if (before[i] != '#' || after[i] != '#') return false;
        }
        return true;
    }
};

void storeRaw(const char* name, const char* bytes, DWORD length) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Tarnwell\\Vorlix", &key), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes), length);
    RegCloseKey(key);
}
}  // namespace

TEST(ShellSettings, ReadSettingFallsBackAndNeverWritesOutsideItsBuffer) {
    clearSettings();
    GuardedBuffer missingKey;
    EXPECT_EQ(readSetting(kSettingsSubkey, "Language", "fallback", missingKey.text, 16), 0);
    EXPECT_STREQ(missingKey.text, "X");  // the key cannot be opened: untouched

    ASSERT_EQ(writeSetting(kSettingsSubkey, "Language", "English"), 1);
    storeRaw("Empty", "", 0);
    storeRaw("Long", "0123456789abcdefgh", 19);
    storeRaw("Unterminated", "abc", 3);
    struct Case {
        const char* name;
        int result;
        const char* text;
    } cases[] = {
        {"Language", 1, "English"},
        {"Absent", 0, "X"},
        {"Long", 0, "X"},            // longer than the buffer
        {"Empty", 1, ""},            // a zero-length value terminates at the start
        {"Unterminated", 1, "abc"},  // the last byte returned becomes the terminator
    };
    for (const Case& c : cases) {
        GuardedBuffer buffer;
        EXPECT_EQ(readSetting(kSettingsSubkey, c.name, "X", buffer.text, 16), c.result) << c.name;
        EXPECT_STREQ(buffer.text, c.text) << c.name;
        EXPECT_TRUE(buffer.guardsIntact()) << c.name;
    }
}

TEST(ShellSettings, FileTypeIsRegisteredWithAnUnquotedPathOrRolledBack) {
    const char* path = "C:\\Program Files\\Vorlix Test\\Vorlix.exe";
    deleteTree(HKEY_CLASSES_ROOT, ".qfmtest");
    deleteTree(HKEY_CLASSES_ROOT, "VorlixTest");
    ASSERT_EQ(registerFileType(path, ".qfmtest", "VorlixTest", "Quillform Test File"), 1);
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, ".qfmtest"), std::string("VorlixTest"));
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "VorlixTest"), std::string("Quillform Test File"));
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "VorlixTest\\DefaultIcon"), std::string(path) + ",0");
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "VorlixTest\\shell\\Open\\command"),
              std::string(path) + " %1");

    // A type name the registry refuses as a key fails the second step; the extension
    // written by the first step is removed again.
    const std::string tooLong(300, 'V');
    EXPECT_EQ(registerFileType(path, ".qfmtest", tooLong.c_str(), "Quillform Test File"), 0);
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, ".qfmtest"), std::nullopt);
    deleteTree(HKEY_CLASSES_ROOT, "VorlixTest");
}
