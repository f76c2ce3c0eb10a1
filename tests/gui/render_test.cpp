// The Test command: the temporary file and what it must leave alone in the document, the
// grid after the write's sort, the engine's failures, and the Test dialog itself.
#include <functional>
#include <regex>
#include <vector>

#include "app/Startup.h"
#include "render_fixture.h"

namespace {

constexpr int kInput = 1004;
constexpr int kOutput = 1005;
constexpr int kRenderButton = 1008;
constexpr int kCopyBox = 1009;
constexpr int kVersion = 1013;
constexpr char kTestCaption[] = "Quillform File Test";

using Answer = ModalAnswer;

ModalExpectation testDialog(Answer answer, const std::string& caption = kTestCaption) {
    return {caption, std::nullopt, std::move(answer)};
}
const Answer kDone = [](HWND dialog) { clickButton(dialog, IDCANCEL); };


// Types the text and presses Render, as the user does; what the dialog shows then.
std::string renderIn(HWND dialog, const std::string& text) {
    SetDlgItemTextA(dialog, kInput, text.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kRenderButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kRenderButton)));
    return itemText(dialog, kOutput);
}
void clickCopyBox(HWND dialog) { SendMessageA(GetDlgItem(dialog, kCopyBox), BM_CLICK, 0, 0); }
bool boxChecked(HWND dialog) { return IsDlgButtonChecked(dialog, kCopyBox) == BST_CHECKED; }

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The refusal's caption is the temporary file's name, which the system makes up at the
// time: this hook, called before the watcher's (hooks run newest first), reads the
// caption off the box and expects it just in time.
class RefusalSpy {
public:
    explicit RefusalSpy(ModalWatcher& modals, std::string text) : modals_(modals), text_(std::move(text)) {
        current = this;
        hook_ = SetWindowsHookExA(WH_CBT, onHook, nullptr, GetCurrentThreadId());
    }
    ~RefusalSpy() {
        UnhookWindowsHookEx(hook_);
        current = nullptr;
    }
    const std::string& caption() const { return caption_; }
    bool offeredCancel() const { return offeredCancel_; }

private:
    static LRESULT CALLBACK onHook(int code, WPARAM wParam, LPARAM lParam) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && current != nullptr && current->caption_.empty() &&
            messageBoxText(window) == current->text_) {
            current->caption_ = windowText(window);
            current->offeredCancel_ = GetDlgItem(window, IDCANCEL) != nullptr;
            current->modals_.expectMessageBox(current->caption_, current->text_, IDOK);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static RefusalSpy* current;
    ModalWatcher& modals_;
    std::string text_;
    HHOOK hook_ = nullptr;
    std::string caption_;
    bool offeredCancel_ = false;
};
RefusalSpy* RefusalSpy::current = nullptr;

const std::regex kTemporaryName("Tmp[0-9A-Fa-f]{1,4}\\.qfm");

}  // namespace

class TestCommand : public EngineTest {};

// The temporary file holds the document while the dialog is open and is gone after it;
// writing it is no saving: the name, the modified flag and the title stay as they were.
TEST_F(TestCommand, TheDocumentKeepsItsNameAndModifiedFlag) {
    const struct {
        const char* name;
        bool opened;
        bool typed;
    } cases[] = {
        {"a new document", false, false},
        {"a new document with a typed record", false, true},
        {"an unmodified document", true, false},
        {"a document with unsaved changes", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opened) {
            open(kLetters);
        } else {
            startQuiet();
            newDocument();
        }
        if (c.typed) {
            typeIntoGrid(4, 1, "typed");
            typeIntoGrid(4, 2, "t");
        }
        focusOn(4, kSourceColumn);
        const std::string titleBefore = title();
        const std::set<std::string> before = temporaryQuillforms();
        std::vector<std::string> created;
        std::string written;
        modals.expect(testDialog([&](HWND dialog) {
            for (const std::string& name : temporaryQuillforms())
                if (before.count(name) == 0) created.push_back(name);
            if (created.size() == 1) written = readFile(created[0]);
            clickButton(dialog, IDCANCEL);
        }));
        pressKey('T', {VK_CONTROL});
        modals.verifyAllMet();

        ASSERT_EQ(created.size(), 1u);
        EXPECT_TRUE(std::regex_match(baseName(created[0]), kTemporaryName)) << created[0];
        EXPECT_NE(written.find("\\End-of-file"), std::string::npos);
        EXPECT_EQ(written.find("| typed") != std::string::npos, c.typed);
        expectCleanedUp(before);

        const std::optional<std::string> name = c.opened ? std::optional<std::string>(path()) : std::nullopt;
        EXPECT_EQ(doc().document().fileName, name);
        EXPECT_EQ(doc().fileName(), name);
        EXPECT_EQ(doc().modified(), c.typed);
        EXPECT_EQ(title(), titleBefore);
        EXPECT_EQ(grayed(kCmdSave), !c.opened);
        ASSERT_TRUE(focus());
        EXPECT_EQ(focus()->column, kSourceColumn);
        if (c.typed) {
            EXPECT_EQ(text(focus()->row, kDescriptionColumn), "typed");
        }
        EXPECT_TRUE(beeps().empty());
        if (c.opened && c.typed) {
            // Save still writes the document's own file.
            pressKey('S', {VK_CONTROL});
            EXPECT_NE(readFile(path()).find("| typed"), std::string::npos);
        }
        shutdownEditor();
    }
}

