// What Unicode's data files say about a character, as qfm new needs it: its joining type
// (ArabicShaping.txt), its presentation forms and a short description (UnicodeData.txt).
// The rows are generated from the files at build time (make-unicode-tables.py).
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "model/CharDef.h"

enum class Joining : unsigned char { NonJoining, Transparent, Right, Left, Dual, Causing };
enum class CharacterCategory : unsigned char { Letter, Mark, Format, Other };

struct JoiningRow {
    char32_t code;
    Joining joining;
    CharacterCategory category;
    bool rightToLeft;
};
// Marks and format characters that ArabicShaping.txt leaves out: transparent.
struct TransparentRange {
    char32_t first;
    char32_t last;
    CharacterCategory category;
};
// One presentation form: shown is base in form (a one-character decomposition).
struct FormRow {
    char32_t base;
    FormIndex form;
    char32_t shown;
};
// A lam-alef ligature's presentation form.
struct LigatureRow {
    char32_t lam;
    char32_t alef;
    FormIndex form;
    char32_t shown;
};
struct DescriptionRow {
    char32_t code;
    const char* text;
};

extern const char kUnicodeVersion[];  // of the data files, as "15.0.0"

// In code order (the form rows by base).
extern const JoiningRow kJoiningRows[];
extern const std::size_t kJoiningRowCount;
extern const TransparentRange kTransparentRanges[];
extern const std::size_t kTransparentRangeCount;
extern const FormRow kFormRows[];
extern const std::size_t kFormRowCount;
extern const LigatureRow kLigatureRows[];
extern const std::size_t kLigatureRowCount;
extern const DescriptionRow kDescriptionRows[];
extern const std::size_t kDescriptionRowCount;

struct CharacterFacts {
    Joining joining = Joining::NonJoining;
    CharacterCategory category = CharacterCategory::Other;
    bool listed = false;  // ArabicShaping.txt gives its joining type itself
    bool rightToLeft = false;
};

// The joining type ArabicShaping.txt gives code, or the one it states for what it leaves
// out: transparent for marks and format characters, non-joining for the rest.
CharacterFacts characterFacts(char32_t code);
// The presentation form of code in form, when Unicode has one.
std::optional<char32_t> presentationForm(char32_t code, FormIndex form);
// "beh", "digit zero", or "U+20AC" for a character without a name in the table.
std::string describeCharacter(char32_t code);
