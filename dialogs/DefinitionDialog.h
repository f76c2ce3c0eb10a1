// What the special forms and context dialogs share: edit boxes that take at most eight
// bytes, and the three commands of their menu (Insert symbol, Show decimal, Help).
#pragma once

#include <windows.h>

#include "model/CharDef.h"
#include "ui/ModalDialog.h"

// The English help is built in; the French caption and text are string-table entries.
struct DialogHelp {
    const char* caption;
    const char* text;
    UINT frenchCaption;
    UINT frenchText;
};

class DefinitionDialog : public ModalDialog {
protected:
    // symbolFace: the face the insert symbol dialog draws its buttons in.
    DefinitionDialog(const char* symbolFace, const DialogHelp& help)
        : symbolFace_(symbolFace), help_(help) {}

    // Limits the box to a field's capacity and shows text in it.
    void fillBox(int id, const char* text) const;
    // The box's text, at most a field's capacity, whether or not the box is enabled.
    void readBox(int id, FieldText& text) const;
    void setBoxFont(int id, HFONT font) const;

    // The menu's commands; anything else is left to the dialog.
    bool onCommand(int id, int notification) override;

private:
    HWND focusedBox() const;  // null unless one of this dialog's edit boxes has the focus
    void insertSymbolInto(HWND box) const;
    void showDecimalOf(HWND box) const;
    void showHelp() const;

    const char* symbolFace_;
    const DialogHelp& help_;
};
