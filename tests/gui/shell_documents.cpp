// The document lifecycle through the frame: New, Open, Close, Exit and closing the window,
// the save question in its variants, the title bar and the menu states, Help and About.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CommandTable.h"
#include "app/Startup.h"
#include "grid/DocumentWindow.h"
#include "harness/EditorTest.h"

namespace {
const std::string kNewName = "<\xD7>";
const std::string kFrenchProperties = "Propri\xE9t\xE9s du Fichier";
const std::string kLongQuestion =
    "(The lines of this file which have nothing in the\n\"Source\" box will not be "
    "saved.)\n\nSave the file %s?";

// New, and Open through its dialog, show the new document's properties at once.
ModalExpectation propertiesCancelled(const std::string& caption = "File Properties") {
    return {caption, std::nullopt, [](HWND dialog) { clickButton(dialog, IDCANCEL); }};
}

std::string question(std::string format, const std::string& name) {
    return format.replace(format.find("%s"), 2, name);
}

// The help viewer's main window, which WinHelp itself looks for by this class.
HWND helpWindow() { return FindWindowA("MS_WINHELP", nullptr); }

// Waits up to ten seconds for the help window to be there (or gone); returns it, or null.
HWND waitForHelpWindow(bool present) {
    for (int tries = 0; tries < 100; ++tries) {
        HWND window = helpWindow();
        if ((window != nullptr) == present) return window;
        Sleep(100);
    }
    return helpWindow();
}

std::string sevenDefinitions() {
    std::string text = "\\qfm 02\r\n";
    for (int source = 65; source < 72; ++source) {
        text += "\\ch " + std::to_string(source) + " > " + std::to_string(source + 100) + "\r\n";
    }
    return text + "\\End-of-file\r\n";
}
}  // namespace

class ShellDocuments : public EditorTest {
protected:
    // Every document item grayed without a document, enabled with one (Save aside).
    void expectDocumentMenus(bool enabled, bool saveEnabled) {
        for (std::size_t i = 0; i < kMainMenuSize; ++i) {
            const MenuEntry& entry = kMainMenu[i];
            if (entry.kind != MenuEntryKind::Item) continue;
            bool expectEnabled = !entry.needsDocument || (entry.id == kCmdSave ? saveEnabled : enabled);
            EXPECT_EQ(grayed(entry.id), !expectEnabled) << "command " << entry.id;
        }
    }

    void newModifiedDocument() {
        modals.expect(propertiesCancelled(gApp.french ? kFrenchProperties : "File Properties"));
        pressKey('N', {VK_CONTROL});
        ASSERT_NE(gApp.document, nullptr);
        typeIntoGrid(0, 1, "edited");
        typeIntoGrid(0, 2, "E");
    }
};

TEST_F(ShellDocuments, TitleAndMenusFollowNewAndClose) {
    startQuiet();
    EXPECT_EQ(title(), "Vorlix");
    expectDocumentMenus(false, false);

    modals.expect(propertiesCancelled());
    pressKey('N', {VK_CONTROL});
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(title(), "Vorlix " + kNewName);
    expectDocumentMenus(true, false);
    // Save is grayed, so its accelerator does nothing: no dialog, no beep.
    pressKey('S', {VK_CONTROL});
    EXPECT_TRUE(beeps().empty());

    // Unchanged: closes without a question.
    pressKey(VK_F4, {VK_CONTROL});
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_EQ(title(), "Vorlix");
    expectDocumentMenus(false, false);
    EXPECT_EQ(GetFocus(), gApp.separator);
}

TEST_F(ShellDocuments, SaveQuestionOffersCancelNoAndYes) {
    startQuiet();
    newModifiedDocument();
    // A new document always has blank sources: the longer question.
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDCANCEL);
    command(kCmdClose);
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(title(), "Vorlix " + kNewName);

    // Yes on a new document asks for a name; cancelling that keeps the document.
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDYES);
    modals.expect(fileDialogCancelled("Vorlix - Save file"));
    command(kCmdClose);
    ASSERT_NE(gApp.document, nullptr);

    const std::string path = tempPath("named.qfm");
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDYES);
    modals.expect(saveDialogChoosing(path));
    command(kCmdClose);
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_NE(readFile(path).find("\\ch 69 > 0 | edited"), std::string::npos);
    EXPECT_EQ(title(), "Vorlix");

    // A file without blank sources gets the short question; No closes without writing.
    const std::string full = writeFile("full.qfm", sevenDefinitions());
    modals.expect(openDialogChoosing(full));
    modals.expect(propertiesCancelled());
    command(kCmdOpen);
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(title(), "full.qfm : Vorlix");
    typeIntoGrid(3, 1, "changed");
    modals.expectMessageBox("Vorlix", "Save the file " + full + "?", IDNO);
    command(kCmdClose);
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_EQ(readFile(full), sevenDefinitions());
}

TEST_F(ShellDocuments, YesSavesAFileUnderItsNameAndCloses) {
    const std::string path = writeFile("keep.qfm", sevenDefinitions());
    startQuiet(path.c_str());
    typeIntoGrid(0, 1, "first");
    modals.expectMessageBox("Vorlix", "Save the file " + path + "?", IDYES);
    command(kCmdClose);
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_NE(readFile(path).find("| first"), std::string::npos);
    EXPECT_TRUE(beeps().empty());
}

