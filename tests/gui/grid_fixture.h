// Shared steps of the grid tests: open a Quillform text in the editor and read the grid
// back from its controls, found by their identifiers (1000 + 10 row + control number).
#pragma once

#include <optional>
#include <string>

#include "grid/DocumentWindow.h"
#include "harness/EditorTest.h"

class GridTest : public EditorTest {
protected:
    // Starts the editor with a file holding these property and \ch lines, as the command
    // line opens it (no Properties dialog).
    void open(const std::string& definitions, const std::string& properties = "") {
        startQuiet(writeGridFile(definitions, properties).c_str());
        ASSERT_NE(gApp.document, nullptr);
    }
    // The same with the French interface.
    void openInFrench(const std::string& definitions) {
        seedSetting("Version", "1.1b Field Test");
        seedSetting("Language", "French");
        start(writeGridFile(definitions, "").c_str());
        ASSERT_NE(gApp.document, nullptr);
    }

    // count connector definitions whose descriptions are "r0", "r1", ... in table order
    // (six-digit decimal sources sort by number).
    static std::string numbered(int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            char source[7];
            std::snprintf(source, sizeof source, "%06d", i);
            std::string codes;
            for (char digit : std::string(source)) codes += " " + std::to_string(digit);
            lines += "\\ch" + codes + " > { 201, 202, 203, 204 } | r" + std::to_string(i) + "\r\n";
        }
        return lines;
    }

    const std::string& path() const { return path_; }
    DocumentWindow& doc() { return *gApp.document; }

    static HWND control(int row, int column) {
        return GetDlgItem(gApp.frame, 1000 + 10 * row + column + 1);
    }
    static std::string text(int row, int column) { return windowText(control(row, column)); }
    static bool shown(int row, int column) { return IsWindowVisible(control(row, column)) != 0; }
    static HWND scrollBar() { return GetDlgItem(gApp.frame, 1102); }
    static int thumb() { return GetScrollPos(scrollBar(), SB_CTL); }

    void focusOn(int row, int column) {
        SetFocus(control(row, column));
        pump(20);
    }
    std::optional<GridCell> focus() { return doc().focusedCell(); }

    // Where the thumb is released: the notification the scroll bar sends.
    void releaseThumbAt(unsigned position) {
        postToFrame(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                    reinterpret_cast<LPARAM>(scrollBar()));
    }

private:
    const std::string& writeGridFile(const std::string& definitions, const std::string& properties) {
        path_ = writeFile("grid.qfm", "\\qfm 01\r\n" + properties + "\r\n" + definitions +
                                          "\\End-of-file\r\n");
        return path_;
    }

    std::string path_;
};

inline bool operator==(const GridCell& a, const GridCell& b) {
    return a.row == b.row && a.column == b.column;
}
inline std::ostream& operator<<(std::ostream& out, const GridCell& cell) {
    return out << "(" << cell.row << ", " << cell.column << ")";
}
