// Dialogs built from dialog templates: modal (DoModal runs a loop that pumps Qt and the thread's
// queue, so thread messages and Qt timers keep running) and modeless (Create), with the keyboard
// navigation of the original platform (Tab in template order, Enter and Escape).
#pragma once

#include "platform/res/DialogTemplate.h"
#include "platform/res/DialogUnits.h"
#include "platform/win/Wnd.h"

// Builds the dialog window and its controls in template order and sends WM_INITDIALOG. The
// window object `attach` (may be null) takes the window over before its first message.
HWND CreateDialogIndirectParam(const DialogTemplate& tpl, HWND parent, CWnd* attach, LPARAM initParam = 0);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The state of a modifier key as the last key message saw it (high bit set while down).
short GetKeyState(int virtualKey);
// The window procedure of the dialog class "#32770".
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDataExchange
{
public:
    BOOL m_bSaveAndValidate = FALSE;
    CWnd* m_pDlgWnd = nullptr;
};

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless creation.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate* tpl, CWnd* parent = nullptr);
    // A modal dialog from a template in memory.
    BOOL InitModalIndirect(const DialogTemplate* tpl, CWnd* parent = nullptr);

    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL PreTranslateMessage(MSG* msg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
    BOOL IsModal() const { return m_bModal; }

    LRESULT HandleInitDialog(WPARAM, LPARAM);

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CString m_strTemplateName;
    CWnd* m_pParentWnd = nullptr;
    const DialogTemplate* m_lpDialogTemplate = nullptr;

protected:
    const DialogTemplate* FindTemplate() const;
    int m_nModalResult = -1;
    bool m_bModal = false;
    bool m_bEndModal = false;
};

// One step of the calling thread's message pump (the application's when there is one): Qt's
// events and at most one queued message. FALSE when WM_QUIT arrived.
BOOL PumpOneMessage();
