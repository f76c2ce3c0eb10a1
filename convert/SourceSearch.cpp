#include "convert/SourceSearch.h"

#include <algorithm>
#include <optional>

namespace {

// The search's joining states: outside a word; in a word before its first letter, its
// transparent tokens shown in state s (kLead + s); in a word after a letter shown in
// state s, with the transparent tokens it owns (kGroup + s).
constexpr unsigned kOutside = 0;
constexpr unsigned kLead = 1;
constexpr unsigned kGroup = kLead + kShapeStates;
constexpr unsigned kSearchStates = kGroup + kShapeStates;

const unsigned kOutsideWord = shapeState(WordPosition::Inner, false, false);
const unsigned kAlone = shapeState(WordPosition::Alone, false, false);

// Costs packed so that one comparison orders them: unexplained bytes, then tokens, then
// undefined bytes.
constexpr std::uint64_t kUnexplainedCost = std::uint64_t{1} << 42;
constexpr std::uint64_t kTokenCost = std::uint64_t{1} << 21;
constexpr std::uint64_t kUndefinedCost = 1;

bool endsWord(unsigned state) {
    WordPosition position = partsOfState(state).position;
    return position == WordPosition::Alone || position == WordPosition::Last;
}

bool firstLetterState(const Shape& letter, unsigned state) {
    return state == kAlone || state == shapeState(WordPosition::First, false, letter.firstLinksNext);
}

bool validEnd(unsigned searchState) {
    return searchState == kOutside || searchState == kLead + kAlone ||
           (searchState >= kGroup && endsWord(searchState - kGroup));
}

// Calls next(token's state, search state after it) for every way a token of this shape
// can follow searchState, as the engine's word and joining rules decide states.
template <class Next>
void follow(unsigned searchState, const Shape& shape, Next&& next) {
    const bool outside = searchState == kOutside;
    const bool lead = !outside && searchState < kGroup;
    const unsigned state = outside ? 0 : searchState - (lead ? kLead : kGroup);
    switch (shape.joining) {
    case Joining::U:
        if (outside || (lead && state == kAlone) || (!lead && endsWord(state)))
            next(kOutsideWord, kOutside);
        return;
    case Joining::T:
        if (!outside) {
            next(state, searchState);  // shares its letter's state
            return;
        }
        for (unsigned s : {kAlone, shapeState(WordPosition::First, false, false),
                           shapeState(WordPosition::First, false, true)})
            next(s, kLead + s);
        return;
    case Joining::R:
    case Joining::D:
        if (outside) {
            next(kAlone, kGroup + kAlone);
            unsigned first = shapeState(WordPosition::First, false, shape.firstLinksNext);
            next(first, kGroup + first);
        } else if (lead) {
            if (firstLetterState(shape, state)) next(state, kGroup + state);
        } else if (!endsWord(state)) {
            bool linked = partsOfState(state).linkedNext;
            unsigned inner = shapeState(WordPosition::Inner, linked, shape.linksNext);
            unsigned last = shapeState(WordPosition::Last, linked, false);
            next(inner, kGroup + inner);
            next(last, kGroup + last);
        }
        return;
    }
}

// Where the bytes that decide a token end: its start and the most that any source
// beginning with its first byte, with its following context, covers.
std::size_t decidedBy(const OutputForms& forms, std::size_t start, const FormPiece& piece) {
    return start + forms.lookAheadFrom(static_cast<unsigned char>(piece.source[0]));
}

bool startsWithBlank(const FormPiece& piece) {
    return piece.source[0] == ' ' || piece.source[0] == '\t';
}

}  // namespace

// The last source bytes of a partial source, with the tokens that start in them.
struct SourceSearch::Tail {
    struct Token {
        std::size_t start;
        const FormPiece* piece;  // nullptr for an unexplained byte
    };
    std::size_t windowStart = 0;
    std::string bytes;
    std::vector<Token> tokens;  // in source order

