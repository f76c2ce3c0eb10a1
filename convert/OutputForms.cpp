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

// Whether the piece is shown in a state linked to the letter after it. Only a letter
// links on, and only where its word goes on: the first letter as its word-initial form
// allows (firstLinksNext), an inner one as its class does (linksNext).
bool showsLinkedOn(const FormPiece& piece) {
    if (!isLetter(piece.joining)) return false;
    for (unsigned state = 0; state < kShapeStates; ++state) {
        const ShapeStateParts parts = partsOfState(state);
        if ((piece.states >> state & 1) == 0 || !parts.linkedNext) continue;
        if (parts.position == WordPosition::First && piece.shape->firstLinksNext) return true;
        if (parts.position == WordPosition::Inner && piece.shape->linksNext) return true;
    }
    return false;
}

OutputForms::Guess guessOf(const FormPiece& piece, const TokenLookup& lookup) {
    OutputForms::Guess guess{};
    std::memcpy(guess.source, piece.source, kFieldCapacity);
    guess.sourceLength = piece.sourceLength;
    // Any letter can join on in the states that say so: a letter that joins the previous
    // one only does when it shows its word-initial form with connectsNext.
    guess.joinsOn = piece.joining == Joining::T ? 2 : showsLinkedOn(piece) ? 1 : 0;
    guess.cutAlone = piece.sourceLength == 1 &&
                     lookup.decidedAlone(static_cast<unsigned char>(piece.source[0])) == piece.shape;
    return guess;
}

}  // namespace

OutputForms::OutputForms(const DefinitionTable& table, const TokenLookup& lookup) : nodes_(1) {
    lookAheadFrom_.fill(1);
    // How many definitions hold each byte in their source or contexts.
    std::array<std::uint32_t, 256> definitionsWith{};
    for (std::size_t record = 0; record < table.size(); ++record) {
        const CharDef& definition = table.at(record);
        std::array<bool, 256> holds{};
        for (const char* field : {definition.source, definition.precededBy, definition.followedBy})
            for (const char* p = field; *p != '\0'; ++p) holds[static_cast<unsigned char>(*p)] = true;
        for (unsigned byte = 0; byte < 256; ++byte) definitionsWith[byte] += holds[byte];
    }
    for (std::size_t record = 0; record < table.size(); ++record) {
        if (!lookup.canMatch(record)) continue;  // never the token anywhere
        const CharDef& definition = table.at(record);
        lookBehind_ = std::max(lookBehind_, std::strlen(definition.precededBy));
        const std::size_t ahead = std::strlen(definition.source) + std::strlen(definition.followedBy);
        lookAhead_ = std::max(lookAhead_, ahead);
        auto& from = lookAheadFrom_[static_cast<unsigned char>(definition.source[0])];
        from = static_cast<std::uint8_t>(std::max<std::size_t>(from, ahead));
        if (!fitsOnALine(definition.source)) continue;
        const std::size_t deletingBefore = deleting_.size();
        addDefinition(definition, lookup.definitionShape(record));
        noteInertDeleting(definition, deletingBefore, definitionsWith);
    }
    for (unsigned byte = 1; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        if (b == '\n' || !lookup.mayBeUndefined(b)) continue;
        const char itself = static_cast<char>(b);
        addPiece(lookup.undefinedShape(b), &itself, 1, &itself, 1, 0xFFFF, true);
    }
    numberPieces();
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t node = rootChildren_[byte];
        if (node == kNone || !nodes_[node].children.empty()) continue;
        for (std::uint32_t piece : nodes_[node].pieces) singleByte_[byte].push_back(&pieces_[piece]);
        const auto& only = singleByte_[byte];
        separates_[byte] = only.size() == 1 && only.front()->undefined &&
                           only.front()->shape->joining == Joining::U && definitionsWith[byte] == 0;
    }
    tellWhatMayStand();
    for (bool joinsOn : {false, true})
        for (bool wordEnds : {false, true})
            for (unsigned byte = 0; byte < 256; ++byte)
                if (const FormPiece* piece = firstFitting(singleByte_[byte], joinsOn, wordEnds)) {
                    const unsigned index = guessIndex(static_cast<unsigned char>(byte), joinsOn, wordEnds);
                    guess_[index] = guessOf(*piece, lookup);
                    guessShapes_[index] = piece->shape;
                    const auto b = static_cast<unsigned char>(byte);
                    if (piece->undefined)
                        guess_[index].unsure = static_cast<std::uint8_t>(
                            mayBeDefined(b, false, wordEnds) | mayBeDefined(b, true, wordEnds) << 1);
                }
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint8_t first = guess(static_cast<unsigned char>(byte), false, false).joinsOn;
        bool same = true;
        for (bool joinsOn : {false, true})
            for (bool wordEnds : {false, true})
                same = same && guess(static_cast<unsigned char>(byte), joinsOn, wordEnds).joinsOn == first;
        joinsOnAfter_[byte] = same ? first : 3;
    }
}

