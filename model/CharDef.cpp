/*
 * Copies a CharFields view into a CharDef's fixed buffers, reporting whether any stored value
 * changed, and compares, searches and reads back those fields. Tables of member pointers let
 * setFields and sameFields handle the eleven code-list fields in one loop, and let form() address
 * the eight form fields by FormIndex. A null text counts as empty throughout, via orEmpty. Type
 * numbers 0 to 3 map to and from the letters '*', '~', 'A' and 'B'.
 */
#include "model/CharDef.h"

#include <cstring>

const char kSentinelSource[kFieldCapacity + 1] = {
    '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\0'};

namespace {

// Indexed by type number, so typeLetter and typeFromLetter stay inverse of each other.
constexpr char kTypeLetters[] = {'*', '~', 'A', 'B'};

// The eleven code-list fields, each paired with its value in CharFields.
struct TextSlot {
    const char* CharFields::*value;
    FieldText CharDef::*field;
};

constexpr TextSlot kTextSlots[] = {
    {&CharFields::source, &CharDef::source},
    {&CharFields::isolateForm, &CharDef::isolateForm},
    {&CharFields::finalForm, &CharDef::finalForm},
    {&CharFields::medialForm, &CharDef::medialForm},
    {&CharFields::initialForm, &CharDef::initialForm},
    {&CharFields::wordAloneForm, &CharDef::wordAloneForm},
    {&CharFields::wordInitialForm, &CharDef::wordInitialForm},
    {&CharFields::wordFinalConnectedForm, &CharDef::wordFinalConnectedForm},
    {&CharFields::wordFinalNonConnectedForm, &CharDef::wordFinalNonConnectedForm},
    {&CharFields::precededBy, &CharDef::precededBy},
    {&CharFields::followedBy, &CharDef::followedBy},
};

// Must follow FormIndex order: form(index) and hasSpecialForms pick entries by that position.
constexpr FieldText CharDef::*kFormFields[kFormCount] = {
    &CharDef::isolateForm,     &CharDef::finalForm,
    &CharDef::medialForm,      &CharDef::initialForm,
    &CharDef::wordAloneForm,   &CharDef::wordInitialForm,
    &CharDef::wordFinalConnectedForm, &CharDef::wordFinalNonConnectedForm,
};

// The fields findText examines, with their grid column and the number it reports.
struct SearchField {
    int column;
    int result;
    FormIndex form;
};

constexpr SearchField kSearchedForms[] = {
    {3, 3, kIsolate}, {4, 4, kFinal}, {5, 5, kMedial}, {6, 6, kInitial}};

const char* orEmpty(const char* text) { return text ? text : ""; }

bool sameText(const char* stored, const char* value) {
    return std::strcmp(stored, orEmpty(value)) == 0;
}

// The whole given text is compared, so an over-long value always counts as a change.
bool storeText(char* field, std::size_t capacity, const char* value) {
    if (sameText(field, value)) return false;
    std::size_t length = std::strlen(orEmpty(value));
    // The field needs capacity plus one bytes for the terminator; with capacity 8, a ten-character
    // value keeps its first eight characters.
    if (length > capacity) length = capacity;
    std::memcpy(field, orEmpty(value), length);
    field[length] = '\0';
    return true;
}

bool storeNumber(std::int32_t& field, std::int32_t value) {
    if (field == value) return false;
    field = value;
    return true;
}

bool contains(const char* field, const char* text) { return std::strstr(field, text) != nullptr; }

}  // namespace

// Any type outside 0 to 3 gives '?'.
char typeLetter(std::int32_t type) {
    return type >= 0 && type < 4 ? kTypeLetters[type] : '?';
}

// Gives -1 for any letter other than the four.
int typeFromLetter(char letter) {
    for (int type = 0; type < 4; ++type)
        if (kTypeLetters[type] == letter) return type;
    return -1;
}

bool CharDef::setFields(const CharFields& values) {
    bool changed = storeText(description, kDescriptionCapacity, values.description);
    // Uses |= rather than || so that every field is still stored after the first change is found.
    for (const TextSlot& slot : kTextSlots)
        changed |= storeText(this->*slot.field, kFieldCapacity, values.*slot.value);
    changed |= storeNumber(type, values.type);
    changed |= storeNumber(connectsNext, values.connectsNext);
    return changed;
}

bool CharDef::sameFields(const CharFields& values) const {
    if (!sameText(description, values.description)) return false;
    for (const TextSlot& slot : kTextSlots)
        if (!sameText(this->*slot.field, values.*slot.value)) return false;
    return type == values.type && connectsNext == values.connectsNext;
}

// Group 1 searches the description, group 2 the source, any other group the four basic forms from
// firstColumn on; the result is the matching column's number, or 0. For example, group 3 with
// firstColumn 5 and the text in both the final and medial forms skips the final form (column 4)
// and returns 5.
int CharDef::findText(const char* text, int group, int firstColumn) const {
    text = orEmpty(text);
    // The save prompt asks this way whether the source is empty.
    if (*text == '\0' && group == 2 && firstColumn < 2) return source[0] == '\0' ? 1 : 0;
    if (group == 1) return firstColumn <= 0 && contains(description, text) ? 1 : 0;
    if (group == 2) return firstColumn <= 1 && contains(source, text) ? 2 : 0;
    for (const SearchField& field : kSearchedForms)
        if (field.column >= firstColumn && contains(form(field.form), text)) return field.result;
    return 0;
}

CharFields CharDef::fields() const {
    return CharFields{description,    source,         type,
                      isolateForm,    finalForm,      medialForm,
                      initialForm,    wordAloneForm,  wordInitialForm,
                      wordFinalConnectedForm,         wordFinalNonConnectedForm,
                      connectsNext,   precededBy,     followedBy};
}

const char* CharDef::form(FormIndex index) const { return this->*kFormFields[index]; }

char* CharDef::form(FormIndex index) { return this->*kFormFields[index]; }

bool CharDef::hasSpecialForms() const {
    // Starts at kWordAlone, so only the forms that follow the four basic forms in FormIndex count
    // as special.
    for (int index = kWordAlone; index < kFormCount; ++index)
        if (form(static_cast<FormIndex>(index))[0] != '\0') return true;
    return false;
}

bool CharDef::hasContext() const { return precededBy[0] != '\0' || followedBy[0] != '\0'; }

CharDef blankCharDef() {
    CharDef record;
    // Zeroes the whole record, so every text is empty and type and connectsNext are 0.
    std::memset(&record, 0, sizeof record);
    return record;
}

bool isSentinel(const char* source) {
    // A null source never matches, and the comparison is exact, so a shorter or longer run of the
    // same bytes is not the sentinel.
    return source != nullptr && std::strcmp(source, kSentinelSource) == 0;
}
