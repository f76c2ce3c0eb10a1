#include <windows.h>

#include <cctype>
#include <cstdlib>

#include "cli/SystemConverter.h"

namespace {

// Either way through UTF-16. Nothing is replaced silently: invalid input fails
// MB_ERR_INVALID_CHARS, and a character without a byte of its own in the code page
// sets usedDefault instead of taking a look-alike (WC_NO_BEST_FIT_CHARS).
bool toWide(UINT codePage, std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                               length) == length;
}

bool appendFromWide(UINT codePage, const std::wstring& wide, std::string& out) {
    if (wide.empty()) return true;
    // UTF-8 takes neither the flag nor the question; it holds every character.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* askUsedDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, askUsedDefault);
    if (length <= 0 || usedDefault) return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    return WideCharToMultiByte(codePage, flags, wide.data(), size, out.data() + start, length,
                               nullptr, askUsedDefault) == length &&
           !usedDefault;
}

class WindowsConverter : public SystemConverter {
public:
    WindowsConverter(UINT from, UINT to) : from_(from), to_(to) {}

    bool convert(std::string_view text, std::string& out) override {
        return toWide(from_, text, wide_) && appendFromWide(to_, wide_, out);
    }

private:
    UINT from_;
    UINT to_;
    std::wstring wide_;
};

bool startsWithIgnoringCase(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t index = 0; index < prefix.size(); ++index)
        if (std::tolower(static_cast<unsigned char>(name[index])) != prefix[index]) return false;
    return true;
}

// 1256 for cp1256 or windows-1256 (in any case); 0 for any other name.
UINT codePageNumber(const std::string& name) {
    for (const std::string prefix : {"cp", "windows-"}) {
        if (!startsWithIgnoringCase(name, prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 10));
    }
    return 0;
}

}  // namespace

std::unique_ptr<SystemConverter> openSystemConverter(const std::string& name,
                                                     SystemConverter::Direction direction) {
    const UINT codePage = codePageNumber(name);
    if (codePage == 0 || !IsValidCodePage(codePage)) return nullptr;
    const bool fromUtf8 = direction == SystemConverter::Direction::FromUtf8;
    auto converter = fromUtf8 ? std::make_unique<WindowsConverter>(CP_UTF8, codePage)
                              : std::make_unique<WindowsConverter>(codePage, CP_UTF8);
    // Some code pages refuse the flags above (UTF-7, ISO 2022, ...): unusable here.
    std::string probe;
    if (!converter->convert("A", probe)) return nullptr;
    return converter;
}
