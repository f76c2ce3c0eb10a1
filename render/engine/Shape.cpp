/*
 * Precomputes what a token outputs in each of its 16 states, so rendering only looks bytes up. A
 * state packs the word position and the two link flags. For a definition, chosenForm picks each
 * state's form with its fallbacks. For an undefined byte, every state takes the isolate form
 * holding the byte. copyStateForms then copies each state's form whole into the per-state arrays.
 */
#include "render/engine/Shape.h"

#include <cstring>

namespace {

// The form a definition's token shows in a state: the position's special form when it
// is non-empty, else the contextual form, else the isolate form.
FormIndex chosenForm(const CharDef& definition, Joining joining, WordPosition position,
                     bool linkedPrev, bool linkedNext) {
    // A U token takes no special form; its state only chooses between its contextual and isolate
    // forms.
    int special = joining == Joining::U ? kNoSpecialForm : specialForm(position, linkedPrev);
    if (special != kNoSpecialForm && definition.form(static_cast<FormIndex>(special))[0] != '\0')
        return static_cast<FormIndex>(special);
    FormIndex contextual = contextualForm(joining, linkedPrev, linkedNext);
    // An empty contextual form falls back to the isolate form, even when that is empty too.
    return definition.form(contextual)[0] != '\0' ? contextual : kIsolate;
}

void copyStateForms(Shape& shape) {
    for (unsigned state = 0; state < kShapeStates; ++state) {
        const unsigned form = shape.formOf[state];
        shape.stateLength[state] = shape.length[form];
        // All kFieldCapacity bytes are copied, not just the length, so the bytes after the form
        // are the zeros that Shape{} put there.
        std::memcpy(shape.stateForm[state], shape.form[form], kFieldCapacity);
    }
}

}  // namespace

Shape shapeOfDefinition(const CharDef& definition) {
    Shape shape{};
    shape.joining = joiningOfType(definition.type);
    shape.linksNext = shape.joining == Joining::D;
    // A definition with a word-initial form gives its own connection flag for the first letter;
    // without one, the first letter links like any other.
    shape.firstLinksNext = definition.wordInitialForm[0] != '\0' ? definition.connectsNext != 0
                                                                 : shape.linksNext;
    for (int index = 0; index < kFormCount; ++index) {
        const char* form = definition.form(static_cast<FormIndex>(index));
        shape.length[index] = static_cast<std::uint8_t>(std::strlen(form));
        // The terminator is not copied; shape{} has already zeroed the rest of the field.
        std::memcpy(shape.form[index], form, shape.length[index]);
    }
    for (int position = 0; position < 4; ++position) {
        for (int prev = 0; prev < 2; ++prev) {
            for (int next = 0; next < 2; ++next) {
                auto at = static_cast<WordPosition>(position);
                // Example: WordPosition value 2, linked before but not after, is state 2<<2 | 1<<1
                // | 0 = 10; four positions times two flags times two flags fill all 16 states.
                shape.formOf[shapeState(at, prev, next)] = static_cast<std::uint8_t>(
                    chosenForm(definition, shape.joining, at, prev, next));
            }
        }
    }
    copyStateForms(shape);
    return shape;
}

Shape shapeOfUndefinedByte(unsigned char byte, Joining joining) {
    Shape shape{};
    shape.joining = joining;
    shape.linksNext = shape.firstLinksNext = joining == Joining::D;
    shape.length[kIsolate] = 1;
    shape.form[kIsolate][0] = static_cast<char>(byte);
    copyStateForms(shape);  // every state shows form 0, the isolate form
    return shape;
}
