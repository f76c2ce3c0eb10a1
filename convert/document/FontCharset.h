// How a document stores the bytes of an 8-bit font as characters: through the font's
// character set. A symbol font's byte B is U+F000+B; an ANSI font's is its character in
// code page 1252, the five bytes that code page leaves out kept as U+0081, U+008D,
// U+008F, U+0090 and U+009D as Windows keeps them; any other character set goes through
// its own code page. Text is UTF-8 on the character side.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One code page between its bytes and UTF-8.
class CodePage {
public:
    virtual ~CodePage() = default;
    // False, with what is wrong in problem ("U+0627 is not in cp1252"), when some of the
    // text cannot be converted; out then holds an unspecified part of it.
    virtual bool toUtf8(std::string_view bytes, std::string& out, std::string& problem) = 0;
    virtual bool fromUtf8(std::string_view utf8, std::string& out, std::string& problem) = 0;
};

// Opens the system's code page by name (cp1256, ...); nullptr when it has none. The
// command-line tool hands in the converter that --encoding uses.
using CodePageOpener = std::function<std::unique_ptr<CodePage>(const std::string& name)>;

// A font's character set: "symbol", "ansi", or a code page's name for the opener.
struct FontCharset {
    std::string name = "ansi";

    bool operator==(const FontCharset& other) const { return name == other.name; }
};

// The character set that Word's w:charset (a byte in hexadecimal) declares; "ansi" for
// one it does not name or cannot be read.
FontCharset charsetFromWord(std::string_view hexByte);
// The character set of --charset NAME: symbol, ansi (also cp1252), or a code page.
FontCharset charsetFromOption(const std::string& name);

// The code page behind a character set: built in for symbol and ANSI, else opened.
std::unique_ptr<CodePage> openCharset(const FontCharset& charset, const CodePageOpener& opener);

// A font's characters to its bytes. Characters U+F000 to U+F0FF are always the bytes of
// a symbol font, whatever the declared character set: documents keep them where the
// declaration is lost.
bool fontBytes(CodePage& charset, std::string_view utf8, std::string& bytes, std::string& problem);

// The UTF-8 encoding of a code point, appended to out.
void appendUtf8(char32_t codePoint, std::string& out);
// The code point at text[at], moving at past it; U+FFFD for a byte that starts none.
char32_t nextUtf8(std::string_view text, std::size_t& at);
// Whether text holds a character of a complex script (Arabic, Hebrew, Syriac, Thaana,
// N'Ko and their presentation forms), which word processors show in their complex-script
// font.
bool holdsComplexScript(std::string_view utf8);

// Font names compare as Windows compares them: ignoring the case of ASCII letters.
bool sameFace(std::string_view a, std::string_view b);