// Without tokens that show nothing, a byte's token is one of its single-byte pieces, and
// a letter links back only to the letter the byte before shows, so the bytes around a
// place rule some forms out whatever the guess made of them. A token that shows nothing
// may stand anywhere, and then every definition may.
void OutputForms::tellWhatMayStand() {
    const bool anywhere = !deleting_.empty();
    for (unsigned byte = 0; byte < 256; ++byte)
        for (const FormPiece* piece : singleByte_[byte])
            mayLinkOn_[byte] = mayLinkOn_[byte] || piece->joining == Joining::T || showsLinkedOn(*piece);
    for (bool linkFromBefore : {false, true})
        for (bool wordEnds : {false, true})
            for (unsigned byte = 0; byte < 256; ++byte)
                for (const FormPiece* piece : singleByte_[byte])
                    if (!piece->undefined && (anywhere || ((linkFromBefore || !piece->onlyLinkedBack) &&
                                                           (!wordEnds || !piece->onlyLinkedOn))))
                        mayBeDefined_[(linkFromBefore * 2u + wordEnds) << 8 | byte] = true;
}

// One piece per output of the definition: a token shows the same bytes in all the states
// whose forms are alike, and the search and the guess see those states as one token.
void OutputForms::addDefinition(const CharDef& definition, const Shape& shape) {
    const auto sourceLength = std::strlen(definition.source);
    bool done[kFormCount] = {};
    for (unsigned form = 0; form < kFormCount; ++form) {
        std::uint16_t states = statesShowing(shape, form);
        if (states == 0 || done[form]) continue;
        const std::size_t length = shape.length[form];
        for (unsigned alike = form + 1; alike < kFormCount; ++alike) {
            if (shape.length[alike] != length || std::memcmp(shape.form[alike], shape.form[form], length) != 0)
                continue;
            states |= statesShowing(shape, alike);
            done[alike] = true;
        }
        if (length == 0) {
            addDeleting(shape, definition.source, sourceLength, states);
        } else {
            addPiece(shape, definition.source, sourceLength, shape.form[form], length, states, false);
        }
    }
}

// A token that shows nothing is inert when no other definition holds its bytes, it has
// no context, and it is transparent or shows nothing in every state: then a run of them
// only keeps the tokens around it apart, and joins or parts them as its first and last
// letters (with a non-joining token between, if any) would.
void OutputForms::noteInertDeleting(const CharDef& definition, std::size_t deletingBefore,
                                    const std::array<std::uint32_t, 256>& definitionsWith) {
    bool unique = definition.precededBy[0] == '\0' && definition.followedBy[0] == '\0';
    for (const char* p = definition.source; *p != '\0'; ++p)
        unique = unique && definitionsWith[static_cast<unsigned char>(*p)] == 1;
    for (std::size_t k = deletingBefore; k < deleting_.size(); ++k) {
        const FormPiece& piece = deleting_[k];
        const bool everyState = piece.states == (1u << kShapeStates) - 1;
        inertDeleting_ = inertDeleting_ && unique && (piece.joining == Joining::T || everyState);
        inertTransparentOnly_ = inertTransparentOnly_ && piece.joining == Joining::T;
    }
}

// Pieces were added definitions first in the table's order, undefined bytes last; the
// deleting ones show the fewest bytes and come before all.
void OutputForms::numberPieces() {
    std::vector<std::uint32_t> byOutput(pieces_.size());
    for (std::uint32_t i = 0; i < byOutput.size(); ++i) byOutput[i] = i;
    std::stable_sort(byOutput.begin(), byOutput.end(), [this](std::uint32_t a, std::uint32_t b) {
        return pieces_[a].outputLength < pieces_[b].outputLength;
    });
    std::uint32_t order = 0;
    for (FormPiece& piece : deleting_) piece.order = order++;
    for (std::uint32_t index : byOutput) pieces_[index].order = order++;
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
                    shape.joining, 0};
    std::memcpy(piece.source, source, sourceLength);
    deleting_.push_back(piece);
}

void OutputForms::addPiece(const Shape& shape, const char* source, std::size_t sourceLength,
                           const char* output, std::size_t outputLength, std::uint16_t states,
                           bool undefined) {
    FormPiece piece{&shape, {}, static_cast<std::uint8_t>(sourceLength),
                    static_cast<std::uint8_t>(outputLength), states, undefined, true, true,
                    shape.joining, 0};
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
