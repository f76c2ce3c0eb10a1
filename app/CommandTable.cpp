// Expands app/MainMenu.def and app/MainAccel.def into tables; the resources expand the
// same files into "MAINMENU", "MAINMENU_FRENCH" and "MAINACCEL".
#include "app/CommandTable.h"

#include <iterator>

namespace {
// A key given as a one-character string becomes that character's byte value, so "A" gives 65; a
// virtual-key constant passes through unchanged.
constexpr WORD keyCode(const char* letter) { return static_cast<BYTE>(letter[0]); }
constexpr WORD keyCode(int virtualKey) { return static_cast<WORD>(virtualKey); }
}  // namespace

// Each macro that MainMenu.def uses expands to one MenuEntry initializer with its trailing comma,
// so including the file yields the array body; MENU_ALWAYS and MENU_DOCUMENT fill needsDocument.
#define MENU_ALWAYS false
#define MENU_DOCUMENT true
#define MENU_POPUP(english, french) {MenuEntryKind::Popup, 0, english, french, false},
#define MENU_HELP_POPUP(english, french) {MenuEntryKind::HelpPopup, 0, english, french, false},
#define MENU_ITEM(id, english, french, state) {MenuEntryKind::Item, id, english, french, state},
#define MENU_SEPARATOR() {MenuEntryKind::Separator, 0, nullptr, nullptr, false},
#define MENU_END() {MenuEntryKind::End, 0, nullptr, nullptr, false},
const MenuEntry kMainMenu[] = {
#include "app/MainMenu.def"
};
// Counts every entry, popups, separators and End markers included.
const std::size_t kMainMenuSize = std::size(kMainMenu);

#define ACCEL_PLAIN 0
#define ACCEL_CTRL FCONTROL
#define ACCEL_CTRL_SHIFT (FCONTROL | FSHIFT)
// Letter keys and virtual-key constants both go through keyCode; the modifier flags are narrowed
// to a byte.
#define ACCEL_KEY(key, id, modifiers) {keyCode(key), static_cast<BYTE>(modifiers), id},
const AcceleratorEntry kMainAccelerators[] = {
#include "app/MainAccel.def"
};
const std::size_t kMainAcceleratorsSize = std::size(kMainAccelerators);

// Linear scan in table order: only Item entries match, so a popup's zero id never does, and with
// duplicate ids the first item wins.
const MenuEntry* findMenuItem(CommandId id) {
    for (const MenuEntry& entry : kMainMenu) {
        if (entry.kind == MenuEntryKind::Item && entry.id == id) return &entry;
    }
    return nullptr;
}

namespace {
void setDocumentMenus(HMENU menu, UINT state) {
    for (const MenuEntry& entry : kMainMenu) {
        if (entry.kind == MenuEntryKind::Item && entry.needsDocument) {
            EnableMenuItem(menu, entry.id, MF_BYCOMMAND | state);
        }
    }
}
}  // namespace

void enableDocumentMenus(HMENU menu) { setDocumentMenus(menu, MF_ENABLED); }
void disableDocumentMenus(HMENU menu) { setDocumentMenus(menu, MF_GRAYED); }
