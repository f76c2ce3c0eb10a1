// Word documents: the runs (w:r) whose effective font is the one converted, in every part
// that holds text, through the inheritance of run properties, character style, paragraph
// style and document defaults.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "convert/document/DocxProperties.h"
#include "convert/document/PackageConversion.h"
#include "model/HelperThread.h"

namespace {

// A part this large is worked on by two threads, a stretch of about kStretchBytes at a time.
constexpr std::size_t kSplitPartBytes = std::size_t{4} << 20;
constexpr std::size_t kStretchBytes = std::size_t{1} << 20;

// The parts that hold text, by content type; the main part is found apart.
constexpr const char* kTextPartTypes[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml",
};
constexpr char kStylesType[] = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr char kFontTableType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";
constexpr char kThemeType[] = "application/vnd.openxmlformats-officedocument.theme+xml";

// Elements inside a paragraph that hold its runs: their runs are the paragraph's.
constexpr const char* kRunContainers[] = {"w:hyperlink", "w:smartTag", "w:customXml", "w:sdtContent",
                                          "w:ins",       "w:fldSimple", "w:dir",      "w:bdo",
                                          "w:moveTo"};
// Elements that mark a place and show nothing: they neither end the text nor hold any.
constexpr const char* kMarks[] = {
    "w:pPr",           "w:bookmarkStart",     "w:bookmarkEnd",       "w:proofErr",
    "w:commentRangeStart", "w:commentRangeEnd", "w:permStart",       "w:permEnd",
    "w:moveFromRangeStart", "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd",
    "w:sdtPr",         "w:sdtEndPr",          "w:customXmlPr",       "w:lastRenderedPageBreak",
    "w:rPr"};


// A run whose text is converted, with what it holds in order.
struct RunItem {
    bool piece;             // a piece of text; else a line break
    std::size_t index;      // the piece, in the part's pieces
    std::size_t begin, end;  // the break element
};
// Spans of the part, kept once its nodes are gone: a large part is parsed a stretch at
// a time.
struct ConvertedRun {
    std::size_t begin, startTagEnd, end;
    std::string_view properties;   // its w:rPr, or empty
    std::size_t firstItem, items;  // in the part's items
};
struct ConvertedParagraph {
    bool otherText = false;  // it holds text that is not converted
    bool converted = false;
};
struct ParagraphEdit {
    std::size_t begin, end;
    std::string text;
};

// The text of a run's items, and whether the run can be converted at all: text, tabs,
// breaks and symbols in the font only.
struct RunContents {
    std::string text;
    bool convertible = true;
    bool breaks = false;
};

class DocxPart {
public:
    DocxPart(PackageConversion& conversion, const DocxStyles& styles)
        : conversion_(conversion), styles_(styles) {}

    // Gathers the paragraphs of a whole part or of a stretch of one, in document order.
    void gather(const XmlPart& part);
    // The edits of the converted runs; their pieces' results start at pieceOffset.
    void write(const std::string& text, const std::vector<PieceResult>& results, std::size_t pieceOffset,
               PartEdits& edits);
    PartLines& lines() { return lines_; }
    const std::set<std::string>& fonts() const { return fonts_; }

private:
    void gatherParagraph(const XmlNode* paragraph);
    void gatherContent(const XmlNode* node, const std::string& paragraphStyle, ConvertedParagraph& into);
    void gatherRun(const XmlNode* run, const std::string& paragraphStyle, ConvertedParagraph& into);
    RunContents contentsOf(const XmlNode* run) const;
    void appendItemText(const XmlNode* item, std::string& text) const;
    void prepareRunProperties(const XmlNode* properties);
    const std::string& runFace(const XmlNode* run, const std::string& paragraphStyle, const std::string& text);

