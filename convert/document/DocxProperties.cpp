/*
 * Works out which font face a Word run is shown in and how a paragraph is aligned, and rewrites
 * w:rPr and w:pPr for converted text. DocxStyles reads the theme's major and minor faces and the
 * styles part once. Its lookups take the first value set in this order: direct properties, then
 * the basedOn chains of styles, then the document defaults. The converted* functions rebuild
 * property elements through OrderedChildren. OrderedChildren keeps element children as raw bytes
 * and puts replacements at their rank in the schema order.
 */
#include "convert/document/DocxProperties.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Word reads the children of w:rPr and w:pPr in this order only; new ones go in their place.
constexpr const char* kRunPropertyOrder[] = {
    "w:rStyle", "w:rFonts",   "w:b",        "w:bCs",       "w:i",      "w:iCs",       "w:caps",
    "w:smallCaps", "w:strike", "w:dstrike", "w:outline",   "w:shadow", "w:emboss",    "w:imprint",
    "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", "w:color", "w:spacing",   "w:w",
    "w:kern",   "w:position", "w:sz",       "w:szCs",      "w:highlight", "w:u",      "w:effect",
    "w:bdr",    "w:shd",      "w:fitText",  "w:vertAlign", "w:rtl",    "w:cs",        "w:em",
    "w:lang",   "w:eastAsianLayout", "w:specVanish", "w:oMath", "w:rPrChange"};
constexpr const char* kParagraphPropertyOrder[] = {
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl",
    "w:numPr", "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens",
    "w:kinsoku", "w:wordWrap", "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE",
    "w:autoSpaceDN", "w:bidi", "w:adjustRightInd", "w:snapToGrid", "w:spacing", "w:ind",
    "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc", "w:textDirection",
    "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
    "w:sectPr", "w:pPrChange"};

// Both arrays are indexed by FontSlot, so the face attribute and the theme attribute of one slot
// share an index.
constexpr const char* kFaceAttributes[kFontSlots] = {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"};
constexpr const char* kThemeAttributes[kFontSlots] = {"w:asciiTheme", "w:hAnsiTheme", "w:eastAsiaTheme",
                                                      "w:cstheme"};
// Complex-script twins of the properties that bold, slant and size a run.
constexpr std::pair<const char*, const char*> kComplexTwins[] = {
    {"w:b", "w:bCs"}, {"w:i", "w:iCs"}, {"w:sz", "w:szCs"}};
// Limits how many basedOn links a lookup follows. A chain that loops back on itself stops after 32
// styles instead of never.
constexpr std::size_t kDeepestStyles = 32;

// The children of a properties element in schema order, new ones put in their place.
class OrderedChildren {
public:
    // Keeps only element children, each as its name and the bytes part.bytes returns for it. A
    // null properties element gives an empty list.
    template <std::size_t N>
    OrderedChildren(const XmlPart& part, const XmlNode* properties, const char* const (&order)[N])
        : order_(order, order + N) {
        if (properties == nullptr) return;
        for (const XmlNode* child = firstChild(properties); child; child = nextSibling(child))
            if (isElement(child)) children_.push_back({std::string(nameOf(child)), std::string(part.bytes(child))});
    }

    // The pointer is into children_, so a later insert or remove can invalidate it. When several
    // children share the name, the first one wins.
    const std::string* find(const std::string& name) const {
        for (const auto& child : children_)
            if (child.name == name) return &child.bytes;
        return nullptr;
    }
    // Drops every child of that name, so callers remove before they insert and are left with
    // exactly one.
    void remove(const std::string& name) {
        children_.erase(std::remove_if(children_.begin(), children_.end(),
                                       [&](const Child& c) { return c.name == name; }),
                        children_.end());
    }
    // Before the first child that comes after it in the order.
    void insert(const std::string& name, std::string bytes) {
        // Names that are not listed rank last. Example in the run order: with children w:b (rank
        // 2) and w:sz (rank 23), inserting w:i (rank 4) lands before w:sz. A name of equal rank
        // goes after the ones already there, and a listed name goes before the first unlisted
        // child.
        const std::size_t rank = rankOf(name);
        auto at = std::find_if(children_.begin(), children_.end(),
                               [&](const Child& c) { return rankOf(c.name) > rank; });
        children_.insert(at, {name, std::move(bytes)});
    }
    // Children come out in stored order with their bytes unchanged. With no children the result is
    // just an opening tag followed by a closing tag.
    std::string write(const char* element) const {
        std::string out = std::string("<") + element + ">";
        for (const auto& child : children_) out += child.bytes;
        return out + "</" + element + ">";
    }

private:
    struct Child {
        std::string name;
        std::string bytes;
    };
    // Returns the index in the order array, or the array's size for a name not listed, which puts
    // unknown children after all known ones.
    std::size_t rankOf(const std::string& name) const {
        const auto at = std::find(order_.begin(), order_.end(), name);
        return at == order_.end() ? order_.size() : static_cast<std::size_t>(at - order_.begin());
    }

    std::vector<std::string> order_;
    std::vector<Child> children_;
};

// w:b, w:rtl and their kind: on unless w:val turns them off.
bool isOn(const XmlNode* element) {
    std::string_view value;
    if (!findAttribute(element, "w:val", value)) return true;
    return value != "0" && value != "false" && value != "off";
}

// Begins with a space so it can follow the element name directly. The value goes through
// appendEscaped before the closing quote is added.
std::string quotedAttribute(const char* name, const std::string& value) {
    std::string out = std::string(" ") + name + "=\"";
    appendEscaped(value, out, true);
    return out + "\"";
}

}  // namespace