TEST_F(ShellDocuments, FrenchInterfaceAsksInFrench) {
    seedSetting("Version", "1.1b Field Test");
    seedSetting("Language", "Fran\xE7" "ais");
    start();
    newModifiedDocument();
    modals.expectMessageBox("Vorlix",
                            "(Les lignes de ce fichier qui n'ont rien dans la bo\xEEte\n\"Original\" ne "
                            "seront pas gard\xE9" "es.)\n\nGarder le fichier " + kNewName + "?",
                            IDNO);
    modals.expect(propertiesCancelled(kFrenchProperties));
    command(kCmdNew);
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(title(), "Vorlix " + kNewName);

    const std::string full = writeFile("plein.qfm", sevenDefinitions());
    modals.expect(openDialogChoosing(full, "Vorlix - Ouvrir fichier"));
    modals.expect(propertiesCancelled(kFrenchProperties));
    command(kCmdOpen);
    typeIntoGrid(0, 1, "chang\xE9");
    modals.expectMessageBox("Vorlix", "Garder le fichier " + full + "?", IDNO);
    command(kCmdClose);
    EXPECT_EQ(gApp.document, nullptr);
}

TEST_F(ShellDocuments, OpenAndNewGiveUpWhenTheQuestionIsCancelled) {
    startQuiet();
    // Cancelling the Open dialog without a document leaves the focus on the separator.
    modals.expect(fileDialogCancelled("Vorlix - Open file"));
    command(kCmdOpen);
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_EQ(GetFocus(), gApp.separator);

    newModifiedDocument();
    DocumentWindow* before = gApp.document;
    const std::string other = writeFile("other.qfm", sevenDefinitions());
    modals.expect(openDialogChoosing(other));
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDCANCEL);
    command(kCmdOpen);
    EXPECT_EQ(gApp.document, before);
    EXPECT_EQ(title(), "Vorlix " + kNewName);

    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDCANCEL);
    pressKey('N', {VK_CONTROL});
    EXPECT_EQ(gApp.document, before);
    expectDocumentMenus(true, false);
}

TEST_F(ShellDocuments, ExitAndClosingTheWindowQuitOnlyAfterTheQuestion) {
    startQuiet();
    newModifiedDocument();
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDCANCEL);
    command(kCmdExit);
    EXPECT_FALSE(quitPosted());
    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDCANCEL);
    postToFrame(WM_CLOSE);
    EXPECT_FALSE(quitPosted());
    ASSERT_NE(gApp.document, nullptr);

    modals.expectMessageBox("Vorlix", question(kLongQuestion, kNewName), IDNO);
    postToFrame(WM_CLOSE);
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(gApp.document, nullptr);
}

TEST_F(ShellDocuments, ExitWithoutDocumentQuits) {
    startQuiet();
    command(kCmdExit);
    EXPECT_TRUE(quitPosted());
}

TEST_F(ShellDocuments, HelpWithoutHelpFileShowsTheMessageInEitherLanguage) {
    struct Case {
        const char* language;
        const char* caption;
        const char* text;
    } cases[] = {
        {"English", "Vorlix Help",
         "Unable to load the file \"Vorlix.hlp\".\r\n\nMake sure this file is placed in the same "
         "folder as Vorlix.exe."},
        {"Fran\xE7" "ais", "Vorlix Aide",
         "Impossible de charger le fichier \"Vorlix.hlp\".\n\nLe fichier doit \xEAtre mis dans le "
         "m\xEAme directoire o\xF9 se trouve Vorlix.exe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        seedSetting("Version", "1.1b Field Test");
        seedSetting("Language", c.language);
        start(writeFile("help.qfm", sevenDefinitions()).c_str());
        EXPECT_EQ(gApp.helpPath.substr(gApp.helpPath.size() - 4), ".hlp");
        // The test program has no help file of its own name; make sure of it.
        gApp.helpPath = tempPath("missing.hlp");
        ASSERT_EQ(GetFileAttributesA(gApp.helpPath.c_str()), INVALID_FILE_ATTRIBUTES);
        modals.expectMessageBox(c.caption, std::string(c.text), IDOK);
        pressKey(VK_F1);
        modals.verifyAllMet();
        EXPECT_EQ(GetFocus(), gApp.separator);
        shutdownEditor();
    }
}

// The help file that the build makes beside Vorlix.exe opens in the help viewer, a
// process of its own, and closing the editor closes it.
TEST_F(ShellDocuments, HelpOpensTheBuiltHelpFileAndClosesItWithTheEditor) {
    std::string built = "Z:" VORLIX_HELP_FILE;
    std::replace(built.begin(), built.end(), '/', '\\');
    ASSERT_NE(GetFileAttributesA(built.c_str()), INVALID_FILE_ATTRIBUTES) << built;
    startQuiet(writeFile("help.qfm", sevenDefinitions()).c_str());
    gApp.helpPath = built;
    ASSERT_EQ(helpWindow(), nullptr) << "a help window is open before the test";

    pressKey(VK_F1);
    HWND help = waitForHelpWindow(true);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_TRUE(modals.seen().empty()) << "no message box may appear";

    shutdownEditor();
    EXPECT_EQ(waitForHelpWindow(false), nullptr) << "the help window outlives the editor";
}

TEST_F(ShellDocuments, AboutShowsTheSplashForThreeSeconds) {
    startQuiet(writeFile("about.qfm", sevenDefinitions()).c_str());
    DWORD before = GetTickCount();
    pressKey(VK_F1, {VK_CONTROL});
    EXPECT_GE(GetTickCount() - before, 3000u);
    EXPECT_EQ(modals.createdStatics("SPLASH"), 1);
    EXPECT_EQ(FindWindowExA(gApp.frame, nullptr, "Static", "SPLASH"), nullptr);
}
