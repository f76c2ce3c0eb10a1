// The Render command past the temporary file: the prefix dialog, the two file names and
// the shared line loop, so that the editor writes the same bytes as qfm render.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "render/EngineLibrary.h"
#include "render/RenderMemory.h"
#include "render/TestAndRender.h"
#include "convert/RenderLoop.h"
#include "ui/FileDialogs.h"
#include "ui/ModalDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kPrefixEdit = 1004;
constexpr UINT kFrenchSameFile = 68;

// Stores the prefix on OK; Cancel, Escape and the close box keep the one remembered.
class PrefixDialog : public ModalDialog {
protected:
    bool onInit() override {
        SendDlgItemMessageA(dialog(), kPrefixEdit, EM_LIMITTEXT, kRenderPrefixBytes, 0);
        if (!gRenderMemory.renderPrefix.empty())
            SetDlgItemTextA(dialog(), kPrefixEdit, gRenderMemory.renderPrefix.c_str());
        return true;
    }

    bool onCommand(int id, int notification) override {
        if (id != IDOK || notification != BN_CLICKED) return false;
        char prefix[kRenderPrefixBytes + 1] = {};
        GetDlgItemTextA(dialog(), kPrefixEdit, prefix, sizeof prefix);
        gRenderMemory.renderPrefix = prefix;
        end(IDOK);
        return true;
    }
};

// Two names of one file, whatever their spelling (letter case, slashes, relative parts):
// the same volume and file index. A name that opens nothing is no other file's.
bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const std::string* names[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        HANDLE file = CreateFileA(names[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(file, &info[i]) != 0;
        CloseHandle(file);
        if (!known) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// The output file's name, asked again while it names the input; nothing when cancelled.
std::optional<std::string> chooseOutput(const std::string& input) {
    for (;;) {
        std::optional<std::string> output = saveFileDialog(gApp.frame, nullptr, false);
        if (!output || !sameFile(input, *output)) return output;
        const int answer = showMessage(
            localText("The output file name cannot be the same as the input file name.", kFrenchSameFile).c_str(),
            gApp.french ? "Vorlix" : "Vorlix File Rendering", MB_OKCANCEL | MB_ICONEXCLAMATION);
        if (answer != IDOK) return std::nullopt;
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// False when the user cancels, a file cannot be opened or written, or the engine fails
// on a line (the lines before it are written).
bool renderFile(const EngineLibrary& engine, const std::string& prefix, bool rightToLeft) {
    const std::optional<std::string> inputName = openFileDialog(gApp.frame, false);
    if (!inputName) return false;
    const std::optional<std::string> outputName = chooseOutput(*inputName);
    if (!outputName) return false;
    // Binary streams: the loop drops the CR of CR LF and writes CR LF itself.
    FileHandle input(std::fopen(inputName->c_str(), "rb"));
    if (!input) return false;
    FileHandle output(std::fopen(outputName->c_str(), "wb"));
    if (!output) return false;

    RenderLoopSettings settings;
    settings.prefix = prefix;
    settings.rightToLeft = rightToLeft;
    const RenderOutcome outcome = renderLines(input.get(), output.get(), settings,
        [&engine](const char* text, char* rendered, std::size_t size) {
            return engine.encode(text, rendered, size);
        });
    const bool closed = std::fclose(output.release()) == 0;
    return outcome.status == RenderStatus::Done && closed;
}

}  // namespace

void runRender(const char* temporaryName, bool rightToLeft) {
    const std::unique_ptr<EngineLibrary> engine = EngineLibrary::start(temporaryName);
    if (!engine) return;
    if (PrefixDialog().run(gApp.frame, gApp.french ? "TESTFILE_DLG_FR" : "TESTFILE_DLG_ENG") != IDOK)
        return;
    if (!renderFile(*engine, gRenderMemory.renderPrefix, rightToLeft)) exclamationBeep();
}