// The theme must be read before the styles, because readFonts, called for every style below, maps
// theme font names through themeFaces_.
DocxStyles::DocxStyles(const XmlPart* styles, const XmlPart* theme) {
    if (theme != nullptr) {
        // a:fontScheme holds a:majorFont and a:minorFont, each with a:latin, a:ea, a:cs.
        forEachElement(theme->root(), [this](const XmlNode* node) {
            const bool major = isNamed(node, "a:majorFont");
            if (!major && !isNamed(node, "a:minorFont")) return true;
            const std::string kind = major ? "major" : "minor";
            // Keys join the kind and the slot name, such as minorHAnsi or majorBidi, which are the
            // names w:rFonts theme attributes hold. a:latin supplies both the Ascii and the HAnsi
            // faces.
            const std::pair<const char*, const char*> scripts[] = {
                {"a:latin", "Ascii"}, {"a:latin", "HAnsi"}, {"a:ea", "EastAsia"}, {"a:cs", "Bidi"}};
            for (const auto& [element, name] : scripts)
                if (const XmlNode* font = firstChild(node, element))
                    themeFaces_[kind + name] = attributeText(font, "typeface");
            return false;
        });
    }
    if (styles == nullptr) return;
    // Only direct children of the styles root are read. Each w:style records its fonts, its
    // paragraph properties and its basedOn link.
    for (const XmlNode* node = firstChild(styles->root()); node; node = nextSibling(node)) {
        if (isNamed(node, "w:docDefaults")) {
            if (const XmlNode* defaults = firstChild(node, "w:rPrDefault"))
                defaults_ = readFonts(firstChild(defaults, "w:rPr"));
            if (const XmlNode* defaults = firstChild(node, "w:pPrDefault"))
                paragraphDefaults_ = readParagraph(firstChild(defaults, "w:pPr"));
        } else if (isNamed(node, "w:style")) {
            const std::string id = attributeText(node, "w:styleId");
            // operator[] creates the entry the first time an id is seen. A repeated styleId
            // overwrites the fonts and paragraph properties stored earlier.
            Style& style = styles_[id];
            if (const XmlNode* basedOn = firstChild(node, "w:basedOn")) style.basedOn = attributeText(basedOn, "w:val");
            style.fonts = readFonts(firstChild(node, "w:rPr"));
            style.paragraph = readParagraph(firstChild(node, "w:pPr"));
            // The last paragraph style marked default with 1 or true becomes the fallback for
            // paragraphs that have no style.
            if (attributeText(node, "w:type") == "paragraph" &&
                (attributeText(node, "w:default") == "1" || attributeText(node, "w:default") == "true"))
                defaultParagraph_ = id;
        }
    }
}

