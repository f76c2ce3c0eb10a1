// An XML part of a package, parsed in place and left as it is: the parser only points
// into the part's bytes (no terminators, no entities replaced), so every node's bytes
// are known and a changed part is the original with some spans replaced.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rapidxml {
template <class Ch>
class xml_node;
template <class Ch>
class xml_document;
}  // namespace rapidxml

using XmlNode = rapidxml::xml_node<char>;

class XmlPart {
public:
    XmlPart();
    ~XmlPart();
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    // Takes the part's bytes; false when they are not well-formed XML or nest elements
    // deeper than the parser's recursion can safely go.
    bool parse(std::string text);
    // Parses the stretch of text from begin to end, a run of whole elements (the part of
    // a large part that one pass takes, so that the nodes of only that much are in memory
    // at once); positions are in text, which must outlive the part.
    // nestingChecked: findStretches has checked the nesting already.
    bool parseStretch(const std::string& text, std::size_t begin, std::size_t end, bool nestingChecked);

    // The bytes positions refer to: the part's, or the text a stretch is in.
    const std::string& text() const { return *text_; }
    // The document element, or the stretch's first element.
    const XmlNode* root() const;
    // The elements at the top of a stretch, in order.
    std::vector<const XmlNode*> topElements() const;

    // Where a node's bytes start and end in text(): an element from its '<' to past
    // its end tag, character data as it stands.
    std::size_t start(const XmlNode* node) const;
    std::size_t end(const XmlNode* node) const;
    // Past the '>' of an element's start tag.
    std::size_t startTagEnd(const XmlNode* node) const;
    std::string_view bytes(const XmlNode* node) const {
        return std::string_view(*text_).substr(start(node), end(node) - start(node));
    }

private:
    bool parseOwn(bool nestingChecked);
    std::size_t position(const char* at) const { return base_ + static_cast<std::size_t>(at - own_.data()); }

    std::string own_;                 // the bytes parsed
    const std::string* text_ = &own_;  // the bytes positions refer to
    std::size_t base_ = 0;            // where own_ starts in text_
    std::unique_ptr<rapidxml::xml_document<char>> document_;
};

// Where a large part can be cut into stretches of whole elements of about bytes each,
// found as the part's bytes come in: between the children of its element whose start tag
// is openTag (an element that holds no text of its own, as Word's body).
class StretchFinder {
public:
    StretchFinder(std::string_view openTag, std::size_t bytes);

    // Looks further into text, the part's bytes there so far; cuts gets each new cut,
    // the first where the children start and, once ended(), the last where they end.
    // False when the part nests too deeply.
    bool more(std::string_view text, std::vector<std::size_t>& cuts);
    bool ended() const { return ended_; }

private:
    std::string open_;
    std::size_t bytes_;
    bool started_ = false, ended_ = false;
    std::size_t at_ = 0, depth_ = 0;
};

std::string_view nameOf(const XmlNode* node);
bool isElement(const XmlNode* node);
bool isText(const XmlNode* node);  // character data or CDATA
bool isNamed(const XmlNode* node, std::string_view name);
// Whether the node is an element with one of the names.
template <std::size_t N>
bool isOneOf(const XmlNode* node, const char* const (&names)[N]) {
    for (const char* name : names)
        if (isNamed(node, name)) return true;
    return false;
}
// The raw value of the attribute (entities as written); empty when absent.
bool findAttribute(const XmlNode* node, std::string_view name, std::string_view& value);
std::string attributeText(const XmlNode* node, std::string_view name);  // decoded, "" when absent
struct XmlAttribute {
    std::string_view name;
    std::string_view value;  // as written
};
// The element's attributes in order.
std::vector<XmlAttribute> attributesOf(const XmlNode* node);
const XmlNode* parentOf(const XmlNode* node);
const XmlNode* firstChild(const XmlNode* node, std::string_view name);
const XmlNode* firstChild(const XmlNode* node);
const XmlNode* nextSibling(const XmlNode* node);

// Calls visit for from and each element inside it, in document order, with no recursion
// (a part's nesting may be deep); where visit returns false its children are passed over.
template <class Visit>
void forEachElement(const XmlNode* from, Visit&& visit) {
    std::vector<const XmlNode*> stack{from}, children;
    while (!stack.empty()) {
        const XmlNode* node = stack.back();
        stack.pop_back();
        if (!visit(node)) continue;
        children.clear();
        for (const XmlNode* child = firstChild(node); child; child = nextSibling(child))
            if (isElement(child)) children.push_back(child);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// The text a character data node stands for: entities and character references
// replaced (CDATA as it is).
void appendNodeText(const XmlNode* node, std::string& out);
// text, escaped for character data, or for an attribute value in double quotes.
void appendEscaped(std::string_view text, std::string& out, bool attribute = false);
std::string decodeEntities(std::string_view raw);

// Replacements in a part's bytes, made in one pass that copies everything around them.
class PartEdits {
public:
    // Spans must not overlap; an empty span inserts.
    void replace(std::size_t begin, std::size_t end, std::string_view text);
    // Room for this many bytes of replacements, taken at once.
    void reserve(std::size_t bytes) { texts_.reserve(bytes); }
    bool empty() const { return edits_.empty(); }
    // original with the edits, or its bytes from begin to end with the edits among them.
    std::string apply(const std::string& original) { return apply(original, 0, original.size()); }
    std::string apply(const std::string& original, std::size_t begin, std::size_t end);
    // The same, a span at a time to visit(const char* bytes, std::size_t length), so that
    // a large part need not be put together in memory.
    template <class Visit>
    void forEachSpan(const std::string& original, std::size_t begin, std::size_t end, Visit&& visit) {
        sort();
        std::size_t at = begin;
        for (const Edit& edit : edits_) {
            visit(original.data() + at, edit.begin - at);
            visit(texts_.data() + edit.from, edit.length);
            at = edit.end;
        }
        visit(original.data() + at, end - at);
    }

private:
    void sort();

    struct Edit {
        std::size_t begin, end;
        std::size_t from, length;  // in texts_
    };
    std::vector<Edit> edits_;
    std::string texts_;  // every replacement, one after the other
};
