// CKLTBitmap: a static control that shows one bitmap resource, chosen by the control's enabled
// state: the logo and state pictures, the alarm pictures and the message dialog's icon. Pixels of
// the keying colour are left out; they show the control's background colour (EraseBackGround) or
// whatever lies below. The mouse passes through to the window beneath. Bitmaps come from the
// library's shared bitmap cache; an id that does not load leaves the control blank. Application
// thread only.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"

class CKLTBitmap : public CStatic, public CKLTControl
{
    DECLARE_MESSAGE_MAP()
public:
    // Ids shown until others are set: the disabled default is a stock bitmap of the library, the
    // enabled one is no bitmap at all, so an unset control shows nothing while enabled.
    static constexpr int kDefaultEnabledBitmapId = 2003;
    static constexpr int kDefaultDisabledBitmapId = 2002;
    // The hit-test answer that hands the mouse to the window beneath.
    static constexpr LRESULT kHitTransparent = -1;

    // owner: the window the control interface acts on; none (the usual case) is the control itself.
    explicit CKLTBitmap(CWnd* owner = nullptr);
    ~CKLTBitmap() override;

    // A new static window (text "KLTLabel", child and visible) at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CStatic::Create;
    // Takes over the parent's "Static" item of that id.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;

    // Each setter registers the id with the bitmap cache; the control repaints only when that
    // loaded a new bitmap (an id already cached shows at the next paint or after Refresh).
    void SetEnabledBitmapID(int id);
    void SetDisabledBitmapID(int id);
    int GetEnabledBitmapID() const { return m_nEnabledBitmapId; }
    int GetDisabledBitmapID() const { return m_nDisabledBitmapId; }
    void SetEraseBackGround(BOOL erase);
    BOOL GetEraseBackGround() const { return m_bEraseBackGround; }

    using CKLTControl::MoveWindow;
    using CKLTControl::GetClientRect;
    using CKLTControl::GetWindowRect;
    using CKLTControl::ShowWindow;
    using CKLTControl::EnableWindow;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;
    using CKLTControl::GetFont;

    virtual void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNcHitTest(CPoint point);

protected:
    void PreSubclassWindow() override;

private:
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }

    int m_nEnabledBitmapId = kDefaultEnabledBitmapId;
    int m_nDisabledBitmapId = kDefaultDisabledBitmapId;
    BOOL m_bEraseBackGround = TRUE;
};
