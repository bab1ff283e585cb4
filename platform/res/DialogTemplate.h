// A dialog template as the resource compiler produces it and the dialog layer builds windows from:
// the dialog's own style, caption, font and rectangle in dialog units, then its controls in
// template order (which is z-order and tab order).
#pragma once

#include "platform/CString.h"

#include <vector>

struct DialogControlTemplate
{
    CString className;   // Win32 class name: "Static", "Button", "Edit", "ComboBox", "SysTreeView32", ...
    CString text;        // caption or initial text; for a "#123" reference the resource id as text
    int id = -1;         // control id (-1 = IDC_STATIC)
    DWORD style = 0;     // WS_* | class-specific styles
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate
{
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    CString caption;
    CString fontName = "MS Shell Dlg";
    int fontPointSize = 8;
    int fontWeight = 400;
    bool fontItalic = false;
    CString menu;
    CString windowClass;
    std::vector<DialogControlTemplate> controls;
};

// The table of dialog templates by id. The resource layer fills it from the compiled resources;
// tests may register templates built in code.
const DialogTemplate* FindDialogTemplate(UINT id);
void RegisterDialogTemplate(const DialogTemplate& dialog);