    std::size_t end() const { return windowStart + bytes.size(); }
};

struct SourceSearch::Candidate {
    std::int32_t from;
    const FormPiece* piece;
    std::uint32_t outputEnd;
    unsigned searchState;
    unsigned char byte;
    std::uint64_t signature;  // partial sources alike in it continue alike
};

SourceSearch::SourceSearch(const OutputForms& forms, const TokenLookup& lookup)
    : forms_(forms), lookup_(lookup) {}

SourceSearch::Tail SourceSearch::tailOf(std::int32_t last, const FormPiece* next) const {
    Tail tail;
    const std::size_t end = steps_[last].sourceEnd();
    const std::size_t reach = forms_.lookAhead() + forms_.lookBehind();
    const std::size_t from = end > reach ? end - reach : 0;
    std::vector<std::int32_t> path;
    for (std::int32_t at = last; !steps_[at].start; at = steps_[at].parent) {
        path.push_back(at);
        if (steps_[at].sourceStart <= from) break;
    }
    tail.windowStart = path.empty() ? end : steps_[path.back()].sourceStart;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Step& step = steps_[*it];
        tail.tokens.push_back({step.sourceStart, step.piece});
        if (step.piece != nullptr) {
            tail.bytes.append(step.piece->source, step.piece->sourceLength);
        } else {
            tail.bytes.push_back(static_cast<char>(step.byte));
        }
    }
    if (next != nullptr) {
        tail.tokens.push_back({end, next});
        tail.bytes.append(next->source, next->sourceLength);
    }
    return tail;
}

// Whether the tokenizer cuts the tail's bytes into its tokens, for the tokens whose
// choice was still open at settledBefore and is decided now: by the bytes up to the
// tail's end, or, atEnd, by the end of the text.
bool SourceSearch::tokensHold(const Tail& tail, std::size_t settledBefore, bool atEnd) const {
    const Text window{reinterpret_cast<const unsigned char*>(tail.bytes.data()), tail.bytes.size()};
    for (const Tail::Token& token : tail.tokens) {
        const std::size_t decided = decidedBy(forms_, token.start, *token.piece);
        if (decided <= settledBefore) continue;  // checked before
        if (!atEnd && decided > tail.end()) continue;  // not decided yet
        Token cut = lookup_.at(window, token.start - tail.windowStart);
        if (cut.shape != token.piece->shape || cut.length != token.piece->sourceLength) return false;
    }
    return true;
}

std::optional<std::uint64_t> SourceSearch::checkedSignature(std::int32_t from,
                                                            const FormPiece& piece) const {
    Tail tail = tailOf(from, &piece);
    if (!tokensHold(tail, steps_[from].sourceEnd(), false)) return std::nullopt;
    // What decides how the source goes on: its last bytes and the tokens still open.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    const std::size_t behind = forms_.lookBehind();
    std::size_t matters = tail.end() > behind ? tail.end() - behind : 0;
    for (const Tail::Token& token : tail.tokens) {
        if (decidedBy(forms_, token.start, *token.piece) <= tail.end()) continue;
        matters = std::min(matters, token.start > behind ? token.start - behind : 0);
        mix(tail.end() - token.start);
        mix(reinterpret_cast<std::uintptr_t>(token.piece->shape));
    }
    matters = std::max(matters, tail.windowStart);
    for (std::size_t at = matters; at < tail.end(); ++at)
        mix(static_cast<unsigned char>(tail.bytes[at - tail.windowStart]));
    mix(tail.end() - matters);
    return hash | 1;  // never 0, which stands for the unchecked
}

