#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "format/LineInput.h"
#include "tests/support/Files.h"

namespace {

// The lines as the editor has always split them, one byte at a time: LF ends a line, a CR
// directly before it is dropped, and a line is cut after kMaxLineBytes bytes.
std::vector<std::string> splitOneByteAtATime(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    while (position < bytes.size()) {
        std::string line;
        while (line.size() < static_cast<std::size_t>(kMaxLineBytes) && position < bytes.size()) {
            char byte = bytes[position++];
            if (byte == '\r' && position < bytes.size() && bytes[position] == '\n') byte = bytes[position++];
            if (byte == '\n') break;
            line += byte;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readLines(const std::string& bytes) {
    ScratchStream scratch;
    std::FILE* stream = scratch.get();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    LineInput input(stream);
    LineBuffer line;
    std::vector<std::string> lines;
    while (input.next(line)) lines.push_back(line);
    return lines;
}

// Long lines, CR and LF in every combination, and enough bytes that lines and line ends
// straddle every refill of the input's buffer.
TEST(LineInput, SplitsLikeTheByteByByteReading) {
    std::mt19937 random(3);
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        std::size_t size = random() % 3 == 0 ? random() % 2000 : 40000 + random() % 20000;
        while (bytes.size() < size) {
            switch (random() % 6) {
            case 0: bytes += "\r\n"; break;
            case 1: bytes += random() % 2 ? '\r' : '\n'; break;
            case 2: bytes += std::string(505 + random() % 12, 'x'); break;
            default: bytes += std::string(random() % 40, 'a' + static_cast<char>(round % 26));
            }
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(readLines(bytes), splitOneByteAtATime(bytes));
    }
}

TEST(LineInput, EmptyInputHasNoLine) { EXPECT_TRUE(readLines("").empty()); }

}  // namespace
