#include "cli/EncodedRendering.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "cli/EncodingOption.h"
#include "convert/LineReader.h"

namespace {

// The loop reverses what it is given for a right-to-left description, so a line that is
// to go out as it came in is handed over reversed.
bool copyUnchanged(const char* text, char* output, std::size_t outputSize, bool rightToLeft) {
    const std::size_t length = std::strlen(text);
    if (length >= outputSize) return false;
    std::memcpy(output, text, length + 1);
    if (rightToLeft) std::reverse(output, output + length);
    return true;
}

}  // namespace

LinesCheck reportUnconvertibleLines(std::FILE* in, const std::string& inputName,
                                    const std::string& prefix, TextEncoding& encoding,
                                    CommandIo& io) {
    LineReader reader(in, kRenderLineBytes);
    auto line = std::make_unique<char[]>(kRenderLineBytes + 1);
    std::size_t length = 0, start = 0;
    long number = 0;
    LinesCheck check = LinesCheck::Convertible;
    LineReader::Result result;
    while ((result = reader.read(line.get(), length)) == LineReader::Result::Line) {
        ++number;
        // Lines without the prefix are copied, so nothing is converted there.
        if (!findRenderedPart(line.get(), length, prefix, start)) continue;
        // The engine sees the line up to a zero byte; so does the conversion.
        const Conversion conversion = encoding.fromUtf8(line.get() + start);
        if (conversion.converted) continue;
        reportUnconvertible(inputName, number, start + conversion.badOffset + 1, conversion.problem, io);
        check = LinesCheck::Unconvertible;
    }
    return result == LineReader::Result::Error ? LinesCheck::ReadFailed : check;
}

LineEncoder convertingEncoder(const RenderEngine& engine, TextEncoding& encoding) {
    return [&engine, &encoding](const char* text, char* output, std::size_t outputSize) {
        const Conversion conversion = encoding.fromUtf8(text);
        if (!conversion.converted) return copyUnchanged(text, output, outputSize, engine.rightToLeft());
        return engine.encode(conversion.bytes.c_str(), output, outputSize);
    };
}
