// Start-up as a user meets it: the first-run messages and the language decision for each
// state of the settings, the language dialog, the splash and the file association, and a
// file named on the command line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Language.h"
#include "app/Startup.h"
#include "harness/EditorTest.h"

namespace {
// The stored Language value for French. gApp.french and the "&Fichier" menu follow it.
const std::string kFrench = "Fran\xE7" "ais";
// The permanent check box's label while the dialog shows French.
const std::string kFrenchPermanentLabel = "S\xE9lection &permanent";

// Shown in the cases where the stored Version differs from kVersionLabel, and only there.
ModalExpectation ntWarning() {
    return {"QFM Editor",
            "This program has not been tested on Windows NT.\nSome features may not work properly.",
            [](HWND box) { clickButton(box, IDOK); }};
}

// Only the title is checked, and it follows the language in force after the decision.
ModalExpectation welcome(bool french) {
    return {french ? "Bienvenu!" : "Welcome!", std::nullopt, [](HWND box) { clickButton(box, IDOK); }};
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The language dialog: checks how it opens, then picks a language and closes it.
struct LanguageDialog {
    // The opens* fields are checked against the dialog as it appears; the choose* fields are what
    // the test leaves it set to before closing.
    bool opensFrench;
    bool opensPermanent;
    bool chooseFrench;
    bool choosePermanent;
};

ModalExpectation languageDialog(LanguageDialog steps) {
    return {"Vorlix interface", std::nullopt, [steps](HWND dialog) {
                EXPECT_EQ(checked(dialog, kFrenchRadio), steps.opensFrench);
                EXPECT_EQ(checked(dialog, kEnglishRadio), !steps.opensFrench);
                EXPECT_EQ(checked(dialog, kPermanentCheck), steps.opensPermanent);
                char label[64] = {};
                GetDlgItemTextA(dialog, kPermanentCheck, label, sizeof label);
                EXPECT_EQ(label, steps.opensFrench ? kFrenchPermanentLabel : "&Permanent choice");
                int radio = steps.chooseFrench ? kFrenchRadio : kEnglishRadio;
                // Posted, so the clicks reach the controls through the dialog's own message loop,
                // as a user's clicks would.
                PostMessageA(GetDlgItem(dialog, radio), BM_CLICK, 0, 0);
                // A click toggles the check box, so it is clicked only when the wanted state
                // differs from the opening one.
                if (steps.choosePermanent != steps.opensPermanent) {
                    PostMessageA(GetDlgItem(dialog, kPermanentCheck), BM_CLICK, 0, 0);
                }
                // Closing from the system menu, not by a button, is what makes the dialog decide.
                closeWithSystemMenu(dialog);
            }};
}

// The settings seeded before start, the modals expected in order, and the language and stored
// values that must result.
struct StartCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> stored;
    std::vector<ModalExpectation> modals;
    bool french;
    const char* language;       // "Language" afterwards
    const char* tempLanguage;   // "TempLanguage" afterwards, nullptr: absent
};

// First run: nothing is stored, so the dialog opens English with Permanent checked, and keeping
// that stores Language English and TempLanguage None. "Choice for one run": Language "?" with
// TempLanguage French opens the dialog French and unchecked, and both values are kept. A stored
// Version of "1.0 Release" opens the dialog from the stored French, while "1.1a Field Test" skips
// the dialog and keeps French.
std::vector<StartCase> startCases() {
    const std::string label = kVersionLabel;
    return {
        {"first run", {}, {ntWarning(), languageDialog({false, true, false, true}), welcome(false)},
         false, "English", "None"},
        {"known version, English", {{"Version", label}, {"Language", "English"}}, {}, false,
         "English", nullptr},
        {"known version, French", {{"Version", label}, {"Language", kFrench}}, {}, true,
         kFrench.c_str(), nullptr},
        {"same major version keeps the language",
         {{"Version", "1.1a Field Test"}, {"Language", kFrench}}, {ntWarning(), welcome(true)}, true,
         kFrench.c_str(), nullptr},
        {"other major version asks again from the stored choice",
         {{"Version", "1.0 Release"}, {"Language", kFrench}},
         {ntWarning(), languageDialog({true, true, true, true}), welcome(true)}, true,
         kFrench.c_str(), "None"},
        {"choice for one run asks again, preset from it",
         {{"Version", label}, {"Language", "?"}, {"TempLanguage", kFrench}},
         {languageDialog({true, false, true, false})}, true, "?", kFrench.c_str()},
        {"no language and TempLanguage None",
         {{"Version", label}, {"TempLanguage", "None"}},
         {languageDialog({false, true, false, true})}, false, "English", "None"},
    };
}
}  // namespace

class ShellStartup : public EditorTest {};

TEST_F(ShellStartup, SettingsDecideTheWelcomeAndTheLanguage) {
    // Taken by non-const reference because the modals are moved out into the queue.
    for (StartCase& startCase : startCases()) {
        SCOPED_TRACE(startCase.name);
        clearSettings();
        clearBeeps();
        for (auto& [name, value] : startCase.stored) seedSetting(name, value);
        // Worked out before start, which overwrites Version with kVersionLabel.
        const bool firstRunOfVersion = storedSetting("Version") != std::string(kVersionLabel);
        for (ModalExpectation& modal : startCase.modals) modals.expect(std::move(modal));
        start();
        modals.verifyAllMet();

        EXPECT_EQ(gApp.french, startCase.french);
        EXPECT_EQ(menuLabel(0), startCase.french ? "&Fichier" : "&File");
        EXPECT_EQ(storedSetting("Version"), std::string(kVersionLabel));
        EXPECT_EQ(storedSetting("Language"), std::string(startCase.language));
        // A null tempLanguage leaves TempLanguage unchecked.
        if (startCase.tempLanguage != nullptr) {
            EXPECT_EQ(storedSetting("TempLanguage"), std::string(startCase.tempLanguage));
        }
        // With no beeps recorded this is false, which matches a case that is not a first run of
        // the version.
        const bool questionBeep =
            !beeps().empty() && beeps().front() == static_cast<UINT>(MB_ICONQUESTION);
        EXPECT_EQ(questionBeep, firstRunOfVersion);
        shutdownEditor();
    }
}

