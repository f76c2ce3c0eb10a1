// OpenDocument text: the text whose effective font is the one converted, in content.xml
// (body, tables, notes, frames) and in styles.xml (headers and footers), through the
// span's style, the paragraph style and its parents, and the default style. Each
// converted stretch gets an automatic style of its own with the new font.
#include <map>
#include <set>

#include "convert/document/PackageConversion.h"

namespace {

constexpr char kContent[] = "content.xml";
constexpr char kStyles[] = "styles.xml";
constexpr char kManifest[] = "META-INF/manifest.xml";
// Bound on how many parent links a style lookup follows. A chain of style parents that loops back
// on itself ends after 32 steps instead of running forever.
constexpr std::size_t kDeepestStyles = 32;

// Elements that mark a place in a paragraph and show nothing.
constexpr const char* kMarks[] = {
    "text:soft-page-break", "text:bookmark",      "text:bookmark-start", "text:bookmark-end",
    "text:reference-mark",  "text:reference-mark-start", "text:reference-mark-end",
    "text:change",          "text:change-start",  "text:change-end",     "office:annotation-end",
    "text:toc-mark",        "text:toc-mark-start", "text:toc-mark-end",  "text:alphabetical-index-mark",
    "text:alphabetical-index-mark-start", "text:alphabetical-index-mark-end"};
// The children of these elements are walked as part of the paragraph's own text. Only text:span
// adds a style that font lookup consults.
constexpr const char* kContainers[] = {"text:a", "text:meta", "text:span"};

// Indexes the per-style font arrays below. kOdtSlots is the count of slots (two). Asian fonts get
// no slot, so they play no part in deciding which text is in the font.
enum OdtSlot { kWestern, kComplex, kOdtSlots };
// Parallel to kFamilyAttributes and indexed by OdtSlot. For a slot, a font-face name is preferred
// over a plain family.
constexpr const char* kFontNameAttributes[] = {"style:font-name", "style:font-name-complex"};
constexpr const char* kFamilyAttributes[] = {"fo:font-family", "style:font-family-complex"};
// Every font attribute a derived text style drops before it sets the new font. This covers the
// Asian variants too, so no old font survives in any script.
constexpr const char* kAllFontAttributes[] = {
    "style:font-name", "style:font-name-complex", "style:font-name-asian", "fo:font-family",
    "style:font-family-complex", "style:font-family-asian", "style:font-charset",
    "style:font-charset-complex", "style:font-charset-asian", "style:font-family-generic",
    "style:font-family-generic-complex", "style:font-family-generic-asian", "style:font-pitch",
    "style:font-pitch-complex", "style:font-pitch-asian", "style:font-style-name",
    "style:font-style-name-complex", "style:font-style-name-asian"};
// Complex-script twins of weight, slant and size: LibreOffice draws Arabic with these.
constexpr std::pair<const char*, const char*> kComplexTwins[] = {
    {"fo:font-weight", "style:font-weight-complex"},
    {"fo:font-style", "style:font-style-complex"},
    {"fo:font-size", "style:font-size-complex"}};

// Strips one pair of matching quotes. "'Arial'" becomes Arial, but "'Arial" and a lone quote stay
// as they are, because both ends must be the same quote character.
std::string unquoted(std::string family) {
    if (family.size() >= 2 && (family[0] == '\'' || family[0] == '"') && family.back() == family[0])
        return family.substr(1, family.size() - 2);
    return family;
}

// Writes the attribute with a leading space, so results can be appended one after another inside a
// start tag.
std::string attributeXml(std::string_view name, const std::string& value) {
    std::string out = " ";
    out.append(name.data(), name.size());
    out += "=\"";
    appendEscaped(value, out, true);
    return out + "\"";
}

// The element as it is, its start tag written anew: without the attributes skip names,
// with extra added.
std::string withAttributes(const XmlPart& part, const XmlNode* node, const std::set<std::string>& skip,
                           const std::string& extra) {
    // The start tag is rebuilt from the decoded attribute values, which are escaped again by
    // attributeXml.
    std::string out = "<" + std::string(nameOf(node));
    for (const XmlAttribute& a : attributesOf(node)) {
        const std::string name(a.name);
        if (skip.count(name) == 0) out += attributeXml(name, decodeEntities(a.value));
    }
    out += extra;
    const std::size_t tagEnd = part.startTagEnd(node), end = part.end(node);
    // tagEnd lies just past the start tag's '>', so a '/' two bytes back means the element is
    // empty. Otherwise the original '>', the children and the end tag are copied byte for byte.
    if (part.text()[tagEnd - 2] == '/') return out + "/>";
    return out + part.text().substr(tagEnd - 1, end - tagEnd + 1);
}

struct FontFace {
    std::string family;
    FontCharset charset;
};

// One style as read. face holds a family name already resolved through the font faces when the
// style was read. parent is the style:parent-style-name, which is empty at the top of a chain.
struct OdtStyle {
    const XmlPart* part = nullptr;
    const XmlNode* node = nullptr;
    std::string parent;
    std::optional<std::string> face[kOdtSlots];  // a font-face name or a family
    std::optional<std::string> textAlign;        // a paragraph style's fo:text-align
    bool automatic = false;
};

// The fonts and styles one part sees: its own font faces and automatic styles, and the
// common and default styles of styles.xml.
class OdtStyles {
public:
    // Font faces are keyed by style:name. The family comes from svg:font-family, or from the
    // face's name when that is missing. Only x-symbol marks a symbol font; anything else keeps the
    // "ansi" default. emplace keeps the first face read under a name.
    void readFaces(const XmlPart& part) {
        const XmlNode* decls = firstChild(part.root(), "office:font-face-decls");
        if (decls == nullptr) return;
        for (const XmlNode* face = firstChild(decls); face; face = nextSibling(face)) {
            if (!isNamed(face, "style:font-face")) continue;
            FontFace font{unquoted(attributeText(face, "svg:font-family")), {}};
            if (font.family.empty()) font.family = attributeText(face, "style:name");
            if (attributeText(face, "style:font-charset") == "x-symbol") font.charset = {"symbol"};
            faces_.emplace(attributeText(face, "style:name"), font);
        }
    }
    // Styles are keyed "family:name", and default styles are keyed "default:family". Assignment
    // means a style read later replaces an earlier one with the same key. Font names resolve
    // through the faces read so far, so readFaces must come first.
    void readStyles(const XmlPart& part, const char* container, bool automatic) {
        const XmlNode* styles = firstChild(part.root(), container);
        if (styles == nullptr) return;
        for (const XmlNode* node = firstChild(styles); node; node = nextSibling(node)) {
            const bool defaultStyle = isNamed(node, "style:default-style");
            if (!defaultStyle && !isNamed(node, "style:style")) continue;
            OdtStyle style;
            style.part = &part;
            style.node = node;
            style.automatic = automatic;
            style.parent = attributeText(node, "style:parent-style-name");
            if (const XmlNode* text = firstChild(node, "style:text-properties")) {
                for (int slot = 0; slot < kOdtSlots; ++slot) {
                    std::string_view value;
                    if (findAttribute(text, kFontNameAttributes[slot], value))
                        style.face[slot] = faceFamily(decodeEntities(value));
                    else if (findAttribute(text, kFamilyAttributes[slot], value))
                        style.face[slot] = unquoted(decodeEntities(value));
                }
            }
            if (const XmlNode* paragraph = firstChild(node, "style:paragraph-properties")) {
                std::string_view value;
                if (findAttribute(paragraph, "fo:text-align", value)) style.textAlign = std::string(value);
            }
            const std::string family = attributeText(node, "style:family");
            // For example, a default paragraph style becomes "default:paragraph", which is the key
            // that find("default", "paragraph") builds.
            const std::string key = defaultStyle ? "default:" + family : family + ":" + attributeText(node, "style:name");
            styles_[key] = style;
            // Every style name is collected, whatever its family, so that generated names avoid
            // all of them.
            names_.insert(attributeText(node, "style:name"));
        }
    }
    // The family of a font face by its name; the name itself when it is not declared.
    std::string faceFamily(const std::string& name) const {
        const auto face = faces_.find(name);
        return face != faces_.end() ? face->second.family : name;
    }
    // Returns the first face whose family matches, in face-name order. A family no face declares
    // gets the default "ansi".
    FontCharset charsetOf(const std::string& family) const {
        for (const auto& [name, face] : faces_)
            if (sameFace(face.family, family)) return face.charset;
        return {};
    }
    const OdtStyle* find(const std::string& family, const std::string& name) const {
        const auto style = styles_.find(family + ":" + name);
        return style != styles_.end() ? &style->second : nullptr;
    }
    // The font of text in the spans (innermost last) of a paragraph with this style.
    std::string face(const std::vector<std::string>& spans, const std::string& paragraphStyle, bool complex) const {
        const int slot = complex ? kComplex : kWestern;
        for (auto span = spans.rbegin(); span != spans.rend(); ++span)
            if (auto value = chainFace("text", *span, slot)) return *value;
        if (auto value = chainFace("paragraph", paragraphStyle, slot)) return *value;
        const OdtStyle* fallback = find("default", "paragraph");
        return fallback != nullptr && fallback->face[slot] ? *fallback->face[slot] : std::string();
    }
    bool named(const std::string& name) const { return names_.count(name) != 0; }
    // The alignment of a paragraph with this style: fo:text-align, empty for none.
    std::string textAlign(std::string name) const {
        for (std::size_t depth = 0; depth < kDeepestStyles && !name.empty(); ++depth) {
            const OdtStyle* style = find("paragraph", name);
            if (style == nullptr) break;
            if (style->textAlign) return *style->textAlign;
            name = style->parent;
        }
        const OdtStyle* fallback = find("default", "paragraph");
        return fallback != nullptr && fallback->textAlign ? *fallback->textAlign : std::string();
    }

private:
    // Ends at the first style in the chain that sets the slot. It also ends at a name with no
    // style of this family, or when the depth limit is reached.
    std::optional<std::string> chainFace(const std::string& family, std::string name, int slot) const {
        for (std::size_t depth = 0; depth < kDeepestStyles && !name.empty(); ++depth) {
            const OdtStyle* style = find(family, name);
            if (style == nullptr) break;
            if (style->face[slot]) return style->face[slot];
            name = style->parent;
        }
        return std::nullopt;
    }

