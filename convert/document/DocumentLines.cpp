/*
 * Turns one part's text in a font into converted text piece by piece. PartLines gathers lines as
 * runs of UTF-8 pieces with their end offsets; translateLines hands chunks of those lines to one
 * or two LineTranslators. Each translator reads a line's pieces into one byte string, renders or
 * unrenders it whole, tags every written byte with the piece it came from, then splits the written
 * bytes back into pieces by those tags. A translator reuses its buffers from line to line, so it
 * serves one thread at a time.
 */
#include "convert/document/DocumentLines.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "model/HelperThread.h"
#include "render/engine/Shape.h"
#include "render/engine/WordShaper.h"

namespace {

constexpr char kNoSource[] = "no source renders to this";
constexpr char kNotSettled[] = "the search gave up before the rule could choose";
// Lines per unit of work a thread takes; reports are kept per chunk so they can be joined in line
// order.
constexpr std::size_t kChunkLines = 256;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Notes each token's span and the length of the form written for it.
class TokenSpans : public TokenObserver {
public:
    explicit TokenSpans(std::vector<TokenSpan>& spans) : spans_(spans) {}
    void written(std::size_t position, const Token& token, unsigned state) override {
        const Shape& shape = *token.shape;
        // The token's input span, and the length of the form its state selects, which is how many
        // bytes it writes.
        spans_.push_back({position, token.length, shape.length[shape.formOf[state]]});
    }

private:
    std::vector<TokenSpan>& spans_;
};

}  // namespace

LineTranslator::LineTranslator(const RenderEngine& engine, LineDirection direction,
                               std::unique_ptr<CodePage> read, std::unique_ptr<CodePage> write)
    : engine_(engine), direction_(direction), read_(std::move(read)), write_(std::move(write)) {
    // Only unrendering needs an Unrenderer; when rendering it stays null, so unrenderLine runs
    // only when render is false.
    if (!direction_.render) unrenderer_ = std::make_unique<Unrenderer>(engine_);
}

// upper_bound finds the first piece ending past byte: with byteEnds_ {3, 7}, byte 2 is in piece 0
// and byte 3 in piece 1.
std::size_t LineTranslator::pieceAt(std::size_t byte) const {
    return static_cast<std::size_t>(
        std::upper_bound(byteEnds_.begin(), byteEnds_.end(), byte) - byteEnds_.begin());
}

bool LineTranslator::readBytes(const PartLines& part, const DocumentLine& line, std::vector<LineReport>& reports) {
    bytes_.clear();
    byteEnds_.clear();
    std::string problem;
    for (std::size_t k = 0; k < line.pieces; ++k) {
        const std::size_t column = line.column + bytes_.size() + 1;
        // One piece that cannot be read leaves the whole line unconverted, reported at the column
        // where that piece starts.
        if (!fontBytes(*read_, part.pieceText(line, k), bytes_, problem)) {
            reports.push_back({line.paragraph, column, problem});
            return false;
        }
        byteEnds_.push_back(bytes_.size());
    }
    // The engine reads a text up to a zero byte.
    if (const std::size_t zero = bytes_.find('\0'); zero != std::string::npos) {
        reports.push_back({line.paragraph, line.column + zero + 1, "byte 0 cannot be converted"});
        return false;
    }
    return true;
}

void LineTranslator::renderTokens(const std::string& text) {
    // Every form fits in kFieldCapacity bytes, and a token takes a byte at least.
    rendered_.resize(text.size() * kFieldCapacity + 1);
    tokens_.clear();
    TokenSpans spans(tokens_);
    const Text input{reinterpret_cast<const unsigned char*>(text.data()), text.size()};
    writeShapedObserved(engine_.lookup(), input, rendered_.data(), rendered_.size(), spans);
}

