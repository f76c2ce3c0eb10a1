// Cuts the input into tokens: the definition that SourceIndex finds at a position, or
// the undefined byte there, each with its shape. Most bytes decide their token alone,
// and most others with the byte after them (a ligature of two letters), so they are
// looked up in tables of 256 and never reach the index.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/DefinitionTable.h"
#include "render/engine/SourceIndex.h"
#include "render/engine/Text.h"
#include "render/engine/Token.h"

class TokenLookup {
public:
    // table must be sorted and must outlive the lookup.
    TokenLookup(const DefinitionTable& table, const std::array<Joining, 256>& undefinedJoining);
    TokenLookup(const TokenLookup&) = delete;
    TokenLookup& operator=(const TokenLookup&) = delete;

    // The token at position, which is before the end of text. The text comes by value, so
    // that the caller's output, written through a char pointer, cannot alias it.
    Token at(Text text, std::size_t position) const {
        const unsigned char byte = text.bytes[position];
        if (const Shape* shape = byByte_[byte]) return Token{shape, 1};
        if (const auto* pair = byPair_[byte]) {
            // Byte 0 is never part of a source, so it stands for the end of the text.
            return (*pair)[position + 1 < text.length ? text.bytes[position + 1] : 0];
        }
        return search(text, position);
    }

    // The token's shape wherever byte stands, when the byte alone decides it (its token
    // is then one byte long); nullptr when the bytes around it decide.
    const Shape* decidedAlone(unsigned char byte) const { return byByte_[byte]; }

    // The index in the table of the definition whose shape this is; nothing for the shape
    // of an undefined byte.
    std::optional<std::size_t> recordOf(const Shape& shape) const;

    // The shapes that at() hands out, for those who work backwards from the output.
    const Shape& definitionShape(std::size_t record) const { return shapes_[record]; }
    const Shape& undefinedShape(unsigned char byte) const { return undefined_[byte]; }
    bool canMatch(std::size_t record) const { return index_.canMatch(record); }
    // Whether a position holding byte can be an undefined token; false when a definition
    // matches wherever the byte stands.
    bool mayBeUndefined(unsigned char byte) const;

private:
    Token search(Text text, std::size_t position) const;

    SourceIndex index_;
    std::vector<Shape> shapes_;          // by the definition's index in the table
    std::array<Shape, 256> undefined_;   // by the byte
    std::array<const Shape*, 256> byByte_{};  // nullptr: the bytes around decide
    // By the second byte, for first bytes that two bytes decide; nullptr for the others.
    std::vector<std::array<Token, 256>> pairs_;
    std::array<const std::array<Token, 256>*, 256> byPair_{};
};