    std::map<std::string, FontFace> faces_;
    std::map<std::string, OdtStyle> styles_;
    std::set<std::string> names_;
};

// Byte offsets in the part's text. These run from the start of the first text node, space or tab
// of a piece to the end of its last one, and write() replaces exactly this range.
struct Stretch {
    std::size_t begin, end;   // the text nodes and spaces in the part
    std::string span;         // the innermost span's style, or none
};

// otherText marks a paragraph that also holds text outside the converted font, or a note, frame or
// field. Such a paragraph keeps its direction.
struct Paragraph {
    const XmlNode* node;
    bool otherText = false;
};

// Collects the stretches of one part whose font is the one converted, then rewrites that part. It
// adds derived styles and, when needed, a font-face declaration. gather() must run before write().
class OdtPart {
public:
    OdtPart(PackageConversion& conversion, const OdtStyles& styles, const XmlPart& part, std::set<std::string>& names)
        : conversion_(conversion), styles_(styles), part_(part), names_(names) {}

    void gather(const XmlNode* from);
    std::string write(const std::vector<PieceResult>& results);
    const PartLines& lines() const { return lines_; }

private:
    void gatherParagraph(const XmlNode* paragraph);
    void gatherContent(const XmlNode* node, std::vector<std::string>& spans, const std::string& style,
                       Paragraph& into);
    void addText(const XmlNode* item, std::string_view text, const std::vector<std::string>& spans,
                 const std::string& style, Paragraph& into);
    std::string textStyle(const std::string& span);
    std::string paragraphStyle(const XmlNode* paragraph);
    std::string newName(const char* prefix);
    std::string fontFaceName();

