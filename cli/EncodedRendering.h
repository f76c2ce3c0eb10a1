// qfm render --encoding: INPUT is UTF-8, and each line that the loop renders is converted
// to the code page first. The output is glyph codes and is never converted.
#pragma once

#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/TextEncoding.h"
#include "render/engine/RenderEngine.h"
#include "convert/RenderLoop.h"

enum class LinesCheck { Convertible, Unconvertible, ReadFailed };

// Reads in as the render loop does and reports each line it would render that encoding
// cannot convert, as INPUT:LINE:COLUMN: problem on io.err.
LinesCheck reportUnconvertibleLines(std::FILE* in, const std::string& inputName,
                                    const std::string& prefix, TextEncoding& encoding,
                                    CommandIo& io);

// The engine behind a conversion to the code page. A line that cannot be converted is
// written as it came in, so that every input line still gives one output line.
LineEncoder convertingEncoder(const RenderEngine& engine, TextEncoding& encoding);
