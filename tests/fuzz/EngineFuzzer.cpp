// Fuzzes the engine: the input up to its first zero byte is written as a Quillform file
// and loaded; the rest is the text, encoded into a large buffer and into small ones. A
// small buffer must get exactly a prefix of the large result, never a byte past its size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/engine/RenderEngine.h"
#include "tests/fuzz/FuzzedEngine.h"

namespace {

void checkSmallBuffer(const RenderEngine& engine, const std::string& text, const std::string& whole,
                      std::size_t size) {
    constexpr char kCanary = '\x5A';
    std::string buffer(size + 8, kCanary);
    bool ok = engine.encode(text.c_str(), buffer.data(), size);
    std::size_t length = std::strlen(buffer.c_str());
    bool fits = whole.size() < size;
    if (ok != fits || length >= size || whole.compare(0, length, buffer, 0, length) != 0 ||
        (fits && length != whole.size()) ||
        buffer.find_first_not_of(kCanary, size) != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const void* zero = std::memchr(data, 0, size);
    std::size_t split = zero ? static_cast<const std::uint8_t*>(zero) - data : size;
    auto engine = loadFuzzedEngine(reinterpret_cast<const char*>(data), split);
    if (!engine) return 0;

    // The text ends at the next zero byte, as the engine's input does.
    std::string text;
    if (split < size) {
        text.assign(reinterpret_cast<const char*>(data + split + 1), size - split - 1);
        text.resize(std::strlen(text.c_str()));
    }
    std::string whole(8 * text.size() + 1, '\0');  // a form has at most 8 bytes per token
    if (!engine->encode(text.c_str(), whole.data(), whole.size())) std::abort();
    whole.resize(std::strlen(whole.c_str()));
    for (std::size_t bufferSize : {1, 2, 3, 5, 8, 13}) checkSmallBuffer(*engine, text, whole, bufferSize);
    return 0;
}