    PackageConversion& conversion_;
    const OdtStyles& styles_;
    const XmlPart& part_;
    // Shared between the content and styles parts so that no generated name is handed out twice.
    std::set<std::string>& names_;  // style names taken, in both parts
    PartLines lines_;
    std::vector<Stretch> stretches_;  // by piece
    std::vector<Paragraph> converted_;
    // When the next text has this parent and the line is still open, it extends the current piece
    // rather than starting one.
    const XmlNode* lastParent_ = nullptr;  // the stretch being gathered continues there
    std::map<std::string, std::string> textStyles_;  // derived, by the span's style
    std::string newStyles_;
    std::string faceName_;
    bool declareFace_ = false;
};

void OdtPart::gather(const XmlNode* from) {
    forEachElement(from, [this](const XmlNode* node) {
        if (isNamed(node, "text:p") || isNamed(node, "text:h")) gatherParagraph(node);
        return true;
    });
}

// Resetting lastParent_ makes a paragraph's first text start a new piece. A paragraph is
// remembered for direction marking only if it added pieces.
void OdtPart::gatherParagraph(const XmlNode* paragraph) {
    lines_.startParagraph();
    lastParent_ = nullptr;
    Paragraph into{paragraph};
    const std::size_t before = lines_.pieces();
    std::vector<std::string> spans;
    gatherContent(paragraph, spans, attributeText(paragraph, "text:style-name"), into);
    lines_.endLine();
    if (lines_.pieces() > before) converted_.push_back(into);
}

void OdtPart::gatherContent(const XmlNode* node, std::vector<std::string>& spans, const std::string& style,
                            Paragraph& into) {
    for (const XmlNode* child = firstChild(node); child; child = nextSibling(child)) {
        if (isText(child)) {
            std::string text;
            appendNodeText(child, text);
            addText(child, text, spans, style, into);
        } else if (isNamed(child, "text:s")) {
            const std::string count = attributeText(child, "text:c");
            // A missing text:c means one space, and a value strtol cannot read yields 0. The clamp
            // makes both at least 1 and caps huge counts: c="3" gives 3 spaces, c="0" gives 1.
            const long spaces = count.empty() ? 1 : std::strtol(count.c_str(), nullptr, 10);
            addText(child, std::string(static_cast<std::size_t>(std::clamp(spaces, 1L, 65535L)), ' '), spans, style,
                    into);
        } else if (isNamed(child, "text:tab")) {
            addText(child, "\t", spans, style, into);
        } else if (isNamed(child, "text:line-break")) {
            lines_.endLine();
            lastParent_ = nullptr;
        } else if (isOneOf(child, kMarks) || !isElement(child)) {
            lastParent_ = nullptr;  // a new piece after it, the same line
        } else if (isOneOf(child, kContainers)) {
            const bool span = isNamed(child, "text:span");
            if (span) spans.push_back(attributeText(child, "text:style-name"));
            // Resetting before and after the recursion keeps the text inside a container and the
            // text around it in separate pieces, since their byte ranges are not contiguous.
            lastParent_ = nullptr;
            gatherContent(child, spans, style, into);
            lastParent_ = nullptr;
            if (span) spans.pop_back();
        } else {
            // Notes, frames, fields: the text in the font stops there.
            lines_.endLine();
            lastParent_ = nullptr;
            into.otherText = true;
        }
    }
}

void OdtPart::addText(const XmlNode* item, std::string_view text, const std::vector<std::string>& spans,
                      const std::string& style, Paragraph& into) {
    if (text.empty()) return;
    // The font is chosen per text node, in the complex-script slot when the text holds Arabic,
    // Hebrew or a similar script. The same span can therefore be converted for one script and not
    // for the other.
    const std::string face = styles_.face(spans, style, holdsComplexScript(text));
    conversion_.noteFont(face);
    // Text in any other font ends the line so that converted text never joins across it. It also
    // bars the paragraph from direction marking.
    if (!sameFace(face, conversion_.settings().font)) {
        lines_.endLine();
        lastParent_ = nullptr;
        into.otherText = true;
        return;
    }
    const XmlNode* parent = parentOf(item);
    // Consecutive items under one parent merge into a single stretch. For example, "Hello", a
    // text:s and "world" inside the same span become one byte range.
    const bool newPiece = parent != lastParent_ || !lines_.inLine();
    if (newPiece) stretches_.push_back({part_.start(item), part_.end(item), spans.empty() ? "" : spans.back()});
    else stretches_.back().end = part_.end(item);
    lines_.add(text, newPiece);
    lastParent_ = parent;
}

// Tries prefix1, prefix2 and so on. It takes the first name that no style this part sees already
// uses and that no other part has been given.
std::string OdtPart::newName(const char* prefix) {
    for (std::size_t n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!styles_.named(name) && names_.insert(name).second) return name;
    }
}

