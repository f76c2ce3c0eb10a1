#include "render/engine/RenderEngine.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "format/Diagnostics.h"
#include "format/Reader.h"
#include "model/Collation.h"
#include "render/engine/WordShaper.h"

namespace {

// The reader never fails (a missing file is an empty document), so the engine checks
// first that the file is there and readable.
bool readable(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fgetc(file);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

ScriptDocument sortedDocument(const char* path) {
    IgnoreDiagnostics ignore;
    ScriptDocument document = readDocument(path, ignore);
    const auto& abc = document.properties.abc;
    document.table.sort(makeCollation(abc ? abc->c_str() : nullptr));
    return document;
}

// An undefined byte takes its class from the first predefined list that holds it.
std::array<Joining, 256> undefinedJoiningTable(const ScriptProperties& properties) {
    const std::pair<const std::optional<std::string>*, Joining> lists[] = {
        {&properties.predefinedConnectors, Joining::D},
        {&properties.predefinedNonConnectors, Joining::R},
        {&properties.predefinedDiacritics, Joining::T},
    };
    std::array<Joining, 256> table;
    table.fill(Joining::U);
    for (const auto& [list, joining] : lists) {  // last written wins: diacritics first
        if (!*list) continue;
        for (unsigned char byte : **list) table[byte] = joining;
    }
    return table;
}

}  // namespace

std::unique_ptr<RenderEngine> RenderEngine::load(const char* path) {
    if (path == nullptr || !readable(path)) return nullptr;
    return std::unique_ptr<RenderEngine>(new RenderEngine(sortedDocument(path)));
}

RenderEngine::RenderEngine(ScriptDocument document)
    : document_(std::move(document)),
      lookup_(document_.table, undefinedJoiningTable(document_.properties)) {}

bool RenderEngine::encode(const char* input, char* output, std::size_t outputSize) const {
    if (output == nullptr || outputSize == 0) return false;
    if (input == nullptr) {
        output[0] = '\0';
        return false;
    }
    Text text{reinterpret_cast<const unsigned char*>(input), std::strlen(input)};
    return writeShaped(lookup_, text, output, outputSize);
}

ShapingTrace RenderEngine::trace(const std::string& input) const {
    // Up to a zero byte, as encode reads it.
    Text text{reinterpret_cast<const unsigned char*>(input.c_str()), std::strlen(input.c_str())};
    return traceShaping(lookup_, document_.table, text);
}
