// The lines of a document's text in one font, and their conversion through the engine.
// A line is a paragraph, or the part of one between line breaks and text in other fonts;
// it comes in pieces, one per stretch of a run, so that formatting on single words is
// kept: each token's output goes back to the piece in which the token began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Unrenderer.h"
#include "convert/document/FontCharset.h"
#include "render/engine/RenderEngine.h"

struct DocumentLine {
    std::uint32_t paragraph = 0;  // from 1 in its part
    std::size_t column = 0;       // its first character in the paragraph's text in the font
    std::size_t firstPiece = 0;   // in the part's pieces
    std::size_t pieces = 0;
    std::size_t textBegin = 0;    // in PartLines::text
};

// One part's text in the font, as lines of pieces: the characters as the document holds
// them (UTF-8), one line after the other.
struct PartLines {
    std::vector<DocumentLine> lines;
    std::string text;
    std::vector<std::size_t> pieceEnds;  // by piece: where it ends in text
    std::uint32_t paragraphs = 0;
    DocumentLine current;  // the line being gathered

    std::size_t pieces() const { return pieceEnds.size(); }
    std::string_view pieceText(const DocumentLine& line, std::size_t k) const {
        const std::size_t begin = k == 0 ? line.textBegin : pieceEnds[line.firstPiece + k - 1];
        return std::string_view(text).substr(begin, pieceEnds[line.firstPiece + k] - begin);
    }
    std::size_t lineEnd(const DocumentLine& line) const { return pieceEnds[line.firstPiece + line.pieces - 1]; }

    // The next paragraph's first line starts.
    void startParagraph();
    // Adds text to the current line, as a new piece or the end of the last one.
    void add(std::string_view text, bool newPiece);
    // Ends the current line; the next text starts another.
    void endLine();
    // The lines of a later stretch of the same part, gathered on their own.
    void append(const PartLines& later);
    bool inLine() const { return current.pieces != 0; }
};

// What a piece shows once converted: the text of the piece whose place it takes and
// whose formatting it keeps. The two differ where a line's order turns round.
struct PieceResult {
    std::size_t origin = 0;  // in the part's pieces
    std::string text;        // UTF-8
};

struct LineReport {
    std::uint32_t paragraph;
    std::size_t column;  // from 1, in characters of the paragraph's text in the font
    std::string problem;
};

struct LineDirection {
    bool render = false;    // source text to glyph codes; else glyph codes back
    bool reversed = false;  // the written side is in the other order (right to left)
};

// Where a token starts in the text rendered, how many bytes it takes, and how many its
// form writes.
struct TokenSpan {
    std::size_t position, length, output;
};

// Converts lines with one engine on one thread at a time; its code pages keep state.
class LineTranslator {
public:
    // read takes the document's characters to bytes, write the converted bytes back to
    // characters: a font's character set, or the code page of --encoding.
    LineTranslator(const RenderEngine& engine, LineDirection direction,
                   std::unique_ptr<CodePage> read, std::unique_ptr<CodePage> write);

    // Fills results[line.firstPiece ...] for each of the line's pieces.
    void translate(const PartLines& part, const DocumentLine& line, PieceResult* results,
                   std::vector<LineReport>& reports);

private:
    bool readBytes(const PartLines& part, const DocumentLine& line, std::vector<LineReport>& reports);
    void renderLine(std::size_t pieces);
    void unrenderLine(const DocumentLine& line, std::size_t pieces, std::vector<LineReport>& reports);
    std::size_t pieceAt(std::size_t byte) const;
    // Renders text into rendered_, its tokens into tokens_.
    void renderTokens(const std::string& text);

    const RenderEngine& engine_;
    LineDirection direction_;
    std::unique_ptr<CodePage> read_, write_;
    std::unique_ptr<Unrenderer> unrenderer_;
    // The line being converted: its bytes and where each piece's bytes end; the
    // written bytes in written order and the piece each came from.
    std::string bytes_;
    std::vector<std::size_t> byteEnds_;
    std::string glyphs_;  // the line in the engine's order
    std::string written_;
    std::vector<std::uint32_t> origins_;
    std::vector<char> rendered_;
    SourceFound found_;
    std::vector<TokenSpan> tokens_;
};

// Converts every line, each on one of the translators (both threads when there is a
// second and enough text); results has a place for each piece. Reports come in line order.
void translateLines(const PartLines& lines, std::vector<PieceResult>& results, std::vector<LineReport>& reports,
                    LineTranslator& first, LineTranslator* second);