// The font face of the new font in this part: declared already, or declared now.
std::string OdtPart::fontFaceName() {
    if (!faceName_.empty()) return faceName_;
    const std::string& font = conversion_.settings().toFont;
    if (const XmlNode* decls = firstChild(part_.root(), "office:font-face-decls")) {
        for (const XmlNode* face = firstChild(decls); face; face = nextSibling(face)) {
            if (isNamed(face, "style:font-face") &&
                sameFace(unquoted(attributeText(face, "svg:font-family")), font))
                return faceName_ = attributeText(face, "style:name");
        }
    }
    declareFace_ = true;
    return faceName_ = font;
}

// An automatic text style for converted text in a span of this style: the span's own
// properties when it is automatic (automatic styles have no heirs), with the new font.
std::string OdtPart::textStyle(const std::string& span) {
    const auto known = textStyles_.find(span);
    if (known != textStyles_.end()) return known->second;
    const DocumentSettings& settings = conversion_.settings();
    const std::string name = newName("Vx");
    const std::string face = fontFaceName();
    std::string properties;
    std::string parent = span;
    const OdtStyle* style = span.empty() ? nullptr : styles_.find("text", span);
    std::map<std::string, std::string> attributes;
    // Requiring the same part keeps the style from copying nodes of the other part, whose
    // automatic styles this part cannot reference.
    if (style != nullptr && style->automatic && style->part == &part_) {
        parent = style->parent;
        if (const XmlNode* text = firstChild(style->node, "style:text-properties"))
            for (const XmlAttribute& a : attributesOf(text)) attributes[std::string(a.name)] = decodeEntities(a.value);
    }
    for (const char* font : kAllFontAttributes) attributes.erase(font);
    for (const char* slot : {"style:font-name", "style:font-name-complex", "style:font-name-asian"})
        attributes[slot] = face;
    // For example, a copied fo:font-weight="bold" with no style:font-weight-complex gains
    // style:font-weight-complex="bold". An existing twin is left unchanged.
    if (settings.markRightToLeft)
        for (const auto& [plain, twin] : kComplexTwins)
            if (attributes.count(plain) && !attributes.count(twin)) attributes[twin] = attributes[plain];
    // Attributes come out in the map's sorted name order, not in their original order.
    for (const auto& [attribute, value] : attributes) properties += attributeXml(attribute, value);
    newStyles_ += "<style:style" + attributeXml("style:name", name) + " style:family=\"text\"" +
                  (parent.empty() ? "" : attributeXml("style:parent-style-name", parent)) +
                  "><style:text-properties" + properties + "/></style:style>";
    return textStyles_[span] = name;
}

