/*
 * Parses one \ch definition line from left to right into a CharDef: source codes, '>', either a
 * bare code list or a brace group of one to four forms, then an optional special-forms group, an
 * optional '/' context and an optional '|' description. DefinitionParser walks the line with a
 * single position that each step moves forward, so the steps must run in parse's order. Some
 * errors drop the line and others are only reported while the line still loads. A line in the
 * older two-form notation is rearranged into the current fields before the record is returned.
 */
#include "format/DefinitionLine.h"

#include <cstring>

#include "format/CodeList.h"
#include "format/Reader.h"
#include "format/ReportText.h"

namespace {

// The order must match kLineErrorTexts, which report indexes by these values, so a new error needs
// its text at the same place.
enum LineError {
    kZeroSource,
    kGreaterExpected,
    kDigitOrBrace,
    kCommaOrBrace,
    kBraceCommaOrColon,
    kComma,
    kBrace,
    kCommaOrColon,
    kParenthesis,
    kEndOrBar,
};

// Index: LineError. Only the first text has no position.
const char* const kLineErrorTexts[] = {
    "Left side of change cannot be zero, line %d\n.Line skipped.",
    "'>' expected at position %d, line %d\n.Line skipped.",
    "Expecting digit or '{' at position %d, line %d.\nLine skipped.",
    "Expecting ',' or '}' at position %d, line %d.\nLine skipped.",
    "Expecting '}' or ',' or ':' at position %d, line %d.\nLine skipped.",
    "Expecting ',' at position %d, line %d.\nLine skipped.",
    "Expecting '}' at position %d, line %d.\nLoading line anyway.",
    "Expecting ',' or ':' at position %d, line %d.\nLoading anyway.",
    "Expecting ')' at position %d, line %d.\nLoading anyway.",
    "Expecting end of line or '|' at position %d, line %d.\nLoading line anyway.",
};

// While a line is parsed, 4 stands for the older two-form notation "{ L1, L2 : L3, L4 }".
constexpr int kOlderNotation = 4;

class DefinitionParser {
public:
    DefinitionParser(const char* line, int lineNumber, const std::string& caption,
                     Diagnostics& diagnostics)
        : line_(line), lineNumber_(lineNumber), caption_(caption), diagnostics_(diagnostics) {}

    // False when the line is skipped.
    bool parse() {
        if (!readSourceAndForms()) return false;
        if (!readSpecialForms()) return false;
        readContext();
        readDescription();
        if (record_.type == kOlderNotation) convertOlderNotation();
        return true;
    }

    const CharDef& record() const { return record_; }

private:
    char at() const { return line_[position_]; }
    void advance() {
        ++position_;
        skipBlanks(line_, position_);
    }
    void read(char* field) { readCodeList(line_, position_, field, lineNumber_, diagnostics_); }

    void report(LineError error) {
        Report report{ReportKind::DefinitionLine, caption_, "", lineNumber_};
        // Only kZeroSource is formatted with the line number alone, and only its report gets no
        // position.
        if (error == kZeroSource) {
            report.text = formatMessage(kLineErrorTexts[error], lineNumber_);
        } else {
            report.text = formatMessage(kLineErrorTexts[error], position_, lineNumber_);
            report.position = position_;
        }
        diagnostics_.report(report);
    }
    bool skipLine(LineError error) {
        report(error);
        return false;
    }
    bool closeGroup() {
        advance();
        return true;
    }

    bool readSourceAndForms() {
        // Position 3 is just past "\ch".
        position_ = 3;
        skipBlanks(line_, position_);
        read(record_.source);
        if (record_.source[0] == '\0') return skipLine(kZeroSource);
        if (at() != '>') return skipLine(kGreaterExpected);
        advance();
        // A digit right after '>' means one code list with no braces: a punctuation definition
        // with only an isolate form.
        if (isDigit(at())) {
            record_.type = kPunctuation;
            read(record_.isolateForm);
            return true;
        }
        if (at() != '{') return skipLine(kDigitOrBrace);
        advance();
        // The type rises with each form read. One form makes a diacritic, two a non-connector, and
        // ',' or ':' after the second picks a connector or the older notation. For example, "{ 65,
        // 66, 67, 68 }" gives isolate 65, final 66, initial 67 and medial 68, with the type
        // connector.
        record_.type = kDiacritic;
        read(record_.isolateForm);
        if (at() == '}') return closeGroup();
        if (at() != ',') return skipLine(kCommaOrBrace);
        advance();
        record_.type = kNonConnector;
        read(record_.finalForm);
        if (at() == '}') return closeGroup();
        if (at() != ',' && at() != ':') return skipLine(kBraceCommaOrColon);
        record_.type = at() == ',' ? kConnector : kOlderNotation;
        advance();
        // A four-form group lists the initial form before the medial one.
        read(record_.initialForm);
        if (at() != ',') return skipLine(kComma);
        advance();
        read(record_.medialForm);
        // A missing '}' is reported but the four forms are kept. The brace is stepped over without
        // skipping blanks because readSpecialForms skips them first.
        if (at() == '}')
            ++position_;
        else
            report(kBrace);
        return true;
    }

