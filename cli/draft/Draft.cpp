#include "cli/draft/Draft.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <iterator>
#include <utility>

#include "cli/draft/UnicodeTables.h"
#include "format/CodeList.h"

namespace {

// Unicode's names of the contextual forms, by FormIndex.
constexpr const char* kFormNames[] = {"isolated", "final", "medial", "initial"};

// The forms a definition of each joining type writes, in the order reports name them.
const std::vector<FormIndex> kDualForms = {kIsolate, kFinal, kInitial, kMedial};
const std::vector<FormIndex> kRightForms = {kIsolate, kFinal};
const std::vector<FormIndex> kIsolatedOnly = {kIsolate};

// Where a form looks, in turn, when the layout lacks it: the order legacy code pages were
// designed around. After these comes the letter's own character, and last the first form
// the letter has, in the order of kFirstFound.
const std::vector<FormIndex> kFallbacks[] = {
    {},                    // isolated
    {kIsolate},            // final
    {kInitial, kIsolate},  // medial
    {kIsolate},            // initial
};
constexpr FormIndex kFirstFound[] = {kIsolate, kInitial, kFinal, kMedial};

using Glyph = std::optional<std::string>;

// The glyphs of a letter's forms after the fallbacks, and what stood in for what.
struct ResolvedForms {
    Glyph glyphs[4];  // by FormIndex
    std::vector<std::string> fallbacks;
};

// found: the layout's glyph of each presentation form Unicode gives; own: the glyph of
// the letter's own character. The isolated form takes the own character silently when
// Unicode has no isolated form: that character is then the letter's glyph.
ResolvedForms resolveForms(const Glyph (&found)[4], const Glyph& own, bool unicodeHasIsolated,
                           const std::vector<FormIndex>& forms) {
    ResolvedForms resolved;
    for (FormIndex form : forms) {
        std::string used;
        Glyph& glyph = resolved.glyphs[form];
        glyph = found[form];
        for (FormIndex other : kFallbacks[form])
            if (!glyph && found[other]) {
                glyph = found[other];
                used = kFormNames[other];
            }
        if (!glyph && own) {
            glyph = own;
            if (form != kIsolate || unicodeHasIsolated) used = "its own character";
        }
        for (FormIndex other : kFirstFound)
            if (!glyph && found[other] &&
                std::find(forms.begin(), forms.end(), other) != forms.end()) {
                glyph = found[other];
                used = kFormNames[other];
            }
        if (glyph && !used.empty())
            resolved.fallbacks.push_back(std::string(kFormNames[form]) +
                                         " form not in the layout, " + used + " used");
    }
    return resolved;
}

class Drafter {
public:
    Drafter(const ByteCharacters& source, const GlyphLayout& layout, const DraftOptions& options)
        : source_(source), layout_(layout), options_(options) {}

    Draft run() {
        rightToLeft_ = lettersRunRightToLeft();
        for (int byte = 1; byte < 256; ++byte)
            if (const auto& character = source_[static_cast<std::size_t>(byte)])
                draftCharacter(static_cast<unsigned char>(byte), *character);
        draftLigatures();
        explainPassingBytes();
        explainSharedForms();
        setProperties();
        return std::move(draft_);
    }

private:
    bool lettersRunRightToLeft() const {
        for (const auto& character : source_)
            if (character && characterFacts(*character).rightToLeft) return true;
        return false;
    }

    void draftCharacter(unsigned char byte, char32_t character) {
        const CharacterFacts facts = characterFacts(character);
        if (!facts.listed && facts.joining != Joining::Transparent)
            return draftOther(byte, character);
        switch (facts.joining) {
        case Joining::Dual:
            return draftLetter(byte, character, facts, kConnector, kDualForms);
        case Joining::Right:
            return draftLetter(byte, character, facts, kNonConnector, kRightForms);
        case Joining::NonJoining:
            return draftLetter(byte, character, facts, kPunctuation, kIsolatedOnly);
        case Joining::Transparent:
            return draftOneGlyph(byte, character, facts, kDiacritic);
        case Joining::Causing:
            return draftOneGlyph(byte, character, facts, kConnector);
        case Joining::Left:
            report(describeCharacter(character) +
                   ": joins on the left only, which no type of definition does; left out");
            return;
        }
    }

    // Dual and right-joining letters, and the non-joining ones Unicode lists with them
    // (hamza): each form the presentation form Unicode gives, after the fallbacks.
    void draftLetter(unsigned char byte, char32_t character, const CharacterFacts& facts,
                     CharType type, const std::vector<FormIndex>& forms) {
        Glyph found[4];
        for (FormIndex form : forms)
            if (const auto shown = presentationForm(character, form))
                found[form] = layout_.glyphOf(*shown);
        const bool unicodeHasIsolated = presentationForm(character, kIsolate).has_value();
        ResolvedForms resolved =
            resolveForms(found, layout_.glyphOf(character), unicodeHasIsolated, forms);
        if (!resolved.glyphs[kIsolate]) return draftWithoutGlyph(byte, character, facts, type);
        addDefinition(std::string(1, static_cast<char>(byte)), describeCharacter(character), type,
                      resolved.glyphs, resolved.fallbacks);
        if (facts.category == CharacterCategory::Letter)
            abcCharacters_.emplace_back(character, byte);
    }

