// The writer's output: lines collected and written in large blocks.
#pragma once

#include <cstdio>
#include <string>

constexpr char kLineEnd[] = "\r\n";

// Stops writing at the first failed write.
class LineOutput {
public:
    explicit LineOutput(std::FILE* stream) : stream_(stream) { pending_.reserve(kBlock + 512); }

    // What is appended here goes straight after the pending lines.
    std::string& pending() { return pending_; }
    // Writes the pending lines once they fill a block.
    void flushWhenFull() {
        if (pending_.size() >= kBlock) writePending();
    }
    void writeLine(const std::string& text) {
        pending_ += text;
        pending_ += kLineEnd;
        flushWhenFull();
    }
    // Whole lines, their ends included.
    void writeLines(const std::string& lines) {
        writePending();
        if (ok_ && std::fwrite(lines.data(), 1, lines.size(), stream_) != lines.size()) ok_ = false;
    }
    bool ok() {
        writePending();
        return ok_ && std::fflush(stream_) == 0;
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    void writePending() {
        if (ok_ && std::fwrite(pending_.data(), 1, pending_.size(), stream_) != pending_.size())
            ok_ = false;
        pending_.clear();
    }

    std::FILE* stream_;
    std::string pending_;
    bool ok_ = true;
};
