#include "render/engine/ConvertLoop.h"

#include <memory>
#include <utility>
#include <vector>

#include "model/HelperThread.h"
#include "render/engine/LineReader.h"

namespace {

// Lines read at a time, and the fewest lines of a half that pay for a thread of its own.
constexpr std::size_t kBatchLines = 16384;
constexpr std::size_t kLinesWorthAThread = 4096;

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

bool write(std::FILE* stream, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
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
    for (;;) {
        // This thread also reads the next batch: the helper takes the larger share.
        const std::size_t count = batch.ends.size(), half = count * 45 / 100;
        const long following = batch.firstLine + static_cast<long>(count);
        ConvertedLines front, back;
        LineReader::Result nextResult = LineReader::Result::End;
        {
            // The helper converts the back half while this thread converts the front one
            // and then reads the next batch.
            const bool shared = second != nullptr && count - half >= kLinesWorthAThread;
            HelperThread helper(shared ? kSharedWorkRecords : 0, [&] {
                convertRange(batch, half, count, settings, *second, back);
            });
            convertRange(batch, 0, helper.started() ? half : count, settings, first, front);
            if (result == LineReader::Result::Line)
                nextResult = readBatch(*reader, line.get(), next, following);
        }
        const bool backWritten = !front.failed;
        if (!write(output, front.output) || (backWritten && !write(output, back.output)))
            return {RenderStatus::WriteFailed, batch.firstLine};
        write(notes, front.notes);
        if (backWritten) write(notes, back.notes);
        if (front.failed || back.failed) {
            std::fflush(output);
            return {RenderStatus::EncodeFailed, front.failed ? front.failedLine : back.failedLine};
        }
        if (result != LineReader::Result::Line) break;
        std::swap(batch, next);
        result = nextResult;
    }
    const long lines = batch.firstLine + static_cast<long>(batch.ends.size()) - 1;
    if (result == LineReader::Result::Error) return {RenderStatus::ReadFailed, lines + 1};
    if (std::fflush(output) != 0) return {RenderStatus::WriteFailed, lines};
    return {RenderStatus::Done, 0};
}
