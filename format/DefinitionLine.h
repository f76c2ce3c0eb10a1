// The parse of one \ch line of a Quillform file.
#pragma once

#include <string>

#include "format/Diagnostics.h"
#include "model/DefinitionTable.h"

// Parses line (which begins with "\ch") into record; false when the line has to be
// skipped. Every problem is reported with caption as the report's caption.
bool parseDefinitionLine(const char* line, int lineNumber, const std::string& caption,
                         Diagnostics& diagnostics, CharDef& record);

// Parses line as parseDefinitionLine does and appends its record to table, unless the
// line has to be skipped.
void readDefinitionLine(const char* line, int lineNumber, const std::string& caption,
                        DefinitionTable& table, Diagnostics& diagnostics);
