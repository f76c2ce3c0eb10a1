// qfm new's drafting: a complete description from the characters of a source code page,
// the glyph layout of a display font and Unicode's joining data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/draft/GlyphLayout.h"
#include "format/Writer.h"
#include "model/ScriptDocument.h"

struct FontChoice {
    std::string face;
    std::int32_t size = 0;
};

struct DraftOptions {
    std::string sourceName;  // the source code page, as --source named it
    std::string id;          // empty: a line naming the code page and the layout
    std::optional<FontChoice> targetFont;
    std::optional<FontChoice> sourceFont;
};

struct Draft {
    ScriptDocument document;
    // Where the draft comes from, and above a definition what stands in for a form the
    // layout lacks and which of its glyphs text of another source also writes.
    DocumentComments comments;
    std::vector<std::string> reports;  // for standard error, one a line
};

Draft draftDescription(const ByteCharacters& source, const GlyphLayout& layout,
                       const DraftOptions& options);
