// Random \ch lines in the shapes the fmt benchmark times, each with an ABC text so the
// collation is not the identity. The generator (GenerateDefinitions.cpp) writes them as
// files; the writer's tests read small files of every shape through qfm fmt's path.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "format/CodeList.h"

enum class DefinitionShape {
    Mixed,        // sources of 1-4 bytes, every type, some special forms, contexts, descriptions
    FullRecords,  // a description and four forms on every line, a context every 5th-10th line
    LongSources,  // sources of 5-8 bytes, many sharing their first bytes
    FewSources,   // a few dozen distinct sources, so most records have equals
};

struct DefinitionShapeName {
    const char* name;
    DefinitionShape shape;
};

constexpr DefinitionShapeName kDefinitionShapes[] = {
    {"mixed", DefinitionShape::Mixed},
    {"full", DefinitionShape::FullRecords},
    {"long", DefinitionShape::LongSources},
    {"few", DefinitionShape::FewSources},
};

class GeneratedDefinitions {
public:
    explicit GeneratedDefinitions(unsigned seed, DefinitionShape shape = DefinitionShape::Mixed)
        : random_(seed), shape_(shape) {
        // Mixed draws nothing here, so its files stay what they were before the shapes.
        if (shape == DefinitionShape::LongSources)
            for (int stem = 0; stem < 24; ++stem) sharedSources_.push_back(text(2, 4));
        if (shape == DefinitionShape::FewSources)
            for (int source = 0; source < 64; ++source) sharedSources_.push_back(text(1, 4));
    }

    std::string abc() {
        std::string letters = "zyxwvutsrqponmlkjihgfedcba";
        std::shuffle(letters.begin(), letters.end(), random_);
        return letters;
    }

    // The lines before the definitions.
    std::string header() { return "\\qfm 01\r\n\\abc " + abc() + "\r\n\r\n"; }

    std::string line() {
        switch (shape_) {
        case DefinitionShape::FullRecords: return fullLine();
        case DefinitionShape::LongSources: return mixedLine(longSource());
        case DefinitionShape::FewSources:
            return mixedLine(sharedSources_[random_() % sharedSources_.size()]);
        case DefinitionShape::Mixed: break;
        }
        return mixedLine(text(1, 4));
    }

    // Byte 255 is above every byte text() uses and outside the ABC text, so this source
    // collates after every other.
    static std::string lastLine(const std::string& description) {
        return "\\ch 255 > 65 | " + description + "\r\n";
    }

private:
    std::string mixedLine(const std::string& source) {
        std::string out = "\\ch";
        appendCodeList(out, source.c_str());
        out += " >";
        appendForms(out, static_cast<int>(random_() % 4), 0, 2);
        if (random_() % 8 == 0) appendSpecialForms(out);
        if (random_() % 10 == 0) appendContext(out, text(1, 1), "");
        if (random_() % 3 == 0) out += " | definition " + std::to_string(random_() % 100000);
        return out + "\r\n";
    }

    std::string fullLine() {
        std::string out = "\\ch";
        appendCodeList(out, text(1, 4).c_str());
        out += " >";
        appendForms(out, 3, 1, 3);
        if (random_() % 8 == 0) appendSpecialForms(out);
        if (--linesToContext_ == 0) {
            linesToContext_ = 5 + random_() % 6;
            std::string context = text(1, 2);
            if (random_() % 2)
                appendContext(out, context, "");
            else
                appendContext(out, "", context);
        }
        return out + " | " + description(10, 30) + "\r\n";
    }

    // One of a few stems, then bytes of its own up to 5-8 in all.
    std::string longSource() {
        std::string source = sharedSources_[random_() % sharedSources_.size()];
        std::size_t length = 5 + random_() % 4;
        return source + text(static_cast<unsigned>(length - source.size()),
                             static_cast<unsigned>(length - source.size()));
    }

    // Type 0 writes its isolate form alone, the others a group of 1, 2 or 4 forms.
    void appendForms(std::string& out, int type, unsigned low, unsigned high) {
        const int lists[] = {1, 1, 2, 4};
        if (type != 0) out += " {";
        for (int list = 0; list < lists[type]; ++list) {
            if (list > 0) out += ',';
            appendCodeList(out, text(low, high).c_str());
        }
        if (type != 0) out += " }";
    }

    void appendSpecialForms(std::string& out) {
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

    // An empty side is left out, as the writer leaves it out.
    static void appendContext(std::string& out, const std::string& before,
                              const std::string& after) {
        out += " /";
        if (!before.empty()) appendCodeList(out, before.c_str());
        out += " _";
        if (!after.empty()) appendCodeList(out, after.c_str());
    }

    // Letters, digits and blanks, never a blank at either end.
    std::string description(unsigned low, unsigned high) {
        static const char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
        std::string result(low + random_() % (high - low + 1), ' ');
        for (std::size_t index = 0; index < result.size(); ++index) {
            bool end = index == 0 || index + 1 == result.size();
            result[index] = kCharacters[random_() % (sizeof kCharacters - (end ? 2 : 1))];
        }
        return result;
    }

    // Letters and the upper half of the code page, as a script's sources would use.
    std::string text(unsigned low, unsigned high) {
        std::string result;
        for (unsigned count = low + random_() % (high - low + 1); count > 0; --count)
            result += random_() % 2 ? static_cast<char>('a' + random_() % 26)
                                    : static_cast<char>(0xC1 + random_() % 62);
        return result;
    }

    std::mt19937 random_;
    DefinitionShape shape_;
    std::vector<std::string> sharedSources_;  // stems or whole sources that lines share
    unsigned linesToContext_ = 5;
};
