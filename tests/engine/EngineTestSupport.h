// Small helpers for the engine tests: an engine built from a description written to a
// scratch file, and rendering through an engine into a string.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/engine/RenderEngine.h"
#include "tests/support/Files.h"

inline std::unique_ptr<RenderEngine> engineFor(const std::string& description) {
    ScratchFolder scratch;
    return RenderEngine::load(scratch.file("description.qfm", description).c_str());
}

inline std::string render(const RenderEngine& engine, const std::string& input,
                          std::size_t outputSize = 1024) {
    std::vector<char> output(outputSize + 1, '\x7F');
    if (!engine.encode(input.c_str(), output.data(), outputSize)) return "<failed>";
    return output.data();
}
