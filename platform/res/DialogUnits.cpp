#include "platform/res/DialogUnits.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

#include <QFontMetrics>

#include <cstring>

QFont DialogFont(const CString& face, int pointSize, int weight, bool italic)
{
    LOGFONT lf;
    // The point size at the fixed screen resolution gives the character height in pixels.
    lf.lfHeight = -MulDiv(pointSize > 0 ? pointSize : 8, kScreenLogPixels, 72);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return QFontFromLogFont(lf);
}

QFont DialogFont(const DialogTemplate& dialog)
{
    return DialogFont(dialog.fontName, dialog.fontPointSize, dialog.fontWeight, dialog.fontItalic);
}

DialogBaseUnits GetDialogBaseUnits(const QFont& font)
{
    QFontMetrics fm(font);
    // The average width of the 52 letters, rounded, as dialog layout defines it.
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits b;
    b.cx = (width / 26 + 1) / 2;
    // The height of the font's cell with its descenders, as the text controls draw it.
    b.cy = FontCellOf(font).height();
    return b;
}

DialogBaseUnits GetDialogBaseUnits(const DialogTemplate& dialog) { return GetDialogBaseUnits(DialogFont(dialog)); }

int DluToPixelX(int x, const DialogBaseUnits& base) { return MulDiv(x, base.cx, 4); }
int DluToPixelY(int y, const DialogBaseUnits& base) { return MulDiv(y, base.cy, 8); }

CRect MapDialogRect(const CRect& dlu, const DialogBaseUnits& base)
{
    return CRect(DluToPixelX(dlu.left, base), DluToPixelY(dlu.top, base), DluToPixelX(dlu.right, base),
                 DluToPixelY(dlu.bottom, base));
}
