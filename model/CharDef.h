// One character definition (one grid row, one \ch line) and its small set of operations.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kDescriptionCapacity = 30;
constexpr std::size_t kFieldCapacity = 8;  // source, every form, both contexts
constexpr std::size_t kFaceCapacity = 79;

using DescriptionText = char[kDescriptionCapacity + 1];
using FieldText = char[kFieldCapacity + 1];

enum CharType : std::int32_t {
    kPunctuation = 0,   // "*": isolate form only
    kDiacritic = 1,     // "~": isolate form only
    kNonConnector = 2,  // "A": isolate, final
    kConnector = 3,     // "B": isolate, final, medial, initial
};

// The letter the grid's type button shows: '*', '~', 'A', 'B'; '?' for a value outside 0..3.
char typeLetter(std::int32_t type);
// The type for a letter of typeLetter, or -1 for any other character.
int typeFromLetter(char letter);

// The eight form fields, in record order; usable as an index into formFields.
enum FormIndex {
    kIsolate, kFinal, kMedial, kInitial,
    kWordAlone, kWordInitial, kWordFinalConnected, kWordFinalNonConnected,
    kFormCount
};

// The fourteen field values in field order, as the callers of setFields, sameFields,
// append and indexOf pass them. Texts are zero-terminated and may be longer than the
// field's capacity (setFields cuts them); a null text counts as empty.
struct CharFields {
    const char* description;
    const char* source;
    std::int32_t type;
    const char* isolateForm;
    const char* finalForm;
    const char* medialForm;
    const char* initialForm;
    const char* wordAloneForm;
    const char* wordInitialForm;
    const char* wordFinalConnectedForm;
    const char* wordFinalNonConnectedForm;
    std::int32_t connectsNext;
    const char* precededBy;
    const char* followedBy;
};

struct CharDef {
    DescriptionText description;
    FieldText source;
    std::int32_t type;
    FieldText isolateForm;
    FieldText finalForm;
    FieldText medialForm;
    FieldText initialForm;
    FieldText wordAloneForm;
    FieldText wordInitialForm;
    FieldText wordFinalConnectedForm;
    FieldText wordFinalNonConnectedForm;
    std::int32_t connectsNext;
    FieldText precededBy;
    FieldText followedBy;

    // Stores every given value that differs, cut to the field's capacity; true when
    // anything changed.
    bool setFields(const CharFields& values);
    bool sameFields(const CharFields& values) const;
    // 0 for no match, else 1 description, 2 source, 3..6 isolate, final, medial, initial.
    int findText(const char* text, int group, int firstColumn) const;

    CharFields fields() const;
    const char* form(FormIndex index) const;
    char* form(FormIndex index);
    bool hasSpecialForms() const;
    bool hasContext() const;
};

// Every text empty, type 0, connectsNext 0.
CharDef blankCharDef();

// Eight bytes of value 255: the removal mark.
extern const char kSentinelSource[kFieldCapacity + 1];
bool isSentinel(const char* source);
