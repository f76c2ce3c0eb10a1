// Shared steps of the Test and Render tests: which TESSRA32.DLL the editor loads, the
// temporary Quillform files a command leaves behind, the clipboard, and a description
// whose renderings are known.
#pragma once

#include <set>
#include <string>

#include "grid_fixture.h"

// b joins on both sides (isolate B, final C, initial D, medial E), a only to the letter
// before it (isolate A, final F), ~ is a diacritic: "bbb" renders "DEC", "ba b" "DF B",
// "b~b" "D~C".
constexpr char kLetters[] =
    "\\ch 98 > { 66, 67, 68, 69 } | bee\r\n"
    "\\ch 97 > { 65, 70 } | alef\r\n"
    "\\ch 126 > { 126 } | tilde\r\n";

constexpr char kLibraryFailure[] = "TESSRA32.DLL not found or corrupted.";
constexpr char kFileRefused[] = "Unable to load temporary Quillform File.";

class EngineTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        useEngine("real");
    }
    void TearDown() override {
        GridTest::TearDown();
        SetDllDirectoryA(nullptr);
    }

    // The editor loads TESSRA32 by name, and no such library sits beside this program:
    // the folder named here, searched right after the program's own, decides whether it
    // gets the real one or a stand-in lacking or failing an entry point
    // (engines/StandInEngine.cpp). A folder without one leaves the library missing.
    static void useEngine(const std::string& variant) {
        char program[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string folder = program;
        folder = folder.substr(0, folder.find_last_of('\\')) + "\\engines\\" + variant;
        ASSERT_TRUE(SetDllDirectoryA(folder.c_str()));
    }

    // Ctrl+N: a document that was never saved, its Properties dialog cancelled.
    void newDocument() {
        modals.expect({"File Properties", std::nullopt, [](HWND dialog) { clickButton(dialog, IDCANCEL); }});
        pressKey('N', {VK_CONTROL});
        modals.verifyAllMet();
        ASSERT_NE(gApp.document, nullptr);
    }

    // Full names of the "Tmp*.qfm" files in the system's temporary folder.
    static std::set<std::string> temporaryQuillforms() {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        std::set<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((std::string(folder) + "Tmp*.qfm").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.insert(std::string(folder) + found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    // What every way out of a command leaves: the library released and the temporary
    // files as they were before (before: temporaryQuillforms() then).
    static void expectCleanedUp(const std::set<std::string>& before) {
        EXPECT_EQ(GetModuleHandleA("TESSRA32"), nullptr) << "the library is still loaded";
        EXPECT_EQ(temporaryQuillforms(), before);
    }

    static void emptyClipboard() {
        if (!OpenClipboard(nullptr)) return;
        EmptyClipboard();
        CloseClipboard();
    }
};