// An automatic paragraph style laid out right to left, from the paragraph's own.
std::string OdtPart::paragraphStyle(const XmlNode* paragraph) {
    const std::string current = attributeText(paragraph, "text:style-name");
    const std::string name = newName("VxP");
    const OdtStyle* style = current.empty() ? nullptr : styles_.find("paragraph", current);
    // LibreOffice puts a paragraph aligned to its start, or to the left, at the left
    // whatever its direction; a right-to-left one it shows at the right is aligned to the
    // end, as LibreOffice itself writes it.
    const std::string align = styles_.textAlign(current);
    // A paragraph with no alignment, or aligned to start or left, is set to "end". Right, center,
    // end and justify keep what they already have.
    const bool toTheEnd = align.empty() || align == "start" || align == "left";
    const std::string rightToLeft =
        std::string(" style:writing-mode=\"rl-tb\"") + (toTheEnd ? " fo:text-align=\"end\"" : "");
    // An automatic style of this part is copied under the new name: its attributes, including
    // family and parent, are kept. Its paragraph properties lose writing-mode (and text-align when
    // replaced) and gain the right-to-left pair. Other children are copied verbatim.
    if (style != nullptr && style->automatic && style->part == &part_) {
        std::string copy = "<style:style" + attributeXml("style:name", name);
        for (const XmlAttribute& a : attributesOf(style->node))
            if (a.name != "style:name") copy += attributeXml(a.name, decodeEntities(a.value));
        copy += ">";
        bool placed = false;
        for (const XmlNode* child = firstChild(style->node); child; child = nextSibling(child)) {
            if (isNamed(child, "style:paragraph-properties")) {
                std::set<std::string> replaced{"style:writing-mode"};
                if (toTheEnd) replaced.insert("fo:text-align");
                copy += withAttributes(part_, child, replaced, rightToLeft);
                placed = true;
            } else {
                copy += part_.bytes(child);
            }
        }
        if (!placed) copy += "<style:paragraph-properties" + rightToLeft + "/>";
        newStyles_ += copy + "</style:style>";
    } else {
        // Any other style, or none at all, becomes the parent of a new style holding only the
        // right-to-left properties.
        newStyles_ += "<style:style" + attributeXml("style:name", name) + " style:family=\"paragraph\"" +
                      (current.empty() ? "" : attributeXml("style:parent-style-name", current)) +
                      "><style:paragraph-properties" + rightToLeft + "/></style:style>";
    }
    return name;
}