    PackageConversion& conversion_;
    const DocxStyles& styles_;
    const XmlPart* part_ = nullptr;  // the part or stretch being gathered
    PartLines lines_;
    std::vector<ConvertedRun> runs_;
    std::vector<RunItem> items_;
    std::vector<std::size_t> pieceRun_;  // by piece: its run in runs_
    std::vector<ParagraphEdit> paragraphEdits_;
    // Runs mostly repeat the properties of others: each kind is read and written once,
    // by the bytes of its w:rPr (with the paragraph's style and the text's script).
    std::map<std::pair<std::string, bool>, std::unordered_map<std::string_view, std::string>> faces_;
    std::unordered_map<std::string_view, std::string> properties_;
    std::unordered_map<std::string_view, std::string>* faceTable_ = nullptr;  // the last one used
    std::string faceStyle_;
    bool faceComplex_ = false;
    std::set<std::string> fonts_;  // every font the text is in
};

void DocxPart::gather(const XmlPart& part) {
    part_ = &part;
    // Every paragraph, also those in text boxes and tables, in document order.
    for (const XmlNode* top : part.topElements()) {
        forEachElement(top, [&](const XmlNode* node) {
            if (isNamed(node, "w:p")) gatherParagraph(node);
            return true;
        });
    }
    part_ = nullptr;
}

void DocxPart::gatherParagraph(const XmlNode* paragraph) {
    lines_.startParagraph();
    ConvertedParagraph into;
    std::string style;
    if (const XmlNode* properties = firstChild(paragraph, "w:pPr"))
        if (const XmlNode* pStyle = firstChild(properties, "w:pStyle")) style = attributeText(pStyle, "w:val");
    gatherContent(paragraph, style, into);
    lines_.endLine();
    // A paragraph whose text was all converted: its mark takes the new font too, and
    // right-to-left text lays it out right to left.
    if (!into.converted || into.otherText) return;
    const DocumentSettings& settings = conversion_.settings();
    const XmlNode* properties = firstChild(paragraph, "w:pPr");
    if (properties == nullptr && !settings.markRightToLeft) return;
    if (properties != nullptr && firstChild(properties, "w:rPr") == nullptr && !settings.markRightToLeft) return;
    const std::string justification =
        settings.markRightToLeft ? justificationRightToLeft(styles_.paragraphLayout(properties, style)) : "";
    const std::string converted = convertedParagraphProperties(*part_, properties, settings.toFont, settings.render,
                                                               settings.markRightToLeft, justification);
    if (properties != nullptr)
        paragraphEdits_.push_back({part_->start(properties), part_->end(properties), converted});
    else
        paragraphEdits_.push_back({part_->startTagEnd(paragraph), part_->startTagEnd(paragraph), converted});
}

void DocxPart::gatherContent(const XmlNode* node, const std::string& paragraphStyle,
                             ConvertedParagraph& into) {
    for (const XmlNode* child = firstChild(node); child; child = nextSibling(child)) {
        if (!isElement(child) || isOneOf(child, kMarks)) continue;
        if (isNamed(child, "w:r")) {
            gatherRun(child, paragraphStyle, into);
        } else if (isOneOf(child, kRunContainers)) {
            gatherContent(child, paragraphStyle, into);
        } else if (isNamed(child, "w:sdt")) {
            if (const XmlNode* content = firstChild(child, "w:sdtContent"))
                gatherContent(content, paragraphStyle, into);
        } else {
            // Deleted text, equations, objects: the text in the font stops there.
            lines_.endLine();
            into.otherText = true;
        }
    }
}

void DocxPart::appendItemText(const XmlNode* item, std::string& text) const {
    if (isNamed(item, "w:t")) {
        for (const XmlNode* data = firstChild(item); data; data = nextSibling(data))
            if (isText(data)) appendNodeText(data, text);
    } else if (isNamed(item, "w:tab")) {
        text += '\t';
    } else if (isNamed(item, "w:sym")) {
        // A symbol's character is four hexadecimal digits, F0xx for byte xx.
        const std::string code = attributeText(item, "w:char");
        char* end = nullptr;
        const unsigned long c = std::strtoul(code.c_str(), &end, 16);
        appendUtf8(c < 0x100 ? 0xF000 + static_cast<char32_t>(c) : static_cast<char32_t>(c), text);
    }
}

RunContents DocxPart::contentsOf(const XmlNode* run) const {
    RunContents contents;
    for (const XmlNode* item = firstChild(run); item; item = nextSibling(item)) {
        if (!isElement(item) || isOneOf(item, kMarks)) continue;
        if ((isNamed(item, "w:br") || isNamed(item, "w:cr"))) {
            contents.breaks = true;
        } else if ((isNamed(item, "w:t") || isNamed(item, "w:tab"))) {
            appendItemText(item, contents.text);
        } else if (isNamed(item, "w:sym") && sameFace(attributeText(item, "w:font"), conversion_.settings().font)) {
            appendItemText(item, contents.text);
        } else {
            contents.convertible = false;
        }
    }
    return contents;
}

void DocxPart::gatherRun(const XmlNode* run, const std::string& paragraphStyle, ConvertedParagraph& into) {
    const RunContents contents = contentsOf(run);
    if (contents.text.empty() && !contents.breaks && contents.convertible) return;  // shows nothing
    static const std::string kNone;
    const std::string& face = contents.text.empty() ? kNone : runFace(run, paragraphStyle, contents.text);
    const bool inFont = !contents.text.empty() && sameFace(face, conversion_.settings().font);
    if (!contents.convertible || !inFont) {
        if (!contents.text.empty()) into.otherText = true;
        lines_.endLine();
        return;
    }
    const std::size_t runIndex = runs_.size();
    const XmlNode* properties = firstChild(run, "w:rPr");
    prepareRunProperties(properties);
    runs_.push_back({part_->start(run), part_->startTagEnd(run), part_->end(run),
                     properties != nullptr ? part_->bytes(properties) : std::string_view(), items_.size(), 0});
    into.converted = true;
    if (!contents.breaks) {  // the common case: the run's text is one piece
        items_.push_back({true, lines_.pieces(), 0, 0});
        ++runs_.back().items;
        pieceRun_.push_back(runIndex);
        lines_.add(contents.text, true);
        return;
    }
    bool newPiece = true;
    for (const XmlNode* item = firstChild(run); item; item = nextSibling(item)) {
        if (!isElement(item) || isOneOf(item, kMarks)) continue;
        if ((isNamed(item, "w:br") || isNamed(item, "w:cr"))) {
            lines_.endLine();
            items_.push_back({false, 0, part_->start(item), part_->end(item)});
            ++runs_.back().items;
            newPiece = true;
            continue;
        }
        std::string text;
        appendItemText(item, text);
        if (newPiece) {
            items_.push_back({true, lines_.pieces(), 0, 0});
            ++runs_.back().items;
            pieceRun_.push_back(runIndex);
        }
        lines_.add(text, newPiece);
        newPiece = false;
    }
}

const std::string& DocxPart::runFace(const XmlNode* run, const std::string& paragraphStyle, const std::string& text) {
    const XmlNode* properties = firstChild(run, "w:rPr");
    const bool complex = holdsComplexScript(text);
    if (faceTable_ == nullptr || paragraphStyle != faceStyle_ || complex != faceComplex_) {
        faceTable_ = &faces_[{paragraphStyle, complex}];
        faceStyle_ = paragraphStyle;
        faceComplex_ = complex;
    }
    auto& faces = *faceTable_;
    const std::string_view key = properties != nullptr ? part_->bytes(properties) : std::string_view();
    const auto known = faces.find(key);
    if (known != faces.end()) return known->second;
    const std::string face = styles_.runFace(properties, paragraphStyle, complex);
    fonts_.insert(face);
    return faces[key] = face;
}

void DocxPart::prepareRunProperties(const XmlNode* properties) {
    const std::string_view key = properties != nullptr ? part_->bytes(properties) : std::string_view();
    if (properties_.count(key) != 0) return;
    const DocumentSettings& settings = conversion_.settings();
    properties_[key] =
        convertedRunProperties(*part_, properties, settings.toFont, settings.render, settings.markRightToLeft);
}

void DocxPart::write(const std::string& text, const std::vector<PieceResult>& allResults, std::size_t pieceOffset,
                     PartEdits& edits) {
    const PieceResult* results = allResults.data() + pieceOffset;
    if (!runs_.empty()) edits.reserve((runs_.back().end - runs_.front().begin) / 4 * 5);
    std::string replacement;
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        const ConvertedRun& run = runs_[k];
        replacement.clear();
        for (std::size_t i = run.firstItem; i < run.firstItem + run.items; ++i) {
            const RunItem& item = items_[i];
            // A piece takes the run whose text it shows: its start tag and properties.
            const std::size_t owner = item.piece ? pieceRun_[results[item.index].origin - pieceOffset] : k;
            if (item.piece && results[item.index].text.empty()) continue;
            const ConvertedRun& from = runs_[owner];
            replacement.append(text, from.begin, from.startTagEnd - from.begin);
            replacement += properties_.at(from.properties);
            if (item.piece)
                appendRunText(results[item.index].text, replacement);
            else
                replacement.append(text, item.begin, item.end - item.begin);
            replacement += "</w:r>";
        }
        edits.replace(run.begin, run.end, replacement);
    }
    for (const ParagraphEdit& edit : paragraphEdits_) edits.replace(edit.begin, edit.end, edit.text);
}

