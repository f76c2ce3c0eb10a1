#include "format/DefinitionLines.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

#include "format/DefinitionText.h"
#include "model/HelperThread.h"

namespace {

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

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The lines cut into chunks that both threads put together: the writer writes each
// chunk as soon as it and those before it are ready, and whenever the next one is not
// ready yet, it puts together a chunk itself.
class SharedChunks {
public:
    explicit SharedChunks(const DefinitionLines& lines)
        : lines_(lines), count_((lines.size() + kChunkLines - 1) / kChunkLines),
          text_(count_), state_(count_, kWaiting) {}

    // The helper's side: chunks in turn until none is left or memory runs out.
    void help() {
        for (std::size_t chunk; (chunk = claim()) < count_;)
            if (!fill(chunk)) return;
    }

    // The writer's side: every chunk in order.
    void write(LineOutput& out) {
        for (std::size_t next = 0; next < count_; ++next) {
            while (stateOf(next) == kWaiting) {
                std::size_t chunk = claim();
                if (chunk >= count_) {
                    waitFor(next);
                    break;
                }
                fill(chunk);
            }
            // A chunk the helper could not put together is written line by line.
            if (stateOf(next) == kFailed) {
                for (std::size_t index = next * kChunkLines; index < endOf(next); ++index) {
                    lines_.append(out.pending(), index);
                    out.flushWhenFull();
                }
                continue;
            }
            out.writeLines(text_[next]);
            std::string().swap(text_[next]);
        }
    }

private:
    static constexpr std::size_t kChunkLines = 4096;
    enum State { kWaiting, kReady, kFailed };

    std::size_t claim() { return nextToClaim_.fetch_add(1); }
    std::size_t endOf(std::size_t chunk) const {
        return std::min(lines_.size(), (chunk + 1) * kChunkLines);
    }
    bool fill(std::size_t chunk) {
        State state = kReady;
        try {
            for (std::size_t index = chunk * kChunkLines; index < endOf(chunk); ++index)
                lines_.append(text_[chunk], index);
        } catch (const std::exception&) {
            std::string().swap(text_[chunk]);
            state = kFailed;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_[chunk] = state;
        }
        changed_.notify_one();
        return state == kReady;
    }
    State stateOf(std::size_t chunk) {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_[chunk];
    }
    void waitFor(std::size_t chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return state_[chunk] != kWaiting; });
    }

    const DefinitionLines& lines_;
    const std::size_t count_;
    std::vector<std::string> text_;
    std::vector<State> state_;  // guarded by mutex_, as is each chunk's text until ready
    std::atomic<std::size_t> nextToClaim_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace

void LineTable::add(const CharDef& record) {
    try {
        std::string& block = blockWithRoom(blocks_);
        lineOf_.push_back(block.data() + block.size());
        keys_.push_back(unrankedKey(record));
        appendDefinitionLine(block, record);
        block += kLineEnd;
    } catch (const std::bad_alloc&) {
        exitOutOfMemory();
    }
}

void LineTable::takeFrom(DefinitionSink& other, std::size_t count) {
    auto& from = static_cast<LineTable&>(other);
    count = std::min(count, from.size());
    try {
        // The lines stay where they are: their blocks change hands whole.
        for (std::string& block : from.blocks_) blocks_.push_back(std::move(block));
        from.blocks_.clear();
        if (lineOf_.capacity() < lineOf_.size() + from.size()) {
            lineOf_.reserve(lineOf_.size() + from.size());
            keys_.reserve(keys_.size() + from.size());
        }
        auto first = static_cast<std::ptrdiff_t>(from.taken_);
        auto last = static_cast<std::ptrdiff_t>(from.taken_ + count);
        lineOf_.insert(lineOf_.end(), from.lineOf_.begin() + first, from.lineOf_.begin() + last);
        keys_.insert(keys_.end(), from.keys_.begin() + first, from.keys_.begin() + last);
    } catch (const std::bad_alloc&) {
        exitOutOfMemory();
    }
    from.taken_ += count;
    if (from.size() == 0) {
        std::vector<const char*>().swap(from.lineOf_);
        std::vector<SortKey>().swap(from.keys_);
        from.taken_ = 0;
    }
}

void TableLines::append(std::string& out, std::size_t index) const {
    const CharDef& record = table_.at(index);
    if (record.source[0] == '\0') return;
    appendDefinitionLine(out, record);
    out += kLineEnd;
}

void SortedLines::take(LineTable& table, const CollationTable& collation) {
    try {
        positions_ = sortUnrankedKeys(table.keys_, collation);
    } catch (const std::bad_alloc&) {
        exitOutOfMemory();
    }
    blocks_ = std::move(table.blocks_);
    lineOf_ = std::move(table.lineOf_);
    table.taken_ = 0;
}

void SortedLines::append(std::string& out, std::size_t index) const {
    // Fetched meanwhile: where the line a few places on starts, and that line once its
    // start is known.
    constexpr std::size_t kLookahead = 16;
    if (index + 2 * kLookahead < positions_.size()) prefetch(&lineOf_[positions_[index + 2 * kLookahead]]);
    if (index + kLookahead < positions_.size()) prefetch(lineOf_[positions_[index + kLookahead]]);
    const char* line = lineOf_[positions_[index]];
    const char* end = static_cast<const char*>(std::memchr(line, '\n', kLongestLine));
    out.append(line, end + 1);
}

void writeDefinitionLines(LineOutput& out, const DefinitionLines& lines) {
    SharedChunks chunks(lines);
    HelperThread helper(lines.size(), [&] { chunks.help(); });
    chunks.write(out);
}
