// The engine fuzzers' description: the fuzzed bytes written to a file of this process's
// own (the engine reads descriptions from files) and loaded as the editor would load it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "render/engine/RenderEngine.h"

// The engine of the description in bytes; null when the file cannot be written. A
// readable file is always accepted, so a failed load ends the run as a fault.
inline std::unique_ptr<RenderEngine> loadFuzzedEngine(const char* bytes, std::size_t size) {
    static const std::string path = "/tmp/vorlix-fuzz-" + std::to_string(getpid()) + ".qfm";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return nullptr;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) return nullptr;
    auto engine = RenderEngine::load(path.c_str());
    if (!engine) std::abort();
    return engine;
}
