// Random descriptions and texts for the engine's tests: a small alphabet, so that
// sources, contexts, words and special forms collide often.
#pragma once

#include <random>
#include <string>

#include "format/CodeList.h"

// A random description over the bytes a, b, c, ~, x and 255, with every type, empty and
// non-empty forms, special forms, both connectsNext values, contexts and predefined lists.
class RandomDescriptions {
public:
    explicit RandomDescriptions(unsigned seed) : random_(seed) {}

    std::string text(std::size_t low, std::size_t high) {
        static const char kAlphabet[] = "abc~x\xff p";
        std::string bytes;
        for (std::size_t n = low + random_() % (high - low + 1); n > 0; --n)
            bytes += kAlphabet[random_() % (sizeof kAlphabet - 1)];
        return bytes;
    }

    std::string description() {
        std::string out = "\\qfm 02\n";
        if (random_() % 2) out += "\\abc " + text(1, 4) + "\n";
        const char* lists[] = {"\\define_diacr ", "\\define_char2 ", "\\define_char4 "};
        for (const char* list : lists)
            if (random_() % 3 == 0) out += list + text(1, 3) + "\n";
        for (int n = 1 + random_() % 12; n > 0; --n) out += definition();
        return out;
    }

private:
    std::string codes(std::size_t low, std::size_t high) {
        std::string written;
        appendCodeList(written, form(low, high).c_str());
        return written;
    }

    // Forms in upper case and digits so the output shows which definition wrote it.
    std::string form(std::size_t low, std::size_t high) {
        std::string bytes;
        for (std::size_t n = low + random_() % (high - low + 1); n > 0; --n)
            bytes += static_cast<char>(random_() % 3 == 0 ? '0' + random_() % 10 : 'A' + random_() % 26);
        return bytes;
    }

    std::string definition() {
        std::string line = "\\ch";
        std::string source = random_() % 25 == 0 ? std::string(8, '\xff') : text(1, 3);
        appendCodeList(line, source.c_str());
        line += " >";
        unsigned type = random_() % 4;
        const unsigned forms[] = {1, 1, 2, 4};
        if (type == 0) {
            line += codes(0, 3);
        } else {
            line += " {";
            for (unsigned k = 0; k < forms[type]; ++k) line += (k ? "," : "") + codes(0, 3);
            line += " }";
        }
        if (random_() % 3 == 0) {
            line += " (" + codes(0, 2) + "," + codes(0, 2) + (random_() % 2 ? "," : ":") +
                    codes(0, 2) + "," + codes(0, 2) + " )";
        }
        if (random_() % 4 == 0) {
            line += " /";
            if (random_() % 2) line += codes(1, 2);
            if (random_() % 2) line += " _" + codes(1, 2);
        }
        return line + "\n";
    }

    std::mt19937 random_;
};