// The Override part names of the content types, without their leading slash.
std::map<std::string, std::string> partsByType(const XmlPart& types) {
    std::map<std::string, std::string> parts;
    for (const XmlNode* node = firstChild(types.root()); node; node = nextSibling(node)) {
        if (!isNamed(node, "Override")) continue;
        std::string name = attributeText(node, "PartName");
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        parts[name] = attributeText(node, "ContentType");
    }
    return parts;
}

// A part of the given content type, when the package has one.
bool findPart(const std::map<std::string, std::string>& parts, const char* type, PackageConversion& conversion,
              XmlPart& part, bool& found) {
    found = false;
    for (const auto& [name, partType] : parts) {
        if (partType != type || !conversion.has(name)) continue;
        found = true;
        return conversion.parse(name, part);
    }
    return true;
}

// The edits of the runs that parts[k] gathered, written over the stretch from cuts[k]
// to cuts[k + 1] (the first from the part's start, the last to its end) and deflated
// into pieces[k], or put together into plain[k] when the part is stored. Both threads
// take stretches in turn.
void writeStretches(const std::string& text, const std::vector<std::size_t>& cuts, std::deque<DocxPart>& parts,
                    const std::vector<PieceResult>& results, bool deflated, std::vector<DeflatedPiece>& pieces,
                    std::vector<std::string>& plain) {
    const std::size_t count = parts.size();
    std::vector<std::size_t> offsets(count, 0);  // each stretch's first piece
    for (std::size_t k = 1; k < count; ++k) offsets[k] = offsets[k - 1] + parts[k - 1].lines().pieces();
    pieces.assign(count, DeflatedPiece{});
    plain.assign(count, std::string());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next++) < count;) {
            const std::size_t from = k == 0 ? 0 : cuts[k], to = k + 1 == count ? text.size() : cuts[k + 1];
            PartEdits edits;
            parts[k].write(text, results, offsets[k], edits);
            if (!deflated) {
                plain[k] = edits.apply(text, from, to);
                continue;
            }
            PieceDeflater deflater(k + 1 == count, ZipWriter::kLevel, pieces[k]);
            edits.forEachSpan(text, from, to, [&](const char* bytes, std::size_t length) { deflater.write(bytes, length); });
            deflater.finish();
        }
    };
    HelperThread helper(count > 1 ? kSharedWorkRecords : 0, work);
    work();
}

