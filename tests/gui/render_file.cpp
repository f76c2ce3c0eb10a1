// The Render command: the prefix dialog and what it remembers, the line loop through the
// editor, the two file names and their same-file question, and the failures that beep.
#include <algorithm>
#include <functional>

#include "app/Startup.h"
#include "render_fixture.h"

namespace {

constexpr int kPrefixEdit = 1004;
constexpr char kPrefixCaption[] = "Render a file";
constexpr char kSameFile[] = "The output file name cannot be the same as the input file name.";

// The prefix dialog: the prefix it offers is read into offered (when given), then the
// prefix typed (nothing: the offered one kept) and OK.
ModalExpectation prefixChosen(std::optional<std::string> prefix, std::string* offered = nullptr,
                              const std::string& caption = kPrefixCaption) {
    return {caption, std::nullopt, [prefix, offered](HWND dialog) {
                if (offered) *offered = windowText(GetDlgItem(dialog, kPrefixEdit));
                if (prefix) SetDlgItemTextA(dialog, kPrefixEdit, prefix->c_str());
                clickButton(dialog, IDOK);
            }};
}
ModalExpectation prefixCancelled(const std::string& typed, std::string* offered) {
    return {kPrefixCaption, std::nullopt, [typed, offered](HWND dialog) {
                *offered = windowText(GetDlgItem(dialog, kPrefixEdit));
                SetDlgItemTextA(dialog, kPrefixEdit, typed.c_str());
                pressDialogKey(dialog, VK_ESCAPE);
            }};
}

// Asked before the same-name question when the chosen output exists.
ModalExpectation replaceConfirmed(const std::string& caption = "Vorlix - Save file") {
    return {caption, std::nullopt, [](HWND box) { clickButton(box, IDYES); }};
}

}  // namespace

class RenderCommand : public EngineTest {
protected:
    // Ctrl+Shift+T with the prefix dialog answered, input and output chosen.
    void renderFile(std::optional<std::string> prefix, const std::string& input, const std::string& output) {
        modals.expect(prefixChosen(std::move(prefix)));
        modals.expect(openDialogChoosing(input));
        modals.expect(saveDialogChoosing(output));
        pressKey('T', {VK_CONTROL, VK_SHIFT});
        modals.verifyAllMet();
    }
};