// Text as ODF holds it: a space after a space, or first, as text:s, tabs as text:tab.
void appendOdfText(const std::string& text, std::string& out) {
    std::size_t spaces = 0;
    auto flush = [&] {
        if (spaces > 0) out += spaces == 1 ? "<text:s/>" : "<text:s text:c=\"" + std::to_string(spaces) + "\"/>";
        spaces = 0;
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == ' ' && k > 0 && text[k - 1] != ' ' && text[k - 1] != '\t') {
            out += ' ';
        } else if (c == ' ') {
            ++spaces;
            continue;
        } else {
            flush();
            if (c == '\t')
                out += "<text:tab/>";
            else
                appendEscaped(std::string_view(&text[k], 1), out);
            continue;
        }
        flush();
    }
    flush();
}

// Where a container's end tag starts, or where a missing one goes; written by edits.
void addToContainer(const XmlPart& part, const char* container, const char* before, const std::string& content,
                    PartEdits& edits) {
    if (content.empty()) return;
    const std::string name(container);
    if (const XmlNode* node = firstChild(part.root(), container)) {
        const std::size_t tagEnd = part.startTagEnd(node), end = part.end(node);
        if (part.text()[tagEnd - 2] == '/')
            edits.replace(part.start(node), end, "<" + name + ">" + content + "</" + name + ">");
        else
            edits.replace(end - name.size() - 3, end - name.size() - 3, content);
        return;
    }
    const XmlNode* next = firstChild(part.root(), before);
    const std::size_t at = next != nullptr ? part.start(next) : part.startTagEnd(part.root());
    edits.replace(at, at, "<" + name + ">" + content + "</" + name + ">");
}

// results holds one result per stretch, in order. origin names the stretch whose span style the
// result's text takes. An empty result deletes its stretch.
std::string OdtPart::write(const std::vector<PieceResult>& results) {
    PartEdits edits;
    std::string replacement;
    for (std::size_t k = 0; k < stretches_.size(); ++k) {
        const PieceResult& result = results[k];
        replacement.clear();
        if (!result.text.empty()) {
            // textStyle runs here, so newStyles_ and declareFace_ are complete only after this
            // loop. The face declaration and the automatic styles must therefore be added after
            // it.
            replacement += "<text:span text:style-name=\"" + textStyle(stretches_[result.origin].span) + "\">";
            appendOdfText(result.text, replacement);
            replacement += "</text:span>";
        }
        edits.replace(stretches_[k].begin, stretches_[k].end, replacement);
    }
    // Only paragraphs whose whole text was converted get a right-to-left style.
    if (conversion_.settings().markRightToLeft) {
        for (const Paragraph& paragraph : converted_) {
            if (paragraph.otherText) continue;
            const std::string style = attributeXml("text:style-name", paragraphStyle(paragraph.node));
            std::string_view value;
            const std::size_t tagEnd = part_.startTagEnd(paragraph.node);
            if (findAttribute(paragraph.node, "text:style-name", value)) {
                // The attribute's value, quotes and name: from the name to past the closing quote.
                const std::size_t valueStart = static_cast<std::size_t>(value.data() - part_.text().data());
                const std::size_t nameStart = part_.text().rfind("text:style-name", valueStart);
                // The replaced range starts at the space before text:style-name and ends past the
                // closing quote of its value. The new attribute brings its own leading space.
                edits.replace(nameStart - 1, valueStart + value.size() + 1, style);
            } else {
                // Without a style attribute, the new one goes just before "/>" or ">".
                const std::size_t at = tagEnd - (part_.text()[tagEnd - 2] == '/' ? 2 : 1);
                edits.replace(at, at, style);
            }
        }
    }
    if (declareFace_) {
        const std::string& font = conversion_.settings().toFont;
        addToContainer(part_, "office:font-face-decls", "office:automatic-styles",
                       "<style:font-face" + attributeXml("style:name", font) +
                           attributeXml("svg:font-family", "'" + font + "'") + "/>",
                       edits);
    }
    addToContainer(part_, "office:automatic-styles", "office:body", newStyles_, edits);
    return edits.apply(part_.text());
}

