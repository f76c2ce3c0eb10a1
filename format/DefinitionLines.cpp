#include "format/DefinitionLines.h"

#include <cstring>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "format/DefinitionText.h"

namespace {

// Below this many records a second thread does not pay for itself.
constexpr std::size_t kSharedRecords = 1 << 16;

// Runs a job over the second half of count items on a thread of its own, when count is
// large enough and a thread can be had; the caller does the first half meanwhile (up to
// middle(), which is count when no thread was started).
class SecondHalfThread {
public:
    SecondHalfThread(std::size_t count, const std::function<void(std::size_t begin)>& job)
        : middle_(count) {
        if (count < kSharedRecords || std::thread::hardware_concurrency() < 2) return;
        try {
            thread_ = std::thread(job, count / 2);
            middle_ = count / 2;
        } catch (const std::exception&) {
            // No second thread: the caller does everything.
        }
    }
    SecondHalfThread(const SecondHalfThread&) = delete;
    SecondHalfThread& operator=(const SecondHalfThread&) = delete;
    ~SecondHalfThread() { join(); }

    std::size_t middle() const { return middle_; }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::size_t middle_;
    std::thread thread_;
};

// Text goes into blocks that are never copied to grow, so a line stays where it was put.
constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kLongestLine = 1024;  // a \ch line is at most about 410 bytes

std::string& blockWithRoom(std::vector<std::string>& blocks) {
    if (blocks.empty() || blocks.back().size() > kBlock - kLongestLine) {
        blocks.emplace_back();
        blocks.back().reserve(kBlock);
    }
    return blocks.back();
}

// The lines from begin to end into blocks; false when memory ran out.
bool appendRange(const DefinitionLines& lines, std::size_t begin, std::size_t end,
                 std::vector<std::string>& blocks) {
    try {
        for (std::size_t index = begin; index < end; ++index)
            lines.append(blockWithRoom(blocks), index);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace

void TableLines::append(std::string& out, std::size_t index) const {
    const CharDef& record = table_.at(index);
    if (record.source[0] == '\0') return;
    appendDefinitionLine(out, record);
    out += kLineEnd;
}

bool SortedLines::format(const DefinitionTable& table, std::vector<std::uint32_t> positions) {
    const TableLines inTableOrder(table);
    std::vector<std::string> secondBlocks;
    bool secondFormatted = false;
    try {
        lineOf_.assign(table.size(), nullptr);
        // Each half notes where its lines start as it goes.
        auto formatRange = [&](std::size_t begin, std::size_t end, std::vector<std::string>& blocks) {
            for (std::size_t index = begin; index < end; ++index) {
                std::string& block = blockWithRoom(blocks);
                std::size_t start = block.size();
                inTableOrder.append(block, index);
                if (block.size() > start) lineOf_[index] = block.data() + start;
            }
        };
        SecondHalfThread secondHalf(table.size(), [&](std::size_t begin) {
            try {
                formatRange(begin, table.size(), secondBlocks);
                secondFormatted = true;
            } catch (const std::exception&) {
            }
        });
        formatRange(0, secondHalf.middle(), blocks_);
        secondHalf.join();
        if (secondHalf.middle() < table.size() && !secondFormatted) throw std::bad_alloc();
        for (std::string& block : secondBlocks) blocks_.push_back(std::move(block));
        positions_ = std::move(positions);
        return true;
    } catch (const std::exception&) {
        blocks_.clear();
        lineOf_.clear();
        positions_.clear();
        return false;
    }
}

void SortedLines::append(std::string& out, std::size_t index) const {
    // Fetched meanwhile: where the line a few places on starts, and that line once its
    // start is known.
    constexpr std::size_t kLookahead = 16;
    if (index + 2 * kLookahead < positions_.size()) prefetch(&lineOf_[positions_[index + 2 * kLookahead]]);
    if (index + kLookahead < positions_.size()) prefetch(lineOf_[positions_[index + kLookahead]]);
    const char* line = lineOf_[positions_[index]];
    if (line == nullptr) return;
    const char* end = static_cast<const char*>(std::memchr(line, '\n', kLongestLine));
    out.append(line, end + 1);
}

void writeDefinitionLines(LineOutput& out, const DefinitionLines& lines) {
    std::vector<std::string> secondBlocks;
    bool secondReady = false;
    SecondHalfThread secondHalf(lines.size(), [&](std::size_t begin) {
        secondReady = appendRange(lines, begin, lines.size(), secondBlocks);
    });
    for (std::size_t index = 0; index < secondHalf.middle(); ++index) {
        lines.append(out.pending(), index);
        out.flushWhenFull();
    }
    secondHalf.join();
    if (secondReady) {
        for (const std::string& block : secondBlocks) out.writeLines(block);
        return;
    }
    for (std::size_t index = secondHalf.middle(); index < lines.size(); ++index) {
        lines.append(out.pending(), index);
        out.flushWhenFull();
    }
}
