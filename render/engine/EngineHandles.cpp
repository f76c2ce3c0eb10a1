/*
 * Keeps every loaded RenderEngine in one function-local vector and hands out its 1-based position
 * as the handle, so that 0 can mean failure. engineInit appends to the vector, engineForHandle
 * maps a handle back to its engine, and engineEncode and engineInfo answer the exported calls.
 * Exceptions thrown by loading or encoding are caught here and returned as 0.
 */
#include "render/engine/EngineHandles.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Handle n is engines()[n - 1]; engines live until the library is unloaded.
std::vector<std::unique_ptr<RenderEngine>>& engines() {
    static std::vector<std::unique_ptr<RenderEngine>> all;
    return all;
}

}  // namespace

std::uint32_t engineInit(const char* fileName) {
    try {
        std::unique_ptr<RenderEngine> engine = RenderEngine::load(fileName);
        // A handle must fit in 32 bits, so a full table refuses any further engine.
        if (!engine || engines().size() >= UINT32_MAX) return 0;
        engines().push_back(std::move(engine));
        return static_cast<std::uint32_t>(engines().size());
    } catch (...) {
        return 0;
    }
}

const RenderEngine* engineForHandle(std::uint32_t handle) {
    // Handle 0, and any handle past the vector's size, names no engine.
    if (handle == 0 || handle > engines().size()) return nullptr;
    return engines()[handle - 1].get();
}

std::uint32_t engineEncode(std::uint32_t handle, const char* input, std::uint32_t outputSize,
                           char* output) {
    const RenderEngine* engine = engineForHandle(handle);
    if (engine == nullptr) {
        // On failure the output is emptied, but only when there is room for the terminator.
        if (output != nullptr && outputSize > 0) output[0] = '\0';
        return 0;
    }
    try {
        return engine->encode(input, output, outputSize) ? 1 : 0;
    } catch (...) {
        if (output != nullptr && outputSize > 0) output[0] = '\0';
        return 0;
    }
}

// The handle and the what value are ignored; size must cover the terminator, which makes five
// bytes for "1.00".
std::uint32_t engineInfo(std::uint32_t, std::uint32_t, std::uint32_t size, char* destination) {
    if (destination == nullptr || size < sizeof kEngineVersion) return 0;
    std::memcpy(destination, kEngineVersion, sizeof kEngineVersion);
    return 1;
}
