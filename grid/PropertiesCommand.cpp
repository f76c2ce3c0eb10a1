// The Properties command: the properties dialog on the window's working copies, and what
// its OK does to the document and the grid.
#include <cstring>

#include "dialogs/PropertiesDialog.h"
#include "grid/DocumentWindow.h"
#include "model/Collation.h"

namespace {

// Between the window's, the document's and the draft's buffers of the same size.
template <std::size_t N>
void copyText(char (&target)[N], const char (&text)[N]) {
    std::memcpy(target, text, N);
    target[N - 1] = '\0';
}

FontSetting fontSetting(HFONT font, const char (&face)[kFaceCapacity + 1], std::int32_t size) {
    FontSetting setting = {font, {}, size};
    copyText(setting.face, face);
    return setting;
}

}  // namespace

void DocumentWindow::properties() {
    const HWND previousFocus = GetFocus();
    ScriptProperties& properties = document_.properties;
    const std::optional<std::string> previousAbc = properties.abc;

    PropertiesDraft draft = {};
    copyText(draft.description, descriptionDraft_);
    draft.rightToLeft = rightToLeft_;
    draft.source = fontSetting(sourceFont_, properties.sourceFontFace, properties.sourceFontSize);
    draft.target = fontSetting(targetFont_, properties.targetFontFace, properties.targetFontSize);
    draft.abc = properties.abc;
    draft.predefinedDiacritics = properties.predefinedDiacritics;
    draft.predefinedNonConnectors = properties.predefinedNonConnectors;
    draft.predefinedConnectors = properties.predefinedConnectors;

    if (editProperties(frame_, draft)) {
        // Still with the old direction, so that reversed rows come back unreversed.
        commitRows();
        sourceFont_ = draft.source.font;
        targetFont_ = draft.target.font;
        for (const auto& row : rows_) row->postFonts(sourceFont_, targetFont_);
        copyText(properties.sourceFontFace, draft.source.face);
        copyText(properties.targetFontFace, draft.target.face);
        properties.abc = draft.abc;
        properties.predefinedDiacritics = draft.predefinedDiacritics;
        properties.predefinedNonConnectors = draft.predefinedNonConnectors;
        properties.predefinedConnectors = draft.predefinedConnectors;

        // Only a new order re-sorts; clearing it keeps the present order and collation.
        if (properties.abc && properties.abc != previousAbc) {
            topIndex_ = 0;
            buildCollation(properties.abc);
            document_.table.sort();
        }
        copyText(descriptionDraft_, draft.description);
        if (descriptionDraft_[0] != '\0') properties.description = descriptionDraft_;
        else properties.description.reset();
        rightToLeft_ = draft.rightToLeft;
        properties.rightToLeft = rightToLeft_;
        if (draft.source.size != 0) properties.sourceFontSize = draft.source.size;
        if (draft.target.size != 0) properties.targetFontSize = draft.target.size;
        modified_ = 1;
        fillRows();
    }

    bool inGrid = false;
    for (const auto& row : rows_) inGrid = inGrid || row->column(previousFocus) >= 0;
    SetFocus(inGrid ? previousFocus : rows_[0]->control(kDescriptionColumn));
}
