// Fuzzes the ZIP reader and the document conversion with the Arabic sample: the input is
// a package, read entry by entry, then unrendered and rendered as a document. Whatever a
// conversion writes must be a package that reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "convert/document/Document.h"
#include "convert/document/Zip.h"

namespace {

const RenderEngine& sampleEngine() {
    static const std::unique_ptr<RenderEngine> engine = RenderEngine::load(VORLIX_SAMPLE_DESCRIPTION);
    if (!engine) std::abort();
    return *engine;
}

void readWhole(const std::string& package) {
    ZipArchive archive;
    if (archive.open(package) != ZipStatus::Done) return;
    for (const ZipEntry& entry : archive.entries()) {
        std::string contents;
        if (archive.read(entry, contents) == ZipStatus::Done && contents.size() != entry.size) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string package(reinterpret_cast<const char*>(data), size);
    readWhole(package);
    const RenderEngine& engine = sampleEngine();
    for (bool render : {false, true}) {
        DocumentSettings settings;
        settings.render = render;
        settings.reversed = engine.rightToLeft();
        settings.font = render ? "Tessra Naskh 1256" : "Tessra Naskh 8";
        settings.toFont = render ? "Tessra Naskh 8" : "Tessra Naskh 1256";
        settings.markRightToLeft = !render;
        const DocumentOutcome outcome = convertDocument(package, engine, settings);
        if (outcome.status != DocumentStatus::Converted && outcome.status != DocumentStatus::NoRunsInFont) continue;
        ZipArchive written;
        if (written.open(outcome.package) != ZipStatus::Done) std::abort();
        for (const ZipEntry& entry : written.entries()) {
            std::string contents;
            if (written.read(entry, contents) != ZipStatus::Done) {
                // Entries copied as they were may have been damaged in the input already.
                ZipArchive original;
                original.open(package);
                const ZipEntry* before = original.find(entry.name);
                std::string originalContents;
                if (before == nullptr || original.read(*before, originalContents) == ZipStatus::Done) std::abort();
            }
        }
    }
    return 0;
}