void LineTranslator::renderLine(std::size_t pieces) {
    written_.clear();
    origins_.clear();
    // With one piece every written byte belongs to piece 0, so the plain encoding serves and no
    // token spans are needed; otherwise each token's output takes the piece of its first input
    // byte.
    if (pieces == 1) {
        rendered_.resize(bytes_.size() * kFieldCapacity + 1);
        engine_.encode(bytes_.c_str(), rendered_.data(), rendered_.size());
        written_.assign(rendered_.data());
        origins_.assign(written_.size(), 0);
    } else {
        renderTokens(bytes_);
        written_.assign(rendered_.data());
        for (const TokenSpan& token : tokens_)
            origins_.insert(origins_.end(), token.output, static_cast<std::uint32_t>(pieceAt(token.position)));
    }
    // Reversing both together keeps each byte's tag with it.
    if (direction_.reversed) {
        std::reverse(written_.begin(), written_.end());
        std::reverse(origins_.begin(), origins_.end());
    }
}

// The glyph line in the engine's order; leading spaces and tabs stand for themselves,
// as a line's rendering keeps them.
void LineTranslator::unrenderLine(const DocumentLine& line, std::size_t pieces,
                                  std::vector<LineReport>& reports) {
    const std::size_t n = bytes_.size();
    std::string& glyphs = glyphs_;
    if (direction_.reversed)
        glyphs.assign(bytes_.rbegin(), bytes_.rend());
    else
        glyphs = bytes_;
    auto shown = [&](std::size_t logical) { return direction_.reversed ? n - 1 - logical : logical; };
    // Leading blanks are skipped for the unrenderer and copied through unchanged below.
    std::size_t blank = 0;
    while (blank < n && isBlank(glyphs[blank])) ++blank;
    unrenderer_->unrender(reinterpret_cast<const unsigned char*>(glyphs.data()) + blank, n - blank,
                          found_);
    if (!found_.exact) {
        // The column is clamped into the line, and shown maps the glyph position back to the
        // document's order.
        const std::size_t at = std::min(blank + found_.unexplained, n - 1);
        reports.push_back({line.paragraph, line.column + shown(at) + 1,
                           std::string(kNoSource) + (found_.gaveUp ? " (the search gave up)" : "")});
    } else if (found_.gaveUp) {
        reports.push_back({line.paragraph, line.column + 1, kNotSettled});
    }
    written_.assign(glyphs, 0, blank);
    written_ += found_.source;
    origins_.clear();
    if (pieces == 1) {
        origins_.assign(written_.size(), 0);
        return;
    }
    for (std::size_t i = 0; i < blank; ++i)
        origins_.push_back(static_cast<std::uint32_t>(pieceAt(shown(i))));
    // A token's source goes to the piece that shows its first glyph.
    std::size_t output = blank;
    // Rendering the found source again gives its token spans: output walks through the glyph line
    // by each token's form length, and the token's source bytes take the piece of the glyph at
    // output. With one blank and outputs 2 and 3, the tokens are tagged from glyphs 1 and 3.
    renderTokens(found_.source);
    for (const TokenSpan& token : tokens_) {
        const std::size_t at = std::min(output, n - 1);
        origins_.insert(origins_.end(), token.length, static_cast<std::uint32_t>(pieceAt(shown(at))));
        output += token.output;
    }
    // Source bytes past the last token take the last tag, and the tags are cut to the written
    // length.
    origins_.resize(written_.size(), origins_.empty() ? 0 : origins_.back());
}

