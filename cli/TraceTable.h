// qfm test --trace: what the engine did with each token of a text, as a table of one row
// per token in input order, each definition named by the line it stands on in the file.
#pragma once

#include <cstdio>
#include <string>

#include "cli/WrittenDescription.h"
#include "render/engine/ShapingTrace.h"

// Prints a header and one row per token of trace, the engine's rendering of text;
// written is the description the engine was loaded from, as read before the sort.
void printTraceTable(const std::string& text, const ShapingTrace& trace,
                     const WrittenDescription& written, std::FILE* out);
