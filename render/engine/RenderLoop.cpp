/*
 * Runs the line loops behind rendering. A LineReader cuts the input into lines of at most
 * kRenderLineBytes. For lines that start with settings.prefix, the part after the prefix and its
 * spaces and tabs is rendered or converted; other lines are copied, and every line is followed by
 * settings.lineEnd. Output collects in a BlockWriter's 262144-byte block and reaches the stream
 * only when the block is flushed, so the line a failed write reports is the first one still in the
 * block. renderLines has the engine write straight into the block, while convertLines appends
 * strings of any length.
 */
#include "render/engine/RenderLoop.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "render/engine/LineReader.h"

namespace {

// An empty prefix matches every line, so then every line is rendered or converted.
bool startsWith(const char* line, std::size_t length, const std::string& prefix) {
    return length >= prefix.size() && std::memcmp(line, prefix.data(), prefix.size()) == 0;
}

// Where the rendered part starts: after the prefix and the spaces and tabs after it.
std::size_t renderedPartStart(const char* line, std::size_t length, std::size_t prefixLength) {
    // Example: prefix "#r" and line "#r \tab" give 4, the index of "a"; a line that holds only the
    // prefix gives its own length, an empty part.
    std::size_t start = prefixLength;
    while (start < length && (line[start] == ' ' || line[start] == '\t')) ++start;
    return start;
}

// The output goes out in large blocks: the engine renders straight into the block, and
// a block is written once it may not hold another line.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* stream)
        : stream_(stream), block_(std::make_unique<char[]>(kBlockBytes)) {}

    // Room for a line's copied bytes, a rendering and a line end.
    bool hasRoom(std::size_t lineEndLength) const {
        // This is the worst case of one renderLines line: every byte of a line copied, the
        // engine's whole output buffer and the line end. With "\n" the block is flushed before a
        // line once more than 262144 - 4091 - 8184 - 1 = 249868 bytes are used.
        return used_ + kRenderLineBytes + kRenderOutputBytes + lineEndLength <= kBlockBytes;
    }
    // The next bytes go here; renderLines lets the engine write at this place before grow counts
    // them.
    char* end() { return block_.get() + used_; }
    void append(const char* bytes, std::size_t count) {
        std::memcpy(end(), bytes, count);
        used_ += count;
    }
    // Appends bytes of any length, writing the block out first when they do not fit.
    bool appendAny(const char* bytes, std::size_t count) {
        // After a flush the block is empty, so any count up to its size fits; a failed flush
        // returns false and these bytes are not added.
        if (used_ + count > kBlockBytes && !flush()) return false;
        // Bytes larger than the whole block bypass it; the flush just before keeps them in stream
        // order.
        if (count > kBlockBytes) return std::fwrite(bytes, 1, count, stream_) == count;
        append(bytes, count);
        return true;
    }
    void grow(std::size_t count) { used_ += count; }
    // used_ is reset even when fwrite fails, so the same bytes are not written a second time.
    bool flush() {
        bool ok = std::fwrite(block_.get(), 1, used_, stream_) == used_;
        used_ = 0;
        return ok;
    }

private:
    // 1 << 18 is 262144 bytes, room for 21 lines of the worst case that hasRoom reserves.
    static constexpr std::size_t kBlockBytes = 1 << 18;
    std::FILE* stream_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

}  // namespace

RenderOutcome renderLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                          const LineEncoder& encode) {
    // encode reads the part as a zero-terminated text, so line holds one byte past the longest
    // line the reader gives.
    auto reader = std::make_unique<LineReader>(input, kRenderLineBytes);
    auto line = std::make_unique<char[]>(kRenderLineBytes + 1);
    const std::size_t lineEndLength = std::strlen(settings.lineEnd);
    BlockWriter writer(output);
    long number = 0;
    long unwritten = 1;  // the first line whose output is not written yet
    std::size_t length = 0;
    LineReader::Result result;
    while ((result = reader->read(line.get(), length)) == LineReader::Result::Line) {
        ++number;
        // The check comes before the line, so a rendering never runs past the block; after a flush
        // only this line and later ones are unwritten.
        if (!writer.hasRoom(lineEndLength)) {
            if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
            unwritten = number;
        }
        if (!startsWith(line.get(), length, settings.prefix)) {
            writer.append(line.get(), length);
        } else {
            std::size_t start = renderedPartStart(line.get(), length, settings.prefix.size());
            // The rendering lands start bytes past the block's end, leaving a gap that append
            // below fills with the prefix and its spaces, so the rendered bytes are never copied.
            char* rendered = writer.end() + start;
            // A failed rendering is never counted in the block, so the flush writes only the
            // earlier, whole lines; the outcome names the line the engine failed on.
            if (!encode(line.get() + start, rendered, kRenderOutputBytes)) {
                if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
                return {RenderStatus::EncodeFailed, number};
            }
            std::size_t renderedLength = std::strlen(rendered);
            // The rendering is reversed byte by byte, in place in the block.
            if (settings.rightToLeft) std::reverse(rendered, rendered + renderedLength);
            // Fills the gap in front of the rendering; the rendering's zero terminator is
            // overwritten by the line end appended below.
            writer.append(line.get(), start);
            // Counts the rendering as used without copying it.
            writer.grow(renderedLength);
        }
        writer.append(settings.lineEnd, lineEndLength);
    }
    if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
    // Reading stopped after number lines, so the line that failed is the next one.
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, number + 1};
    // fwrite only filled the stream's buffer; a failure to push it out is charged to the last
    // line.
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, number};
    return {RenderStatus::Done, 0};
}

RenderOutcome convertLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                           const LineConverter& convert) {
    auto reader = std::make_unique<LineReader>(input, kRenderLineBytes);
    auto line = std::make_unique<char[]>(kRenderLineBytes + 1);
    BlockWriter writer(output);
    // Declared outside the loop so its capacity is reused from line to line.
    std::string converted;
    long number = 0;
    std::size_t length = 0;
    LineReader::Result result;
    while ((result = reader->read(line.get(), length)) == LineReader::Result::Line) {
        ++number;
        bool written;
        if (!startsWith(line.get(), length, settings.prefix)) {
            written = writer.appendAny(line.get(), length);
        } else {
            std::size_t start = renderedPartStart(line.get(), length, settings.prefix.size());
            converted.clear();
            // The part is passed with its length and without a terminator, and it is never
            // reversed, even with rightToLeft set.
            convert(line.get() + start, length - start, LinePlace{number, start}, converted);
            written = writer.appendAny(line.get(), start) &&
                      writer.appendAny(converted.data(), converted.size());
        }
        // Whichever append fails, the outcome names the current line.
        if (!written || !writer.appendAny(settings.lineEnd, std::strlen(settings.lineEnd)))
            return {RenderStatus::WriteFailed, number};
    }
    if (!writer.flush()) return {RenderStatus::WriteFailed, number};
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, number + 1};
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, number};
    return {RenderStatus::Done, 0};
}
