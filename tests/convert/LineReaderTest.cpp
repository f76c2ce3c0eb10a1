// The line reader against a plain model of its rules: CR LF read as LF, a line cut at
// the limit (its line break kept when it comes right after), no line after a final
// break. Random inputs rich in CR and LF, long enough to cross the reader's buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "convert/LineReader.h"
#include "tests/support/Files.h"

namespace {

std::vector<std::string> modelLines(const std::string& bytes, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.size();) {
        std::string line;
        while (i < text.size() && text[i] != '\n' && line.size() < limit) line += text[i++];
        if (i < text.size() && text[i] == '\n') ++i;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readerLines(const std::string& bytes, std::size_t limit) {
    ScratchStream scratch;
    std::FILE* file = scratch.get();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    LineReader reader(file, limit);
    std::vector<char> line(limit + 1);
    std::vector<std::string> lines;
    std::size_t length = 0;
    while (reader.read(line.data(), length) == LineReader::Result::Line) {
        EXPECT_EQ(line[length], '\0');
        lines.emplace_back(line.data(), length);
    }
    return lines;
}

TEST(LineReader, AgreesWithAModelOfItsRules) {
    std::mt19937 random(5);
    const std::size_t limits[] = {1, 2, 3, 7, 64, 4091};
    for (int round = 0; round < 60; ++round) {
        // Short inputs most of the time; some cross the 64 KB buffer more than once.
        std::size_t size = round % 6 == 0 ? 140000 + random() % 2000 : random() % 300;
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes += "ab\r\nxy"[random() % (round % 2 ? 6 : 4)];
        std::size_t limit = limits[random() % std::size(limits)];
        ASSERT_EQ(readerLines(bytes, limit), modelLines(bytes, limit))
            << "round " << round << " limit " << limit;
    }
}

TEST(LineReader, CutsAtTheLimitAcrossTheBufferEdge) {
    // CR LF and the limit placed on each side of the 64 KB buffer boundary.
    for (std::size_t before = 65530; before < 65542; ++before) {
        for (const char* tail : {"\r\nz\n", "\rz\r\n", "\n\r\n", "zz\r"}) {
            std::string bytes = std::string(before, 'a') + tail;
            for (std::size_t limit : {std::size_t{65535}, std::size_t{65536}, std::size_t{4091}})
                ASSERT_EQ(readerLines(bytes, limit), modelLines(bytes, limit))
                    << "before " << before << " limit " << limit;
        }
    }
}

}  // namespace
