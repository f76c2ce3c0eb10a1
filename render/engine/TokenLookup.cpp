/*
 * Cuts the input into tokens, each pointing at a precomputed shape. The constructor builds the
 * SourceIndex, one shape per table record at that record's index and one per byte value. For bytes
 * whose match one or two bytes decide, it also stores the token in advance, in byByte_ or in a
 * pair table. search does the full index match. mayBeUndefined and recordOf read back what the
 * constructor built.
 */
#include "render/engine/TokenLookup.h"

#include <functional>

TokenLookup::TokenLookup(const DefinitionTable& table,
                         const std::array<Joining, 256>& undefinedJoining)
    : index_(table) {
    // shapes_ is filled here and never grows again, so the pointers kept into it stay valid.
    shapes_.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) shapes_.push_back(shapeOfDefinition(table.at(i)));
    for (unsigned byte = 0; byte < 256; ++byte)
        undefined_[byte] = shapeOfUndefinedByte(static_cast<unsigned char>(byte), undefinedJoining[byte]);
    // A token for an undefined byte always covers that one byte.
    auto tokenOf = [this](const SourceIndex::Match& match, unsigned byte) {
        return match.definition != nullptr ? Token{&shapes_[match.record], match.length}
                                           : Token{&undefined_[byte], 1};
    };
    std::vector<std::pair<unsigned char, SourceIndex::Match>> seconds;
    std::vector<unsigned> pairBytes;
    for (unsigned byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        SourceIndex::Match match{};
        if (index_.decidedByByte(b, match)) {
            // A decided byte's token is one byte long, either a one-byte source or the undefined
            // byte itself, so only its shape is kept.
            byByte_[byte] = tokenOf(match, byte).shape;
        } else if (index_.decidedByTwoBytes(b, match, seconds)) {
            std::array<Token, 256>& pair = pairs_.emplace_back();
            // Every second byte first gets the one-byte answer; the second bytes that make a
            // two-byte source then get their own token.
            pair.fill(tokenOf(match, byte));
            for (const auto& [second, found] : seconds) pair[second] = tokenOf(found, byte);
            pairBytes.push_back(byte);
        }
    }
    // Addresses taken once pairs_ no longer grows.
    for (std::size_t k = 0; k < pairBytes.size(); ++k) byPair_[pairBytes[k]] = &pairs_[k];
}

Token TokenLookup::search(Text text, std::size_t position) const {
    SourceIndex::Match match = index_.match(text, position);
    if (match.definition != nullptr) return {&shapes_[match.record], match.length};
    // With no definition matching, the token is the byte itself, so position must lie inside the
    // text.
    return {&undefined_[text.bytes[position]], 1};
}

bool TokenLookup::mayBeUndefined(unsigned char byte) const {
    // A decided byte answers exactly. A pair table answers true if any second byte leaves the byte
    // undefined. Any other byte depends on context.
    if (const Shape* shape = byByte_[byte]) return shape == &undefined_[byte];
    if (const auto* pair = byPair_[byte]) {
        for (const Token& token : *pair)
            if (token.shape == &undefined_[byte]) return true;
        return false;
    }
    return true;  // context decides: it may be
}

std::optional<std::size_t> TokenLookup::recordOf(const Shape& shape) const {
    // std::less orders any two pointers, also those into different arrays.
    const std::less<const Shape*> before;
    if (before(&shape, shapes_.data()) || !before(&shape, shapes_.data() + shapes_.size()))
        return std::nullopt;
    // The offset is the record's index in the table, since shapes_ was built in table order.
    return static_cast<std::size_t>(&shape - shapes_.data());
}
