// What the driver does, one action at a time: answer the open popup menu, else act in the
// active dialog as its table of weighted actions says, else act on the frame and its grid.
// Exit and Help are never chosen: the run must stay in the editor, and Help starts a
// viewer process of its own.
#include "Soak.h"

#include <dlgs.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "ui/CommandIds.h"

namespace {

using Act = std::function<std::string(Run&, HWND)>;

struct Action {
    int weight;
    const char* name;
    Act run;
};

// ---- What is typed

std::string alphabet(const char* extra, int first, int last) {
    std::string letters = extra;
    for (int byte = first; byte <= last; ++byte) letters += static_cast<char>(byte);
    return letters;
}

// Keys typed just as a dialog opens reach that dialog, so typing leaves out what moves a
// file dialog to another folder: '\\', '/', ':', and ".." within one run of typing. No x
// either: typed into a menu left open, it would choose Exit.
bool typable(char c) { return c != 'x' && c != 'X' && c != '\\' && c != '/' && c != ':'; }

// Printable ASCII, the format's own marks ('|', braces, '>') among them, and some Latin-1.
std::string descriptionLetters() {
    std::string letters = alphabet("\xE9\xE7\xC0\xFC", ' ', '~');
    letters.erase(std::remove_if(letters.begin(), letters.end(), [](char c) { return !typable(c); }),
                  letters.end());
    return letters;
}
const std::string kDescriptionLetters = descriptionLetters();
// Mostly the Arabic letters of code page 1256, with digits and punctuation.
const std::string kCodeLetters = alphabet("0123456789 .,;!?-()*#@\xA0\xAB\xBB\xB7\xA3\xE0\xE2", 0xC1, 0xFE);

std::string randomText(Dice& dice, const std::string& letters, int length) {
    std::string text;
    const int last = static_cast<int>(letters.size()) - 1;
    while (static_cast<int>(text.size()) < length) {
        const char c = letters[static_cast<std::size_t>(dice.between(0, last))];
        if (c != '.' || text.empty() || text.back() != '.') text += c;
    }
    return text;
}

std::string typeSome(Run& run, const std::string& letters) {
    std::string done;
    if (run.dice.percent(30)) {
        const int erased = run.dice.between(1, 3);
        for (int i = 0; i < erased; ++i) pressKey(VK_BACK);
        done = std::to_string(erased) + " backspaces, ";
    }
    // The clipboard holds what the Test dialog rendered, a control byte the special symbols
    // put there, or text cut or copied from the grid.
    if (run.dice.percent(15)) {
        pressKey('V', kCtrl);
        done += "paste, ";
    }
    const std::string text = randomText(run.dice, letters, run.dice.between(1, 6));
    typeBytes(text);
    return done + std::to_string(text.size()) + " characters";
}

// ---- Keys

struct Chord {
    WORD key;
    unsigned modifiers;
    int weight;
};

std::string chordName(const Chord& chord) {
    std::string name;
    if (chord.modifiers & kCtrl) name += "Ctrl+";
    if (chord.modifiers & kShift) name += "Shift+";
    if (chord.modifiers & kAlt) name += "Alt+";
    static const std::map<WORD, const char*> kNames = {
        {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},       {VK_RETURN, "Enter"},  {VK_ESCAPE, "Escape"},
        {VK_PRIOR, "PageUp"},   {VK_NEXT, "PageDown"}, {VK_END, "End"},       {VK_HOME, "Home"},
        {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},   {VK_DOWN, "Down"},
        {VK_INSERT, "Insert"},  {VK_DELETE, "Delete"}, {VK_F2, "F2"},         {VK_F3, "F3"},
        {VK_F4, "F4"},
    };
    const auto known = kNames.find(chord.key);
    if (known != kNames.end()) return name + known->second;
    char key[16];
    if (chord.key >= '0' && chord.key <= 'Z') std::snprintf(key, sizeof key, "%c", chord.key);
    else std::snprintf(key, sizeof key, "vk%02X", chord.key);
    return name + key;
}

const std::vector<Chord> kEditingKeys = {
    {VK_BACK, 0, 3},      {VK_DELETE, 0, 2},     {VK_LEFT, 0, 2},       {VK_RIGHT, 0, 2},
    {VK_HOME, 0, 1},      {VK_END, 0, 1},        {VK_TAB, 0, 3},        {VK_TAB, kShift, 2},
    {VK_LEFT, kShift, 1}, {VK_HOME, kShift, 1},  {VK_DELETE, kShift, 1}, {VK_INSERT, kShift, 1},
    {'Z', kCtrl, 1},      {'C', kCtrl, 1},       {'V', kCtrl, 1},       {'X', kCtrl, 1},
};

// The accelerator table as the editor's resources are built from it.
constexpr WORD keyCode(const char* letter) { return static_cast<WORD>(letter[0]); }
constexpr WORD keyCode(int virtualKey) { return static_cast<WORD>(virtualKey); }

struct Accelerator {
    WORD key;
    int command;
    unsigned modifiers;
};
#define ACCEL_PLAIN kNoModifier
#define ACCEL_CTRL kCtrl
#define ACCEL_CTRL_SHIFT kCtrl | kShift
#define ACCEL_KEY(key, id, modifiers) {keyCode(key), id, modifiers},
const Accelerator kAccelerators[] = {
#include "app/MainAccel.def"
};
#undef ACCEL_KEY

bool forbidden(int command) { return command == kCmdExit || command == kCmdHelp || command == kCmdAbout; }

// Commands that end or replace the document come rarely, so that the edits can pile up.
int commandWeight(int command) {
    switch (command) {
    case kCmdNew:
    case kCmdClose: return 1;
    case kCmdOpen: return 2;
    default: return 4;
    }
}

std::vector<Chord> acceleratorChords() {
    std::vector<Chord> chords;
    for (const Accelerator& a : kAccelerators)
        if (!forbidden(a.command)) chords.push_back({a.key, a.modifiers, commandWeight(a.command)});
    return chords;
}

// The main menu as its resources are built from it: Alt and the popup's letter, then the
// item's letter.
enum class MenuLine { Popup, HelpPopup, Item, Separator, End };
struct MenuEntry {
    MenuLine line;
    int command;
    const char* label;
};
#define MENU_POPUP(english, french) {MenuLine::Popup, 0, english},
#define MENU_HELP_POPUP(english, french) {MenuLine::HelpPopup, 0, english},
#define MENU_ITEM(id, english, french, state) {MenuLine::Item, id, english},
#define MENU_SEPARATOR() {MenuLine::Separator, 0, nullptr},
#define MENU_END() {MenuLine::End, 0, nullptr},
const MenuEntry kMenu[] = {
#include "app/MainMenu.def"
};

char mnemonic(const char* label) {
    const char* mark = label ? std::strchr(label, '&') : nullptr;
    return mark && mark[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(mark[1]))) : 0;
}

