#include "ui-klt/controls/KLTBitmap.h"

#include "platform/win/PaintDC.h"
#include "ui-klt/control/KLTDraw.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

BEGIN_MESSAGE_MAP(CKLTBitmap, CStatic)
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CKLTBitmap::CKLTBitmap(CWnd* owner) : CStatic(), CKLTControl(owner ? owner : this)
{
    SetAmbientBackColor(KLT_AMBIENT_BACKCOLOR);
}

CKLTBitmap::~CKLTBitmap() = default;

BOOL CKLTBitmap::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CStatic::Create("KLTLabel", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CKLTBitmap::AttachToPlaceholder(UINT id, CWnd* parent) { return SubclassPlaceholder(id, parent, "Static"); }

void CKLTBitmap::PreSubclassWindow()
{
    if (IsWindowThere()) {
        CWnd::SetWindowText("");
        AddBitmap(m_nEnabledBitmapId);
        AddBitmap(m_nDisabledBitmapId);
        // The window layer routes the mouse by widget, not by hit test: a widget transparent for
        // the mouse hands clicks to what lies beneath, as the hit-test answer below asks.
        if (QWidget* widget = CWnd::GetWidget())
            widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    CStatic::PreSubclassWindow();
}

void CKLTBitmap::Refresh()
{
    if (IsWindowThere())
        Invalidate(TRUE);
    CKLTControl::Refresh();
}

void CKLTBitmap::SetEnabledBitmapID(int id)
{
    m_nEnabledBitmapId = id;
    if (AddBitmap(id))
        Refresh();
}

void CKLTBitmap::SetDisabledBitmapID(int id)
{
    m_nDisabledBitmapId = id;
    if (AddBitmap(id))
        Refresh();
}

void CKLTBitmap::SetEraseBackGround(BOOL erase)
{
    m_bEraseBackGround = erase;
    Refresh();
}

void CKLTBitmap::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    long enabledId = m_nEnabledBitmapId;
    ok &= PX_Long(px, "EnabledBitmapID", enabledId, enabledId) ? TRUE : FALSE;
    SetEnabledBitmapID(int(enabledId));
    long disabledId = m_nDisabledBitmapId;
    ok &= PX_Long(px, "DisabledBitmapID", disabledId, disabledId) ? TRUE : FALSE;
    SetDisabledBitmapID(int(disabledId));
    BOOL erase = m_bEraseBackGround;
    ok &= PX_Bool(px, "EraseBackGround", erase, erase) ? TRUE : FALSE;
    SetEraseBackGround(erase);
    if (!ok)
        KLTTrace("");
}

LRESULT CKLTBitmap::OnNcHitTest(CPoint /*point*/) { return kHitTransparent; }

// The picture is drawn over whatever is there; erasing first would only make it flicker.
BOOL CKLTBitmap::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKLTBitmap::OnPaint()
{
    if (!IsWindowThere())
        return;
    CPaintDC dc(this);
    CRect client;
    CWnd::GetClientRect(&client);
    const int id = GetEnabled() ? m_nEnabledBitmapId : m_nDisabledBitmapId;
    CBitmap* bitmap = GetBitmap(id);
    if (!bitmap || !bitmap->GetSafeHandle())
        return;
    CSize size;
    if (!GetBitmapSize(id, &size))
        return;
    const COLORREF key = GetKeyingColor();
    const COLORREF back = GetColor(-1);
    // No off-screen buffer: a bitmap larger than the window is clipped by it.
    DrawTransparentBitmap(&dc, client.left, client.top, size.cx, size.cy, HBITMAP(*bitmap), 0, 0, &key,
                          m_bEraseBackGround ? &back : nullptr, nullptr, nullptr, FALSE);
}
