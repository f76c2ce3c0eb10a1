// Fuzzes unrendering: the input up to its first zero byte is a Quillform file; the next
// part up to a zero byte is a source text, rendered and unrendered; the rest is taken as
// output nothing need have rendered. An exact answer must render to its output byte for
// byte, and a rendered text must come back unless the search says it gave up. Words
// remembered and lines read whole give the same answers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/Unrenderer.h"
#include "tests/fuzz/FuzzedEngine.h"

namespace {

std::string render(const RenderEngine& engine, const std::string& text) {
    std::string output(8 * text.size() + 1, '\0');  // a form has at most 8 bytes per token
    if (!engine.encode(text.c_str(), output.data(), output.size())) std::abort();
    output.resize(std::strlen(output.c_str()));
    return output;
}

bool same(const SourceFound& a, const SourceFound& b) {
    return a.exact == b.exact && a.gaveUp == b.gaveUp && a.source == b.source &&
           (a.exact || a.unexplained == b.unexplained);
}

// Unrenders output and checks what the answer claims; read again, from the words the
// unrenderer now remembers, and read whole by one that remembers none, it is the same.
SourceFound checkedUnrender(const RenderEngine& engine, Unrenderer& unrenderer, Unrenderer& reading,
                            const std::string& output) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(output.data());
    SourceFound found = unrenderer.unrender(bytes, output.size());
    if (!same(unrenderer.unrender(bytes, output.size()), found)) std::abort();
    if (!same(reading.unrender(bytes, output.size()), found)) std::abort();
    if (found.exact && render(engine, found.source) != output) std::abort();
    if (!found.exact && !output.empty() && found.unexplained >= output.size()) std::abort();
    return found;
}

// The next part of data, up to a zero byte or the end.
std::string nextPart(const std::uint8_t*& data, const std::uint8_t* end) {
    const void* zero = std::memchr(data, 0, static_cast<std::size_t>(end - data));
    const std::uint8_t* stop = zero ? static_cast<const std::uint8_t*>(zero) : end;
    std::string part(reinterpret_cast<const char*>(data), static_cast<std::size_t>(stop - data));
    data = stop < end ? stop + 1 : end;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* at = data;
    const std::uint8_t* end = data + size;
    const std::string description = nextPart(at, end);
    auto engine = loadFuzzedEngine(description.data(), description.size());
    if (!engine) return 0;
    Unrenderer unrenderer(*engine), reading(*engine, false);

    // A line's rendering skips its indent, so a source never starts with one.
    std::string text = nextPart(at, end);
    text.erase(0, text.find_first_not_of(" \t"));
    if (!text.empty() && text.find('\n') == std::string::npos && text.back() != '\r') {
        SourceFound found = checkedUnrender(*engine, unrenderer, reading, render(*engine, text));
        if (!found.exact && !found.gaveUp) std::abort();
    }
    checkedUnrender(*engine, unrenderer, reading, std::string(reinterpret_cast<const char*>(at),
                                                     static_cast<std::size_t>(end - at)));
    return 0;
}