struct MenuShortcut {
    char popup;
    char item;
    int weight;
};

std::vector<MenuShortcut> menuShortcuts() {
    std::vector<MenuShortcut> shortcuts;
    char popup = 0;
    for (const MenuEntry& entry : kMenu) {
        if (entry.line == MenuLine::Popup) popup = mnemonic(entry.label);
        if (entry.line == MenuLine::HelpPopup || entry.line == MenuLine::End) popup = 0;
        if (entry.line != MenuLine::Item || !popup || forbidden(entry.command)) continue;
        if (char item = mnemonic(entry.label))
            shortcuts.push_back({popup, item, commandWeight(entry.command)});
    }
    return shortcuts;
}

// ---- Clicks

constexpr int kTypeColumn = 2;
constexpr int kSpecialColumn = 7;
constexpr int kScrollBarId = 1102;
const std::vector<int> kTextColumns = {0, 1, 3, 4, 5, 6};

// The grid's controls are the frame's children: row r, column c is 1000 + 10 r + c + 1.
HWND gridControl(HWND frame, int row, int column) { return GetDlgItem(frame, 1000 + 10 * row + column + 1); }

RECT rectOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Mostly a real click on the control; now and then the click as its dialog receives it.
std::string clickControl(Run& run, HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (run.dice.percent(25)) {
        postClick(dialog, id);
        return "posted click on " + std::to_string(id);
    }
    clickAt(pointInside(rectOf(control), run.dice));
    return "click on " + std::to_string(id);
}