    bool readSpecialForms() {
        skipBlanks(line_, position_);
        // The group is optional; a line without '(' or '<' goes straight on to its context.
        if (at() != '(' && at() != '<') return true;
        advance();
        read(record_.wordAloneForm);
        if (at() != ',') return skipLine(kComma);
        advance();
        read(record_.wordInitialForm);
        // A ',' between the word-initial and word-final forms sets connectsNext, while ':' leaves
        // it as the blank record had it.
        if (at() == ',') record_.connectsNext = 1;
        if (at() == ',' || at() == ':')
            ++position_;
        else
            report(kCommaOrColon);
        skipBlanks(line_, position_);
        read(record_.wordFinalConnectedForm);
        // The word-final non-connected form is optional.
        if (at() == ',') {
            advance();
            read(record_.wordFinalNonConnectedForm);
        }
        if (at() == ')' || at() == '>')
            advance();
        else
            report(kParenthesis);
        return true;
    }

    void readContext() {
        if (at() != '/') return;
        advance();
        read(record_.precededBy);
        // A context may give a preceding part without a following one.
        if (at() != '_') return;
        advance();
        read(record_.followedBy);
    }

    void readDescription() {
        if (at() == '\0') return;
        if (at() != '|') {
            report(kEndOrBar);
            return;
        }
        advance();
        // strncpy stores no terminator when the text is kDescriptionCapacity bytes or longer, so
        // one is stored at that index and longer text is cut.
        std::strncpy(record_.description, line_ + position_, kDescriptionCapacity);
        record_.description[kDescriptionCapacity] = '\0';
    }

    // "{ L1, L2 : L3, L4 }" names the word-final forms first, then isolate and final.
    // Whole fields are copied and cleared: the record goes into the table as it is.
    void convertOlderNotation() {
        // The fields are read from a snapshot because isolateForm is both a source and a target.
        // For example, "{ 1, 2 : 3, 4 }" ends with word-final connected 2, word-final
        // non-connected 1, final 4 and isolate 3, and with no initial or medial form.
        const CharDef read = record_;
        std::memcpy(record_.wordFinalConnectedForm, read.finalForm, sizeof(FieldText));
        std::memcpy(record_.wordFinalNonConnectedForm, read.isolateForm, sizeof(FieldText));
        std::memcpy(record_.finalForm, read.medialForm, sizeof(FieldText));
        std::memcpy(record_.isolateForm, read.initialForm, sizeof(FieldText));
        std::memset(record_.initialForm, 0, sizeof(FieldText));
        std::memset(record_.medialForm, 0, sizeof(FieldText));
        record_.type = kNonConnector;
    }

    const char* line_;
    int position_ = 0;
    int lineNumber_;
    const std::string& caption_;
    Diagnostics& diagnostics_;
    // The record starts blank, so every part the line leaves out stays blank.
    CharDef record_ = blankCharDef();
};

}  // namespace

bool parseDefinitionLine(const char* line, int lineNumber, const std::string& caption,
                         Diagnostics& diagnostics, CharDef& record) {
    DefinitionParser parser(line, lineNumber, caption, diagnostics);
    // On a skipped line, record keeps whatever the caller passed in.
    if (!parser.parse()) return false;
    record = parser.record();
    return true;
}

void readDefinitionLine(const char* line, int lineNumber, const std::string& caption,
                        DefinitionTable& table, Diagnostics& diagnostics) {
    CharDef record;
    if (parseDefinitionLine(line, lineNumber, caption, diagnostics, record))
        table.appendRecord(record);
}
