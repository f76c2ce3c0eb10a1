// Building and tearing down the grid of the open document.
#include "grid/DocumentWindow.h"

#include <cstring>
#include <iterator>
#include <new>

#include "format/Reader.h"
#include "ui/Ui.h"

namespace {

constexpr int kFrameBoxId = 1101;
constexpr int kScrollBarId = 1102;
constexpr int kDescriptionHeaderId = 1110;
constexpr int kSourceHeaderId = 1111;
constexpr int kFormHeaderId = 1112;  // shared by the five headers to the right of Source
constexpr int kHeaderTop = 5;
constexpr int kHeaderHeight = 19;
// Passed to loadString as the buffer size for one French header text.
constexpr int kFrenchHeaderBuffer = 20;
// descriptionDraft_ holds 127 chars, so copying at most 126 leaves the last one for the terminator
// that build writes.
constexpr std::size_t kDescriptionDraftCapacity = 126;

// One column header: its control id, its x and width in reference pixels (scaled at creation), its
// English text and the string-table id of its French text.
struct Header {
    int id;
    int x;
    int width;
    const char* english;
    UINT frenchId;
};

// Ordered as the headers_ slots; the static_assert in createFrameControls ties its length to
// headers_.
const Header kHeaders[] = {
    {kDescriptionHeaderId, 10, 120, "Description", 41},
    {kSourceHeaderId, 135, 58, "Source", 42},
    {kFormHeaderId, 193, 45, "Type", 43},
    {kFormHeaderId, 238, 73, "Isolate", 44},
    {kFormHeaderId, 316, 80, "Final", 45},
    {kFormHeaderId, 401, 80, "Medial", 46},
    {kFormHeaderId, 486, 80, "Initial", 47},
};

// Creates a child of frame under the frame's own instance, passing id as the control identifier
// through the HMENU argument.
HWND createChild(HWND frame, const char* className, const char* text, DWORD style, int x, int y,
                 int width, int height, int id) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    return CreateWindowExA(0, className, text, style, x, y, width, height, frame,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

// Height is minus the scaled size: a character height, not a cell height.
HFONT createDocumentFont(const char* face, int size) {
    // An empty face name gets no font; the null handle is still posted to the rows and skipped by
    // the destructor.
    if (!face[0]) return nullptr;
    return CreateFontA(-scaleY(size), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace

DocumentWindow* DocumentWindow::create(HWND frame, bool french, const char* fileName) {
    // A failed allocation yields null instead of throwing, so the caller must check the result.
    auto* window = new (std::nothrow) DocumentWindow;
    if (window) window->build(frame, french, fileName);
    return window;
}

void DocumentWindow::build(HWND frame, bool french, const char* fileName) {
    // The wait cursor covers reading the file and creating every control, and the previous cursor
    // comes back at the end.
    const HCURSOR previousCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    frame_ = frame;
    french_ = french ? 1 : 0;
    // Left empty for a new document, so save() does nothing until Save As gives it a name.
    if (fileName) fileName_ = fileName;

    // Problems found while reading are reported in message boxes; a null fileName reads a new
    // document.
    MessageBoxDiagnostics diagnostics;
    document_ = readDocument(fileName, diagnostics);

    topIndex_ = 0;
    const ScriptProperties& properties = document_.properties;
    rightToLeft_ = properties.rightToLeft;
    if (properties.description) {
        // strncpy writes no terminator when the description fills all 126 bytes, hence the
        // explicit one at the last index.
        std::strncpy(descriptionDraft_, properties.description->c_str(), kDescriptionDraftCapacity);
        descriptionDraft_[kDescriptionDraftCapacity] = '\0';
    }

    // The rows need the document already read: row r shows shownRecord(r), which is blank past the
    // end of a table shorter than seven.
    for (int r = 0; r < kGridRows; ++r) rows_[r] = GridRow::create(frame_, r, shownRecord(r).fields());
    // Fonts come after the rows because createFonts posts them to every row's controls.
    createFonts();
    modified_ = 0;
    // The scroll range uses lastTopIndex, which depends on the record count read above.
    createFrameControls();

    SetCursor(previousCursor);
    // GridRow::create already focused row 0's description; it is set again as the last step of the
    // build.
    SetFocus(rows_[0]->control(kDescriptionColumn));
}

void DocumentWindow::createFonts() {
    const ScriptProperties& properties = document_.properties;
    targetFont_ = createDocumentFont(properties.targetFontFace, properties.targetFontSize);
    sourceFont_ = createDocumentFont(properties.sourceFontFace, properties.sourceFontSize);
    for (const auto& row : rows_) row->postFonts(sourceFont_, targetFont_);
}

void DocumentWindow::createFrameControls() {
    frameBox_ = createChild(frame_, "BUTTON", "", WS_VISIBLE | WS_CHILD | BS_GROUPBOX, scaleX(2),
                            kGridTop, scaleX(610), scaleY(368), kFrameBoxId);
    scrollBar_ = createChild(frame_, "SCROLLBAR", "", WS_VISIBLE | WS_CHILD | SBS_VERT, scaleX(590),
                             scaleY(14) + kGridTop, scaleX(17), scaleY(347), kScrollBarId);
    // The thumb position equals topIndex, so the range is 0 to lastTopIndex: 20 records give
    // 0..13. FALSE leaves the redraw to the following SetScrollPos.
    SetScrollRange(scrollBar_, SB_CTL, 0, static_cast<int>(lastTopIndex()), FALSE);
    SetScrollPos(scrollBar_, SB_CTL, 0, TRUE);

    // Each headers_ slot takes the kHeaders entry at the same index.
    static_assert(std::size(kHeaders) == std::tuple_size<decltype(headers_)>::value);
    for (std::size_t column = 0; column < headers_.size(); ++column) {
        const Header& h = kHeaders[column];
        const std::string text = french_ ? loadString(h.frenchId, kFrenchHeaderBuffer) : h.english;
        // The header top and height are not scaled, unlike x and width.
        headers_[column] = createChild(frame_, "STATIC", text.c_str(), WS_VISIBLE | WS_CHILD | SS_CENTER,
                                       scaleX(h.x), kHeaderTop, scaleX(h.width), kHeaderHeight, h.id);
    }
}

// Each handle is nulled after it is destroyed, and each row object is freed after its controls, so
// a second call finds nothing to destroy.
void DocumentWindow::destroyControls() {
    for (HWND& header : headers_) {
        if (header) DestroyWindow(header);
        header = nullptr;
    }
    if (scrollBar_) DestroyWindow(scrollBar_);
    scrollBar_ = nullptr;
    for (auto& row : rows_) {
        if (row) row->destroyControls();
        row.reset();
    }
    if (frameBox_) DestroyWindow(frameBox_);
    frameBox_ = nullptr;
}

// Only the fonts are released here; a null font, from an empty face name, is skipped.
DocumentWindow::~DocumentWindow() {
    if (sourceFont_) DeleteObject(sourceFont_);
    if (targetFont_) DeleteObject(targetFont_);
}
