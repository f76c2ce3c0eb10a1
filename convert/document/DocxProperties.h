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

    // A paragraph's alignment (w:jc, empty for none) and whether it is laid out right to
    // left (w:bidi), through its properties, its style and the document defaults.
    struct ParagraphLayout {
        std::string justification;
        bool rightToLeft = false;
    };
    ParagraphLayout paragraphLayout(const XmlNode* paragraphProperties, const std::string& paragraphStyle) const;

private:
    struct ParagraphProperties {
        std::optional<std::string> justification;
        std::optional<bool> rightToLeft;
    };
    struct Style {
        std::string basedOn;
        RunFonts fonts;
        ParagraphProperties paragraph;
    };
    static ParagraphProperties readParagraph(const XmlNode* paragraphProperties);
    RunFonts readFonts(const XmlNode* runProperties) const;
    template <class Pick>
    auto resolve(const RunFonts& direct, const std::string& characterStyle,
                 const std::string& paragraphStyle, Pick pick) const -> decltype(pick(direct));

    std::map<std::string, Style> styles_;
    std::string defaultParagraph_;
    RunFonts defaults_;
    ParagraphProperties paragraphDefaults_;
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
// run's, and with rightToLeft, w:bidi, and justification (unless empty) as its w:jc.
std::string convertedParagraphProperties(const XmlPart& part, const XmlNode* paragraphProperties,
                                         const std::string& face, bool render, bool rightToLeft,
                                         const std::string& justification);
// The w:jc that keeps a paragraph of this layout where it was once w:bidi lays it out
// right to left, where Word reads left and right from the line's start: a paragraph at
// the right stays there. Empty where nothing need change: a paragraph at the left moves
// to the right, where right-to-left text starts, and one centred or justified stays so.
std::string justificationRightToLeft(const DocxStyles::ParagraphLayout& layout);
// Text as w:t elements, with w:tab for tabs.
void appendRunText(const std::string& text, std::string& out);
