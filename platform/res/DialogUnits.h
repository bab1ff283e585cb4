// Dialog units: a template's rectangles are in units of a quarter of the dialog font's average
// character width and an eighth of its height. Faces map to the pinned substitutes and sizes to
// pixels at the fixed 96 dots per inch, so a template lays out the same on every machine.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/res/DialogTemplate.h"

#include <QFont>

struct DialogBaseUnits
{
    int cx = 0; // average character width in pixels
    int cy = 0; // character height in pixels
};

// The dialog font of a template (face substituted, pixel size from the point size at 96 dpi).
QFont DialogFont(const CString& face, int pointSize, int weight = 400, bool italic = false);
QFont DialogFont(const DialogTemplate& dialog);
DialogBaseUnits GetDialogBaseUnits(const QFont& font);
DialogBaseUnits GetDialogBaseUnits(const DialogTemplate& dialog);
// Dialog units -> pixels with the given base units (MapDialogRect).
CRect MapDialogRect(const CRect& dlu, const DialogBaseUnits& base);
int DluToPixelX(int x, const DialogBaseUnits& base);
int DluToPixelY(int y, const DialogBaseUnits& base);