void SourceSearch::tryPiece(std::int32_t from, const FormPiece& piece, std::size_t position) {
    const Step base = steps_[from];
    if (base.start && startsWithBlank(piece)) return;  // would be read as indent
    // Checked once per piece, whatever its state; past an unexplained byte nothing is
    // exact any more, and the tokens go unchecked (signature 0).
    bool checked = false;
    std::optional<std::uint64_t> signature = 0;
    follow(base.searchState, *piece.shape, [&](unsigned state, unsigned next) {
        if ((piece.states >> state & 1) == 0) return;
        if (!checked && base.exact) signature = checkedSignature(from, piece);
        checked = true;
        if (!signature) return;  // the tokenizer would cut the source otherwise
        offer({from, &piece, static_cast<std::uint32_t>(position + piece.outputLength), next, 0,
               *signature});
    });
}

void SourceSearch::extend(std::int32_t from, std::size_t position, const unsigned char* output,
                          std::size_t length) {
    std::size_t tried = 0;
    forms_.forEachPrefix(output + position, length - position, [&](const FormPiece& piece) {
        if (++tried > kPiecesPerPlace) {
            overflowed_ = true;
            return false;
        }
        tryPiece(from, piece, position);
        return true;
    });
    // Any byte can stay unexplained, written as itself; that ends the word.
    offer({from, nullptr, static_cast<std::uint32_t>(position + 1), kOutside, output[position], 0});
}

// A token that shows nothing can still matter: it ends a word, joins two letters, or
// keeps the tokens around it apart. A few in a row may stand between any two tokens
// that show something.
void SourceSearch::insertDeleting(std::size_t position) {
    if (forms_.deleting().empty()) return;
    for (unsigned run = 0; run < kDeletingInARow; ++run) {
        for (unsigned state = 0; state < kSearchStates; ++state) {
            const std::size_t slot = (position * kSearchStates + state) * kBeamWidth;
            std::int32_t before[kBeamWidth];
            std::copy(&beams_[slot], &beams_[slot] + kBeamWidth, before);
            for (std::int32_t from : before) {
                if (from < 0) break;
                if (steps_[from].deletedRun != run) continue;
                for (const FormPiece& piece : forms_.deleting()) tryPiece(from, piece, position);
            }
        }
    }
    // A longer run is never tried: where one could go on, the search is bounded here.
    for (unsigned state = 0; state < kSearchStates && !overflowed_; ++state) {
        const std::size_t slot = (position * kSearchStates + state) * kBeamWidth;
        for (std::size_t rank = 0; rank < kBeamWidth && beams_[slot + rank] >= 0; ++rank)
            if (steps_[beams_[slot + rank]].deletedRun == kDeletingInARow) overflowed_ = true;
    }
}

void SourceSearch::offer(const Candidate& candidate) {
    const Step& base = steps_[candidate.from];
    Step step{candidate.from,
              candidate.piece,
              candidate.outputEnd,
              base.sourceEnd(),
              base.cost + kTokenCost,
              static_cast<std::uint8_t>(candidate.searchState),
              candidate.byte,
              base.exact && candidate.piece != nullptr,
              false,
              0};
    if (candidate.piece != nullptr && candidate.piece->outputLength == 0)
        step.deletedRun = static_cast<std::uint8_t>(base.deletedRun + 1);
    if (candidate.piece == nullptr) step.cost += kUnexplainedCost;
    else if (candidate.piece->undefined) step.cost += kUndefinedCost;

    const std::size_t slot = (std::size_t{candidate.outputEnd} * kSearchStates + candidate.searchState) * kBeamWidth;
    std::int32_t* beam = &beams_[slot];
    std::uint64_t* signatures = &signatures_[slot];
    std::size_t used = 0;
    while (used < kBeamWidth && beam[used] >= 0) ++used;
    if (used == 0) filled_.push_back(slot);
    // Alike partial sources go on alike: keep the better one. Unexplained ones are all alike.
    for (std::size_t rank = 0; rank < used; ++rank) {
        if (signatures[rank] != candidate.signature) continue;
        if (steps_[beam[rank]].cost <= step.cost) return;
        std::move(beam + rank + 1, beam + used, beam + rank);
        std::move(signatures + rank + 1, signatures + used, signatures + rank);
        beam[--used] = -1;
        break;
    }
    std::size_t rank = 0;
    while (rank < used && steps_[beam[rank]].cost <= step.cost) ++rank;
    if (rank == kBeamWidth) {
        if (step.exact) overflowed_ = true;
        return;
    }
    if (used == kBeamWidth) {
        if (steps_[beam[used - 1]].exact) overflowed_ = true;
        --used;
    }
    std::move_backward(beam + rank, beam + used, beam + used + 1);
    std::move_backward(signatures + rank, signatures + used, signatures + used + 1);
    beam[rank] = static_cast<std::int32_t>(steps_.size());
    signatures[rank] = candidate.signature;
    steps_.push_back(step);
}

