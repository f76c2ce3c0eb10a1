/*
 * Parses the second half of a large file on a thread of its own while the reader takes the first
 * half. findSecondHalf picks the split point, start runs parse on a second stream opened at that
 * offset, and finish joins the thread before the reader reads records(), deferred() and
 * lineCount(). Quiet definitions go straight into records_. Every other line is kept in deferred_
 * with the number of records parsed before it, so the reader can replay it at the same place. The
 * destructor joins a thread that finish never waited for.
 */
#include "format/SecondHalfReader.h"

#include <cstring>
#include <exception>
#include <new>

#include "format/DefinitionLine.h"
#include "format/LineInput.h"

namespace {

// Only tells whether anything was reported; the reader reports it again, with the line's
// real number.
class ReportFlag : public Diagnostics {
public:
    // One flag serves one line, so a report from one definition never causes another line to be
    // deferred.
    void report(const Report&) override { raised = true; }
    bool raised = false;
};

bool isDefinition(const char* line) { return std::strncmp(line, "\\ch", 3) == 0; }

}  // namespace

std::size_t findSecondHalf(std::FILE* stream, std::size_t minimumBytes) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(stream);
    // For a 3,000,000-byte file the search starts at 1,500,000; a first line feed at 1,500,010
    // gives a split of 1,500,011.
    std::size_t split = 0;
    if (size > 0 && static_cast<unsigned long>(size) >= minimumBytes &&
        std::fseek(stream, size / 2, SEEK_SET) == 0) {
        std::size_t offset = static_cast<std::size_t>(size / 2);
        char block[4096];
        std::size_t read;
        while (split == 0 && (read = std::fread(block, 1, sizeof block, stream)) > 0) {
            const void* lineFeed = std::memchr(block, '\n', read);
            if (lineFeed) split = offset + (static_cast<const char*>(lineFeed) - block) + 1;
            offset += read;
        }
        // A line feed that is the last byte leaves no second half, so the file is read in one
        // pass.
        if (split >= static_cast<std::size_t>(size)) split = 0;
    }
    // Reading to the end set the end-of-file flag, and the reader reads this same stream from its
    // start.
    std::clearerr(stream);
    if (std::fseek(stream, 0, SEEK_SET) != 0) return 0;
    return split;
}

SecondHalfReader::~SecondHalfReader() {
    if (thread_.joinable()) thread_.join();
}

bool SecondHalfReader::start(std::FILE* stream, std::size_t offset) {
    // On a single core the halves would only take turns.
    if (std::thread::hardware_concurrency() < 2) {
        std::fclose(stream);
        return false;
    }
    try {
        thread_ = std::thread(&SecondHalfReader::parse, this, stream, offset);
        return true;
    } catch (const std::exception&) {
        std::fclose(stream);
        return false;
    }
}

bool SecondHalfReader::finish() {
    if (thread_.joinable()) thread_.join();
    return !failed_;
}

void SecondHalfReader::parse(std::FILE* stream, std::size_t offset) {
    // The offset was taken from ftell's long, so the cast cannot lose it.
    failed_ = std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0 || !parseLines(stream);
    std::fclose(stream);
}

bool SecondHalfReader::parseLines(std::FILE* stream) {
    try {
        LineInput input(stream);
        LineBuffer line;
        const std::string caption;
        while (input.next(line)) {
            ++lineCount_;
            if (isDefinition(line)) {
                ReportFlag flag;
                CharDef record;
                // Positions in its reports count from the half's start and carry an empty caption;
                // they are thrown away, and the reader parses the line again if it is deferred.
                bool parsed = parseDefinitionLine(line, lineCount_, caption, flag, record);
                if (!flag.raised) {
                    // A definition that failed to parse without reporting anything is dropped
                    // here, as the reader would drop it.
                    if (parsed) records_->add(record);
                    continue;
                }
            }
            deferred_.push_back(DeferredLine{records_->size(), lineCount_, line});
        }
        // A read error makes the half fail, and the reader then reads the second half itself from
        // where it stopped.
        return std::ferror(stream) == 0;
    } catch (const std::exception&) {
        return false;
    }
}
