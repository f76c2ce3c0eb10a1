// The document-wide properties of a Quillform document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/CharDef.h"

constexpr std::int32_t kDefaultTargetFontSize = 33;
constexpr std::int32_t kDefaultSourceFontSize = 18;

struct ScriptProperties {
    // Absent and empty mean the same to the writer; the reader may leave a list present
    // but empty, which only the version line notices.
    std::optional<std::string> description;
    std::optional<std::string> abc;
    std::optional<std::string> predefinedDiacritics;
    std::optional<std::string> predefinedNonConnectors;
    std::optional<std::string> predefinedConnectors;
    char targetFontFace[kFaceCapacity + 1] = {};
    std::int32_t targetFontSize = kDefaultTargetFontSize;
    char sourceFontFace[kFaceCapacity + 1] = {};
    std::int32_t sourceFontSize = kDefaultSourceFontSize;
    std::int32_t rightToLeft = 0;
};
