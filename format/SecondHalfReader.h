// Reading a large file in two halves at once: while the reader takes the first half, a
// second thread parses the definitions of the second half, which are nearly all of its
// lines. Everything else there is left to the reader, in order, so the document and its
// reports come out exactly as from one pass.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "format/DefinitionSink.h"

// Where the second half begins: just after the first line feed at or past the middle of
// the stream. 0 when the stream is smaller than minimumBytes, has no such line feed or
// cannot be measured and positioned. The stream is left at its start.
std::size_t findSecondHalf(std::FILE* stream, std::size_t minimumBytes);

// A line of the second half that only the reader may handle: a marker other than a
// definition, or a definition that reports something (its reports name its line).
struct DeferredLine {
    std::size_t recordsBefore;  // how many of the second half's records precede it
    int lineNumber;             // counted from the second half's start, its first line 1
    std::string text;
};

class SecondHalfReader {
public:
    // Its definitions go to a sink of the same kind as the reader's.
    explicit SecondHalfReader(const DefinitionSink& readersSink)
        : records_(readersSink.emptyLike()) {}
    SecondHalfReader(const SecondHalfReader&) = delete;
    SecondHalfReader& operator=(const SecondHalfReader&) = delete;
    ~SecondHalfReader();

    // Parses stream from offset to its end in a thread of its own, and closes it. False
    // when no thread could be started (the stream is closed then too).
    bool start(std::FILE* stream, std::size_t offset);
    // Waits for the thread. False when it ran out of memory: the caller then reads the
    // second half itself.
    bool finish();

    // The definitions parsed, the lines left over, and how many lines the half has.
    DefinitionSink& records() { return *records_; }
    const std::vector<DeferredLine>& deferred() const { return deferred_; }
    int lineCount() const { return lineCount_; }

private:
    void parse(std::FILE* stream, std::size_t offset);
    bool parseLines(std::FILE* stream);

    std::thread thread_;
    std::unique_ptr<DefinitionSink> records_;
    std::vector<DeferredLine> deferred_;
    int lineCount_ = 0;
    bool failed_ = false;
};
