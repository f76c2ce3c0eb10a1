#include "convert/OutputForms.h"

#include <algorithm>
#include <cstring>

namespace {

// A source that holds a line break can never come back on one line.
bool fitsOnALine(const char* source) { return std::strchr(source, '\n') == nullptr; }

// The states whose form is this one.
std::uint16_t statesShowing(const Shape& shape, unsigned form) {
    std::uint16_t states = 0;
    for (unsigned state = 0; state < kShapeStates; ++state)
        if (shape.formOf[state] == form) states |= static_cast<std::uint16_t>(1u << state);
    return states;
}

const FormPiece* firstFitting(const std::vector<const FormPiece*>& pieces, bool joinsOn,
                              bool wordEnds) {
    for (const FormPiece* piece : pieces)
        if (!(piece->onlyLinkedBack && !joinsOn) && !(piece->onlyLinkedOn && wordEnds)) return piece;
    return pieces.empty() ? nullptr : pieces.front();
}

// Whether the piece is shown in a state linked to the letter after it: a letter that
// joins both ways may still show a form (a final one, a word-level one) only unlinked. A
// word's last letter is never linked on, whatever its states say.
bool showsLinkedOn(const FormPiece& piece) {
    for (unsigned state = 0; state < kShapeStates; ++state) {
        const ShapeStateParts parts = partsOfState(state);
        const bool lastInWord = parts.position == WordPosition::Last || parts.position == WordPosition::Alone;
        if ((piece.states >> state & 1) != 0 && parts.linkedNext && !lastInWord) return true;
    }
    return false;
}

OutputForms::Guess guessOf(const FormPiece& piece) {
    OutputForms::Guess guess{};
    std::memcpy(guess.source, piece.source, kFieldCapacity);
    guess.sourceLength = piece.sourceLength;
    guess.joinsOn = piece.joining == Joining::T ? 2
                    : piece.joining == Joining::D && showsLinkedOn(piece) ? 1 : 0;
    return guess;
}

}  // namespace

OutputForms::OutputForms(const DefinitionTable& table, const TokenLookup& lookup) : nodes_(1) {
    lookAheadFrom_.fill(1);
    std::array<bool, 256> inDefinitions{};
    for (std::size_t record = 0; record < table.size(); ++record) {
        const CharDef& definition = table.at(record);
        for (const char* field : {definition.source, definition.precededBy, definition.followedBy})
            for (const char* p = field; *p != '\0'; ++p) inDefinitions[static_cast<unsigned char>(*p)] = true;
    }
    for (std::size_t record = 0; record < table.size(); ++record) {
        if (!lookup.canMatch(record)) continue;  // never the token anywhere
        const CharDef& definition = table.at(record);
        const auto sourceLength = static_cast<std::uint8_t>(std::strlen(definition.source));
        lookBehind_ = std::max(lookBehind_, std::strlen(definition.precededBy));
        const std::size_t ahead = sourceLength + std::strlen(definition.followedBy);
        lookAhead_ = std::max(lookAhead_, ahead);
        auto& from = lookAheadFrom_[static_cast<unsigned char>(definition.source[0])];
        from = static_cast<std::uint8_t>(std::max<std::size_t>(from, ahead));
        if (!fitsOnALine(definition.source)) continue;
        const Shape& shape = lookup.definitionShape(record);
        for (unsigned form = 0; form < kFormCount; ++form) {
            std::uint16_t states = statesShowing(shape, form);
            if (states == 0) continue;
            if (shape.length[form] == 0) {
                addDeleting(shape, definition.source, sourceLength, states);
                continue;
            }
            addPiece(shape, definition.source, sourceLength, shape.form[form], shape.length[form],
                     states, false);
        }
    }
    for (unsigned byte = 1; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        if (b == '\n' || !lookup.mayBeUndefined(b)) continue;
        const char itself = static_cast<char>(b);
        addPiece(lookup.undefinedShape(b), &itself, 1, &itself, 1, 0xFFFF, true);
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t node = rootChildren_[byte];
        if (node == kNone || !nodes_[node].children.empty()) continue;
        for (std::uint32_t piece : nodes_[node].pieces) singleByte_[byte].push_back(&pieces_[piece]);
        const auto& only = singleByte_[byte];
        separates_[byte] = only.size() == 1 && only.front()->undefined &&
                           only.front()->shape->joining == Joining::U && !inDefinitions[byte];
    }
    for (bool joinsOn : {false, true})
        for (bool wordEnds : {false, true})
            for (unsigned byte = 0; byte < 256; ++byte)
                if (const FormPiece* piece = firstFitting(singleByte_[byte], joinsOn, wordEnds))
                    guess_[(joinsOn * 2u + wordEnds) << 8 | byte] = guessOf(*piece);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint8_t first = guess(static_cast<unsigned char>(byte), false, false).joinsOn;
        bool same = true;
        for (bool joinsOn : {false, true})
            for (bool wordEnds : {false, true})
                same = same && guess(static_cast<unsigned char>(byte), joinsOn, wordEnds).joinsOn == first;
        joinsOnAfter_[byte] = same ? first : 3;
    }
}