SourceFound SourceSearch::answerFrom(std::int32_t last, std::size_t length) const {
    SourceFound found;
    found.exact = steps_[last].exact;
    found.unexplained = length;
    std::vector<std::int32_t> path;
    for (std::int32_t at = last; !steps_[at].start; at = steps_[at].parent) path.push_back(at);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Step& step = steps_[*it];
        if (step.piece != nullptr) {
            found.source.append(step.piece->source, step.piece->sourceLength);
        } else {
            found.source.push_back(static_cast<char>(step.byte));
            found.unexplained = std::min<std::size_t>(found.unexplained, step.outputEnd - 1);
        }
    }
    if (found.exact) found.unexplained = 0;
    return found;
}

SourceFound SourceSearch::find(const unsigned char* output, std::size_t length) {
    steps_.clear();
    overflowed_ = false;
    // The beams stay empty between searches: only the slots a search filled are cleared.
    const std::size_t slots = (length + 1) * kSearchStates * kBeamWidth;
    if (beams_.size() < slots) {
        beams_.resize(slots, -1);
        signatures_.resize(slots);
    }
    steps_.push_back(Step{-1, nullptr, 0, 0, 0, kOutside, 0, true, true, 0});
    beams_[kOutside * kBeamWidth] = 0;
    filled_.push_back(kOutside * kBeamWidth);
    for (std::size_t position = 0; position <= length; ++position) {
        insertDeleting(position);
        if (position == length) break;
        for (unsigned state = 0; state < kSearchStates; ++state) {
            const std::size_t slot = (position * kSearchStates + state) * kBeamWidth;
            for (std::size_t rank = 0; rank < kBeamWidth && beams_[slot + rank] >= 0; ++rank)
                extend(beams_[slot + rank], position, output, length);
        }
    }

    // The best complete source whose last tokens also hold at the end of the text.
    std::int32_t best = -1;
    for (unsigned state = 0; state < kSearchStates; ++state) {
        if (!validEnd(state)) continue;
        const std::size_t slot = (length * kSearchStates + state) * kBeamWidth;
        for (std::size_t rank = 0; rank < kBeamWidth && beams_[slot + rank] >= 0; ++rank) {
            const std::int32_t at = beams_[slot + rank];
            const Step& step = steps_[at];
            if (best >= 0 && steps_[best].cost <= step.cost) break;
            if (step.exact) {
                Tail tail = tailOf(at, nullptr);
                bool endsInCarriageReturn = !tail.bytes.empty() && tail.bytes.back() == '\r';
                if (endsInCarriageReturn || !tokensHold(tail, step.sourceEnd(), true)) continue;
            }
            best = at;
        }
    }
    SourceFound found;
    if (best < 0) {  // only when every way through was cut: nothing explained
        found.source.assign(reinterpret_cast<const char*>(output), length);
        found.unexplained = 0;
    } else {
        found = answerFrom(best, length);
    }
    found.gaveUp = !found.exact && overflowed_;
    for (std::size_t slot : filled_) std::fill_n(&beams_[slot], kBeamWidth, -1);
    filled_.clear();
    return found;
}
