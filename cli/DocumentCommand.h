// qfm render and qfm unrender on a Word or LibreOffice document: INPUT is recognised by
// its content, converted in place and written to OUTPUT in its own format.
#pragma once

#include <string>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/CommandStreams.h"

// The options that only documents take, and what render's and unrender's help say of
// them (a literal, so that each command's help is one).
extern const char* const kDocumentOptions[3];
#define QFM_DOCUMENT_HELP \
    "Documents: when INPUT is a Word (.docx) or LibreOffice (.odt) document, recognised by\n" \
    "its content, the text of its runs in one font is converted and OUTPUT gets the same\n" \
    "document with that text converted and every other byte kept. A paragraph is a line,\n" \
    "and so is each part of it between line breaks; text in another font ends the text.\n" \
    "The converted text keeps its formatting word by word and takes the other font.\n" \
    "OUTPUT must be a file; --prefix does not apply.\n" \
    "  --font NAME     the runs to convert (default: the description's source font for\n" \
    "                  render, its glyph font for unrender)\n" \
    "  --to-font NAME  the font the converted runs get (default: the other one)\n" \
    "  --charset CP    the character set the document stores the font's bytes in, where it\n" \
    "                  declares none or a wrong one: symbol, ansi or a code page\n" \
    "  --encoding CP   the source side is Unicode text, through the code page CP\n" \
    "Lines that no source explains are reported as INPUT:PART:PARAGRAPH:COLUMN: and the\n" \
    "problem (exit status 1); a document without text in the font is reported with the\n" \
    "fonts it uses (exit status 1, OUTPUT not written). A damaged, protected or unknown\n" \
    "package is refused with exit status 2 and OUTPUT is not touched.\n"


// Whether INPUT is a document (a ZIP package, or the compound file of a protected Word
// document); standard input never is.
bool isDocumentInput(const std::string& input);

// Converts the document INPUT to OUTPUT; the exit status.
int convertDocumentCommand(const Command& command, const ParsedArguments& parsed,
                           const LineFilterFiles& files, bool render, CommandIo& io);

// For a text INPUT: a usage error when a document's option is given, else kExitClean.
int refuseDocumentOptions(const Command& command, const ParsedArguments& parsed, CommandIo& io);