    // Marks, format characters and tatweel: one glyph, that of the character itself, in
    // every form the type writes. A mark or format character the layout lacks is written
    // as nothing, as legacy code pages without marks showed them.
    void draftOneGlyph(unsigned char byte, char32_t character, const CharacterFacts& facts,
                       CharType type) {
        const Glyph own = layout_.glyphOf(character);
        if (!own) return draftWithoutGlyph(byte, character, facts, type);
        const Glyph glyphs[4] = {own, own, own, own};
        addDefinition(std::string(1, static_cast<char>(byte)), describeCharacter(character), type,
                      glyphs, {});
        if (facts.category == CharacterCategory::Letter)
            abcCharacters_.emplace_back(character, byte);
    }

    // A mark or format character has no ink: without a glyph it is written as nothing, as
    // legacy code pages without marks dropped them. A letter without one is left out.
    void draftWithoutGlyph(unsigned char byte, char32_t character, const CharacterFacts& facts,
                           CharType type) {
        const std::string name = describeCharacter(character);
        if (facts.joining != Joining::Transparent && facts.category != CharacterCategory::Format) {
            report(name + ": no form in the layout; left out");
            return;
        }
        const Glyph nothing[4] = {std::string(), std::string(), std::string(), std::string()};
        addDefinition(std::string(1, static_cast<char>(byte)), name, type, nothing,
                      {"not in the layout, written as nothing"});
    }

    // Digits, punctuation, Latin letters...: mapped where the layout has them elsewhere,
    // passed through where it has them at their own byte.
    void draftOther(unsigned char byte, char32_t character) {
        const Glyph own = layout_.glyphOf(character);
        if (own && *own == std::string(1, static_cast<char>(byte))) return;
        if (!own) {
            // Control characters are not text: nothing to report about them.
            const bool control = character < 0x20 || (character >= 0x7F && character <= 0x9F);
            if (!control)
                report(describeCharacter(character) + " (" + codePointText(character) + ", byte " +
                       std::to_string(byte) + "): not in the layout, left undefined");
            return;
        }
        Glyph glyphs[4] = {own};
        addDefinition(std::string(1, static_cast<char>(byte)), describeCharacter(character),
                      kPunctuation, glyphs, {});
    }

    // Lam followed directly by an alef, wherever the layout has one of the ligature's forms.
    void draftLigatures() {
        for (std::size_t row = 0; row < kLigatureRowCount;) {
            const char32_t lam = kLigatureRows[row].lam, alef = kLigatureRows[row].alef;
            Glyph found[4];
            for (; row < kLigatureRowCount && kLigatureRows[row].lam == lam &&
                   kLigatureRows[row].alef == alef;
                 ++row)
                found[kLigatureRows[row].form] = layout_.glyphOf(kLigatureRows[row].shown);
            const auto lamByte = byteOf(lam), alefByte = byteOf(alef);
            if (!lamByte || !alefByte) continue;
            ResolvedForms resolved = resolveForms(found, std::nullopt, true, kRightForms);
            if (!resolved.glyphs[kIsolate]) continue;
            const std::string source{static_cast<char>(*lamByte), static_cast<char>(*alefByte)};
            addDefinition(source, describeCharacter(lam) + "-" + describeCharacter(alef),
                          kNonConnector, resolved.glyphs, resolved.fallbacks);
        }
    }

    std::optional<unsigned char> byteOf(char32_t character) const {
        for (int byte = 1; byte < 256; ++byte)
            if (source_[static_cast<std::size_t>(byte)] == character)
                return static_cast<unsigned char>(byte);
        return std::nullopt;
    }

    void report(const std::string& text) { draft_.reports.push_back(text); }

    // Glyph codes of several bytes are stored reversed in a right-to-left description, so
    // that the rendered line, reversed byte by byte, shows them in the layout's order.
    std::string stored(const std::string& glyph) const {
        return rightToLeft_ ? std::string(glyph.rbegin(), glyph.rend()) : glyph;
    }