// Lines that begin with the prefix are rendered after it and the blanks that follow it;
// the others are copied. Every line ends with CR LF, the last one too, and no line is added.
TEST_F(RenderCommand, RendersTheLinesThatBeginWithThePrefix) {
    const struct {
        const char* name;
        const char* properties;
        std::optional<std::string> prefix;  // nothing: the one offered
        std::string input;
        std::string expected;
    } cases[] = {
        {"the prefix offered", "", std::nullopt,
         "\\ks\tbbb\r\n\\kx bbb\r\n\\KS bbb\r\nbbb\r\n\r\n\\ks  ba b\r\n\\ks",
         "\\ks\tDEC\r\n\\kx bbb\r\n\\KS bbb\r\nbbb\r\n\r\n\\ks  DF B\r\n\\ks\r\n"},
        {"no prefix", "", "", "  bbb\r\n\tba b\n\r\nb~b\r\n", "  DEC\r\n\tDF B\r\n\r\nD~C\r\n"},
        {"a prefix that is the whole line", "", "@@", "@@\r\n@@ bbb\r\n@\r\n", "@@\r\n@@ DEC\r\n@\r\n"},
        {"right to left", "\\rtl\r\n", std::nullopt, "\\ks bbb\r\nbbb\r\n\\ks ba b\r\n",
         "\\ks CED\r\nbbb\r\n\\ks B FD\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kLetters, c.properties);
        focusOn(1, kFinalColumn);
        const std::set<std::string> before = temporaryQuillforms();
        const std::string input = writeFile("in.txt", c.input);
        const std::string output = tempPath("out.txt");
        renderFile(c.prefix, input, output);
        EXPECT_EQ(readFile(output), c.expected);
        EXPECT_EQ(readFile(input), c.input);
        EXPECT_TRUE(beeps().empty());
        EXPECT_FALSE(doc().modified());
        EXPECT_EQ(focus(), (GridCell{1, kFinalColumn}));
        expectCleanedUp(before);
        shutdownEditor();
        DeleteFileA(output.c_str());
    }
}

// The prefix typed at OK is offered again, also in another document; Cancel keeps the
// one remembered and does nothing else; a new start of the editor offers "\ks" again.
TEST_F(RenderCommand, ThePrefixIsRememberedForTheRun) {
    open(kLetters);
    std::string offered;
    renderFile("@@", writeFile("in.txt", "@@bbb\r\n"), tempPath("out.txt"));
    EXPECT_EQ(readFile(tempPath("out.txt")), "@@DEC\r\n");

    newDocument();
    for (const char* expected : {"@@", "@@"}) {
        modals.expect(prefixCancelled("zz", &offered));
        pressKey('T', {VK_CONTROL, VK_SHIFT});
        modals.verifyAllMet();
        EXPECT_EQ(offered, expected);
    }
    EXPECT_TRUE(beeps().empty());

    // An empty prefix is remembered as such, and offered as an empty box.
    modals.expect(prefixChosen("", &offered));
    modals.expect(fileDialogCancelled("Vorlix - Open file"));
    pressKey('T', {VK_CONTROL, VK_SHIFT});
    modals.expect(prefixCancelled("", &offered));
    pressKey('T', {VK_CONTROL, VK_SHIFT});
    modals.verifyAllMet();
    EXPECT_EQ(offered, "");

    shutdownEditor();
    open(kLetters);
    modals.expect(prefixCancelled("", &offered));
    pressKey('T', {VK_CONTROL, VK_SHIFT});
    modals.verifyAllMet();
    EXPECT_EQ(offered, "\\ks");
}

// The output may not be the input, however its name is spelt: OK asks for the output
// again, Cancel ends with the exclamation beep. The input is never touched.
TEST_F(RenderCommand, TheOutputCannotBeTheInput) {
    open(kLetters);
    const std::string input = writeFile("in.txt", "\\ks bbb\r\n");
    // The file dialog takes no forward slashes; the short name is another spelling.
    char shortName[MAX_PATH] = {};
    GetShortPathNameA(input.c_str(), shortName, MAX_PATH);
    ASSERT_STRCASENE(shortName, input.c_str());
    const struct {
        const char* name;
        std::string spelling;
    } spellings[] = {
        {"the same name", input},
        {"in capitals", tempPath("IN.TXT")},
        {"by its short name", shortName},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        const std::string output = tempPath("other.txt");
        modals.expect(prefixChosen(std::nullopt));
        modals.expect(openDialogChoosing(input));
        modals.expect(saveDialogChoosing(s.spelling));
        modals.expect(replaceConfirmed());
        modals.expectMessageBox("Vorlix File Rendering", std::string(kSameFile), IDOK);
        modals.expect(saveDialogChoosing(output));
        pressKey('T', {VK_CONTROL, VK_SHIFT});
        modals.verifyAllMet();
        EXPECT_EQ(readFile(output), "\\ks DEC\r\n");
        EXPECT_EQ(readFile(input), "\\ks bbb\r\n");
        EXPECT_TRUE(beeps().empty());
        DeleteFileA(output.c_str());

        modals.expect(prefixChosen(std::nullopt));
        modals.expect(openDialogChoosing(input));
        modals.expect(saveDialogChoosing(s.spelling));
        modals.expect(replaceConfirmed());
        modals.expectMessageBox("Vorlix File Rendering", std::string(kSameFile), IDCANCEL);
        pressKey('T', {VK_CONTROL, VK_SHIFT});
        modals.verifyAllMet();
        EXPECT_EQ(readFile(input), "\\ks bbb\r\n");
        EXPECT_EQ(beeps(), std::vector<UINT>{static_cast<UINT>(MB_ICONEXCLAMATION)});
        clearBeeps();
    }
}

TEST_F(RenderCommand, FrenchDialogsAndQuestion) {
    openInFrench(kLetters);
    const std::string input = writeFile("in.txt", "\\ks bbb\r\n");
    modals.expect(prefixChosen(std::nullopt, nullptr, "Interpr\xEAter un fichier"));
    modals.expect(openDialogChoosing(input, "Vorlix - Ouvrir fichier"));
    modals.expect(saveDialogChoosing(input, "Vorlix - Garder fichier"));
    modals.expect(replaceConfirmed("Vorlix - Garder fichier"));
    modals.expectMessageBox("Vorlix",
                            std::string("Le fichier de sortie ne doit pas avoir le m\xEAme nom du fichier d'entr\xE9" "e."),
                            IDCANCEL);
    pressKey('T', {VK_CONTROL, VK_SHIFT});
    modals.verifyAllMet();
    EXPECT_EQ(readFile(input), "\\ks bbb\r\n");
    EXPECT_EQ(beeps(), std::vector<UINT>{static_cast<UINT>(MB_ICONEXCLAMATION)});
}

// A line the engine fails on ends the rendering with the exclamation beep; the lines
// before it stay written.
TEST_F(RenderCommand, AFailedLineKeepsTheLinesBeforeIt) {
    const struct {
        const char* name;
        const char* engine;
        std::string failingLine;
    } cases[] = {
        {"a rendering over 8184 bytes", "real", std::string(4091, 'x')},  // 8 bytes per x
        {"an engine failing on a line", "failing-on-marker", "b<fail>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::string(kLetters) + "\\ch 120 > 49 50 51 52 53 54 55 56 | eight\r\n");
        useEngine(c.engine);
        clearBeeps();
        const std::set<std::string> before = temporaryQuillforms();
        const std::string output = tempPath("out.txt");
        renderFile("", writeFile("in.txt", "bbb\r\nxx\r\n" + c.failingLine + "\r\nbbb\r\n"), output);
        EXPECT_EQ(readFile(output), "DEC\r\n1234567812345678\r\n");
        EXPECT_EQ(beeps(), std::vector<UINT>{static_cast<UINT>(MB_ICONEXCLAMATION)});
        expectCleanedUp(before);
        shutdownEditor();
        DeleteFileA(output.c_str());
    }
}

// Cancel in either file dialog beeps; Cancel in the prefix dialog ends quietly.
TEST_F(RenderCommand, CancellingBeepsOnlyPastThePrefix) {
    open(kLetters);
    const std::string input = writeFile("in.txt", "bbb\r\n");
    std::string offered;
    const struct {
        const char* name;
        std::vector<ModalExpectation> modals;
        bool beeps;
    } cases[] = {
        {"the prefix dialog", {prefixCancelled("", &offered)}, false},
        {"the open dialog", {prefixChosen(std::nullopt), fileDialogCancelled("Vorlix - Open file")}, true},
        {"the save dialog",
         {prefixChosen(std::nullopt), openDialogChoosing(input), fileDialogCancelled("Vorlix - Save file")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearBeeps();
        const std::set<std::string> before = temporaryQuillforms();
        for (const ModalExpectation& modal : c.modals) modals.expect(modal);
        pressKey('T', {VK_CONTROL, VK_SHIFT});
        modals.verifyAllMet();
        EXPECT_EQ(beeps(), c.beeps ? std::vector<UINT>{static_cast<UINT>(MB_ICONEXCLAMATION)}
                                   : std::vector<UINT>{});
        expectCleanedUp(before);
    }
}

// The editor writes what qfm render wrote for the Arabic sample (kept with LF line ends).
TEST_F(RenderCommand, TheArabicSampleAsQfmRendersIt) {
    std::string samples = std::string("Z:") + VORLIX_SAMPLES;
    std::replace(samples.begin(), samples.end(), '/', '\\');
    startQuiet((samples + "\\arabic.qfm").c_str());
    ASSERT_NE(gApp.document, nullptr);
    const std::string output = tempPath("arabic.txt");
    renderFile("", samples + "\\arabic-sample.txt", output);
    std::string expected;
    for (char c : readFile(samples + "\\arabic-sample.rendered")) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readFile(output), expected);
    EXPECT_TRUE(beeps().empty());
    EXPECT_FALSE(doc().modified());
}