// A manifest mentioning encryption-data counts as encrypted. A package with no manifest counts as
// not encrypted.
bool encrypted(PackageConversion& conversion) {
    if (!conversion.has(kManifest)) return false;
    std::string manifest;
    return conversion.read(kManifest, manifest) && manifest.find("encryption-data") != std::string::npos;
}

}  // namespace

// Converts content.xml's body, then styles.xml's master pages (headers and footers). It stops with
// false on an encrypted package, a missing or unparsable part, a character set that cannot be
// opened, or a translation that is not Converted.
bool convertOdt(PackageConversion& conversion) {
    if (encrypted(conversion)) {
        conversion.outcome().status = DocumentStatus::Encrypted;
        return false;
    }
    if (!conversion.has(kContent)) {
        conversion.outcome().status = DocumentStatus::MissingMainPart;
        conversion.outcome().detail = kContent;
        return false;
    }
    XmlPart content, styles;
    const bool hasStyles = conversion.has(kStyles);
    if (!conversion.parse(kContent, content) || (hasStyles && !conversion.parse(kStyles, styles))) return false;

    // Each part sees its own faces and automatic styles, and the common styles.
    OdtStyles contentStyles, stylesStyles;
    // Both views read styles.xml first. Content's automatic styles, read afterwards, then replace
    // any same-key entries, while a face name declared in both parts keeps styles.xml's family.
    for (OdtStyles* seen : {&contentStyles, &stylesStyles}) {
        if (hasStyles) {
            seen->readFaces(styles);
            seen->readStyles(styles, "office:styles", false);
        }
    }
    contentStyles.readFaces(content);
    contentStyles.readStyles(content, "office:automatic-styles", true);
    if (hasStyles) stylesStyles.readStyles(styles, "office:automatic-styles", true);

    const DocumentSettings& settings = conversion.settings();
    // Both character sets are found through the content view, which holds the faces of both parts.
    if (!conversion.openCharsets(contentStyles.charsetOf(settings.font), contentStyles.charsetOf(settings.toFont)))
        return false;

    std::set<std::string> names;
    struct Work {
        const char* name;
        const XmlPart* part;
        const OdtStyles* styles;
        const char* from;
    };
    const Work parts[] = {{kContent, &content, &contentStyles, "office:body"},
                          {kStyles, &styles, &stylesStyles, "office:master-styles"}};
    for (const Work& work : parts) {
        if (work.part == &styles && !hasStyles) continue;
        const XmlNode* from = firstChild(work.part->root(), work.from);
        if (from == nullptr) continue;
        OdtPart odt(conversion, *work.styles, *work.part, names);
        odt.gather(from);
        // A part with nothing in the converted font is left exactly as it was.
        if (odt.lines().pieces() == 0) continue;
        std::vector<PieceResult> results;
        conversion.translate(work.name, odt.lines(), results);
        if (conversion.outcome().status != DocumentStatus::Converted) return false;
        // The part's text is replaced only after its translation has ended as Converted.
        conversion.replace(work.name, odt.write(results));
    }
    return true;
}