    void addDefinition(const std::string& source, const std::string& name, CharType type,
                       const Glyph (&glyphs)[4], const std::vector<std::string>& notes) {
        std::string forms[4];
        for (int form = 0; form < 4; ++form)
            if (glyphs[form]) forms[form] = stored(*glyphs[form]);
        CharDef record = blankCharDef();
        record.setFields(CharFields{name.c_str(), source.c_str(), type, forms[kIsolate].c_str(),
                                    forms[kFinal].c_str(), forms[kMedial].c_str(),
                                    forms[kInitial].c_str(), "", "", "", "", 0, "", ""});
        draft_.document.table.appendRecord(record);
        for (const std::string& note : notes) {
            draft_.comments.bySource[source].push_back(note);
            report(std::string(record.description) + ": " + note);
        }
    }
    // A form whose bytes all pass through undefined reads back as those bytes.
    void explainPassingBytes() {
        const DefinitionTable& table = draft_.document.table;
        std::bitset<256> passing;  // bytes no definition takes, which pass through unchanged
        passing.set();
        for (std::size_t index = 0; index < table.size(); ++index)
            if (std::strlen(table.at(index).source) == 1)
                passing.reset(static_cast<unsigned char>(table.at(index).source[0]));
        const auto passesThrough = [&](const std::string& bytes) {
            for (char byte : bytes)
                if (!passing.test(static_cast<unsigned char>(byte))) return false;
            return true;
        };
        for (std::size_t index = 0; index < table.size(); ++index) {
            const CharDef& record = table.at(index);
            std::vector<std::string> named;  // each glyph once, whatever forms share it
            for (FormIndex form : formsWritten(record)) {
                const std::string glyph = record.form(form);
                if (glyph.empty() || std::find(named.begin(), named.end(), glyph) != named.end() ||
                    !passesThrough(glyph))
                    continue;
                named.push_back(glyph);
                note(record, "glyph " + decimalText(glyph.c_str()) + " is also " +
                                 passingText(glyph) +
                                 (glyph.size() == 1 ? ", which passes" : ", which pass") +
                                 " through undefined");
            }
        }
    }

    // What bytes are as source text, for the notes.
    std::string passingText(const std::string& bytes) const {
        std::string text = bytes.size() == 1 ? "byte " : "bytes ";
        std::string names;
        for (char byte : bytes) {
            const auto& character = source_[static_cast<unsigned char>(byte)];
            if (!names.empty()) names += ", ";
            names +=
                character ? describeCharacter(*character) : "undefined in " + options_.sourceName;
        }
        return text + decimalText(bytes.c_str()) + " (" + names + ")";
    }

    // Two sources that write the same glyph in the same form read back as one of them.
    void explainSharedForms() {
        const DefinitionTable& table = draft_.document.table;
        std::map<std::pair<int, std::string>, std::size_t> firstWriter;
        for (std::size_t index = 0; index < table.size(); ++index) {
            const CharDef& record = table.at(index);
            for (FormIndex form : formsWritten(record)) {
                const std::string glyph = record.form(form);
                if (glyph.empty()) continue;
                const auto [first, inserted] =
                    firstWriter.emplace(std::make_pair(form, glyph), index);
                if (inserted) continue;
                const CharDef& other = table.at(first->second);
                note(record, std::string("its ") + kFormNames[form] + " form " +
                                 decimalText(glyph.c_str()) + " is also that of " +
                                 other.description + " (" + decimalText(other.source) + ")");
            }
        }
    }

    static std::vector<FormIndex> formsWritten(const CharDef& record) {
        if (record.type == kConnector) return kDualForms;
        if (record.type == kNonConnector) return kRightForms;
        return kIsolatedOnly;
    }

    void note(const CharDef& record, const std::string& text) {
        draft_.comments.bySource[record.source].push_back(text);
        report(std::string(record.description) + ": " + text);
    }

    void setProperties() {
        ScriptProperties& properties = draft_.document.properties;
        properties.rightToLeft = rightToLeft_ ? 1 : 0;
        std::sort(abcCharacters_.begin(), abcCharacters_.end());
        std::string abc;
        for (const auto& [character, byte] : abcCharacters_) abc += static_cast<char>(byte);
        if (!abc.empty()) properties.abc = abc;
        properties.description = options_.id.empty()
                                     ? options_.sourceName + " to the glyphs of " + layout_.name()
                                     : options_.id;
        setFont(options_.targetFont, properties.targetFontFace, properties.targetFontSize);
        setFont(options_.sourceFont, properties.sourceFontFace, properties.sourceFontSize);
        draft_.comments.header = {
            "Drafted by qfm new from code page " + options_.sourceName + " and the glyph layout " +
                layout_.name() + ",",
            "with the joining types and presentation forms of Unicode " +
                std::string(kUnicodeVersion) + ".",
            "A comment above a definition says what stands in for a form the layout lacks, and",
            "which of its glyphs bytes passing through undefined (or another definition) also",
            "write: text with either reads back as one of them. Saving drops the comments.",
        };
    }

    static void setFont(const std::optional<FontChoice>& choice, char (&face)[kFaceCapacity + 1],
                        std::int32_t& size) {
        if (!choice) return;
        std::strncpy(face, choice->face.c_str(), kFaceCapacity);
        size = choice->size;
    }

    const ByteCharacters& source_;
    const GlyphLayout& layout_;
    const DraftOptions& options_;
    bool rightToLeft_ = false;
    std::vector<std::pair<char32_t, unsigned char>> abcCharacters_;
    Draft draft_;
};

}  // namespace

Draft draftDescription(const ByteCharacters& source, const GlyphLayout& layout,
                       const DraftOptions& options) {
    return Drafter(source, layout, options).run();
}
