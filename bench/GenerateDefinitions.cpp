// Writes a Quillform file of COUNT definitions in random order to standard output, for
// the fmt benchmark: sources of one to four bytes, every type, some special forms,
// contexts and descriptions, and an ABC text so the collation is not the identity.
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
    std::string header = "\\qfm 01\r\n\\abc " + definitions.abc() + "\r\n\r\n";
    std::fputs(header.c_str(), stdout);
    for (long index = 0; index < count; ++index) std::fputs(definitions.line().c_str(), stdout);
    std::fputs("\\End-of-file\r\n", stdout);
    return 0;
}