// ---- The frame

// One of the fields the rows show; a row's type hides some of its form fields.
std::string typeIntoGrid(Run& run, HWND frame) {
    std::vector<std::pair<int, int>> shown;
    for (int row = 0; row < 7; ++row)
        for (int column : kTextColumns)
            if (HWND field = gridControl(frame, row, column); field && IsWindowVisible(field))
                shown.push_back({row, column});
    if (shown.empty()) return "no field shown";
    const auto [row, column] = run.dice.pick(shown);
    clickAt(pointInside(rectOf(gridControl(frame, row, column)), run.dice));
    Sleep(30);
    return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
           typeSome(run, column == 0 ? kDescriptionLetters : kCodeLetters);
}

std::string editingKeys(Run& run, HWND) {
    std::string keys;
    for (int i = run.dice.between(1, 4); i > 0; --i) {
        const Chord& chord = run.dice.weighted(kEditingKeys);
        pressKey(chord.key, chord.modifiers);
        keys += chordName(chord) + " ";
    }
    return keys;
}

std::string accelerator(Run& run, HWND) {
    static const std::vector<Chord> chords = acceleratorChords();
    const Chord& chord = run.dice.weighted(chords);
    pressKey(chord.key, chord.modifiers);
    return chordName(chord);
}

std::string menuFromKeyboard(Run& run, HWND) {
    static const std::vector<MenuShortcut> shortcuts = menuShortcuts();
    const MenuShortcut& shortcut = run.dice.weighted(shortcuts);
    pressKey(static_cast<WORD>(shortcut.popup), kAlt);
    Sleep(80);
    pressKey(static_cast<WORD>(shortcut.item));
    return std::string("Alt+") + shortcut.popup + " " + shortcut.item;
}

std::string clickRowButton(Run& run, HWND frame, int column) {
    const int row = run.dice.between(0, 6);
    HWND button = gridControl(frame, row, column);
    if (!button || !IsWindowVisible(button)) return "row " + std::to_string(row) + " has none";
    const RECT rect = rectOf(button);
    if (column == kTypeColumn) {
        run.typeButton = rect;
        run.typeMenuExpected = true;
    }
    clickAt(centreOf(rect));
    return "row " + std::to_string(row);
}

std::string useScrollBar(Run& run, HWND frame) {
    HWND bar = GetDlgItem(frame, kScrollBarId);
    if (!bar) return "none";
    const RECT rect = rectOf(bar);
    const int x = (rect.left + rect.right) / 2;
    const POINT from = {x, run.dice.between(rect.top + 1, rect.bottom - 2)};
    if (run.dice.percent(70)) {
        clickAt(from);
        return "click at " + std::to_string(from.y - rect.top);
    }
    const POINT to = {x, run.dice.between(rect.top + 1, rect.bottom - 2)};
    dragFromTo(from, to);
    return "drag " + std::to_string(from.y - rect.top) + " to " + std::to_string(to.y - rect.top);
}

const std::vector<Action>& frameActions() {
    static const std::vector<Action> actions = {
        {30, "type into the grid", typeIntoGrid},
        {10, "editing keys", editingKeys},
        {25, "accelerator", accelerator},
        {8, "menu from the keyboard", menuFromKeyboard},
        {5, "type button", [](Run& run, HWND frame) { return clickRowButton(run, frame, kTypeColumn); }},
        {5, "special button",
         [](Run& run, HWND frame) { return clickRowButton(run, frame, kSpecialColumn); }},
        {4, "scroll bar", useScrollBar},
    };
    return actions;
}

