/*
 * Loads TESSRA32, looks up iInit and iEncode, starts the engine on one file, and wraps the module,
 * the encode pointer and the handle from iInit in an EngineLibrary that frees the module when it
 * is destroyed. start tells the user about every failure itself, so callers only need to test for
 * null. encode and writeVersion both pass the stored handle back to the library, and writeVersion
 * looks iInfo up again on each call.
 */
#include "render/EngineLibrary.h"

#include <cstring>

#include "ui/Ui.h"

namespace {

constexpr UINT kFrenchLibraryFailure = 66;
constexpr UINT kFrenchFileRefused = 67;

using InitFunction = std::uint32_t(__stdcall*)(const char*);
using InfoFunction = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t, char*);

// Through void(*)(), the one function type GCC lets any other be cast from without a warning.
template <typename Function>
Function entryPoint(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void reportLibraryFailure() {
    simpleBeep();
    showMessage(localText("TESSRA32.DLL not found or corrupted.", kFrenchLibraryFailure).c_str(),
                gApp.french ? "Vorlix" : "Vorlix Test Error", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::unique_ptr<EngineLibrary> EngineLibrary::start(const char* fileName) {
    HMODULE library = LoadLibraryA("TESSRA32");
    // The lookups run only on a loaded module, so a missing library and a missing entry point
    // reach the same failure branch.
    const auto init = library ? entryPoint<InitFunction>(library, "iInit") : nullptr;
    const auto encode = library ? entryPoint<EncodeFunction>(library, "iEncode") : nullptr;
    // A library without either entry point is of no use: the same as one not found.
    if (init == nullptr || encode == nullptr) {
        if (library != nullptr) FreeLibrary(library);
        reportLibraryFailure();
        return nullptr;
    }
    // A zero handle means iInit refused the file; no object owns the module yet, so it is freed
    // here.
    const std::uint32_t handle = init(fileName);
    if (handle == 0) {
        showMessage(localText("Unable to load temporary Quillform File.", kFrenchFileRefused).c_str(),
                    fileName, MB_OK);
        FreeLibrary(library);
        return nullptr;
    }
    return std::unique_ptr<EngineLibrary>(new EngineLibrary(library, encode, handle));
}

EngineLibrary::~EngineLibrary() { FreeLibrary(library_); }

bool EngineLibrary::encode(const char* input, char* output, std::size_t outputSize) const {
    // With a size of zero there is no byte to clear or terminate, so the library is never called.
    if (outputSize == 0) return false;
    std::memset(output, 0, outputSize);
    // The size is narrowed to the 32-bit parameter the library takes.
    const bool encoded = encode_(handle_, input, static_cast<std::uint32_t>(outputSize), output) != 0;
    output[outputSize - 1] = '\0';  // whatever the library did
    return encoded;
}

EngineLibrary::Version EngineLibrary::writeVersion(char* destination) const {
    const auto info = entryPoint<InfoFunction>(library_, "iInfo");
    // Absent when the library exports no iInfo; Failed when both queries return zero.
    if (info == nullptr) return Version::Absent;
    // Four version characters and the terminator; the engine's handle is tried only when the
    // handle-0 query returns zero.
    constexpr std::uint32_t kVersionBytes = 5;
    if (info(0, 0, kVersionBytes, destination) != 0 || info(handle_, 0, kVersionBytes, destination) != 0)
        return Version::Written;
    return Version::Failed;
}
