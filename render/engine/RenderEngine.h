// The rendering engine for one Quillform file: turns text in the source encoding into
// the glyph codes of the target font, in logical order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/ScriptDocument.h"
#include "render/engine/ShapingTrace.h"
#include "render/engine/TokenLookup.h"

class RenderEngine {
public:
    // nullptr when the file cannot be opened or read. Each engine sorts its own copy of
    // the table with its own collation, so engines never share state.
    static std::unique_ptr<RenderEngine> load(const char* path);

    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    // Renders the zero-terminated input into output (outputSize bytes, terminator
    // included). False for a null pointer, a size of 0 or an output that does not fit;
    // output then holds the longest prefix of whole forms that fits, terminated.
    bool encode(const char* input, char* output, std::size_t outputSize) const;

    // Renders input (up to a zero byte) as encode does, and records what happened to
    // each token (qfm test --trace); encode never pays for this.
    ShapingTrace trace(const std::string& input) const;

    bool rightToLeft() const { return document_.properties.rightToLeft != 0; }
    // The description's properties: its fonts name the runs that documents convert.
    const ScriptProperties& properties() const { return document_.properties; }

    // What the engine works from: the sorted table and the lookup that cuts tokens.
    const DefinitionTable& table() const { return document_.table; }
    const TokenLookup& lookup() const { return lookup_; }

private:
    explicit RenderEngine(ScriptDocument document);

    ScriptDocument document_;
    TokenLookup lookup_;  // points into document_.table
};
