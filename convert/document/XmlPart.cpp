/*
 * Parses XML parts with rapidxml in non-destructive mode, so that each node's byte range in the
 * original text can be recovered, and edits a part by splicing replacement spans into a copy of
 * its bytes. parse keeps a whole part, while parseStretch copies one range of a larger text and
 * adds base_ to every position, so start, end and startTagEnd always answer in the larger text's
 * offsets. Before rapidxml runs, a light tag scanner counts nesting so that deep parts are
 * refused; StretchFinder runs the same scanner over a growing prefix of a part to choose cut
 * points between one container's children. PartEdits collects replacements with their texts in one
 * buffer, sorts them and streams the result span by span.
 */
#include "convert/document/XmlPart.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "convert/document/FontCharset.h"

namespace {

// Non-destructive, and every node that takes bytes is a node, so that the end of an
// element is found past its last child.
constexpr int kParseFlags = rapidxml::parse_non_destructive | rapidxml::parse_comment_nodes |
                            rapidxml::parse_pi_nodes | rapidxml::parse_doctype_node |
                            rapidxml::parse_declaration_node |
                            rapidxml::parse_validate_closing_tags;

// The parser recurses once per level of nesting: deeper parts are refused before it runs
// out of stack (a thread has 1 MB on Windows). Documents nest a few dozen levels.
constexpr std::size_t kDeepestNesting = 512;

// Start opens a level, End closes one and Empty is self-closing; Other covers comments, CDATA,
// processing instructions and declarations, none of which change the depth.
enum class TagKind { Start, End, Empty, Other };

// The next whole tag of text from at: its kind and start, at moved past it; false when
// none is there whole yet. A tag's end is its first '>' outside its attributes' quotes;
// comments, CDATA and processing instructions are Other.
bool nextTag(std::string_view text, std::size_t& at, TagKind& kind, std::size_t& start) {
    // Any '<' is taken as a tag's start, which holds because well-formed XML allows no raw '<' in
    // character data or attribute values.
    start = text.find('<', at);
    // A '<' that is the last byte so far may begin a tag still arriving, so it counts as not whole
    // yet.
    if (start == std::string_view::npos || start + 1 >= text.size()) return false;
    const char next = text[start + 1];
    if (next == '!' || next == '?') {
        // Comments and CDATA may hold '>' inside them, so they end only at their own closers; any
        // other "<!" or "<?" form ends at its first '>'.
        const char* close = text.compare(start, 4, "<!--") == 0       ? "-->"
                            : text.compare(start, 9, "<![CDATA[") == 0 ? "]]>"
                                                                        : ">";
        const std::size_t found = text.find(close, start + 2);
        if (found == std::string_view::npos) return false;
        at = found + 1;
        kind = TagKind::Other;
        return true;
    }
    std::size_t end = start + 1;
    // quote remembers which quote opened a value, so '>' inside it is passed over: in <a b="x>y">
    // the tag ends at the last byte.
    for (char quote = 0; end < text.size(); ++end) {
        const char c = text[end];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    // No unquoted '>' yet: the tag is incomplete, and at is left where it was so the next call
    // retries it.
    if (end == text.size()) return false;
    at = end + 1;
    // "</w:p>" is End, "<w:br/>" is Empty because of the byte before '>', and "<w:p w:x="1">" is
    // Start.
    kind = next == '/' ? TagKind::End : text[end - 1] == '/' ? TagKind::Empty : TagKind::Start;
    return true;
}

// Scans the whole text once; a trailing incomplete tag stops the scan, leaving rapidxml to reject
// the text. With the limit at 512, the 513th level of unclosed start tags returns true.
bool nestsTooDeep(const std::string& text) {
    std::size_t depth = 0, at = 0, start = 0;
    TagKind kind;
    while (nextTag(text, at, kind, start)) {
        // Subtracts one only when depth is positive, so a stray end tag at the top cannot wrap the
        // unsigned count.
        if (kind == TagKind::End) depth -= depth > 0;
        if (kind == TagKind::Start && ++depth > kDeepestNesting) return true;
    }
    return false;
}

// Returns the position just past the match, or text.size() when there is none, so chained searches
// land at the end rather than at npos.
std::size_t findFrom(const std::string& text, std::size_t at, std::string_view what) {
    const std::size_t found = text.find(what.data(), at, what.size());
    return found == std::string::npos ? text.size() : found + what.size();
}

}  // namespace

XmlPart::XmlPart() = default;
XmlPart::~XmlPart() = default;

// The part owns its bytes, and positions are plain offsets into them.
bool XmlPart::parse(std::string text) {
    own_ = std::move(text);
    text_ = &own_;
    base_ = 0;
    return parseOwn(false);
}

// Only begin..end is copied, and a std::string's data ends in a terminator, which is where
// rapidxml stops reading. The caller must keep begin <= end <= text.size().
bool XmlPart::parseStretch(const std::string& text, std::size_t begin, std::size_t end, bool nestingChecked) {
    own_.assign(text, begin, end - begin);
    text_ = &text;
    base_ = begin;
    return parseOwn(nestingChecked);
}

// document_ is reused from one stretch to the next; clear() gives its node pool back before each
// parse.
bool XmlPart::parseOwn(bool nestingChecked) {
    if (!document_) document_ = std::make_unique<rapidxml::xml_document<char>>();
    document_->clear();  // its memory comes back for the next stretch
    if (!nestingChecked && nestsTooDeep(own_)) return false;
    // rapidxml reports malformed input by throwing; every such error becomes false.
    try {
        document_->parse<kParseFlags>(own_.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    // Text holding only a declaration, comments or whitespace parses without error but has no
    // element, and that counts as failure.
    return root() != nullptr;
}

// The first element among the top-level nodes, passing over the declaration, comments and
// processing instructions that the parse flags keep as nodes.
const XmlNode* XmlPart::root() const {
    for (const XmlNode* node = document_->first_node(); node; node = node->next_sibling())
        if (node->type() == rapidxml::node_element) return node;
    return nullptr;
}

std::vector<const XmlNode*> XmlPart::topElements() const {
    std::vector<const XmlNode*> elements;
    for (const XmlNode* node = document_->first_node(); node; node = node->next_sibling())
        if (node->type() == rapidxml::node_element) elements.push_back(node);
    return elements;
}

StretchFinder::StretchFinder(std::string_view openTag, std::size_t bytes) : open_(openTag), bytes_(bytes) {}

// Called again with the longer text each time more bytes arrive; at_ and depth_ carry over, so
// each call resumes after the last whole tag. Until the open tag appears, nothing is cut, and once
// ended every call returns at once.
bool StretchFinder::more(std::string_view text, std::vector<std::size_t>& cuts) {
    if (ended_) return true;
    if (!started_) {
        // The container is found by the first exact match of its start tag's bytes, and the first
        // cut falls right after that tag.
        const std::size_t open = text.find(open_);
        if (open == std::string_view::npos) return true;
        started_ = true;
        at_ = open + open_.size();
        cuts.push_back(at_);
    }
    std::size_t start = 0;
    TagKind kind;
    // depth_ counts levels below the container, so depth 0 means between its children.
    while (nextTag(text, at_, kind, start)) {
        if (kind == TagKind::End) {
            if (depth_ == 0) {  // the container's own end tag
                ended_ = true;
                // When the container's end comes right after the last cut, no second cut is added
                // at the same place; "<w:body></w:body>" gives a single cut.
                if (start != cuts.back()) cuts.push_back(start);
                return true;
            }
            --depth_;
        } else if (kind == TagKind::Start && ++depth_ > kDeepestNesting) {
            return false;
        }
        // A cut goes at depth 0 once at least bytes_ have passed since the last cut. With bytes_
        // at 1000 and children of 400 bytes, cuts fall after the third child (1200 bytes), then
        // after the sixth.
        if (depth_ == 0 && at_ - cuts.back() >= bytes_) cuts.push_back(at_);
    }
    return true;
}

// rapidxml points at a node's name or value, not at its '<', so start steps back over the fixed
// opening: 1 byte for "<", 2 for "<?", 9 for "<![CDATA[" and 4 for "<!--".
std::size_t XmlPart::start(const XmlNode* node) const {
    switch (node->type()) {
    case rapidxml::node_element:
        return position(node->name()) - 1;
    case rapidxml::node_pi:
        return position(node->name()) - 2;  // <?
    case rapidxml::node_cdata:
        return position(node->value()) - 9;  // <![CDATA[
    case rapidxml::node_comment:
        return position(node->value()) - 4;  // <!--
    default:
        return position(node->value());
    }
}

// Past the last attribute's value, +1 skips its closing quote, and the next '>' then closes the
// tag. For <a x="1"> the value is at 6 with size 1, so the search starts at 8 and returns 9.
std::size_t XmlPart::startTagEnd(const XmlNode* node) const {
    std::size_t at = position(node->name()) + node->name_size();
    if (const auto* last = node->last_attribute()) at = position(last->value()) + last->value_size() + 1;
    return findFrom(text(), at, ">");
}

std::size_t XmlPart::end(const XmlNode* node) const {
    switch (node->type()) {
    case rapidxml::node_element: {
        std::size_t at = startTagEnd(node);
        // The byte two before the returned position is the '/' of a self-closing tag, so such an
        // element ends with its start tag.
        if (text()[at - 2] == '/' && node->first_node() == nullptr) return at;
        // rapidxml's last child is undefined for an element without children.
        if (node->first_node() != nullptr) at = end(node->last_node());
        // For "<p>hi</p>", the start tag ends at 3 and the child ends at 5; "</" found at 5 gives
        // 7, and the '>' gives 9.
        return findFrom(text(), findFrom(text(), at, "</"), ">");
    }
    case rapidxml::node_pi:
        return findFrom(text(), start(node) + 2 + node->name_size(), "?>");
    default: {
        // Character data as it stands; ]]> or --> after CDATA and comments.
        const std::size_t valueEnd = position(node->value()) + node->value_size();
        // A CDATA or comment value stops just before its 3-byte closer, "]]>" or "-->", which
        // belongs to the node.
        return node->type() == rapidxml::node_data ? valueEnd : valueEnd + 3;
    }
    }
}

std::string_view nameOf(const XmlNode* node) { return {node->name(), node->name_size()}; }

bool isElement(const XmlNode* node) { return node->type() == rapidxml::node_element; }

bool isText(const XmlNode* node) {
    return node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata;
}

bool isNamed(const XmlNode* node, std::string_view name) {
    return node->type() == rapidxml::node_element && nameOf(node) == name;
}

// Names are compared byte for byte with any prefix, such as "w:val", and the first match wins.
bool findAttribute(const XmlNode* node, std::string_view name, std::string_view& value) {
    for (const auto* a = node->first_attribute(); a; a = a->next_attribute()) {
        if (std::string_view(a->name(), a->name_size()) == name) {
            value = std::string_view(a->value(), a->value_size());
            return true;
        }
    }
    return false;
}

std::string attributeText(const XmlNode* node, std::string_view name) {
    std::string_view raw;
    return findAttribute(node, name, raw) ? decodeEntities(raw) : std::string();
}

const XmlNode* firstChild(const XmlNode* node, std::string_view name) {
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling())
        if (isNamed(child, name)) return child;
    return nullptr;
}

// Values are views into the part's bytes, with entities as written.
std::vector<XmlAttribute> attributesOf(const XmlNode* node) {
    std::vector<XmlAttribute> attributes;
    for (const auto* a = node->first_attribute(); a; a = a->next_attribute())
        attributes.push_back({{a->name(), a->name_size()}, {a->value(), a->value_size()}});
    return attributes;
}

const XmlNode* parentOf(const XmlNode* node) { return node->parent(); }

const XmlNode* firstChild(const XmlNode* node) { return node->first_node(); }
const XmlNode* nextSibling(const XmlNode* node) { return node->next_sibling(); }

// CDATA and text without '&' are appended as they are; only text holding an entity goes through
// decodeEntities.
void appendNodeText(const XmlNode* node, std::string& out) {
    const std::string_view raw(node->value(), node->value_size());
    if (node->type() == rapidxml::node_cdata || raw.find('&') == std::string_view::npos)
        out.append(raw.data(), raw.size());
    else
        out += decodeEntities(raw);
}

// Decodes the five predefined entities and decimal or hex character references; anything else from
// '&' to ';' is kept as written, and an '&' with no later ';' ends decoding with the rest copied.
// "a&#x41;&foo;" becomes "aA&foo;".
std::string decodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t amp = raw.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(at));
            break;
        }
        out.append(raw.substr(at, amp - at));
        const std::size_t semicolon = raw.find(';', amp);
        if (semicolon == std::string_view::npos) {
            out.append(raw.substr(amp));
            break;
        }
        const std::string name(raw.substr(amp + 1, semicolon - amp - 1));
        static const std::pair<const char*, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool known = false;
        for (const auto& [entity, c] : kNamed) {
            if (name == entity) {
                out += c;
                known = true;
            }
        }
        // A reference with trailing non-digits such as "&#12a;", a zero value or one past 0x10FFFF
        // fails the check below and is kept; "&#x;" parses no digits, gives 0 and is kept too.
        if (!known && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            char* end = nullptr;
            const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
            if (*end == '\0' && code > 0 && code <= 0x10FFFF) {
                appendUtf8(static_cast<char32_t>(code), out);
                known = true;
            }
        }
        if (!known) out.append(raw.substr(amp, semicolon + 1 - amp));  // kept as written
        at = semicolon + 1;
    }
    return out;
}