// Record 1 gets a source that sorts it near the end: the grid follows the table that the
// write reordered, and a later scroll commits each row into its own record.
TEST_F(TestCommand, TheEditedRecordStaysInViewAfterTheWriteSorts) {
    open(numbered(20));
    typeIntoGrid(1, 2, "000017z");
    focusOn(1, kMedialColumn);
    modals.expect(testDialog(kDone));
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();

    EXPECT_EQ(doc().topIndex(), 13u);
    EXPECT_EQ(thumb(), 13);
    EXPECT_EQ(focus(), (GridCell{3, kMedialColumn}));
    EXPECT_EQ(text(3, kDescriptionColumn), "r1");
    EXPECT_TRUE(doc().modified());

    releaseThumbAt(0);
    std::vector<std::string> order = {"r0"};
    for (int i = 2; i <= 16; ++i) order.push_back("r" + std::to_string(i));
    order.push_back("r1");  // "000017z" before its prefix "000017"
    for (int i = 17; i < 20; ++i) order.push_back("r" + std::to_string(i));
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(doc().document().table.at(i).description, order[i]) << "record " << i;
    EXPECT_STREQ(doc().document().table.at(16).source, "000017z");
}

TEST_F(TestCommand, TheVersionLabelByLibrary) {
    open(kLetters);
    const struct {
        const char* engine;
        const char* label;
    } cases[] = {
        {"real", "Tessra 1.00"},
        {"without-info", "."},  // a library without iInfo still renders
        {"failing-info", "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        useEngine(c.engine);
        std::string label, rendered;
        modals.expect(testDialog([&](HWND dialog) {
            label = itemText(dialog, kVersion);
            rendered = renderIn(dialog, "bbb");
            clickButton(dialog, IDCANCEL);
        }));
        pressKey('T', {VK_CONTROL});
        modals.verifyAllMet();
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(rendered, "DEC");
        EXPECT_EQ(GetModuleHandleA("TESSRA32"), nullptr);
    }
}

// A library that cannot be loaded, or lacks an entry point, gets the same message, for
// Test and Render alike; the focus, the flag and the temporary folder are as before.
TEST_F(TestCommand, UnusableLibraries) {
    const struct {
        const char* name;
        const char* engine;
        int command;
        bool french;
        const char* caption;
        const char* text;
    } cases[] = {
        {"no library", "missing", kCmdTest, false, "Vorlix Test Error", kLibraryFailure},
        {"no iEncode", "without-encode", kCmdTest, false, "Vorlix Test Error", kLibraryFailure},
        {"no library for Render", "missing", kCmdRender, false, "Vorlix Test Error", kLibraryFailure},
        {"no iEncode for Render", "without-encode", kCmdRender, false, "Vorlix Test Error", kLibraryFailure},
        {"in French", "missing", kCmdTest, true, "Vorlix", "TESSRA32.DLL non trouv\xE9 ou non chargeable."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.french ? openInFrench(kLetters) : open(kLetters);
        useEngine(c.engine);
        focusOn(2, kIsolateColumn);
        clearBeeps();
        const std::set<std::string> before = temporaryQuillforms();
        modals.expectMessageBox(c.caption, std::string(c.text), IDOK);
        command(c.command);
        modals.verifyAllMet();
        EXPECT_EQ(beeps(), std::vector<UINT>{kSimpleBeep});
        EXPECT_EQ(focus(), (GridCell{2, kIsolateColumn}));
        EXPECT_FALSE(doc().modified());
        expectCleanedUp(before);
        shutdownEditor();
    }
}

// The engine refusing the file: the message is captioned with the temporary file's name,
// offers OK only, and the file is gone afterwards.
TEST_F(TestCommand, ARefusedFileIsNamedInTheMessage) {
    const struct {
        bool french;
        const char* text;
    } cases[] = {
        {false, kFileRefused},
        {true, "Impossible de charger le QFM provisionnel."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.french ? "French" : "English");
        c.french ? openInFrench(kLetters) : open(kLetters);
        useEngine("refusing");
        focusOn(1, kSourceColumn);
        const std::set<std::string> before = temporaryQuillforms();
        {
            RefusalSpy spy(modals, c.text);
            pressKey('T', {VK_CONTROL});
            modals.verifyAllMet();
            EXPECT_TRUE(std::regex_match(baseName(spy.caption()), kTemporaryName)) << spy.caption();
            char folder[MAX_PATH] = {};
            GetTempPathA(MAX_PATH, folder);
            EXPECT_EQ(spy.caption().rfind(folder, 0), 0u) << "a full name";
            EXPECT_FALSE(spy.offeredCancel());
        }
        EXPECT_TRUE(beeps().empty());
        EXPECT_EQ(focus(), (GridCell{1, kSourceColumn}));
        expectCleanedUp(before);
        shutdownEditor();
    }
}

// What the dialog remembers for the run: the input as left at Done (also Escape), shown
// rendered at the next opening, and the check box; a new start of the editor forgets them.
TEST_F(TestCommand, TheDialogRemembersTheTextAndTheCheckBox) {
    open(kLetters);
    emptyClipboard();
    struct Opening {
        std::string input, output;
        bool checked = true;
    } first, second, afterRestart;
    std::string rendered, clipboardAfterRender, clipboardAfterCheck;
    modals.expect(testDialog([&](HWND dialog) {
        first = {itemText(dialog, kInput), itemText(dialog, kOutput), boxChecked(dialog)};
        rendered = renderIn(dialog, "bbb");
        clipboardAfterRender = clipboardText();
        SetDlgItemTextA(dialog, kInput, "ab");  // typed, not rendered
        clickCopyBox(dialog);                    // copies what is shown
        clipboardAfterCheck = clipboardText();
        pressDialogKey(dialog, VK_ESCAPE);
    }));
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_EQ(first.input, "");
    EXPECT_EQ(first.output, "");
    EXPECT_FALSE(first.checked);
    EXPECT_EQ(rendered, "DEC");
    EXPECT_EQ(clipboardAfterRender, "");
    EXPECT_EQ(clipboardAfterCheck, "DEC");

    // Enter renders; with the box checked it copies as well.
    modals.expect(testDialog([&](HWND dialog) {
        second = {itemText(dialog, kInput), itemText(dialog, kOutput), boxChecked(dialog)};
        SetDlgItemTextA(dialog, kInput, "ba b");
        pressDialogKey(dialog, VK_RETURN);
        clickButton(dialog, IDCANCEL);
    }));
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_EQ(second.input, "ab");
    EXPECT_EQ(second.output, "AB");
    EXPECT_TRUE(second.checked);
    EXPECT_EQ(clipboardText(), "DF B");

    shutdownEditor();
    open(kLetters);
    modals.expect(testDialog([&](HWND dialog) {
        afterRestart = {itemText(dialog, kInput), itemText(dialog, kOutput), boxChecked(dialog)};
        clickButton(dialog, IDCANCEL);
    }));
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_EQ(afterRestart.input, "");
    EXPECT_EQ(afterRestart.output, "");
    EXPECT_FALSE(afterRestart.checked);
}

// The remembered text is rendered into 160 bytes on opening, the Render button into 280:
// 25 letters of 8 bytes each fit only the second.
TEST_F(TestCommand, OpeningRendersIntoTheSmallerBuffer) {
    open("\\ch 120 > 49 50 51 52 53 54 55 56 | eight\r\n");
    const std::string letters(25, 'x');
    std::string full, reopened;
    modals.expect(testDialog([&](HWND dialog) {
        full = renderIn(dialog, letters);
        clickButton(dialog, IDCANCEL);
    }));
    modals.expect(testDialog([&](HWND dialog) {
        reopened = itemText(dialog, kOutput);
        clickButton(dialog, IDCANCEL);
    }));
    pressKey('T', {VK_CONTROL});
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_EQ(full.size(), 200u);
    EXPECT_LT(reopened.size(), 160u);
    EXPECT_FALSE(reopened.empty());
    EXPECT_EQ(full.rfind(reopened, 0), 0u) << "a prefix of the whole rendering";
}

// Right to left, the output is shown and copied with its bytes reversed, whether Render
// or a click on the box copies it.
TEST_F(TestCommand, OutputAndClipboardInBothDirections) {
    const struct {
        const char* properties;
        const char* expected;
    } cases[] = {
        {"", "DF B"},
        {"\\rtl\r\n", "B FD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        open(kLetters, c.properties);
        emptyClipboard();
        std::string byRender, clipboardByRender, clipboardByBox;
        modals.expect(testDialog([&](HWND dialog) {
            clickCopyBox(dialog);
            byRender = renderIn(dialog, "ba b");
            clipboardByRender = clipboardText();
            clickCopyBox(dialog);  // unchecking copies nothing
            emptyClipboard();
            clickCopyBox(dialog);
            clipboardByBox = clipboardText();
            clickButton(dialog, IDCANCEL);
        }));
        pressKey('T', {VK_CONTROL});
        modals.verifyAllMet();
        EXPECT_EQ(byRender, c.expected);
        EXPECT_EQ(clipboardByRender, c.expected);
        EXPECT_EQ(clipboardByBox, c.expected);
        shutdownEditor();
    }
}

// The dialog shows the buffer without looking at the result, so a failed call must show
// what it left (here nothing), never the text of the rendering before.
TEST_F(TestCommand, AFailedRenderingShowsNoStaleText) {
    open(kLetters);
    useEngine("failing-on-marker");
    std::string good, failed;
    modals.expect(testDialog([&](HWND dialog) {
        good = renderIn(dialog, "bbb");
        failed = renderIn(dialog, "b<fail>");
        clickButton(dialog, IDCANCEL);
    }));
    pressKey('T', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_EQ(good, "DEC");
    EXPECT_EQ(failed, "");
}

// The source font on the input, the target font on the output; without fonts both keep
// the dialog's.
TEST_F(TestCommand, TheDocumentsFontsInTheDialog) {
    const struct {
        const char* properties;
        bool fonts;
    } cases[] = {
        {"\\font Arial, 30\r\n\\sfont Courier New, 12\r\n", true},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        open(kLetters, c.properties);
        LRESULT dialogFont = 0, inputFont = 0, outputFont = 0;
        modals.expect(testDialog([&](HWND dialog) {
            dialogFont = SendMessageA(dialog, WM_GETFONT, 0, 0);
            inputFont = SendDlgItemMessageA(dialog, kInput, WM_GETFONT, 0, 0);
            outputFont = SendDlgItemMessageA(dialog, kOutput, WM_GETFONT, 0, 0);
            clickButton(dialog, IDCANCEL);
        }));
        pressKey('T', {VK_CONTROL});
        modals.verifyAllMet();
        EXPECT_EQ(inputFont != dialogFont, c.fonts);
        EXPECT_EQ(outputFont != dialogFont, c.fonts);
        EXPECT_EQ(outputFont != inputFont, c.fonts);
        shutdownEditor();
    }
}

// Both languages' dialogs: caption, control order and texts, as a user meets them.
TEST_F(TestCommand, TheDialogsInBothLanguages) {
    const struct {
        bool french;
        int command;
        const char* caption;
        std::vector<int> order;
        const char* texts;  // of the buttons and the check box, in the order above
    } cases[] = {
        {false, kCmdTest, kTestCaption, {kInput, kRenderButton, IDCANCEL, -1, kOutput, kCopyBox, kVersion},
         "&Render|&Done|Copy to clipboard|"},
        {true, kCmdTest, "Vorlix Essayer Fichier", {kInput, kRenderButton, kOutput, IDCANCEL, -1, kCopyBox, kVersion},
         "&Interpr\xEAter|&Fin|Copier au portepapiers|"},
        {false, kCmdRender, "Render a file", {-1, 1004, -1, IDOK, -1, IDCANCEL},
         "Choose file to render|Cancel|"},
        {true, kCmdRender, "Interpr\xEAter un fichier", {-1, 1004, -1, IDOK, -1, IDCANCEL},
         "Choisir fichier \xE0 interpr\xEAter|Anuller|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.french ? openInFrench(kLetters) : open(kLetters);
        std::vector<int> order;
        std::string texts;
        modals.expect({c.caption, std::nullopt, [&](HWND dialog) {
                           for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                               const int id = static_cast<short>(GetDlgCtrlID(child));
                               order.push_back(id);
                               const bool button = id == kRenderButton || id == IDOK || id == IDCANCEL || id == kCopyBox;
                               if (button) texts += windowText(child) + "|";
                           }
                           clickButton(dialog, IDCANCEL);
                       }});
        command(c.command);
        modals.verifyAllMet();
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(texts, c.texts);
        shutdownEditor();
    }
}
