#include "format/DefinitionText.h"

#include <cstring>

#include "format/CodeList.h"

namespace {

// A \ch line is put together in a buffer of its own and appended whole: the writer
// makes a million of them for a large table.
class LineBuilder {
public:
    void put(char byte) { *end_++ = byte; }
    void put(const char* text) {
        std::size_t length = std::strlen(text);
        std::memcpy(end_, text, length);
        end_ += length;
    }
    void putCodes(const char* bytes) { end_ = putCodeList(end_, bytes); }
    void appendTo(std::string& line) const { line.append(text_, static_cast<std::size_t>(end_ - text_)); }

private:
    // "\ch", nine code lists with their punctuation, the description: under 512 bytes.
    char text_[512];
    char* end_ = text_;
};

void writeForms(LineBuilder& line, const CharDef& record) {
    if (record.type != kPunctuation) line.put(" {");
    line.putCodes(record.isolateForm);
    if (record.type == kNonConnector || record.type == kConnector) {
        line.put(',');
        line.putCodes(record.finalForm);
    }
    if (record.type == kConnector) {
        // The group lists the initial form before the medial one.
        line.put(',');
        line.putCodes(record.initialForm);
        line.put(',');
        line.putCodes(record.medialForm);
    }
    if (record.type != kPunctuation) line.put(" }");
}

void writeSpecialForms(LineBuilder& line, const CharDef& record) {
    if (!record.hasSpecialForms()) return;
    line.put(" (");
    line.putCodes(record.wordAloneForm);
    line.put(',');
    line.putCodes(record.wordInitialForm);
    line.put(record.connectsNext ? ',' : ':');
    line.putCodes(record.wordFinalConnectedForm);
    line.put(',');
    line.putCodes(record.wordFinalNonConnectedForm);
    line.put(" )");
}

void writeContext(LineBuilder& line, const CharDef& record) {
    if (!record.hasContext()) return;
    line.put(" /");
    if (record.precededBy[0] != '\0') line.putCodes(record.precededBy);
    line.put(" _");
    if (record.followedBy[0] != '\0') line.putCodes(record.followedBy);
}

}  // namespace

void appendDefinitionLine(std::string& line, const CharDef& record) {
    LineBuilder builder;
    builder.put("\\ch");
    builder.putCodes(record.source);
    builder.put(" >");
    writeForms(builder, record);
    writeSpecialForms(builder, record);
    writeContext(builder, record);
    if (record.description[0] != '\0') {
        builder.put(" | ");
        // The description field is always terminated within its capacity.
        builder.put(record.description);
    }
    builder.appendTo(line);
}
