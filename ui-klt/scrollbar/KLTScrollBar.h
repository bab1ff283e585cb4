// CKLTScrollBar: the in-house scroll bar, a QScrollBar hosted as a child window. It keeps the
// bar's range, steps and value, lays itself out by the library's orientation code (0 vertical,
// 1 horizontal) and reports the bar's eight notifications to its parent window with SendMessage
// (wParam = the bar's control id):
//   WM_USER+40 value changed (lParam the value), +41 slider moved (lParam the position),
//   +42 slider pressed, +43 slider released, +44 page back, +45 page forward, +46 line back,
//   +47 line forward (lParam 0).
// A line or page notification comes before the bar applies its own step; when the parent sets
// the position while handling it, the parent's position stands.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QScrollBar>

constexpr UINT WM_KLT_SCROLL_VALUECHANGED = WM_USER + 40;
constexpr UINT WM_KLT_SCROLL_SLIDERMOVED = WM_USER + 41;
constexpr UINT WM_KLT_SCROLL_SLIDERPRESSED = WM_USER + 42;
constexpr UINT WM_KLT_SCROLL_SLIDERRELEASED = WM_USER + 43;
constexpr UINT WM_KLT_SCROLL_PREVPAGE = WM_USER + 44;
constexpr UINT WM_KLT_SCROLL_NEXTPAGE = WM_USER + 45;
constexpr UINT WM_KLT_SCROLL_PREVLINE = WM_USER + 46;
constexpr UINT WM_KLT_SCROLL_NEXTLINE = WM_USER + 47;

class CKLTScrollBar : public CKLTQTControl, public QScrollBar
{
public:
    // owner: the window that owns the bar when it is shown as a pop-up (may be null).
    explicit CKLTScrollBar(CWnd* owner = nullptr);
    ~CKLTScrollBar() override;

    BOOL SetRange(int min, int max); // FALSE and no change when max < min
    BOOL SetPos(int pos);            // FALSE and no change outside the range
    int GetPos();
    void SetLineStep(int step);
    void SetPageStep(int step);
    void SetOrientation(int code); // 0 vertical, 1 horizontal
    BOOL IsHorizontal();
    virtual void SetRect(int left, int top, int right, int bottom);
    int GetBreadth() const { return m_breadth; }
    const CRect& GetPlacedRect() const { return m_rect; }

    QWidget* GetWidget() override { return this; }
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;

protected:
    void BuildActiveGroup(const std::vector<QColor>& v) override;
    void BuildInactiveGroup(const std::vector<QColor>& v) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Notify(UINT message, LPARAM lParam);
    void StripStyles();
    void FillBarGroup(QPalette::ColorGroup group, const std::vector<QColor>& v);

    CRect m_rect;
    int m_placementMode = 1; // 1 over a placeholder (orientation from its style), 0 made by Create
    BOOL m_bStylesStripped = FALSE;
    int m_breadth = 0;
};