// Fills only what the element sets and leaves the other fields empty, so resolve can keep looking
// further up the chain.
RunFonts DocxStyles::readFonts(const XmlNode* properties) const {
    RunFonts fonts;
    if (properties == nullptr) return fonts;
    if (const XmlNode* faces = firstChild(properties, "w:rFonts")) {
        for (int slot = 0; slot < kFontSlots; ++slot) {
            std::string_view value;
            // A theme attribute whose name is in themeFaces_ gives that theme typeface. A theme
            // name that is not there is kept as the face itself, without entity decoding.
            if (findAttribute(faces, kThemeAttributes[slot], value)) {
                // A theme font wins over a face named beside it.
                const auto face = themeFaces_.find(std::string(value));
                fonts.face[slot] = face != themeFaces_.end() ? face->second : std::string(value);
            } else if (findAttribute(faces, kFaceAttributes[slot], value)) {
                fonts.face[slot] = decodeEntities(value);
            }
        }
    }
    // Either flag being on makes complex true. When the flags are present but off, complex is set
    // to false, and resolve then stops looking for it in styles further up.
    for (const char* flag : {"w:rtl", "w:cs"})
        if (const XmlNode* element = firstChild(properties, flag))
            fonts.complex = fonts.complex.value_or(false) || isOn(element);
    return fonts;
}

// Static, because it reads only the element. Fields the element does not set are left unset.
DocxStyles::ParagraphProperties DocxStyles::readParagraph(const XmlNode* paragraphProperties) {
    ParagraphProperties properties;
    if (paragraphProperties == nullptr) return properties;
    if (const XmlNode* justification = firstChild(paragraphProperties, "w:jc"))
        properties.justification = attributeText(justification, "w:val");
    if (const XmlNode* bidi = firstChild(paragraphProperties, "w:bidi")) properties.rightToLeft = isOn(bidi);
    return properties;
}

// Each field takes the first value set in the direct properties, then in the paragraph style and
// its basedOn ancestors, then in pPrDefault. An unknown style id ends the walk. With nothing set
// anywhere, the result is an empty justification and left to right.
DocxStyles::ParagraphLayout DocxStyles::paragraphLayout(const XmlNode* paragraphProperties,
                                                        const std::string& paragraphStyle) const {
    ParagraphProperties found = readParagraph(paragraphProperties);
    std::string id = paragraphStyle.empty() ? defaultParagraph_ : paragraphStyle;
    for (std::size_t depth = 0; depth < kDeepestStyles && !id.empty(); ++depth) {
        const auto style = styles_.find(id);
        if (style == styles_.end()) break;
        if (!found.justification) found.justification = style->second.paragraph.justification;
        if (!found.rightToLeft) found.rightToLeft = style->second.paragraph.rightToLeft;
        id = style->second.basedOn;
    }
    return {found.justification.value_or(paragraphDefaults_.justification.value_or("")),
            found.rightToLeft.value_or(paragraphDefaults_.rightToLeft.value_or(false))};
}

// Returns the first engaged value that pick yields, looking in the direct properties, then the
// character style chain, then the paragraph style chain, then the rPrDefault fonts. Each field
// resolves on its own, so a run's ASCII face may come from its character style while its complex
// flag comes from the paragraph style.
template <class Pick>
auto DocxStyles::resolve(const RunFonts& direct, const std::string& characterStyle,
                         const std::string& paragraphStyle, Pick pick) const -> decltype(pick(direct)) {
    if (auto value = pick(direct)) return value;
    for (const std::string* chain : {&characterStyle, &paragraphStyle}) {
        std::string id = *chain;
        // Paragraphs with no style fall back to the default paragraph style. A run with no
        // character style skips that chain, because the empty id ends the loop at once.
        if (chain == &paragraphStyle && id.empty()) id = defaultParagraph_;
        for (std::size_t depth = 0; depth < kDeepestStyles && !id.empty(); ++depth) {
            const auto style = styles_.find(id);
            if (style == styles_.end()) break;
            if (auto value = pick(style->second.fonts)) return value;
            id = style->second.basedOn;
        }
    }
    return pick(defaults_);
}

std::string DocxStyles::runFace(const XmlNode* runProperties, const std::string& paragraphStyle,
                                bool complexText) const {
    const RunFonts direct = readFonts(runProperties);
    std::string characterStyle;
    if (runProperties != nullptr)
        if (const XmlNode* style = firstChild(runProperties, "w:rStyle")) characterStyle = attributeText(style, "w:val");
    auto slotOf = [&](int slot) {
        return resolve(direct, characterStyle, paragraphStyle, [slot](const RunFonts& f) { return f.face[slot]; });
    };
    // complexText from the caller forces the complex slot even when no property marks the run as
    // complex.
    const bool complex =
        resolve(direct, characterStyle, paragraphStyle, [](const RunFonts& f) { return f.complex; }).value_or(false) ||
        complexText;
    if (complex) return slotOf(kComplexSlot).value_or("");
    // The ASCII face wins over the high ANSI one. When neither resolves, the result is empty.
    if (auto ascii = slotOf(kAsciiSlot)) return *ascii;
    return slotOf(kHighAnsiSlot).value_or("");
}