// With no document open the grid is gone; Open and New bring one back.
const std::vector<Action>& noDocumentActions() {
    static const std::vector<Action> actions = {
        {4, "open (Ctrl+O)", [](Run&, HWND) { pressKey('O', kCtrl); return std::string(); }},
        {1, "new (Ctrl+N)", [](Run&, HWND) { pressKey('N', kCtrl); return std::string(); }},
        {2, "accelerator", accelerator},
        {1, "menu from the keyboard", menuFromKeyboard},
    };
    return actions;
}

// ---- Dialogs

Act typeInto(std::vector<int> ids, const std::string& letters) {
    return [ids, &letters](Run& run, HWND dialog) {
        std::vector<int> usable;
        for (int id : ids)
            if (usableItem(dialog, id)) usable.push_back(id);
        if (usable.empty()) return std::string("nothing to type into");
        const int id = run.dice.pick(usable);
        clickAt(pointInside(rectOf(GetDlgItem(dialog, id)), run.dice));
        Sleep(30);
        return "into " + std::to_string(id) + ": " + typeSome(run, letters);
    };
}

Act clickOne(std::vector<int> ids) {
    return [ids](Run& run, HWND dialog) {
        const int id = run.dice.pick(ids);
        if (!usableItem(dialog, id)) return std::to_string(id) + " unavailable";
        return clickControl(run, dialog, id);
    };
}

// A button among first..last; the crossed-out ones are disabled.
Act clickRange(int first, int last) {
    return [first, last](Run& run, HWND dialog) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int id = run.dice.between(first, last);
            if (usableItem(dialog, id)) return clickControl(run, dialog, id);
        }
        return std::string("found no enabled button");
    };
}

Act press(std::vector<WORD> keys) {
    return [keys](Run& run, HWND) {
        const WORD key = run.dice.pick(keys);
        pressKey(key);
        return chordName({key, 0, 1});
    };
}

// A command of the dialog's own menu, as choosing the item sends it.
Act menuCommand(int command) {
    return [command](Run&, HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return std::string();
    };
}

Act confirm() {
    return [](Run& run, HWND dialog) {
        if (run.dice.percent(30) || !usableItem(dialog, IDOK)) {
            pressKey(VK_RETURN);
            return std::string("Enter");
        }
        return clickControl(run, dialog, IDOK);
    };
}

Act cancel() {
    return [](Run& run, HWND dialog) {
        const int way = run.dice.between(0, 2);
        if (way == 0 && usableItem(dialog, IDCANCEL)) return clickControl(run, dialog, IDCANCEL);
        if (way == 1 && (GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU)) {
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return std::string("close box");
        }
        pressKey(VK_ESCAPE);
        return std::string("Escape");
    };
}

// The editor saves over the files it opened, so the sample itself comes as a fresh copy.
std::string freshSample(Run& run) {
    const std::string copy = run.scratch + "\\sample-" + std::to_string(++run.sampleCopies) + ".qfm";
    CopyFileA(run.sample.c_str(), copy.c_str(), FALSE);
    return copy;
}

// The name typed into the common dialog's name box, then OK.
Act chooseFile(std::vector<FileChoice> Run::*choices) {
    return [choices](Run& run, HWND dialog) {
        HWND name = GetDlgItem(dialog, cmb13);
        if (!name) name = GetDlgItem(dialog, edt1);
        const FileChoice& choice = run.dice.weighted(run.*choices);
        const std::string path = choice.path.empty() ? freshSample(run) : choice.path;
        setControlText(name, path);
        Sleep(30);
        postClick(dialog, IDOK);
        return path;
    };
}

