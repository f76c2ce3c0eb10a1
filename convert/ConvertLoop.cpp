#include "convert/ConvertLoop.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "model/HelperThread.h"
#include "convert/LineReader.h"

namespace {

// Lines read at a time; the lines a thread takes at a time; and the fewest lines of a
// batch that pay for a second thread.
constexpr std::size_t kBatchLines = 16384;
constexpr std::size_t kChunkLines = 1024;
constexpr std::size_t kLinesWorthAThread = 8192;

struct LineBatch {
    long firstLine = 1;
    std::string bytes;               // the lines one after the other, without line ends
    std::vector<std::size_t> ends;   // where each line ends in bytes
};

struct ConvertedLines {
    std::string output;
    std::string notes;
    bool failed = false;
    long failedLine = 0;
};

// Stops at a line that cannot be converted, the lines before it in into.
void convertRange(const LineBatch& batch, std::size_t from, std::size_t to,
                  const RenderLoopSettings& settings, LineConverter& converter,
                  ConvertedLines& into) {
    std::string converted;
    for (std::size_t k = from; k < to; ++k) {
        const std::size_t begin = k == 0 ? 0 : batch.ends[k - 1];
        const char* line = batch.bytes.data() + begin;
        const std::size_t length = batch.ends[k] - begin;
        std::size_t start = 0;
        if (!findRenderedPart(line, length, settings.prefix, start)) {
            into.output.append(line, length);
        } else {
            converted.clear();
            const LinePlace place{batch.firstLine + static_cast<long>(k), start};
            if (!converter.convert(line + start, length - start, place, converted, into.notes)) {
                into.failed = true;
                into.failedLine = place.line;
                return;
            }
            into.output.append(line, start);
            into.output += converted;
        }
        into.output += settings.lineEnd;
    }
}

// A batch's lines in chunks that the threads take in turn, so that neither waits long
// for the other whatever else it has to do; each chunk keeps its own output, in order.
class ChunkedBatch {
public:
    ChunkedBatch(const LineBatch& batch, const RenderLoopSettings& settings)
        : batch_(batch), settings_(settings),
          chunks_((batch.ends.size() + kChunkLines - 1) / kChunkLines) {}

    // Converts chunks with converter until none is left.
    void convert(LineConverter& converter) {
        for (std::size_t chunk; (chunk = next_++) < chunks_.size();) {
            const std::size_t from = chunk * kChunkLines;
            const std::size_t to = std::min(from + kChunkLines, batch_.ends.size());
            convertRange(batch_, from, to, settings_, converter, chunks_[chunk]);
        }
    }

    // The converted chunks, taken once the threads are done.
    std::vector<ConvertedLines> take() { return std::move(chunks_); }

private:
    const LineBatch& batch_;
    const RenderLoopSettings& settings_;
    std::vector<ConvertedLines> chunks_;
    std::atomic<std::size_t> next_{0};
};

bool write(std::FILE* stream, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

// Writes the converted chunks in order, up to a line that could not be converted.
RenderOutcome writeChunks(const std::vector<ConvertedLines>& chunks, long firstLine,
                          std::FILE* output, std::FILE* notes) {
    for (const ConvertedLines& chunk : chunks) {
        if (!write(output, chunk.output)) return {RenderStatus::WriteFailed, firstLine};
        write(notes, chunk.notes);
        if (chunk.failed) {
            std::fflush(output);
            return {RenderStatus::EncodeFailed, chunk.failedLine};
        }
    }
    return {RenderStatus::Done, 0};
}

bool failedIn(const std::vector<ConvertedLines>& chunks) {
    return std::any_of(chunks.begin(), chunks.end(), [](const ConvertedLines& c) { return c.failed; });
}

// Reads the lines of the next batch, up to kBatchLines; the reader's last result.
LineReader::Result readBatch(LineReader& reader, char* line, LineBatch& batch, long firstLine) {
    batch.firstLine = firstLine;
    batch.bytes.clear();
    batch.ends.clear();
    std::size_t length = 0;
    LineReader::Result result = LineReader::Result::Line;
    while (batch.ends.size() < kBatchLines &&
           (result = reader.read(line, length)) == LineReader::Result::Line) {
        batch.bytes.append(line, length);
        batch.ends.push_back(batch.bytes.size());
    }
    return result;
}

}  // namespace

RenderOutcome convertLines(std::FILE* input, std::FILE* output, std::FILE* notes,
                           const RenderLoopSettings& settings, LineConverter& first,
                           LineConverter* second) {
    auto reader = std::make_unique<LineReader>(input, kRenderLineBytes);
    auto line = std::make_unique<char[]>(kRenderLineBytes + 1);
    LineBatch batch, next;
    LineReader::Result result = readBatch(*reader, line.get(), batch, 1);
    std::vector<ConvertedLines> written;  // the batch before, converted and not yet written
    long writtenFirstLine = 1;
    for (;;) {
        const long following = batch.firstLine + static_cast<long>(batch.ends.size());
        ChunkedBatch chunked(batch, settings);
        LineReader::Result nextResult = LineReader::Result::End;
        RenderOutcome earlier{RenderStatus::Done, 0};
        {
            // The helper converts while this thread reads the next batch and writes the
            // one before; then both take what chunks are left.
            const bool shared = second != nullptr && batch.ends.size() >= kLinesWorthAThread;
            HelperThread helper(shared ? kSharedWorkRecords : 0, [&] { chunked.convert(*second); });
            if (result == LineReader::Result::Line)
                nextResult = readBatch(*reader, line.get(), next, following);
            earlier = writeChunks(written, writtenFirstLine, output, notes);
            if (earlier.status == RenderStatus::Done) chunked.convert(first);
        }
        if (earlier.status != RenderStatus::Done) return earlier;
        written = chunked.take();
        writtenFirstLine = batch.firstLine;
        if (failedIn(written)) return writeChunks(written, writtenFirstLine, output, notes);
        if (result != LineReader::Result::Line) break;
        std::swap(batch, next);
        result = nextResult;
    }
    const RenderOutcome last = writeChunks(written, writtenFirstLine, output, notes);
    if (last.status != RenderStatus::Done) return last;
    const long lines = batch.firstLine + static_cast<long>(batch.ends.size()) - 1;
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, lines + 1};
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, lines};
    return {RenderStatus::Done, 0};
}
