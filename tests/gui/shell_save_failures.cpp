// A save that fails never loses work: the document stays open and modified after the
// writer's message and the exclamation beep, whichever way the save was asked for. And
// the low-memory alert, which saves and closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Startup.h"
#include "grid/DocumentWindow.h"
#include "harness/EditorTest.h"

namespace {
// The title a new, unsaved document gets and the name its save question uses. The new-document
// case expects the frame title "Vorlix " + kNewName after the failed save.
const std::string kNewName = "<\xD7>";
// The folder does not exist, so the writer cannot create this file. The failure box then carries
// this path as its title.
const std::string kUnwritable = "C:\\no-such-folder\\lost.qfm";
const std::string kLowMemoryQuestion =
    "System memory is getting quite low.\n\nShould Vorlix try to save this file and close it?";

// The question asked before a modified document is closed. An opened file is named by its full
// path and a new document by kNewName.
std::string longQuestion(const std::string& name) {
    return "(The lines of this file which have nothing in the\n\"Source\" box will not be "
           "saved.)\n\nSave the file " + name + "?";
}

// New shows the new document's properties at once.
ModalExpectation propertiesCancelled() {
    // Cancelling the properties dialog still leaves the new document open, which is why the case
    // can go on to edit it.
    return {"File Properties", std::nullopt, [](HWND dialog) { clickButton(dialog, IDCANCEL); }};
}

// The writer's failure box, titled with the path it tried to write. It is dismissed with OK, after
// which the document must still be there.
ModalExpectation writerFailure(const std::string& path) {
    return {path, std::string("Unable to create file"), [](HWND box) { clickButton(box, IDOK); }};
}
}  // namespace

class ShellSaveFailures : public EditorTest {
public:
    // Types into two columns of the first row and commits them, so that a close, an exit or the
    // low-memory alert has something to save.
    void edit() {
        ASSERT_NE(gApp.document, nullptr);
        typeIntoGrid(0, 1, "work");
        typeIntoGrid(0, 2, "W");
        commitRows();
    }
};

TEST_F(ShellSaveFailures, FailedSaveKeepsTheDocumentOpenAndModified) {
    // Each askToSave queues its modals in the order they will appear, then sends the command that
    // brings them up. The title is the frame caption expected once the failure has been dismissed.
    struct Case {
        const char* name;
        const char* commandLine;
        std::string title;
        std::function<void(ShellSaveFailures&)> askToSave;
    } cases[] = {
        {"Yes to the question for a file", kUnwritable.c_str(), "lost.qfm : Vorlix",
         [](ShellSaveFailures& test) {
             test.modals.expectMessageBox("Vorlix", longQuestion(kUnwritable), IDYES);
             test.modals.expect(writerFailure(kUnwritable));
             test.command(kCmdClose);
         }},
        {"Yes for a new document and a name that cannot be written", nullptr, "Vorlix " + kNewName,
         [](ShellSaveFailures& test) {
             // New shows its properties dialog at once, so that expectation has to be queued
             // before the command.
             test.modals.expect(propertiesCancelled());
             test.command(kCmdNew);
             test.edit();
             test.modals.expectMessageBox("Vorlix", longQuestion(kNewName), IDYES);
             // A new document has no path yet, so Yes leads to the save dialog first, and the
             // unwritable path is chosen there.
             test.modals.expect(saveDialogChoosing(kUnwritable));
             test.modals.expect(writerFailure(kUnwritable));
             // Exit rather than Close: the quit must be given up too, which quitPosted checks
             // below.
             test.command(kCmdExit);
         }},
        {"the low-memory save", kUnwritable.c_str(), "lost.qfm : Vorlix",
         [](ShellSaveFailures& test) {
             test.modals.expectMessageBox("Vorlix ALERT!", kLowMemoryQuestion, IDYES);
             test.modals.expect(writerFailure(kUnwritable));
             // The system's low-memory message, posted to the frame like the real one. The editor
             // answers it with its alert question.
             test.postToFrame(WM_COMPACTING, 0x8000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so the one beep counted below belongs to this case.
        clearBeeps();
        startQuiet(c.commandLine);
        // The new-document case has no command line and does its edit after New, inside askToSave.
        if (c.commandLine != nullptr) edit();
        c.askToSave(*this);
        modals.verifyAllMet();
        ASSERT_NE(gApp.document, nullptr);
        EXPECT_TRUE(gApp.document->modified());
        EXPECT_EQ(title(), c.title);
        EXPECT_FALSE(quitPosted());
        // Exactly one beep is recorded, and it must be the exclamation beep.
        ASSERT_EQ(beeps().size(), 1u);
        EXPECT_EQ(beeps()[0], static_cast<UINT>(MB_ICONEXCLAMATION));
        // Each case starts its own editor, so the one from this case is shut down before the next.
        shutdownEditor();
    }
}

class ShellLowMemory : public EditorTest {};

TEST_F(ShellLowMemory, AlertSavesAndClosesOnlyAChangedDocumentWhenTheUserAgrees) {
    // One definition with nothing after it, so a successful save of the edited first row makes it
    // read "\ch 65 > 66 | kept".
    const std::string path = writeFile("low.qfm", "\\ch 65 > 66\r\n\\End-of-file\r\n");
    startQuiet(path.c_str());
    // Nothing changed: no question, the document stays.
    postToFrame(WM_COMPACTING, 0x8000);
    ASSERT_NE(gApp.document, nullptr);

    typeIntoGrid(0, 1, "kept");
    commitRows();
    // No leaves the changed document open; no save happens.
    modals.expectMessageBox("Vorlix ALERT!", kLowMemoryQuestion, IDNO);
    postToFrame(WM_COMPACTING, 0x8000);
    ASSERT_NE(gApp.document, nullptr);

    modals.expectMessageBox("Vorlix ALERT!", kLowMemoryQuestion, IDYES);
    postToFrame(WM_COMPACTING, 0x8000);
    // Yes saves and closes. With no document left, Save and Close are grayed.
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_NE(readFile(path).find("\\ch 65 > 66 | kept"), std::string::npos);
    EXPECT_TRUE(grayed(kCmdSave));
    EXPECT_TRUE(grayed(kCmdClose));
}

TEST_F(ShellLowMemory, NewDocumentStaysOpenWhenTheSaveDialogIsCancelled) {
    startQuiet();
    modals.expect(propertiesCancelled());
    command(kCmdNew);
    typeIntoGrid(2, 1, "draft");
    commitRows();
    modals.expectMessageBox("Vorlix ALERT!", kLowMemoryQuestion, IDYES);
    // Yes on a new document opens the save dialog, and cancelling it must keep the document open,
    // modified and unnamed.
    modals.expect(fileDialogCancelled("Vorlix - Save file"));
    postToFrame(WM_COMPACTING, 0x8000);
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_TRUE(gApp.document->modified());
    EXPECT_EQ(title(), "Vorlix " + kNewName);
}