TEST_F(ShellStartup, LanguageDialogIgnoresEnterAndEscapeAndDecidesWhenClosed) {
    seedSetting("Version", kVersionLabel);
    modals.expect({"Vorlix interface", std::nullopt, [](HWND dialog) {
                       // The check box's label follows the language.
                       SendMessageA(GetDlgItem(dialog, kFrenchRadio), BM_CLICK, 0, 0);
                       EXPECT_EQ(windowText(GetDlgItem(dialog, kPermanentCheck)), kFrenchPermanentLabel);
                       SendMessageA(GetDlgItem(dialog, kEnglishRadio), BM_CLICK, 0, 0);
                       EXPECT_EQ(windowText(GetDlgItem(dialog, kPermanentCheck)), "Permanent choice");
                       // Through the dialog's own loop: Enter and Escape must not end it, or
                       // the choices after them would be lost.
                       pressDialogKey(dialog, VK_RETURN);
                       pressDialogKey(dialog, VK_ESCAPE);
                       PostMessageA(GetDlgItem(dialog, kFrenchRadio), BM_CLICK, 0, 0);
                       PostMessageA(GetDlgItem(dialog, kPermanentCheck), BM_CLICK, 0, 0);
                       closeWithSystemMenu(dialog);
                   }});
    start();
    // French with the permanent box toggled makes a one-run choice: Language becomes "?" and
    // TempLanguage holds French.
    EXPECT_TRUE(gApp.french);
    EXPECT_EQ(menuLabel(0), "&Fichier");
    EXPECT_EQ(storedSetting("Language"), std::string("?"));
    EXPECT_EQ(storedSetting("TempLanguage"), kFrench);
}

TEST_F(ShellStartup, WithoutCommandLineShowsSplashAndRegistersTheFileType) {
    // Removed first, so the values read below can only come from this start's registration.
    deleteTree(HKEY_CLASSES_ROOT, ".qfm");
    deleteTree(HKEY_CLASSES_ROOT, "Vorlix");
    startQuiet();
    EXPECT_EQ(modals.createdStatics("SPLASH"), 1);
    char executable[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, executable, MAX_PATH);
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, ".qfm"), std::string("Vorlix"));
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "Vorlix"), std::string("Quillform File"));
    // The running module's own path, unquoted, with the icon index and with "%1" after it.
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "Vorlix\\DefaultIcon"), std::string(executable) + ",0");
    EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, "Vorlix\\shell\\Open\\command"),
              std::string(executable) + " %1");
    EXPECT_EQ(title(), "Vorlix");
    EXPECT_EQ(gApp.document, nullptr);
    // With no document open, the focus goes to the separator.
    EXPECT_EQ(GetFocus(), gApp.separator);
}

namespace {
// A "\qfm 02" header, then seven definitions mapping sources 65 to 71 onto 165 to 171, each
// described as "letter", then the end marker.
std::string sevenDefinitions() {
    std::string text = "\\qfm 02\r\n";
    for (int source = 65; source < 72; ++source) {
        text += "\\ch " + std::to_string(source) + " > " + std::to_string(source + 100) + " | letter\r\n";
    }
    return text + "\\End-of-file\r\n";
}
}  // namespace

// The file name contains a space, so each shape of command line has to keep the whole path.
TEST_F(ShellStartup, CommandLineOpensTheFileWithoutSplashFileTypeOrProperties) {
    const std::string path = writeFile("with space.qfm", sevenDefinitions());
    struct Line {
        const char* name;
        std::string commandLine;
    } lines[] = {
        {"quoted", "\"" + path + "\""},
        {"unquoted, spaces and all", path},
        {"opening quote without a closing one", "\"" + path},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        // Removed before each start, so still finding it absent shows that a start with a file
        // skips the registration.
        deleteTree(HKEY_CLASSES_ROOT, ".qfm");
        startQuiet(line.commandLine.c_str());
        EXPECT_EQ(modals.createdStatics("SPLASH"), 0);
        EXPECT_EQ(defaultValue(HKEY_CLASSES_ROOT, ".qfm"), std::nullopt);
        ASSERT_NE(gApp.document, nullptr);
        EXPECT_EQ(title(), "with space.qfm : Vorlix");
        EXPECT_FALSE(grayed(kCmdSave));
        // Cleared once the named file has been opened.
        EXPECT_FALSE(gApp.pendingFile.has_value());
        EXPECT_EQ(windowText(GetDlgItem(gApp.frame, 1002)), "A");
        shutdownEditor();
    }
}

// Null, empty, a lone quote and an empty pair of quotes give no file. An opening quote with no
// closing one takes the rest of the line. A quote that is not at the start stays part of the name.
TEST(ShellCommandLine, TheFileNameNeverReachesOutsideTheLine) {
    struct Case {
        const char* line;
        std::optional<std::string> file;
    } cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"C:\\My files\\a.qfm\"", "C:\\My files\\a.qfm"},
        {"\"C:\\My files\\a.qfm", "C:\\My files\\a.qfm"},
        {"C:\\My files\\a.qfm", "C:\\My files\\a.qfm"},
        {"a\"", "a\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandLineFile(c.line), c.file) << (c.line ? c.line : "(null)");
    }
}