// Deleting tokens alike in class, links and states act alike; the first two of each kind
// in the table's order are enough (the second when the tokenizer refuses the first).
void OutputForms::addDeleting(const Shape& shape, const char* source, std::size_t sourceLength,
                              std::uint16_t states) {
    int alike = 0;
    for (const FormPiece& piece : deleting_) {
        alike += piece.states == states && piece.shape->joining == shape.joining &&
                 piece.shape->linksNext == shape.linksNext &&
                 piece.shape->firstLinksNext == shape.firstLinksNext;
    }
    if (alike >= 2) return;
    FormPiece piece{&shape, {}, static_cast<std::uint8_t>(sourceLength), 0, states, false, false, false,
                    shape.joining};
    std::memcpy(piece.source, source, sourceLength);
    deleting_.push_back(piece);
}

void OutputForms::addPiece(const Shape& shape, const char* source, std::size_t sourceLength,
                           const char* output, std::size_t outputLength, std::uint16_t states,
                           bool undefined) {
    FormPiece piece{&shape, {}, static_cast<std::uint8_t>(sourceLength),
                    static_cast<std::uint8_t>(outputLength), states, undefined, true, true,
                    shape.joining};
    std::memcpy(piece.source, source, sourceLength);
    for (unsigned state = 0; state < kShapeStates; ++state) {
        if ((states >> state & 1) == 0) continue;
        piece.onlyLinkedBack = piece.onlyLinkedBack && partsOfState(state).linkedPrev;
        piece.onlyLinkedOn = piece.onlyLinkedOn && partsOfState(state).linkedNext;
    }
    std::uint32_t node = kRoot;
    for (std::size_t i = 0; i < outputLength; ++i) {
        auto byte = static_cast<unsigned char>(output[i]);
        std::uint32_t next = child(node, byte);
        if (next == kNone) {
            next = static_cast<std::uint32_t>(nodes_.size());
            nodes_.emplace_back();
            if (node == kRoot) {
                rootChildren_[byte] = next;
            } else {
                auto& children = nodes_[node].children;
                auto slot = std::lower_bound(children.begin(), children.end(),
                                             std::make_pair(byte, std::uint32_t{0}));
                children.insert(slot, {byte, next});
            }
        }
        node = next;
    }
    nodes_[node].pieces.push_back(static_cast<std::uint32_t>(pieces_.size()));
    pieces_.push_back(piece);
}

std::uint32_t OutputForms::child(std::uint32_t node, unsigned char byte) const {
    if (node == kRoot) return rootChildren_[byte];
    const auto& children = nodes_[node].children;
    auto slot = std::lower_bound(children.begin(), children.end(), std::make_pair(byte, std::uint32_t{0}));
    return slot != children.end() && slot->first == byte ? slot->second : kNone;
}