void LineTranslator::translate(const PartLines& part, const DocumentLine& line, PieceResult* results,
                               std::vector<LineReport>& reports) {
    const std::size_t pieces = line.pieces;
    for (std::size_t k = 0; k < pieces; ++k) {
        results[k].origin = line.firstPiece + k;
        results[k].text.clear();
    }
    if (!readBytes(part, line, reports)) {
        // Kept as it was, in the converted font.
        for (std::size_t k = 0; k < pieces; ++k) results[k].text = part.pieceText(line, k);
        return;
    }
    // An empty line leaves every piece's text empty.
    if (bytes_.empty()) return;
    if (direction_.render)
        renderLine(pieces);
    else
        unrenderLine(line, pieces, reports);

    // Each piece's bytes, in written order, take the place that mirrors theirs when the
    // order turns round.
    std::string problem;
    // Bytes with one tag in a row are converted as one stretch; when reversed, origin 0 of three
    // pieces fills place 2.
    for (std::size_t at = 0; at < written_.size();) {
        const std::uint32_t origin = origins_[at];
        std::size_t end = at;
        while (end < written_.size() && origins_[end] == origin) ++end;
        const std::size_t place = direction_.reversed ? pieces - 1 - origin : origin;
        PieceResult& result = results[place];
        result.origin = line.firstPiece + origin;
        const std::string_view bytes = std::string_view(written_).substr(at, end - at);
        if (!write_->toUtf8(bytes, result.text, problem)) {
            reports.push_back({line.paragraph, line.column + 1, problem});
            // The report is made, and the bytes go through a second code page opened here so the
            // piece still gets text.
            openCharset(FontCharset{}, {})->toUtf8(bytes, result.text, problem);
        }
        at = end;
    }
}

void PartLines::startParagraph() {
    current = DocumentLine{};
    // Paragraphs are numbered from 1 in the part.
    current.paragraph = ++paragraphs;
}

void PartLines::add(std::string_view more, bool newPiece) {
    if (current.pieces == 0) {
        current.firstPiece = pieceEnds.size();
        current.textBegin = text.size();
        // After a line of the same paragraph: in characters, the break counting one.
        if (!lines.empty() && lines.back().paragraph == current.paragraph) {
            const DocumentLine& before = lines.back();
            current.column = before.column + 1;
            for (std::size_t k = before.textBegin; k < lineEnd(before); ++k)
                current.column += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80;
        }
    }
    text.append(more.data(), more.size());
    // A line's first text always opens a piece.
    if (newPiece || current.pieces == 0) {
        pieceEnds.push_back(text.size());
        ++current.pieces;
    } else {
        pieceEnds.back() = text.size();
    }
}

void PartLines::endLine() {
    if (current.pieces == 0) return;
    lines.push_back(current);
    current = DocumentLine{};
    // The paragraph number is kept so later lines of the same paragraph carry it.
    current.paragraph = lines.back().paragraph;
}

void PartLines::append(const PartLines& later) {
    // Later's text and piece offsets shift past this one's, and its paragraph numbers continue
    // from this count; later.current is not taken.
    const std::size_t textShift = text.size(), pieceShift = pieceEnds.size();
    for (DocumentLine line : later.lines) {
        line.firstPiece += pieceShift;
        line.textBegin += textShift;
        line.paragraph += paragraphs;
        lines.push_back(line);
    }
    text += later.text;
    for (std::size_t end : later.pieceEnds) pieceEnds.push_back(end + textShift);
    paragraphs += later.paragraphs;
}

void translateLines(const PartLines& part, std::vector<PieceResult>& results, std::vector<LineReport>& reports,
                    LineTranslator& first, LineTranslator* second) {
    const std::vector<DocumentLine>& lines = part.lines;
    // Rounded up, so a last partial chunk is still worked.
    const std::size_t chunks = (lines.size() + kChunkLines - 1) / kChunkLines;
    std::vector<std::vector<LineReport>> chunkReports(chunks);
    std::atomic<std::size_t> next{0};
    auto work = [&](LineTranslator& translator) {
        // The atomic increment gives each chunk to exactly one thread.
        for (std::size_t chunk; (chunk = next++) < chunks;) {
            const std::size_t end = std::min(lines.size(), (chunk + 1) * kChunkLines);
            for (std::size_t k = chunk * kChunkLines; k < end; ++k)
                translator.translate(part, lines[k], results.data() + lines[k].firstPiece, chunkReports[chunk]);
        }
    };
    {
        // With no second translator the helper is given zero; the block closes before any report
        // is joined.
        HelperThread helper(second != nullptr ? part.text.size() : 0, [&] { work(*second); });
        work(first);
    }
    // Joining in chunk order puts the reports in line order.
    for (auto& chunk : chunkReports) reports.insert(reports.end(), chunk.begin(), chunk.end());
}