// Message boxes and whatever else: one of the standard buttons it has, Enter or Escape.
Act answerBox() {
    return [](Run& run, HWND dialog) {
        std::vector<int> buttons;
        for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
            if (usableItem(dialog, id)) buttons.push_back(id);
        if (buttons.empty()) {
            pressKey(VK_ESCAPE);
            return std::string("Escape");
        }
        return clickControl(run, dialog, run.dice.pick(buttons));
    };
}

struct DialogKind {
    const char* caption;  // null: any other dialog or message box
    std::vector<int> signature;  // one of these controls tells it from a message box of that caption
    std::vector<Action> actions;
};

const std::vector<DialogKind>& dialogKinds() {
    static const std::vector<DialogKind> kinds = {
        {"File Properties", {101}, {
            {2, "type a description", typeInto({101}, kDescriptionLetters)},
            {4, "type a list", typeInto({107, 108, 109, 110}, kCodeLetters)},
            {2, "direction", clickOne({104, 105})},
            {1, "font button", clickOne({102, 103})},
            {1, "tab", press({VK_TAB})},
            {2, "ok", confirm()},
            {2, "cancel", cancel()}}},
        {"Font", {cmb1}, {
            {4, "list keys", press({VK_DOWN, VK_UP, VK_NEXT, VK_TAB})},
            {2, "ok", confirm()},
            {2, "cancel", cancel()}}},
        {"Vorlix: Find", {1004}, {
            {4, "type", typeInto({1004}, kCodeLetters)},
            {2, "scope", clickOne({1000, 1001, 1002})},
            {3, "ok", confirm()},
            {1, "cancel", cancel()}}},
        {"Insert symbol", {1008}, {
            {5, "symbol", clickRange(1008, 1231)},
            {1, "special symbols", clickOne({12345})},
            {1, "cancel", cancel()}}},
        {"Insert special symbol", {1008}, {
            {4, "symbol", clickRange(1008, 1039)},
            {1, "cancel", cancel()}}},
        {"Special forms", {1009}, {
            {5, "type", typeInto({1004, 1005, 1006, 1007}, kCodeLetters)},
            {1, "connects", clickOne({1009})},
            {1, "context", clickOne({12345})},
            {1, "insert symbol", menuCommand(kCmdInsertSymbol)},
            {1, "show decimal", menuCommand(kCmdShowDecimal)},
            {2, "ok", confirm()},
            {2, "cancel", cancel()}}},
        {"Environment constraint", {1012}, {
            {5, "type", typeInto({1012, 1013}, kCodeLetters)},
            {1, "insert symbol", menuCommand(kCmdInsertSymbol)},
            {1, "show decimal", menuCommand(kCmdShowDecimal)},
            {2, "ok", confirm()},
            {2, "cancel", cancel()}}},
        {"Quillform File Test", {1005}, {
            {4, "type", typeInto({1004}, kCodeLetters)},
            {3, "render", clickOne({1008})},
            {1, "copy box", clickOne({1009})},
            {2, "done", cancel()}}},
        {"Render a file", {1004}, {
            {2, "type a prefix", typeInto({1004}, kCodeLetters)},
            {3, "choose file", confirm()},
            {1, "cancel", cancel()}}},
        {"Vorlix - Open file", {cmb13, edt1}, {
            {3, "name", chooseFile(&Run::openChoices)},
            {1, "cancel", cancel()}}},
        {"Vorlix - Save file", {cmb13, edt1}, {
            {3, "name", chooseFile(&Run::saveChoices)},
            {1, "cancel", cancel()}}},
        {nullptr, {}, {
            {4, "button", answerBox()},
            {1, "enter", press({VK_RETURN})},
            {1, "escape", press({VK_ESCAPE})}}},
    };
    return kinds;
}

const DialogKind& kindOf(HWND dialog) {
    const std::string title = caption(dialog);
    for (const DialogKind& kind : dialogKinds()) {
        if (!kind.caption) return kind;
        if (title != kind.caption) continue;
        for (int id : kind.signature)
            if (GetDlgItem(dialog, id)) return kind;
    }
    return dialogKinds().back();
}

