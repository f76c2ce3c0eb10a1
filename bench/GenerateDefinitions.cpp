// Writes a Quillform file of COUNT definitions in random order to standard output, for
// the benchmarks: sources of one to four bytes, every type, some special forms, contexts
// and descriptions, and an ABC text so the collation is not the identity.
// Usage: generate_definitions [COUNT [SEED [LAST]]]. With LAST, the final definition
// carries the description LAST and a source that sorts after every other, so a search
// for LAST has to go through the whole table (the editor benchmark's Find).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "format/CodeList.h"

namespace {

class Definitions {
public:
    explicit Definitions(unsigned seed) : random_(seed) {}

    std::string abc() {
        std::string letters = "zyxwvutsrqponmlkjihgfedcba";
        std::shuffle(letters.begin(), letters.end(), random_);
        return letters;
    }

    std::string line() {
        std::string out = "\\ch";
        appendCodeList(out, text(1, 4).c_str());
        out += " >";
        int type = static_cast<int>(random_() % 4);
        const int lists[] = {1, 1, 2, 4};
        if (type != 0) out += " {";
        for (int list = 0; list < lists[type]; ++list) {
            if (list > 0) out += ',';
            appendCodeList(out, text(0, 2).c_str());
        }
        if (type != 0) out += " }";
        if (random_() % 8 == 0) {
            out += " (";
            appendCodeList(out, text(1, 2).c_str());
            out += ",";
            appendCodeList(out, text(0, 2).c_str());
            out += random_() % 2 ? "," : ":";
            appendCodeList(out, text(0, 2).c_str());
            out += ",";
            appendCodeList(out, text(0, 2).c_str());
            out += " )";
        }
        if (random_() % 10 == 0) {
            out += " /";
            appendCodeList(out, text(1, 1).c_str());
            out += " _";
        }
        if (random_() % 3 == 0) out += " | definition " + std::to_string(random_() % 100000);
        return out + "\r\n";
    }

    // Byte 255 is above every byte text() uses and outside the ABC text, so this source
    // collates after every other.
    static std::string lastLine(const std::string& description) {
        return "\\ch 255 > 65 | " + description + "\r\n";
    }

private:
    // Letters and the upper half of the code page, as a script's sources would use.
    std::string text(unsigned low, unsigned high) {
        std::string result;
        for (unsigned count = low + random_() % (high - low + 1); count > 0; --count)
            result += random_() % 2 ? static_cast<char>('a' + random_() % 26)
                                    : static_cast<char>(0xC1 + random_() % 62);
        return result;
    }

    std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
    long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    Definitions definitions(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1);
    const char* last = argc > 3 ? argv[3] : nullptr;
    std::string header = "\\qfm 01\r\n\\abc " + definitions.abc() + "\r\n\r\n";
    std::fputs(header.c_str(), stdout);
    const long random = last && count > 0 ? count - 1 : count;
    for (long index = 0; index < random; ++index) std::fputs(definitions.line().c_str(), stdout);
    if (random < count) std::fputs(Definitions::lastLine(last).c_str(), stdout);
    std::fputs("\\End-of-file\r\n", stdout);
    return 0;
}
