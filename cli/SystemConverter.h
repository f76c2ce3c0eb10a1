// One direction of the system's own converter between a code page and UTF-8: the C
// library's iconv, or the code page functions of Windows. Each build has one of the two
// (SystemConverterIconv.cpp, SystemConverterWindows.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>

class SystemConverter {
public:
    enum class Direction { FromUtf8, ToUtf8 };

    virtual ~SystemConverter() = default;

    // Appends text converted to out; false when any of it cannot be converted exactly:
    // invalid input, or a character or byte that the other side lacks. out then holds
    // an unspecified part of the conversion.
    virtual bool convert(std::string_view text, std::string& out) = 0;
};

// The converter between UTF-8 and the code page known to the system as name; nullptr
// when there is none.
std::unique_ptr<SystemConverter> openSystemConverter(const std::string& name,
                                                     SystemConverter::Direction direction);