// A large main part, inflated on one thread while the other finds the stretches of its
// body as they come in and parses and gathers them, a stretch at a time, so that only
// a stretch's nodes are in memory; once inflated, both threads take stretches. parts
// gets a DocxPart per stretch, in order. False when the part cannot be read (the
// outcome says why), or cannot be cut into stretches (cuts is then empty).
bool gatherStretches(PackageConversion& conversion, const DocxStyles& styles, const std::string& name,
                     std::string& text, std::vector<std::size_t>& cuts, std::deque<DocxPart>& parts) {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t available = 0, taken = 0;
    bool inflated = false, failed = false, readable = true;
    StretchFinder finder("<w:body>", kStretchBytes);
    text.reserve(conversion.size(name) + 1);  // here, where running out of memory is caught

    auto gather = [&] {
        XmlPart stretch;
        std::unique_lock<std::mutex> lock(mutex);
        while (!failed) {
            if (taken + 1 < cuts.size()) {
                const std::size_t begin = cuts[taken], end = cuts[taken + 1];
                ++taken;
                DocxPart& part = parts.emplace_back(conversion, styles);
                lock.unlock();
                const bool parsed = stretch.parseStretch(text, begin, end, true);
                if (parsed) part.gather(stretch);
                lock.lock();
                failed = failed || !parsed;
            } else if (finder.ended()) {
                return;
            } else if (available > 0 && !finder.more(std::string_view(text.data(), available), cuts)) {
                failed = true;
            } else if (taken + 1 >= cuts.size() && !finder.ended()) {
                if (inflated) failed = true;  // all there, and no end to the body
                else changed.wait(lock);
            }
        }
    };
    auto inflate = [&] {
        const bool read = conversion.read(name, text, [&](std::size_t ready) {
            std::lock_guard<std::mutex> lock(mutex);
            available = ready;
            changed.notify_all();
        });
        std::lock_guard<std::mutex> lock(mutex);
        inflated = true;
        readable = read;
        failed = failed || !read;
        changed.notify_all();
    };
    {
        HelperThread helper(kSharedWorkRecords, [&] {
            inflate();
            gather();
        });
        if (!helper.started()) inflate();
        gather();
    }
    text.pop_back();  // the byte past the part that inflating keeps
    if (!failed) return true;
    cuts.clear();
    return readable;
}

