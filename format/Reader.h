// Reads a Quillform file tolerantly into a document, reporting every problem by line
// and position.
#pragma once

#include <cstddef>
#include <cstdio>

#include "format/Diagnostics.h"
#include "model/ScriptDocument.h"

constexpr int kMaxLineBytes = 511;  // longer lines are cut; the rest is the next line

// Never fails: a null fileName gives a new document; a file that does not exist gives an
// empty document carrying that name. Builds the program's collation from the file's
// ABC text, sorts the table and pads it to seven records.
ScriptDocument readDocument(const char* fileName, Diagnostics& diagnostics);

class LineTable;

// Reads as readDocument does, but keeps each definition only as its written line and sort
// key in lines, for qfm fmt; the document's table stays empty.
ScriptDocument readDocument(const char* fileName, Diagnostics& diagnostics, LineTable& lines);

// Reads one code list of at most eight numbers from line at position into bytes (nine
// bytes), advancing position past each number and the blanks after it. A ninth number
// gives the truncation warning and is left unread.
void readCodeList(const char* line, int& position, char* bytes, int lineNumber,
                  Diagnostics& diagnostics);

// Test seam: how readDocument opens a file (nullptr restores the default, fopen in binary
// mode). A null result with errno telling "no such file" or "access denied" reads as an
// empty file; any other failure is reported as "Error opening file".
using InputOpener = std::FILE* (*)(const char* fileName);
void setInputOpener(InputOpener open);

// Test seam: files of at least this many bytes are read in two halves at once, the second
// by a thread of its own (0 restores the default, 1 MB).
void setTwoHalvesBytes(std::size_t bytes);
