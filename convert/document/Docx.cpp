// Word documents: the runs (w:r) whose effective font is the one converted, in every part
// that holds text, through the inheritance of run properties, character style, paragraph
// style and document defaults.
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "convert/document/DocxProperties.h"
#include "convert/document/PackageConversion.h"

namespace {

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

bool isOneOf(const XmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (isNamed(node, name)) return true;
    return false;
}

template <std::size_t N>
bool isOneOf(const XmlNode* node, const char* const (&names)[N]) {
    for (const char* name : names)
        if (isNamed(node, name)) return true;
    return false;
}

// A run whose text is converted, with what it holds in order.
struct RunItem {
    bool piece;             // a piece of text; else a line break
    std::size_t index;      // the piece, in the part's pieces
    std::size_t begin, end;  // the break element
};
struct ConvertedRun {
    const XmlNode* run;
    std::vector<RunItem> items;
};
struct ConvertedParagraph {
    const XmlNode* paragraph;
    bool otherText = false;  // it holds text that is not converted
    bool converted = false;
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
    DocxPart(PackageConversion& conversion, const DocxStyles& styles, const XmlPart& part)
        : conversion_(conversion), styles_(styles), part_(part) {}

    void gather();
    std::string write(const std::vector<PieceResult>& results);
    const PartLines& lines() const { return lines_; }

private:
    void gatherParagraph(const XmlNode* paragraph);
    void gatherContent(const XmlNode* node, const std::string& paragraphStyle, ConvertedParagraph& into);
    void gatherRun(const XmlNode* run, const std::string& paragraphStyle, ConvertedParagraph& into);
    RunContents contentsOf(const XmlNode* run) const;
    void appendItemText(const XmlNode* item, std::string& text) const;
    const std::string& runProperties(std::size_t run);
    std::string paragraphProperties(const XmlNode* paragraph) const;

    PackageConversion& conversion_;
    const DocxStyles& styles_;
    const XmlPart& part_;
    PartLines lines_;
    std::vector<ConvertedRun> runs_;
    std::vector<std::size_t> pieceRun_;  // by piece: its run in runs_
    std::vector<ConvertedParagraph> paragraphList_;
    std::vector<std::optional<std::string>> properties_;  // by run, once written
};

void DocxPart::gather() {
    // Every paragraph, also those in text boxes and tables, in document order.
    forEachElement(part_.root(), [this](const XmlNode* node) {
        if (isNamed(node, "w:p")) gatherParagraph(node);
        return true;
    });
}

void DocxPart::gatherParagraph(const XmlNode* paragraph) {
    lines_.startParagraph();
    ConvertedParagraph into{paragraph};
    std::string style;
    if (const XmlNode* properties = firstChild(paragraph, "w:pPr"))
        if (const XmlNode* pStyle = firstChild(properties, "w:pStyle")) style = attributeText(pStyle, "w:val");
    gatherContent(paragraph, style, into);
    lines_.endLine();
    if (into.converted) paragraphList_.push_back(into);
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
        if (isOneOf(item, {"w:br", "w:cr"})) {
            contents.breaks = true;
        } else if (isOneOf(item, {"w:t", "w:tab"})) {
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
    const std::string face =
        contents.text.empty() ? std::string() : styles_.runFace(firstChild(run, "w:rPr"), paragraphStyle, contents.text);
    const bool inFont = !contents.text.empty() && conversion_.inFont(face);
    if (!contents.convertible || !inFont) {
        if (!contents.text.empty()) into.otherText = true;
        lines_.endLine();
        return;
    }
    const std::size_t runIndex = runs_.size();
    runs_.push_back({run, {}});
    bool newPiece = true;
    for (const XmlNode* item = firstChild(run); item; item = nextSibling(item)) {
        if (!isElement(item) || isOneOf(item, kMarks)) continue;
        if (isOneOf(item, {"w:br", "w:cr"})) {
            lines_.endLine();
            runs_.back().items.push_back({false, 0, part_.start(item), part_.end(item)});
            newPiece = true;
            continue;
        }
        std::string text;
        appendItemText(item, text);
        if (newPiece) {
            runs_.back().items.push_back({true, lines_.pieces, 0, 0});
            pieceRun_.push_back(runIndex);
        }
        lines_.add(text, newPiece);
        newPiece = false;
    }
    into.converted = true;
}

const std::string& DocxPart::runProperties(std::size_t run) {
    if (properties_.size() < runs_.size()) properties_.resize(runs_.size());
    if (!properties_[run]) {
        const DocumentSettings& settings = conversion_.settings();
        properties_[run] = convertedRunProperties(part_, firstChild(runs_[run].run, "w:rPr"), settings.toFont,
                                                  settings.render, settings.markRightToLeft);
    }
    return *properties_[run];
}

std::string DocxPart::write(const std::vector<PieceResult>& results) {
    PartEdits edits;
    const std::string& text = part_.text();
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        const ConvertedRun& run = runs_[k];
        std::string replacement;
        for (const RunItem& item : run.items) {
            // A piece takes the run whose text it shows: its start tag and properties.
            const std::size_t owner = item.piece ? pieceRun_[results[item.index].origin] : k;
            if (item.piece && results[item.index].text.empty()) continue;
            const XmlNode* node = runs_[owner].run;
            replacement.append(text, part_.start(node), part_.startTagEnd(node) - part_.start(node));
            replacement += runProperties(owner);
            if (item.piece)
                appendRunText(results[item.index].text, replacement);
            else
                replacement.append(text, item.begin, item.end - item.begin);
            replacement += "</w:r>";
        }
        edits.replace(part_.start(run.run), part_.end(run.run), std::move(replacement));
    }
    if (conversion_.settings().markRightToLeft) {
        for (const ConvertedParagraph& paragraph : paragraphList_) {
            if (paragraph.otherText) continue;
            const XmlNode* properties = firstChild(paragraph.paragraph, "w:pPr");
            if (properties != nullptr)
                edits.replace(part_.start(properties), part_.end(properties),
                              rightToLeftParagraph(part_, properties));
            else
                edits.replace(part_.startTagEnd(paragraph.paragraph), part_.startTagEnd(paragraph.paragraph),
                              rightToLeftParagraph(part_, nullptr));
        }
    }
    return edits.apply(text);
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
    for (const std::string& name : textParts) {
        XmlPart part;
        if (!conversion.parse(name, part)) return false;
        DocxPart docx(conversion, styles, part);
        docx.gather();
        if (docx.lines().pieces == 0) continue;
        std::vector<PieceResult> results;
        conversion.translate(name, docx.lines(), results);
        if (conversion.outcome().status != DocumentStatus::Converted) return false;
        conversion.replace(name, docx.write(results));
    }
    return true;
}
