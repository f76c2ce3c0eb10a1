/*
 * Answers Unicode questions from sorted tables by binary search. A listed character gets its
 * joining type, category and direction from its row. Otherwise, a character inside a transparent
 * range is marked transparent with that range's category. Presentation forms are found by base
 * character and form, and names come from a description table, with the code point text as
 * fallback.
 */
#include "cli/draft/UnicodeTables.h"

#include <algorithm>

#include "cli/TextEncoding.h"

namespace {

template <typename Row>
const Row* findRow(const Row* rows, std::size_t count, char32_t code) {
    const Row* end = rows + count;
    // lower_bound needs rows sorted by code. It returns the first row not below code, which counts
    // only when its code is equal.
    const Row* row =
        std::lower_bound(rows, end, code, [](const Row& r, char32_t c) { return r.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

}  // namespace

CharacterFacts characterFacts(char32_t code) {
    CharacterFacts facts;
    if (const JoiningRow* row = findRow(kJoiningRows, kJoiningRowCount, code)) {
        facts.joining = row->joining;
        facts.category = row->category;
        facts.listed = true;
        facts.rightToLeft = row->rightToLeft;
        return facts;
    }
    const TransparentRange* end = kTransparentRanges + kTransparentRangeCount;
    // Searches by range end to find the first range whose last is at least code. The code lies
    // inside that range only if its first is not above code; otherwise it falls in a gap.
    const TransparentRange* range =
        std::lower_bound(kTransparentRanges, end, code,
                         [](const TransparentRange& r, char32_t c) { return r.last < c; });
    if (range != end && range->first <= code) {
        facts.joining = Joining::Transparent;
        facts.category = range->category;
    }
    return facts;
}

std::optional<char32_t> presentationForm(char32_t code, FormIndex form) {
    const FormRow* end = kFormRows + kFormRowCount;
    const FormRow* row = std::lower_bound(kFormRows, end, code,
                                          [](const FormRow& r, char32_t c) { return r.base < c; });
    // A base can have several adjacent rows, one per form, so all rows with that base are scanned
    // for the requested form.
    for (; row != end && row->base == code; ++row)
        if (row->form == form) return row->shown;
    return std::nullopt;
}

std::string describeCharacter(char32_t code) {
    if (const DescriptionRow* row = findRow(kDescriptionRows, kDescriptionRowCount, code))
        return row->text;
    // A character with no description row is named by its code point text.
    return codePointText(code);
}
