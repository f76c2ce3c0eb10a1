/*
 * Records a rendering token by token. traceShaping runs the same shaping loop as encode with a
 * TraceRecorder as its observer. For each written token, the recorder turns the token's shape and
 * state back into the matching record, its class, place, links and output bytes.
 */
#include "render/engine/ShapingTrace.h"

#include <cstring>

#include "render/engine/Shape.h"
#include "render/engine/WordShaper.h"

namespace {

class TraceRecorder : public TokenObserver {
public:
    TraceRecorder(const TokenLookup& lookup, const DefinitionTable& table,
                  std::vector<TracedToken>& tokens)
        : lookup_(lookup), table_(table), tokens_(tokens) {}

    void written(std::size_t position, const Token& token, unsigned state) override {
        const Shape& shape = *token.shape;
        // Only definitions' shapes lie in the lookup's shape array, so an undefined byte gives no
        // record.
        const std::optional<std::size_t> record = lookup_.recordOf(shape);
        const auto form = static_cast<FormIndex>(shape.formOf[state]);
        TracedToken traced{};
        traced.position = position;
        traced.length = token.length;
        traced.definition = record ? &table_.at(*record) : nullptr;
        traced.joining = shape.joining;
        const ShapeStateParts parts = partsOfState(state);
        traced.wordPosition = parts.position;
        traced.linkedPrev = parts.linkedPrev;
        traced.linkedNext = parts.linkedNext;
        traced.form = form;
        // An undefined byte always shows itself, so only a definition falls back.
        traced.isolateFallback =
            record && form == kIsolate &&
            contextualForm(shape.joining, traced.linkedPrev, traced.linkedNext) != kIsolate;
        // The field has no terminator of its own, so the bytes are taken by the form's length.
        traced.output.assign(shape.form[form], shape.length[form]);
        tokens_.push_back(std::move(traced));
    }

private:
    const TokenLookup& lookup_;
    const DefinitionTable& table_;
    std::vector<TracedToken>& tokens_;
};

// Each token takes at least one input byte and writes at most one field's bytes.
std::size_t outputBound(const Text& text) { return kFieldCapacity * text.length + 1; }

}  // namespace

ShapingTrace traceShaping(const TokenLookup& lookup, const DefinitionTable& table, const Text& text) {
    ShapingTrace trace;
    TraceRecorder recorder(lookup, table, trace.tokens);
    // The buffer is zero-filled so that strlen finds where the rendering ends; the + 1 leaves room
    // for the terminator, even for an empty text.
    trace.output.assign(outputBound(text), '\0');
    writeShapedObserved(lookup, text, trace.output.data(), trace.output.size(), recorder);
    // Cuts the buffer back to the rendering's length.
    trace.output.resize(std::strlen(trace.output.c_str()));
    return trace;
}
