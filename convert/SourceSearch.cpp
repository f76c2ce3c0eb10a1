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

// Costs packed so that one comparison orders them as the rule does: unexplained bytes,
// then undefined bytes, then tokens.
constexpr std::uint64_t kUnexplainedCost = std::uint64_t{1} << 42;
constexpr std::uint64_t kUndefinedCost = std::uint64_t{1} << 21;
constexpr std::uint64_t kTokenCost = 1;
constexpr std::uint64_t kNever = ~std::uint64_t{0};

// Signatures: a checked one is odd; the start's is its own; past an unexplained byte
// nothing is checked and every partial source is alike.
constexpr std::uint64_t kStartSignature = 2;
constexpr std::uint64_t kUncheckedSignature = 0;


std::uint32_t orderOf(const FormPiece* piece) { return piece != nullptr ? piece->order : ~std::uint32_t{0}; }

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

SourceSearch::SourceSearch(const OutputForms& forms, const TokenLookup& lookup)
    : forms_(forms), lookup_(lookup), tail_(std::make_unique<Tail>()) {}

SourceSearch::~SourceSearch() = default;

template <class Visit>
void SourceSearch::forEachNodeAt(std::size_t position, Visit&& visit) const {
    for (unsigned state = 0; state < kSearchStates; ++state) {
        const std::size_t slot = (position * kSearchStates + state) * kNodesPerSlot;
        for (std::size_t rank = 0; rank < kNodesPerSlot && slots_[slot + rank] >= 0; ++rank)
            visit(slots_[slot + rank]);
    }
}