// Font names match without regard to ASCII case. The first matching w:font decides, so a match
// with no w:charset or no w:val returns an empty FontCharset without looking at later entries.
FontCharset declaredCharset(const XmlPart& fontTable, const std::string& face) {
    for (const XmlNode* font = firstChild(fontTable.root()); font; font = nextSibling(font)) {
        if (!isNamed(font, "w:font") || !sameFace(attributeText(font, "w:name"), face)) continue;
        if (const XmlNode* charset = firstChild(font, "w:charset")) {
            std::string_view value;
            if (findAttribute(charset, "w:val", value)) return charsetFromWord(value);
        }
        return {};
    }
    return {};
}

std::string convertedRunProperties(const XmlPart& part, const XmlNode* runProperties,
                                   const std::string& face, bool render, bool rightToLeft) {
    OrderedChildren children(part, runProperties, kRunPropertyOrder);
    // The face replaces the whole w:rFonts, so theme attributes and other faces are dropped. The
    // new element goes at rank 1, just after any w:rStyle.
    children.remove("w:rFonts");
    std::string fonts = "<w:rFonts";
    for (const char* slot : kFaceAttributes) fonts += quotedAttribute(slot, face);
    children.insert("w:rFonts", fonts + "/>");
    // render removes w:rtl and w:cs. A rightToLeft step that runs after it still puts w:rtl back.
    if (render) {
        children.remove("w:rtl");
        children.remove("w:cs");
    }
    if (rightToLeft) {
        children.remove("w:rtl");
        children.insert("w:rtl", "<w:rtl/>");
        // Word bolds, slants and sizes complex-script text by the twins alone.
        for (const auto& [plain, twin] : kComplexTwins) {
            // A twin is added only when the plain property is present and the twin is not, so a
            // twin the run already has is kept.
            const std::string* bytes = children.find(plain);
            if (bytes == nullptr || children.find(twin) != nullptr) continue;
            // The twin reuses the plain element's bytes that follow its name, cutting the name's
            // length plus one for the opening bracket. Example: w:sz with w:val 24 becomes w:szCs
            // with the same w:val.
            children.insert(twin, std::string("<") + twin + bytes->substr(std::string(plain).size() + 1));
        }
    }
    return children.write("w:rPr");
}

std::string convertedParagraphProperties(const XmlPart& part, const XmlNode* paragraphProperties,
                                         const std::string& face, bool render, bool rightToLeft,
                                         const std::string& justification) {
    // With a null paragraphProperties, the result holds only the w:bidi and w:jc added here.
    OrderedChildren children(part, paragraphProperties, kParagraphPropertyOrder);
    if (rightToLeft) {
        children.remove("w:bidi");
        children.insert("w:bidi", "<w:bidi/>");
    }
    if (!justification.empty()) {
        children.remove("w:jc");
        children.insert("w:jc", "<w:jc" + quotedAttribute("w:val", justification) + "/>");
    }
    // The paragraph mark's run properties get the same rewrite as the paragraph's runs, including
    // face and direction.
    if (const XmlNode* mark = paragraphProperties ? firstChild(paragraphProperties, "w:rPr") : nullptr) {
        children.remove("w:rPr");
        children.insert("w:rPr", convertedRunProperties(part, mark, face, render, rightToLeft));
    }
    return children.write("w:pPr");
}

// Only right and end are swapped, to left and start. A layout that is already right to left gets
// an empty string.
std::string justificationRightToLeft(const DocxStyles::ParagraphLayout& layout) {
    if (layout.rightToLeft) return "";
    if (layout.justification == "right") return "left";
    if (layout.justification == "end") return "start";
    return "";
}

// Each tab becomes its own w:tab between w:t elements, and empty stretches write no w:t. Example:
// a, tab, tab, b gives a w:t holding a, two w:tab, then a w:t holding b. Empty text writes
// nothing, and xml:space preserve keeps the spaces at each w:t's ends.
void appendRunText(const std::string& text, std::string& out) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', from);
        const std::size_t end = tab == std::string::npos ? text.size() : tab;
        if (end > from) {
            out += "<w:t xml:space=\"preserve\">";
            appendEscaped(std::string_view(text).substr(from, end - from), out);
            out += "</w:t>";
        }
        if (tab == std::string::npos) break;
        out += "<w:tab/>";
        from = tab + 1;
    }
}
