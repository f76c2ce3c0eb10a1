/*
 * Copies input lines to output, rendering through the encoder only the part of each line that
 * follows a matching prefix, and ends every line with the settings' line end. Lines come from a
 * LineReader in pieces of at most kRenderLineBytes and are gathered in a BlockWriter block. The
 * block is flushed before any line that might not fit, so a failure can name the first line whose
 * bytes never left the block. The encoder writes straight into the block, so the rendering is
 * never copied a second time.
 */
#include "convert/RenderLoop.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "convert/LineReader.h"

bool findRenderedPart(const char* line, std::size_t length, const std::string& prefix,
                      std::size_t& start) {
    // An empty prefix matches every line, so start then only skips the line's leading spaces and
    // tabs.
    if (length < prefix.size() || std::memcmp(line, prefix.data(), prefix.size()) != 0) return false;
    start = prefix.size();
    while (start < length && (line[start] == ' ' || line[start] == '\t')) ++start;
    return true;
}

namespace {

// The output goes out in large blocks: the engine renders straight into the block, and
// a block is written once it may not hold another line.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* stream)
        : stream_(stream), block_(std::make_unique<char[]>(kBlockBytes)) {}

    // Room for a line's copied bytes, a rendering and a line end.
    bool hasRoom(std::size_t lineEndLength) const {
        // With 1 << 18 = 262144 bytes, the bounds 4091 + 8184 and a one-byte line end, there is
        // room while used_ is at most 249868, so the longest possible line always fits.
        return used_ + kRenderLineBytes + kRenderOutputBytes + lineEndLength <= kBlockBytes;
    }
    char* end() { return block_.get() + used_; }
    void append(const char* bytes, std::size_t count) {
        std::memcpy(end(), bytes, count);
        used_ += count;
    }
    // Counts bytes the engine already wrote at end(), after append has copied the prefix in front
    // of them.
    void grow(std::size_t count) { used_ += count; }
    bool flush() {
        bool ok = std::fwrite(block_.get(), 1, used_, stream_) == used_;
        // used_ is reset even on failure; the caller stops at the first failed flush.
        used_ = 0;
        return ok;
    }

private:
    static constexpr std::size_t kBlockBytes = 1 << 18;
    std::FILE* stream_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

}  // namespace

RenderOutcome renderLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                          const LineEncoder& encode) {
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
        if (!writer.hasRoom(lineEndLength)) {
            if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
            // The current line is now the first one whose output is still only in the block.
            unwritten = number;
        }
        std::size_t start = 0;
        if (!findRenderedPart(line.get(), length, settings.prefix, start)) {
            writer.append(line.get(), length);
        } else {
            // The rendering starts start bytes ahead, so copying the line's prefix in front of it
            // afterwards does not overwrite it.
            char* rendered = writer.end() + start;
            if (!encode(line.get() + start, rendered, kRenderOutputBytes)) {
                // The earlier lines are still written, so that they are out as RenderOutcome
                // promises.
                if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
                return {RenderStatus::EncodeFailed, number};
            }
            std::size_t renderedLength = std::strlen(rendered);
            if (settings.rightToLeft) std::reverse(rendered, rendered + renderedLength);
            writer.append(line.get(), start);
            writer.grow(renderedLength);
        }
        writer.append(settings.lineEnd, lineEndLength);
    }
    if (!writer.flush()) return {RenderStatus::WriteFailed, unwritten};
    // A read error is charged to the line after the last one read.
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, number + 1};
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, number};
    return {RenderStatus::Done, 0};
}

