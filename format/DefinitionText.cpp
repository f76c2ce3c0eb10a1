#include "format/DefinitionText.h"

#include "format/CodeList.h"

namespace {

void writeForms(std::string& line, const CharDef& record) {
    if (record.type != kPunctuation) line += " {";
    appendCodeList(line, record.isolateForm);
    if (record.type == kNonConnector || record.type == kConnector) {
        line += ',';
        appendCodeList(line, record.finalForm);
    }
    if (record.type == kConnector) {
        // The group lists the initial form before the medial one.
        line += ',';
        appendCodeList(line, record.initialForm);
        line += ',';
        appendCodeList(line, record.medialForm);
    }
    if (record.type != kPunctuation) line += " }";
}

void writeSpecialForms(std::string& line, const CharDef& record) {
    if (!record.hasSpecialForms()) return;
    line += " (";
    appendCodeList(line, record.wordAloneForm);
    line += ',';
    appendCodeList(line, record.wordInitialForm);
    line += record.connectsNext ? ',' : ':';
    appendCodeList(line, record.wordFinalConnectedForm);
    line += ',';
    appendCodeList(line, record.wordFinalNonConnectedForm);
    line += " )";
}

void writeContext(std::string& line, const CharDef& record) {
    if (!record.hasContext()) return;
    line += " /";
    if (record.precededBy[0] != '\0') appendCodeList(line, record.precededBy);
    line += " _";
    if (record.followedBy[0] != '\0') appendCodeList(line, record.followedBy);
}

}  // namespace

void appendDefinitionLine(std::string& line, const CharDef& record) {
    line += "\\ch";
    appendCodeList(line, record.source);
    line += " >";
    writeForms(line, record);
    writeSpecialForms(line, record);
    writeContext(line, record);
    if (record.description[0] != '\0') {
        line += " | ";
        line += record.description;
    }
}
