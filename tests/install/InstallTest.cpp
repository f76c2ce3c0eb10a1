// The Windows installer as a user and an administrator meet it: a silent install into a
// folder of their choice, the files, shortcuts, fonts and the entry in the list of
// installed programs, the installed editor with its sample, help and qfm, then a silent
// uninstall that leaves nothing of setup's behind but keeps the user's own files. The
// steps build on each other and run in this order in one fresh Wine prefix.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorWindow.h"
#include "Programs.h"
#include "Version.h"

namespace {
const std::string kInstallDir = "C:\\Apps\\Vorlix Editor";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlix";
const std::string kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const std::string kUserFile = kInstallDir + "\\Samples\\mine.qfm";

const std::vector<std::string> kInstalledFiles = {
    "Vorlix.exe",         "TESSRA32.DLL",         "qfm.exe",
    "Vorlix.hlp",         "Uninstall.exe",        "LICENSE.txt",
    "OFL.txt",            "Manual\\index.html",   "Samples\\arabic.qfm",
    "Samples\\arabic-sample.txt", "Samples\\arabic-sample.rendered", "Samples\\arabic-cases.txt",
};

struct SampleFont {
    const char* family;
    const char* file;
};
const SampleFont kFonts[] = {{"Tessra Naskh 8", "TessraNaskh8.ttf"},
                             {"Tessra Naskh 1256", "TessraNaskh1256.ttf"}};

struct Shortcut {
    const char* name;
    std::string target;
    std::string arguments;
};

std::string shellFolder(int which) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string menuFolder() { return shellFolder(CSIDL_COMMON_PROGRAMS) + "\\Vorlix"; }

std::vector<Shortcut> expectedShortcuts() {
    return {
        {"Vorlix.lnk", kInstallDir + "\\Vorlix.exe", ""},
        {"Vorlix manual.lnk", kInstallDir + "\\Manual\\index.html", ""},
        {"Arabic sample.lnk", kInstallDir + "\\Vorlix.exe",
         "\"" + kInstallDir + "\\Samples\\arabic.qfm\""},
        {"Uninstall Vorlix.lnk", kInstallDir + "\\Uninstall.exe", ""},
    };
}

bool sameText(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}
}  // namespace

class Installer : public testing::Test {};

TEST_F(Installer, Step1InstallsSilentlyIntoTheChosenFolder) {
    const std::string setup = requiredEnvironment("VORLIX_SETUP");
    ASSERT_TRUE(fileExists(setup)) << setup << " is missing: run 'make dist'";
    // /D= comes last and unquoted, spaces and all, as administrators pass it.
    Program installer(setup, "/S /D=" + kInstallDir);
    ASSERT_TRUE(installer.started());
    EXPECT_EQ(installer.wait(120000), std::optional<DWORD>(0));
}

TEST_F(Installer, Step2PutsFilesShortcutsAndTheProgramsEntryInPlace) {
    for (const std::string& file : kInstalledFiles)
        EXPECT_TRUE(fileExists(kInstallDir + "\\" + file)) << file;

    for (const Shortcut& expected : expectedShortcuts()) {
        SCOPED_TRACE(expected.name);
        auto target = readShortcut(menuFolder() + "\\" + expected.name);
        ASSERT_TRUE(target.has_value());
        EXPECT_TRUE(sameText(target->path, expected.target)) << target->path;
        EXPECT_EQ(target->arguments, expected.arguments);
    }

    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"), "Vorlix");
    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), VORLIX_VERSION);
    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher"), VORLIX_PUBLISHER);
    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"),
              "\"" + kInstallDir + "\\Uninstall.exe\"");
    // The size in KiB: the program, its help and manual come to more than a mebibyte.
    auto size = registryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize");
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(*size, 1024u);
}

TEST_F(Installer, Step3RegistersBothFontsWithTheSystem) {
    const std::string fonts = shellFolder(CSIDL_FONTS);
    for (const SampleFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        EXPECT_TRUE(fileExists(fonts + "\\" + font.file));
        EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kFontsKey,
                               (std::string(font.family) + " (TrueType)").c_str()),
                  font.file);
        EXPECT_TRUE(systemListsFont(font.family));
    }
}

TEST_F(Installer, Step4InstalledEditorOpensTheSampleAndItsHelp) {
    seedQuietSettings();
    // A start without a file registers the .qfm type, which the uninstaller must remove.
    {
        Program plain(kInstallDir + "\\Vorlix.exe", "");
        HWND frame = waitForFrame(plain);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(textOf(frame), "Vorlix");
        closeEditor(plain, frame);
    }
    EXPECT_EQ(registryText(HKEY_CLASSES_ROOT, "Vorlix\\shell\\Open\\command", nullptr),
              kInstallDir + "\\Vorlix.exe %1");

    Program editor(kInstallDir + "\\Vorlix.exe", "\"" + kInstallDir + "\\Samples\\arabic.qfm\"");
    HWND frame = waitForFrame(editor);
    ASSERT_NE(frame, nullptr);
    expectSampleShown(frame);
    expectHelpOpensOnF1(editor, frame);
    closeEditor(editor, frame);
}

TEST_F(Installer, Step5InstalledQfmTellsItsVersion) {
    auto output = runForOutput(kInstallDir + "\\qfm.exe", "--version", 30000);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, std::string("qfm ") + VORLIX_VERSION + "\r\n");
}

TEST_F(Installer, Step6UninstallsSilentlyAndLeavesNothingOfSetupsBehind) {
    HANDLE mine = CreateFileA(kUserFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(mine, INVALID_HANDLE_VALUE);
    CloseHandle(mine);

    // The uninstaller hands over to a copy of itself and returns at once; the work is done
    // when the programs entry, which it removes last, is gone.
    Program uninstaller(kInstallDir + "\\Uninstall.exe", "/S");
    ASSERT_TRUE(uninstaller.started());
    EXPECT_EQ(uninstaller.wait(60000), std::optional<DWORD>(0));
    for (int tries = 0; tries < 600 && registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey);
         ++tries)
        Sleep(100);
    EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));

    for (const std::string& file : kInstalledFiles)
        EXPECT_FALSE(fileExists(kInstallDir + "\\" + file)) << file;
    EXPECT_FALSE(folderExists(kInstallDir + "\\Manual"));
    EXPECT_TRUE(fileExists(kUserFile)) << "the user's own file went too";

    EXPECT_FALSE(folderExists(menuFolder()));
    const std::string fonts = shellFolder(CSIDL_FONTS);
    for (const SampleFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        EXPECT_FALSE(fileExists(fonts + "\\" + font.file));
        EXPECT_FALSE(registryText(HKEY_LOCAL_MACHINE, kFontsKey,
                                  (std::string(font.family) + " (TrueType)").c_str()));
        EXPECT_FALSE(systemListsFont(font.family));
    }
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "Vorlix"));
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, ".qfm"));
}
