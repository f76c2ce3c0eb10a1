// The command table as data: the main menu in both languages and the accelerator keys,
// expanded from the same lists that build the menu and accelerator resources.
#pragma once

#include <windows.h>

#include <cstddef>

#include "ui/CommandIds.h"

enum class MenuEntryKind { Popup, HelpPopup, Item, Separator, End };

struct MenuEntry {
    MenuEntryKind kind;
    CommandId id;          // items only
    const char* english;   // popups and items
    const char* french;
    bool needsDocument;    // grayed while no document is open
};

struct AcceleratorEntry {
    WORD key;              // virtual key
    BYTE modifiers;        // FCONTROL, FSHIFT, without FVIRTKEY and FNOINVERT
    CommandId id;
};

extern const MenuEntry kMainMenu[];
extern const std::size_t kMainMenuSize;
extern const AcceleratorEntry kMainAccelerators[];
extern const std::size_t kMainAcceleratorsSize;

// The entry of a menu item, or nullptr.
const MenuEntry* findMenuItem(CommandId id);

// Enable or gray every item that needs a document.
void enableDocumentMenus(HMENU menu);
void disableDocumentMenus(HMENU menu);