// Always escapes '&', '<' and '>', and '"' only for attributes; an apostrophe is left as it is, so
// attribute output belongs between double quotes. Runs between escapes are copied in one append
// each.
void appendEscaped(std::string_view text, std::string& out, bool attribute) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* entity = nullptr;
        switch (text[at]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = attribute ? "&quot;" : nullptr; break;
        default: break;
        }
        if (entity == nullptr) continue;
        out.append(text.substr(from, at - from));
        out += entity;
        from = at + 1;
    }
    out.append(text.substr(from));
}

// Every text is appended to one buffer and referred to by its offset, so an edit needs no
// allocation of its own; the order of calls does not matter, because forEachSpan sorts the edits
// first.
void PartEdits::replace(std::size_t begin, std::size_t end, std::string_view text) {
    edits_.push_back({begin, end, texts_.size(), text.size()});
    texts_.append(text.data(), text.size());
}

// The sort is stable, so two insertions at one place keep the order in which they were added.
void PartEdits::sort() {
    // An insertion goes before a replacement that starts at the same place.
    std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
        return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
    });
}

// The reserve expects the result to be about the span's size plus every replacement text. Every
// edit must lie within begin..end.
std::string PartEdits::apply(const std::string& original, std::size_t begin, std::size_t end) {
    std::string out;
    out.reserve(end - begin + texts_.size());
    forEachSpan(original, begin, end, [&](const char* bytes, std::size_t length) { out.append(bytes, length); });
    return out;
}

