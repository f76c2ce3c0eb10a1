// Document packages for the tests: small ZIP files made by hand, parts read back, and a
// part's paragraphs as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "convert/document/XmlPart.h"
#include "convert/document/Zip.h"

namespace packages {

inline void put(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>(value >> (8 * k) & 0xFF);
}

// An entry as it stands in the archive: its bytes as stored, with what the headers say.
struct RawEntry {
    std::string name;
    std::string data;  // stored or deflated bytes
    std::uint16_t method = kZipStored;
    std::uint32_t size = 0;  // declared
    std::uint32_t crc = 0;
    std::uint16_t flags = 0;
};

inline RawEntry storedEntry(const std::string& name, const std::string& data) {
    std::string ignored;
    std::uint32_t crc = 0;
    deflateData(data, 0, ignored, crc);
    return {name, data, kZipStored, static_cast<std::uint32_t>(data.size()), crc, 0};
}

inline RawEntry deflatedEntry(const std::string& name, const std::string& data) {
    RawEntry entry{name, "", kZipDeflated, static_cast<std::uint32_t>(data.size()), 0, 0};
    deflateData(data, 6, entry.data, entry.crc);
    return entry;
}

// A ZIP made by hand, as the simplest writer makes it.
inline std::string zipOf(const std::vector<RawEntry>& entries) {
    std::string out, central;
    for (const RawEntry& e : entries) {
        const std::size_t offset = out.size();
        for (std::string* to : {&out, &central}) {
            const bool local = to == &out;
            put(*to, local ? 0x04034b50 : 0x02014b50, 4);
            if (!local) put(*to, 20, 2);
            put(*to, 20, 2);
            put(*to, e.flags, 2);
            put(*to, e.method, 2);
            put(*to, 0, 4);
            put(*to, e.crc, 4);
            put(*to, static_cast<std::uint32_t>(e.data.size()), 4);
            put(*to, e.size, 4);
            put(*to, static_cast<std::uint32_t>(e.name.size()), 2);
            put(*to, 0, 2);
            if (!local) {
                put(*to, 0, 4);
                put(*to, 0, 2);
                put(*to, 0, 4);
                put(*to, static_cast<std::uint32_t>(offset), 4);
            }
            *to += e.name;
        }
        out += e.data;
    }
    const std::size_t start = out.size();
    out += central;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(central.size()), 4);
    put(out, static_cast<std::uint32_t>(start), 4);
    put(out, 0, 2);
    return out;
}

inline std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<RawEntry> entries;
    for (const auto& [name, data] : files) entries.push_back(storedEntry(name, data));
    return zipOf(entries);
}

// The package with one part's contents changed, as the library writes it.
inline std::string withPart(const std::string& package, const std::string& name, const std::string& contents) {
    ZipArchive archive;
    archive.open(package);
    ZipWriter writer(archive);
    for (const ZipEntry& entry : archive.entries()) {
        if (entry.name == name)
            writer.replace(entry, contents);
        else
            writer.copy(entry);
    }
    return writer.finish();
}

inline std::string part(const std::string& package, const std::string& name) {
    ZipArchive archive;
    std::string contents;
    if (archive.open(package) != ZipStatus::Done) return "(not a package)";
    const ZipEntry* entry = archive.find(name);
    if (entry == nullptr || archive.read(*entry, contents) != ZipStatus::Done) return "(no " + name + ")";
    return contents;
}

// The text of a paragraph's content, in order: text in runs and spans, a line break as
// a newline; nested paragraphs (notes, text boxes) are left out, as are deleted text
// and fields.
inline void appendContent(const XmlNode* node, std::string& text) {
    for (const XmlNode* child = firstChild(node); child; child = nextSibling(child)) {
        if (isText(child)) {
            if (isNamed(node, "w:t") || nameOf(node).substr(0, 5) == "text:") appendNodeText(child, text);
        } else if (isNamed(child, "w:br") || isNamed(child, "text:line-break")) {
            text += '\n';
        } else if (isNamed(child, "w:tab") || isNamed(child, "text:tab")) {
            text += '\t';
        } else if (isNamed(child, "text:s")) {
            const std::string count = attributeText(child, "text:c");
            text.append(count.empty() ? 1 : std::stoul(count), ' ');
        } else if (!isNamed(child, "w:p") && !isNamed(child, "text:note") && !isNamed(child, "w:del") &&
                   !isNamed(child, "w:instrText") && isElement(child)) {
            appendContent(child, text);
        }
    }
}

// Each paragraph's text (w:p, text:p, text:h) in document order, nested ones after.
inline std::vector<std::string> paragraphs(const std::string& xml) {
    XmlPart part;
    if (!part.parse(xml)) return {"(not XML)"};
    std::vector<std::string> texts;
    forEachElement(part.root(), [&](const XmlNode* node) {
        if (isNamed(node, "w:p") || isNamed(node, "text:p") || isNamed(node, "text:h")) {
            texts.emplace_back();
            appendContent(node, texts.back());
        }
        return true;
    });
    return texts;
}

}  // namespace packages