// Converts one part. A large main part is worked on a stretch at a time by both
// threads (gatherStretches, writeStretches); the lines of any part are converted on both.
bool convertPart(PackageConversion& conversion, const DocxStyles& styles, const std::string& name) {
    std::string text;
    std::vector<std::size_t> cuts;
    std::deque<DocxPart> parts;
    const bool large = conversion.size(name) >= kSplitPartBytes;
    if (large && !gatherStretches(conversion, styles, name, text, cuts, parts)) return false;
    if (cuts.empty()) {
        // A small part, or one that is not cut into stretches: parsed whole, as one
        // stretch, so that what the gathering keeps points into text.
        parts.clear();
        XmlPart whole;
        if (!large && !conversion.read(name, text)) return false;
        if (!whole.parseStretch(text, 0, text.size(), false)) return conversion.damaged(name);
        parts.emplace_back(conversion, styles).gather(whole);
        cuts = {0, text.size()};
    }
    PartLines lines;
    for (DocxPart& part : parts) {
        lines.append(part.lines());
        for (const std::string& font : part.fonts()) conversion.noteFont(font);
    }
    if (lines.pieces() == 0) return true;
    std::vector<PieceResult> results;
    conversion.translate(name, lines, results);
    if (conversion.outcome().status != DocumentStatus::Converted) return false;

    const bool deflated = conversion.deflated(name);
    std::vector<DeflatedPiece> pieces;
    std::vector<std::string> plain;
    writeStretches(text, cuts, parts, results, deflated, pieces, plain);
    if (deflated) {
        conversion.replace(name, std::move(pieces));
    } else {
        std::string whole;
        for (const std::string& stretch : plain) whole += stretch;
        conversion.replace(name, std::move(whole));
    }
    return true;
}

}  // namespace

bool convertDocx(PackageConversion& conversion, const std::string& mainPart) {
    XmlPart types;
    if (!conversion.parse("[Content_Types].xml", types)) return false;
    const std::map<std::string, std::string> parts = partsByType(types);
    XmlPart stylesPart, fontsPart, themePart;
    bool hasStyles = false, hasFonts = false, hasTheme = false;
    if (!findPart(parts, kStylesType, conversion, stylesPart, hasStyles) ||
        !findPart(parts, kFontTableType, conversion, fontsPart, hasFonts) ||
        !findPart(parts, kThemeType, conversion, themePart, hasTheme))
        return false;
    const DocxStyles styles(hasStyles ? &stylesPart : nullptr, hasTheme ? &themePart : nullptr);
    const DocumentSettings& settings = conversion.settings();
    const FontCharset read = hasFonts ? declaredCharset(fontsPart, settings.font) : FontCharset{};
    const FontCharset write = hasFonts ? declaredCharset(fontsPart, settings.toFont) : FontCharset{};
    if (!conversion.openCharsets(read, write)) return false;

    std::vector<std::string> textParts{mainPart};
    for (const auto& [name, type] : parts)
        for (const char* textType : kTextPartTypes)
            if (type == textType && conversion.has(name)) textParts.push_back(name);
    for (const std::string& name : textParts)
        if (!convertPart(conversion, styles, name)) return false;
    return true;
}