// The tail along the first way into the node: the node's signature says that every
// other way into it ends in the bytes and open tokens that matter alike.
const SourceSearch::Tail& SourceSearch::tailOf(std::int32_t node, const FormPiece* next) const {
    Tail& tail = *tail_;
    tail.bytes.clear();
    tail.tokens.clear();
    const std::size_t end = nodes_[node].sourceEnd;
    const std::size_t reach = forms_.lookAhead() + forms_.lookBehind();
    const std::size_t from = end > reach ? end - reach : 0;
    std::vector<const Edge*>& path = path_;
    path.clear();
    for (std::int32_t at = node; nodes_[at].through >= 0;) {
        const Edge& edge = edges_[nodes_[at].through];
        path.push_back(&edge);
        at = edge.from;
        if (nodes_[at].sourceEnd <= from) break;
    }
    tail.windowStart = path.empty() ? end : nodes_[path.back()->from].sourceEnd;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Edge& edge = **it;
        tail.tokens.push_back({nodes_[edge.from].sourceEnd, edge.piece});
        if (edge.piece != nullptr) {
            tail.bytes.append(edge.piece->source, edge.piece->sourceLength);
        } else {
            tail.bytes.push_back(static_cast<char>(edge.byte));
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
    const Tail& tail = tailOf(from, &piece);
    if (!tokensHold(tail, nodes_[from].sourceEnd, false)) return std::nullopt;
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
    return hash | 1;
}

void SourceSearch::tryPiece(std::int32_t from, const FormPiece& piece, std::size_t position) {
    if (from == 0 && atLineStart_ && startsWithBlank(piece)) return;  // would be read as indent
    const unsigned searchState = nodes_[from].searchState;
    const bool checks = nodes_[from].exact;
    // Checked once per piece, whatever its state.
    bool checked = false;
    std::optional<std::uint64_t> signature = kUncheckedSignature;
    follow(searchState, *piece.shape, [&](unsigned state, unsigned next) {
        if ((piece.states >> state & 1) == 0) return;
        if (!checked && checks) signature = checkedSignature(from, piece);
        checked = true;
        if (!signature) return;  // the tokenizer would cut the source otherwise
        offer(from, &piece, position + piece.outputLength, next, 0, *signature);
    });
}

// Every token that shows nothing, wherever it can stand at this place, and again after
// those, up to a run of deletingRun: a word may need one to end, or two letters one to
// join them.
void SourceSearch::exploreDeleting(std::size_t position, unsigned deletingRun) {
    if (forms_.deleting().empty() || deletingRun == 0) return;
    std::vector<std::int32_t> work;
    forEachNodeAt(position, [&work](std::int32_t node) { work.push_back(node); });
    for (std::size_t next = 0; next < work.size(); ++next) {
        const std::int32_t node = work[next];
        if (!nodes_[node].alive || nodes_[node].deletedRun >= deletingRun) continue;
        const auto first = static_cast<std::uint32_t>(edges_.size());
        fresh_.clear();
        for (const FormPiece& piece : forms_.deleting()) tryPiece(node, piece, position);
        nodes_[node].edges[0][0] = first;
        nodes_[node].edges[0][1] = static_cast<std::uint32_t>(edges_.size());
        work.insert(work.end(), fresh_.begin(), fresh_.end());
    }
    fresh_.clear();
}

void SourceSearch::extend(std::int32_t from, std::size_t position, const unsigned char* output,
                          std::size_t length) {
    const auto first = static_cast<std::uint32_t>(edges_.size());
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
    offer(from, nullptr, position + 1, kOutside, output[position], kUncheckedSignature);
    nodes_[from].edges[1][0] = first;
    nodes_[from].edges[1][1] = static_cast<std::uint32_t>(edges_.size());
}

// Joins the edge to the node of its place, state and signature, making the node when
// there is none. A full slot keeps the nodes reached most cheaply so far; pushing out a
// node that explains everything may lose the rule's answer, so the search says it gave up.
void SourceSearch::offer(std::int32_t from, const FormPiece* piece, std::size_t outputEnd,
                         unsigned searchState, unsigned char byte, std::uint64_t signature) {
    const std::uint64_t cost =
        kTokenCost + (piece == nullptr ? kUnexplainedCost : piece->undefined ? kUndefinedCost : 0);
    const bool exact = nodes_[from].exact && piece != nullptr;
    const auto run = static_cast<std::uint8_t>(
        piece != nullptr && piece->outputLength == 0 ? nodes_[from].deletedRun + 1 : 0);
    const std::uint64_t before = nodes_[from].costBefore + cost;
    const std::size_t slot = (outputEnd * kSearchStates + searchState) * kNodesPerSlot;
    std::int32_t* ranks = &slots_[slot];
    std::size_t used = 0;
    while (used < kNodesPerSlot && ranks[used] >= 0) ++used;
    if (used == 0) filled_.push_back(slot);
    std::int32_t to = -1;
    for (std::size_t rank = 0; rank < used && to < 0; ++rank)
        if (nodes_[ranks[rank]].signature == signature && nodes_[ranks[rank]].exact == exact &&
            nodes_[ranks[rank]].deletedRun == run)
            to = ranks[rank];
    if (to >= 0) {
        nodes_[to].costBefore = std::min(nodes_[to].costBefore, before);
    } else {
        if (used == kNodesPerSlot) {
            std::size_t worst = 0;
            for (std::size_t rank = 1; rank < used; ++rank)
                if (nodes_[ranks[rank]].costBefore > nodes_[ranks[worst]].costBefore) worst = rank;
            Node& pushedOut = nodes_[ranks[worst]];
            if (pushedOut.costBefore <= before) {
                overflowed_ = overflowed_ || exact;
                return;
            }
            overflowed_ = overflowed_ || pushedOut.exact;
            pushedOut.alive = false;
            ranks[worst] = ranks[--used];
            ranks[used] = -1;
        }
        to = static_cast<std::int32_t>(nodes_.size());
        const std::uint32_t sourceLength = piece != nullptr ? piece->sourceLength : 1;
        nodes_.push_back(Node{static_cast<std::uint32_t>(outputEnd),
                              static_cast<std::uint8_t>(searchState),
                              exact,
                              true,
                              run,
                              static_cast<std::int32_t>(edges_.size()),
                              nodes_[from].sourceEnd + sourceLength,
                              signature,
                              before,
                              kNever,
                              {{0, 0}, {0, 0}}});
        ranks[used] = to;
        fresh_.push_back(to);
    }
    edges_.push_back(Edge{from, to, piece, byte, cost});
}

// Whether a source may end at the node (which is at the end of the output): its word
// ends there, and its last tokens also hold at the end of the text.
bool SourceSearch::endsHere(std::int32_t node) const {
    if (!validEnd(nodes_[node].searchState)) return false;
    if (!nodes_[node].exact) return true;
    const Tail& tail = tailOf(node, nullptr);
    if (atLineEnd_ && !tail.bytes.empty() && tail.bytes.back() == '\r') return false;
    return tokensHold(tail, nodes_[node].sourceEnd, true);
}

// Backwards from the end: the least cost on from each node. Tokens that show nothing
// stay at their place, so there the costs are carried round until they settle.
void SourceSearch::costsToTheEnd(std::size_t length) {
    auto costThrough = [this](const Edge& edge) {
        const Node& to = nodes_[edge.to];
        return to.alive && to.costAfter != kNever ? edge.cost + to.costAfter : kNever;
    };
    for (std::size_t position = length + 1; position-- > 0;) {
        forEachNodeAt(position, [&](std::int32_t at) {
            Node& node = nodes_[at];
            node.costAfter = position == length && endsHere(at) ? 0 : kNever;
            for (std::uint32_t e = node.edges[1][0]; e < node.edges[1][1]; ++e)
                node.costAfter = std::min(node.costAfter, costThrough(edges_[e]));
        });
        for (bool changed = true; changed;) {
            changed = false;
            forEachNodeAt(position, [&](std::int32_t at) {
                Node& node = nodes_[at];
                for (std::uint32_t e = node.edges[0][0]; e < node.edges[0][1]; ++e) {
                    const std::uint64_t cost = costThrough(edges_[e]);
                    if (cost < node.costAfter) {
                        node.costAfter = cost;
                        changed = true;
                    }
                }
            });
        }
    }
}

// Forwards from the start: at each step the first token, by the rule's order, that some
// way of the least cost takes; the nodes that token leads to on such ways go on together,
// as one token may leave the letters around it in more than one state.
SourceFound SourceSearch::readAnswer(const unsigned char* output, std::size_t length) const {
    SourceFound found;
    std::uint64_t remaining = nodes_[0].costAfter;
    if (remaining == kNever) {  // only when every way through was cut: nothing explained
        found.source.assign(reinterpret_cast<const char*>(output), length);
        found.gaveUp = overflowed_;
        return found;
    }
    found.exact = true;
    found.unexplained = length;
    std::vector<std::int32_t> current{0}, next;
    std::size_t position = 0;
    auto onBestWay = [&](const Edge& edge) {
        const Node& to = nodes_[edge.to];
        return to.alive && to.costAfter != kNever && edge.cost + to.costAfter == remaining;
    };
    auto forEachEdge = [&](auto&& visit) {
        for (std::int32_t at : current)
            for (const auto& range : nodes_[at].edges)
                for (std::uint32_t e = range[0]; e < range[1]; ++e)
                    if (onBestWay(edges_[e])) visit(edges_[e]);
    };
    while (remaining > 0) {
        const Edge* best = nullptr;
        forEachEdge([&best](const Edge& edge) {
            if (best == nullptr || orderOf(edge.piece) < orderOf(best->piece)) best = &edge;
        });
        if (best == nullptr) break;  // cannot happen: the costs say a way goes on
        next.clear();
        forEachEdge([&](const Edge& edge) {
            if (edge.piece == best->piece && std::find(next.begin(), next.end(), edge.to) == next.end())
                next.push_back(edge.to);
        });
        if (best->piece != nullptr) {
            found.source.append(best->piece->source, best->piece->sourceLength);
            position += best->piece->outputLength;
        } else {
            found.source.push_back(static_cast<char>(best->byte));
            found.exact = false;
            found.unexplained = std::min(found.unexplained, position);
            position += 1;
        }
        remaining -= best->cost;
        current.swap(next);
    }
    if (found.exact) found.unexplained = 0;
    found.gaveUp = overflowed_;
    return found;
}

// The least cost of covering the output with pieces, wherever they may stand: no source
// costs less, whatever its tokens that show nothing.
std::uint64_t SourceSearch::leastCover(const unsigned char* output, std::size_t length) const {
    std::vector<std::uint64_t> least(length + 1, kNever);
    least[0] = 0;
    for (std::size_t position = 0; position < length; ++position) {
        const std::uint64_t here = least[position];
        auto cover = [&](std::size_t end, std::uint64_t cost) { least[end] = std::min(least[end], here + cost); };
        cover(position + 1, kTokenCost + kUnexplainedCost);
        forms_.forEachPrefix(output + position, length - position, [&](const FormPiece& piece) {
            cover(position + piece.outputLength, kTokenCost + (piece.undefined ? kUndefinedCost : 0));
            return true;
        });
    }
    return least[length];
}

// A source with a run of more tokens that show nothing than the search tried costs at
// least leastCover and that run: an answer cheaper than that is the rule's.
SourceFound SourceSearch::find(const unsigned char* output, std::size_t length, bool atLineStart,
                               bool atLineEnd) {
    atLineStart_ = atLineStart;
    atLineEnd_ = atLineEnd;
    SourceFound found;
    if (forms_.deleting().empty() || forms_.enoughDeletingRun() > 0) {
        searchWith(output, length, forms_.deleting().empty() ? 0 : forms_.enoughDeletingRun(), found);
        return found;
    }
    const std::uint64_t least = leastCover(output, length);
    for (unsigned run = kFirstDeletingRun;; run *= 2) {
        const std::uint64_t cost = searchWith(output, length, run, found);
        if (cost < least + (run + 1) * kTokenCost) return found;
        if (run * 2 > kLongestDeletingRun) {
            found.gaveUp = true;
            return found;
        }
    }
}

std::uint64_t SourceSearch::searchWith(const unsigned char* output, std::size_t length,
                                       unsigned deletingRun, SourceFound& found) {
    nodes_.clear();
    edges_.clear();
    overflowed_ = false;
    // The slots stay empty between searches: only the ones a search filled are cleared.
    const std::size_t slots = (length + 1) * kSearchStates * kNodesPerSlot;
    if (slots_.size() < slots) slots_.resize(slots, -1);
    nodes_.push_back(Node{0, kOutside, true, true, 0, -1, 0, kStartSignature, 0, kNever, {{0, 0}, {0, 0}}});
    slots_[kOutside * kNodesPerSlot] = 0;
    filled_.push_back(kOutside * kNodesPerSlot);
    for (std::size_t position = 0; position <= length; ++position) {
        exploreDeleting(position, deletingRun);
        if (position == length) break;
        std::vector<std::int32_t> here;
        forEachNodeAt(position, [&here](std::int32_t node) { here.push_back(node); });
        for (std::int32_t node : here) extend(node, position, output, length);
    }
    costsToTheEnd(length);
    found = readAnswer(output, length);
    const std::uint64_t cost = nodes_[0].costAfter;
    for (std::size_t slot : filled_) std::fill_n(&slots_[slot], kNodesPerSlot, -1);
    filled_.clear();
    return cost;
}
