// The Test dialog: the input rendered by the engine on demand, shown in the target font
// and, when the box is checked, copied to the clipboard.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/EngineLibrary.h"
#include "render/RenderMemory.h"
#include "render/TestAndRender.h"
#include "ui/ModalDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kInput = 1004;
constexpr int kOutput = 1005;
constexpr int kRenderButton = 1008;
constexpr int kCopyBox = 1009;
constexpr int kVersionLabel = 1013;
constexpr int kInputBytes = 35;
constexpr std::size_t kOutputBytes = 280;
constexpr std::size_t kReopeningOutputBytes = 160;  // the remembered text, rendered on opening

// Plain text on the clipboard; when the memory cannot be had, the clipboard is left empty.
void copyToClipboard(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    void* bytes = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (bytes != nullptr) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    } else if (memory != nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
}

class TestDialog : public ModalDialog {
public:
    TestDialog(const EngineLibrary& engine, HFONT sourceFont, HFONT targetFont, bool rightToLeft)
        : engine_(engine), sourceFont_(sourceFont), targetFont_(targetFont), rightToLeft_(rightToLeft) {}

protected:
    bool onInit() override {
        CheckDlgButton(dialog(), kCopyBox, gRenderMemory.copyToClipboard ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemTextA(dialog(), kVersionLabel, versionLabel().c_str());
        SendDlgItemMessageA(dialog(), kInput, EM_LIMITTEXT, kInputBytes, 0);
        if (!gRenderMemory.lastTestText.empty()) {
            SetDlgItemTextA(dialog(), kInput, gRenderMemory.lastTestText.c_str());
            SetDlgItemTextA(dialog(), kOutput,
                            render(gRenderMemory.lastTestText.c_str(), kReopeningOutputBytes).c_str());
        }
        if (sourceFont_ != nullptr)
            SendDlgItemMessageA(dialog(), kInput, WM_SETFONT, reinterpret_cast<WPARAM>(sourceFont_), TRUE);
        if (targetFont_ != nullptr)
            SendDlgItemMessageA(dialog(), kOutput, WM_SETFONT, reinterpret_cast<WPARAM>(targetFont_), TRUE);
        return true;  // the focus goes to the input, the first control that takes it
    }

    bool onCommand(int id, int notification) override {
        if (notification != BN_CLICKED) return false;
        switch (id) {
        case kRenderButton: renderInput(); return true;
        case kCopyBox: onCopyBox(); return true;
        case IDCANCEL:  // Done, and Escape
            gRenderMemory.lastTestText = inputText();
            end(IDCANCEL);
            return true;
        default: return false;
        }
    }

private:
    // "Tessra " and the engine's version, "!" when it gives none, "." without iInfo.
    std::string versionLabel() const {
        char label[] = "Tessra #.##";
        switch (engine_.writeVersion(label + sizeof label - 5)) {
        case EngineLibrary::Version::Written: return label;
        case EngineLibrary::Version::Failed: return "!";
        case EngineLibrary::Version::Absent: break;
        }
        return ".";
    }

    // The engine's result is not examined: a failed call shows what it left, if anything.
    std::string render(const char* input, std::size_t outputSize) const {
        std::vector<char> output(outputSize);
        engine_.encode(input, output.data(), output.size());
        std::string text(output.data());
        if (rightToLeft_) std::reverse(text.begin(), text.end());
        return text;
    }

    std::string inputText() const {
        char text[kInputBytes + 1] = {};
        GetDlgItemTextA(dialog(), kInput, text, sizeof text);
        return text;
    }

    void renderInput() {
        const std::string shown = render(inputText().c_str(), kOutputBytes);
        SetDlgItemTextA(dialog(), kOutput, shown.c_str());
        gRenderMemory.copyToClipboard = IsDlgButtonChecked(dialog(), kCopyBox) == BST_CHECKED;
        if (gRenderMemory.copyToClipboard) copyToClipboard(dialog(), shown);
    }

    // Checking the box copies what is shown, without rendering again.
    void onCopyBox() {
        gRenderMemory.copyToClipboard = IsDlgButtonChecked(dialog(), kCopyBox) == BST_CHECKED;
        if (!gRenderMemory.copyToClipboard) return;
        char shown[kOutputBytes] = {};
        GetDlgItemTextA(dialog(), kOutput, shown, sizeof shown);
        copyToClipboard(dialog(), shown);
    }

    const EngineLibrary& engine_;
    HFONT sourceFont_;
    HFONT targetFont_;
    bool rightToLeft_;
};

}  // namespace

void runTest(const char* temporaryName, HFONT sourceFont, HFONT targetFont, bool rightToLeft) {
    const std::unique_ptr<EngineLibrary> engine = EngineLibrary::start(temporaryName);
    if (!engine) return;
    TestDialog(*engine, sourceFont, targetFont, rightToLeft)
        .run(gApp.frame, gApp.french ? "TEST_DLG_FR" : "TEST_DLG_ENG");
}
