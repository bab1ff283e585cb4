// CKLTQTControl: the common base of the in-house controls that are Qt widgets (combo box, line
// edit, list and tree views, scroll bar, date and time spin boxes). A concrete control derives
// from CKLTQTControl and from the Qt widget class, builds both, and then calls
// CreateWidgetWindow, which makes the widget itself a window of the window layer (subclassed by
// this CWnd, hidden, WS_CHILD style, at 10,10 100x100):
//
//     class CKLTLineEdit : public CKLTQTControl, public QLineEdit
//     {
//     public:
//         CKLTLineEdit() { CreateWidgetWindow(); }
//         ~CKLTLineEdit() override { DestroyWidgetWindow(); }
//         QWidget* GetWidget() override { return this; }
//         BOOL FilterStyles(DWORD& style, DWORD& exStyle) override { return SetStyles(style, exStyle); }
//         BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
//     };
//
// (Put the Qt class first when the control needs Q_OBJECT: moc wants the QObject base first.)
// The concrete destructor must call DestroyWidgetWindow before its Qt part goes away. The window
// never deletes the widget: destroying the window (or its dialog) only takes the widget out of
// the dialog and hides it.
//
// From then on the window side owns placement, style, enabling, Z order (so tab order) and the
// focus; the Qt side paints and handles input (the widget's events reach this window as messages
// first, and its own handling is their default processing). This class keeps the two in step:
// geometry, visibility, enabled state, focus policy, palette (the 17-entry colour table mapped
// onto QPalette roles) and font. Application thread only; failed checks go to KLTTrace.
#pragma once

#include "ui-klt/control/KLTControl.h"

#include <QColor>
#include <QPalette>

#include <vector>

class QFrame;
class QWidget;
class QFont;

// Placeholder-free window class of every hosted widget window.
constexpr const char* KLT_QT_WIDGET_CLASS = "KLTQtWidget";

// The hosted controls' ambient colours.
constexpr COLORREF KLT_QT_AMBIENT_BACKCOLOR = 0xF4D8CC;
constexpr COLORREF KLT_QT_AMBIENT_FORECOLOR = 0x000000;

// A Qt colour of a COLORREF (red, green, blue).
QColor KLTToQColor(COLORREF color);
// A Qt font of a logical font as the hosted controls take it: the face (the pinned substitute),
// point size = lfHeight, or 12 when the height is not positive; weight 300/400/600/700/900 as
// Qt's light/normal/demi-bold/bold/black, any other weight normal; never italic.
QFont KLTToQFont(const LOGFONT& font);

class CKLTQTControl : public CWnd, public CKLTControl
{
public:
    CKLTQTControl();
    ~CKLTQTControl() override;

    // ---- operations this class adds ----
    // Turns the control into a pop-up window owned by owner at rectangle (screen coordinates).
    virtual BOOL MakePopup(const CRect& rect, CWnd* owner);
    virtual CWnd* GetParentOrOwner();
    virtual void SetOwner(CWnd* owner);
    CWnd* GetPopupOwner() const { return m_pOwner; }
    virtual void SetDisabledTextColor(COLORREF color); // colour table entry 15
    virtual void SetDisabledBackColor(COLORREF color); // colour table entry 14
    virtual BOOL IsWidgetVisible();
    // 1 raised, 2 sunken, other plain (the frame's shape is kept); nothing without a frame.
    virtual void SetFrameShadow(int type);
    virtual void SetMouseTracking(BOOL track);
    virtual BOOL HasMouseTracking();
    // 0 tab, 1 click, 3 wheel, 4 no focus, other strong focus.
    virtual void SetFocusMode(int code);
    virtual QWidget* GetWidget() = 0;
    virtual QFrame* GetFrame() { return nullptr; }
    virtual void BuildPalette();
    virtual BOOL CreateWidgetWindow();
    virtual void InitControl();
    virtual void BuildColorTable();
    virtual void BuildActiveGroup(const std::vector<QColor>& v);
    virtual void BuildInactiveGroup(const std::vector<QColor>& v);
    virtual void BuildDisabledGroup(const std::vector<QColor>& v);
    virtual void ApplyFont();
    virtual QColor GetQColor(int index);
    virtual QColor GetShadedQColor(int mode);
    virtual COLORREF GetShadedColor(int mode);
    virtual UINT OnGetDlgCode();

    // Destroys the window (the widget stays, out of any dialog). Concrete controls call it first
    // thing in their destructor.
    void DestroyWidgetWindow();
    BOOL IsControlCreated() const { return m_bCreated; }
    const QPalette& GetBuiltPalette() const { return m_palette; }

    // ---- the control interface ----
    void SetAmbientBackColor(COLORREF color) override;
    void SetAmbientForeColor(COLORREF color) override;
    void SetForeColor(COLORREF color) override;
    void SetBackColor(COLORREF color) override;
    void SetEnabled(BOOL enabled) override;
    void SetUseFocus(int mode) override; // 0 no focus, 1 tab focus, other strong focus
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL SetStyles(const DWORD& style, const DWORD& exStyle) override;
    void Refresh() override;
    void MoveWindow(const CRect& rect) override;
    BOOL ShowWindow(int command) override; // SW_SHOW and SW_HIDE only
    BOOL ReplacePlaceholder(UINT id, CWnd* parent, CString className) override;

    using CKLTControl::MoveWindow;
    using CKLTControl::GetClientRect;
    using CKLTControl::GetWindowRect;
    using CKLTControl::EnableWindow;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    DECLARE_MESSAGE_MAP()

protected:
    // Builds the role table of one colour group (the roles a derived control sets).
    virtual void FillGroup(QPalette::ColorGroup group, const std::vector<QColor>& v, bool disabled);

    QPalette m_palette;
    CWnd* m_pOwner = nullptr;
    BOOL m_bCreated = FALSE;
    bool m_bMoving = false; // a move of this control is under way (nested moves do nothing)
};
