// Styled windows: CKLTWindowStyle<Base> sits between a window class and the program's class and
// gives the window the skinned frame and the library's control colours; CKLTDialog is the styled
// dialog base (placement over the parent with a cascade, captions, restore through the system
// command so the skin sees it).
#pragma once

#include "platform/win/Dialog.h"
#include "ui-klt/skin/KLTStyleWindowHook.h"

// Control colours of styled windows (0x00BBGGRR).
constexpr COLORREF KLT_EDIT_BACK = 0xE5DBD5;
constexpr COLORREF KLT_LIST_BACK = 0xE69173;
constexpr COLORREF KLT_DIALOG_BACK = 0x9C6435;
constexpr COLORREF KLT_STATIC_TEXT = 0xFFBEA5;
// A styled dialog ends with this result when WM_USER+211 arrives.
constexpr UINT WM_KLT_END_DIALOG = WM_USER + 211;
constexpr int KLT_END_DIALOG_RESULT = 6002;

// The brush and DC settings of one control kind (CTLCOLOR_*), as every styled window answers them.
HBRUSH KLTStyleCtlColor(CDC* dc, UINT ctlColor);

template <typename Base>
class CKLTWindowStyle : public Base
{
    DECLARE_MESSAGE_MAP()
public:
    CKLTWindowStyle() = default;
    template <typename... Args>
    explicit CKLTWindowStyle(Args&&... args) : Base(std::forward<Args>(args)...) {}

    virtual void SetCaptionRightText(const char* text) { m_skin.SetRightText(text); }
    virtual void GetCaptionRightText(CString& out) { m_skin.GetRightText(out); }
    virtual int ReadCaptionRightText(char* buffer, int size) { return m_skin.ReadRightText(buffer, size); }

    CKLTStyleWindowHook& GetSkin() { return m_skin; }

    LRESULT OnNcCreate(WPARAM, LPARAM lParam)
    {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        m_skin.SetTitleText(cs && cs->lpszName ? cs->lpszName : "");
        m_skin.Install(this);
        return this->Default() ? TRUE : FALSE;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) { return KLTStyleCtlColor(dc, ctlColor); }
    void OnTimer(UINT_PTR id) { this->Default(); }
    void OnDestroy()
    {
        if (m_hoverTimer)
            this->KillTimer(m_hoverTimer);
        m_hoverTimer = 0;
        CWnd::OnDestroy();
    }

protected:
    CKLTStyleWindowHook m_skin;
    BOOL m_bInMenuLoop = FALSE;
    UINT_PTR m_hoverTimer = 0;
    int m_hotItem = -1;
};

BEGIN_TEMPLATE_MESSAGE_MAP(CKLTWindowStyle, Base, Base)
ON_MESSAGE(WM_NCCREATE, &CKLTWindowStyle::OnNcCreate)
ON_WM_CTLCOLOR()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CKLTDialog : public CKLTWindowStyle<CDialog>
{
    DECLARE_DYNAMIC(CKLTDialog)
    DECLARE_MESSAGE_MAP()
public:
    CKLTDialog();
    explicit CKLTDialog(LPCTSTR templateName, CWnd* parent = nullptr);
    explicit CKLTDialog(UINT templateId, CWnd* parent = nullptr);
    ~CKLTDialog() override;

    BOOL OnInitDialog() override;
    void SetTitle(const char* text);
    // Restoring goes through the system command (the skin must see it): answers whether the
    // window was visible before. Other commands are CWnd::ShowWindow.
    BOOL ShowWindow(int command);

    LRESULT OnEndDialogRequest(WPARAM, LPARAM);
};
