// Word's run and paragraph properties: which font a run's text is in, through the
// styles, and the properties that converted runs and paragraphs are written with.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "convert/document/FontCharset.h"
#include "convert/document/XmlPart.h"

// The font slots of w:rFonts, by the characters they show.
enum FontSlot { kAsciiSlot, kHighAnsiSlot, kEastAsiaSlot, kComplexSlot, kFontSlots };

struct RunFonts {
    std::optional<std::string> face[kFontSlots];
    std::optional<bool> complex;  // w:rtl or w:cs
};

class DocxStyles {
public:
    // Either part may be missing.
    DocxStyles(const XmlPart* styles, const XmlPart* theme);

    // The font of a run's text: its complex-script face when the run is complex script
    // (w:rtl, w:cs, or text in such a script), else its ASCII face, through the run's
    // properties, its character style, the paragraph style and the defaults.
    std::string runFace(const XmlNode* runProperties, const std::string& paragraphStyle,
                        bool complexText) const;

private:
    struct Style {
        std::string basedOn;
        RunFonts fonts;
    };
    RunFonts readFonts(const XmlNode* runProperties) const;
    template <class Pick>
    auto resolve(const RunFonts& direct, const std::string& characterStyle,
                 const std::string& paragraphStyle, Pick pick) const -> decltype(pick(direct));

    std::map<std::string, Style> styles_;
    std::string defaultParagraph_;
    RunFonts defaults_;
    std::map<std::string, std::string> themeFaces_;  // minorHAnsi, majorBidi, ...
};

// The character set fontTable.xml declares for face (w:charset); ANSI when none.
FontCharset declaredCharset(const XmlPart& fontTable, const std::string& face);

// A converted run's w:rPr: the new face in every slot; with rightToLeft, w:rtl and the
// complex-script twins of bold, italic and size; for glyph codes (render), no w:rtl or
// w:cs, since glyph text is laid out left to right.
std::string convertedRunProperties(const XmlPart& part, const XmlNode* runProperties,
                                   const std::string& face, bool render, bool rightToLeft);
// A wholly converted paragraph's w:pPr (null for none): its mark's w:rPr converted as a
// run's, and with rightToLeft, w:bidi.
std::string convertedParagraphProperties(const XmlPart& part, const XmlNode* paragraphProperties,
                                         const std::string& face, bool render, bool rightToLeft);
// Text as w:t elements, with w:tab for tabs.
void appendRunText(const std::string& text, std::string& out);
