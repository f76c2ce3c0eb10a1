#include "render/engine/RenderLoop.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "render/engine/LineReader.h"

namespace {

bool startsWith(const char* line, std::size_t length, const std::string& prefix) {
    return length >= prefix.size() && std::memcmp(line, prefix.data(), prefix.size()) == 0;
}

// Where the rendered part starts: after the prefix and the spaces and tabs after it.
std::size_t renderedPartStart(const char* line, std::size_t length, std::size_t prefixLength) {
    std::size_t start = prefixLength;
    while (start < length && (line[start] == ' ' || line[start] == '\t')) ++start;
    return start;
}

bool writeBytes(std::FILE* stream, const char* bytes, std::size_t count) {
    return std::fwrite(bytes, 1, count, stream) == count;
}

}  // namespace

RenderOutcome renderLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                          const LineEncoder& encode) {
    auto reader = std::make_unique<LineReader>(input, kRenderLineBytes);
    auto line = std::make_unique<char[]>(kRenderLineBytes + 1);
    auto rendered = std::make_unique<char[]>(kRenderOutputBytes);
    const std::size_t lineEndLength = std::strlen(settings.lineEnd);
    long number = 0;
    std::size_t length = 0;
    LineReader::Result result;
    while ((result = reader->read(line.get(), length)) == LineReader::Result::Line) {
        ++number;
        bool ok;
        if (!startsWith(line.get(), length, settings.prefix)) {
            ok = writeBytes(output, line.get(), length);
        } else {
            std::size_t start = renderedPartStart(line.get(), length, settings.prefix.size());
            if (!encode(line.get() + start, rendered.get(), kRenderOutputBytes)) {
                return {RenderStatus::EncodeFailed, number};
            }
            std::size_t renderedLength = std::strlen(rendered.get());
            if (settings.rightToLeft) std::reverse(rendered.get(), rendered.get() + renderedLength);
            ok = writeBytes(output, line.get(), start) &&
                 writeBytes(output, rendered.get(), renderedLength);
        }
        if (!ok || !writeBytes(output, settings.lineEnd, lineEndLength)) {
            return {RenderStatus::WriteFailed, number};
        }
    }
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, number + 1};
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, number};
    return {RenderStatus::Done, 0};
}