std::string answerDialog(Run& run, HWND dialog) {
    noteDialog(run, dialog);
    const DialogKind& kind = kindOf(dialog);
    const Action& action = run.dice.weighted(kind.actions);
    const std::string title = caption(dialog);
    run.tally.byAction[std::string(kind.caption ? kind.caption : "message box") + ": " + action.name]++;
    return "\"" + title + "\" " + action.name + " " + action.run(run, dialog);
}

// ---- Popup menus

// The type selector opens its menu with the corner just right of the button.
bool besideTypeButton(HWND menu, const RECT& button) {
    const RECT rect = rectOf(menu);
    return std::abs(rect.left - button.right) <= 16 && rect.top >= button.top - 40 &&
           rect.top <= button.bottom + 40;
}

std::string answerMenu(Run& run, HWND menu) {
    const bool typeMenu = run.typeMenuExpected && besideTypeButton(menu, run.typeButton);
    run.typeMenuExpected = false;
    if (!typeMenu) {
        // The second Escape leaves the menu bar too, should the menu be one of its popups.
        pressKey(VK_ESCAPE);
        pressKey(VK_ESCAPE);
        run.tally.byAction["menu: a menu left open"]++;
        return "a menu left open: Escape";
    }
    run.tally.byAction["menu: type selector"]++;
    const int item = run.dice.between(0, 3);
    switch (run.dice.between(0, 3)) {
    case 0:
        pressKey(VK_ESCAPE);
        return "type selector: Escape";
    case 1: {
        const RECT rect = rectOf(menu);
        const int height = rect.bottom - rect.top - 6;
        clickAt({(rect.left + rect.right) / 2, rect.top + 3 + height * (2 * item + 1) / 8});
        return "type selector: click on item " + std::to_string(item);
    }
    default:
        for (int i = 0; i <= item; ++i) pressKey(VK_DOWN);
        pressKey(VK_RETURN);
        return "type selector: keys to item " + std::to_string(item);
    }
}

// A click on a type button opens its menu a moment later.
void awaitTypeMenu(Run& run) {
    for (int waited = 0; run.typeMenuExpected && waited < 1000; waited += 50) {
        if (openMenu(run.editor.processId)) return;
        Sleep(50);
    }
    run.typeMenuExpected = false;
}

std::string frameAction(Run& run) {
    HWND frame = run.editor.frame;
    if (GetForegroundWindow() != frame) {
        SetForegroundWindow(frame);
        Sleep(50);
    }
    const std::vector<Action>& table = hasDocument(frame) ? frameActions() : noDocumentActions();
    const Action& action = run.dice.weighted(table);
    run.tally.byAction[std::string("frame: ") + action.name]++;
    return std::string(action.name) + " " + action.run(run, frame);
}

}  // namespace

void noteDialog(Run& run, HWND dialog) {
    if (run.tally.dialogsSeen.insert(dialog).second) run.tally.dialogs[caption(dialog)]++;
}

void step(Run& run) {
    const DWORD processId = run.editor.processId;
    awaitTypeMenu(run);
    std::string what;
    if (HWND menu = openMenu(processId)) what = "menu: " + answerMenu(run, menu);
    else if (HWND dialog = activeDialog(processId)) what = "dialog " + answerDialog(run, dialog);
    else if (!IsWindowEnabled(run.editor.frame)) return Sleep(50);  // a modal window is on its way
    else what = "frame: " + frameAction(run);
    ++run.tally.actions;
    journal(run, what);
    Sleep(static_cast<DWORD>(run.dice.between(20, 150)));
}

void dismissDialog(HWND dialog, bool preferNo) {
    const std::vector<int> order =
        preferNo ? std::vector<int>{IDNO, IDCANCEL, IDOK} : std::vector<int>{IDCANCEL, IDNO, IDOK};
    for (int id : order) {
        if (usableItem(dialog, id)) return postClick(dialog, id);
    }
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}
