// The resources agree with the command table, and hold every French text and picture the
// editor loads.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandTable.h"

namespace {
// One entry of a loaded menu, reduced to what the command table can be compared against; popups,
// separators and End markers carry id 0, and the last two an empty label and false for grayed.
struct LoadedItem {
    MenuEntryKind kind;
    UINT id;
    std::string label;
    bool grayed;
};

// Flattens a loaded menu into the table's shape: popup, its items, end.
void flatten(HMENU menu, std::vector<LoadedItem>& items) {
    // Depth first: each popup is pushed, its submenu flattened right after it, then an End marker,
    // so a nested menu yields the same flat sequence as the table.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char label[128] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = label;
        // The label buffer holds 128 bytes; a longer label would come back cut short and fail the
        // comparison.
        info.cch = sizeof label;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &info));
        bool grayed = (info.fState & MFS_GRAYED) != 0;
        if (info.hSubMenu != nullptr) {
            // A popup with the right-justify flag is taken as the help popup; any other submenu
            // counts as a plain popup.
            MenuEntryKind kind = (info.fType & MFT_RIGHTJUSTIFY) ? MenuEntryKind::HelpPopup
                                                                 : MenuEntryKind::Popup;
            items.push_back({kind, 0, label, grayed});
            flatten(info.hSubMenu, items);
            items.push_back({MenuEntryKind::End, 0, "", false});
        } else if (info.fType & MFT_SEPARATOR) {
            items.push_back({MenuEntryKind::Separator, 0, "", false});
        } else {
            items.push_back({MenuEntryKind::Item, info.wID, label, grayed});
        }
    }
}

void expectMenuMatchesTable(const char* resource, bool french) {
    SCOPED_TRACE(resource);
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), resource);
    ASSERT_NE(menu, nullptr);
    std::vector<LoadedItem> items;
    flatten(menu, items);
    DestroyMenu(menu);
    // The sizes must match before the loop, which indexes items and the table with the same index.
    ASSERT_EQ(items.size(), kMainMenuSize);
    for (std::size_t i = 0; i < kMainMenuSize; ++i) {
        const MenuEntry& entry = kMainMenu[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(items[i].kind), static_cast<int>(entry.kind));
        // Entries without an English label are checked by kind only; the rest must also match
        // label, id and grayed state.
        if (entry.english == nullptr) continue;
        EXPECT_EQ(items[i].label, french ? entry.french : entry.english);
        EXPECT_EQ(items[i].id, static_cast<UINT>(entry.id));
        // A command that needs a document has to be grayed in the resource itself, since the menu
        // is compared as loaded, before any document exists.
        EXPECT_EQ(items[i].grayed, entry.needsDocument);
    }
}
}  // namespace

TEST(ShellResources, MenusInBothLanguagesMatchTheCommandTable) {
    expectMenuMatchesTable("MAINMENU", false);
    expectMenuMatchesTable("MAINMENU_FRENCH", true);
    const MenuEntry* exit = findMenuItem(kCmdExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_STREQ(exit->french, "&Sortir\tAlt-F4");
    EXPECT_STREQ(findMenuItem(kCmdShowDecimal)->french, "&Montrer d\xE9" "cimale\tCtrl+D");
}

TEST(ShellResources, AcceleratorTableHoldsTheTwentyFourKeysOfTheCommandTable) {
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), "MAINACCEL");
    ASSERT_NE(table, nullptr);
    // The first call, with no buffer, returns the number of entries; the second copies them into a
    // vector of that size.
    std::vector<ACCEL> keys(CopyAcceleratorTableA(table, nullptr, 0));
    CopyAcceleratorTableA(table, keys.data(), static_cast<int>(keys.size()));
    ASSERT_EQ(keys.size(), 24u);
    ASSERT_EQ(kMainAcceleratorsSize, 24u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        const AcceleratorEntry& entry = kMainAccelerators[i];
        EXPECT_EQ(keys[i].key, entry.key);
        EXPECT_EQ(keys[i].cmd, entry.id);
        // Virtual keys that never flash a menu item, with exactly the table's modifiers.
        EXPECT_EQ(keys[i].fVirt & ~0x80, FVIRTKEY | FNOINVERT | entry.modifiers);
    }
    // Entry 7 is checked by itself: Ctrl+Shift+T runs Render, while Ctrl+T, as the Test command's
    // tests press it, is a different key.
    EXPECT_EQ(kMainAccelerators[7].key, 'T');
    EXPECT_EQ(kMainAccelerators[7].modifiers, FCONTROL | FSHIFT);
    EXPECT_EQ(kMainAccelerators[7].id, kCmdRender);
}

TEST(ShellResources, FrenchStringTableHoldsEveryEntryTheInterfaceLoads) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    auto load = [module](UINT id) {
        char text[1024] = {};
        int length = LoadStringA(module, id, text, sizeof text);
        // LoadStringA returns 0 for a missing id, so the length is clamped and a missing string
        // reads as empty.
        return std::string(text, length > 0 ? length : 0);
    };
    std::vector<UINT> ids;
    // Ids 41 to 78 except 48, then 99 to 101, must all load; 48 must be absent, so a gap in the
    // table is deliberate.
    for (UINT id = 41; id <= 78; ++id) {
        if (id != 48) ids.push_back(id);
    }
    for (UINT id : {99u, 100u, 101u}) ids.push_back(id);
    for (UINT id : ids) EXPECT_FALSE(load(id).empty()) << "string " << id;
    EXPECT_TRUE(load(48).empty());

    struct Sample {
        UINT id;
        const char* text;
    } samples[] = {
        {46, "M\xE9" "diane"},
        {54, "Garder le fichier %s?"},
        {65, "Impossible de charger le fichier \"Vorlix.hlp\".\n\nLe fichier doit \xEAtre mis dans le "
             "m\xEAme directoire o\xF9 se trouve Vorlix.exe."},
        {70, "S\xE9lection &permanent"},
        {71, "(Les lignes de ce fichier qui n'ont rien dans la bo\xEEte\n\"Original\" ne seront pas "
             "gard\xE9" "es.)\n\nGarder le fichier %s?"},
        {99, "Quillform Files (*.qfm)|*.qfm|"},
        {100, "Anuller"},
    };
    // Each sample must match exactly, accented bytes and the %s placeholder included.
    for (const Sample& sample : samples) EXPECT_EQ(load(sample.id), sample.text) << sample.id;
}

TEST(ShellResources, BitmapsAndIconsHaveTheirSizes) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    struct Picture {
        const char* name;
        LONG width;
        LONG height;
    } pictures[] = {{"SPLASH", 328, 224}, {"VORLIXSMALL", 15, 13}};
    for (const Picture& picture : pictures) {
        HBITMAP bitmap = LoadBitmapA(module, picture.name);
        ASSERT_NE(bitmap, nullptr) << picture.name;
        BITMAP info = {};
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, picture.width) << picture.name;
        EXPECT_EQ(info.bmHeight, picture.height) << picture.name;
        DeleteObject(bitmap);
    }
    EXPECT_NE(LoadIconA(module, "Vorlix"), nullptr);
    // The second icon is looked up by number rather than by name.
    EXPECT_NE(LoadIconA(module, MAKEINTRESOURCEA(101)), nullptr);
}
