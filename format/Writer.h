// Writes a document as a Quillform file, in the canonical sorted form.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "format/Diagnostics.h"
#include "model/ScriptDocument.h"

// Comment lines to write with a document, each after "# ": a block before the properties,
// and lines above each definition of a source. The reader ignores them; the editor's
// Save and qfm fmt do not write them.
struct DocumentComments {
    std::vector<std::string> header;
    std::map<std::string, std::vector<std::string>> bySource;
};

// Sorts the table, then writes the document to fileName (the document's own name when
// null; a given name replaces the document's name first, whatever the outcome). The
// file is written to a temporary file beside it and replaces the old one only once
// complete, so a failed write never destroys the previous file. True when every line
// including \End-of-file was written.
bool writeDocument(ScriptDocument& document, const char* fileName, Diagnostics& diagnostics,
                   const DocumentComments& comments = DocumentComments());

// Sorts the table as writeDocument does, then writes the same lines to an open stream
// (binary), CR LF line ends. True when all writes succeeded.
bool writeDocumentTo(ScriptDocument& document, std::FILE* stream,
                     const DocumentComments& comments = DocumentComments());

class LineTable;

// Writes the document's properties and the definitions of lines (not the table's) sorted
// under the program's collation, as writeDocument and writeDocumentTo do: qfm fmt's output.
// The lines are used up.
bool writeDocument(ScriptDocument& document, LineTable& lines, const char* fileName,
                   Diagnostics& diagnostics);
bool writeDocumentTo(const ScriptDocument& document, LineTable& lines, std::FILE* stream);

// " 0" for an empty text, else " " and the decimal value (at least two digits) of each
// byte, at most eight.
void writeCodeList(const char* bytes, std::FILE* stream);
