// The modeless message dialog through which the program asks its questions without blocking:
// it looks like a message box, disables the window it belongs to while it is open and, once the
// user answered and its window is gone, posts the answer to that window as WM_USER+1003
// (wParam the caller's tag, lParam the answer). It deletes itself; callers never delete it.
#pragma once

#include "core/MessageDialogs.h"
#include "ui-klt/controls/KLTBitmap.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <QPointer>
#include <QScrollArea>

#include <atomic>
#include <map>
#include <vector>

constexpr UINT WM_MSGDLG_ANSWER = WM_USER + 1003;
constexpr UINT WM_MSGDLG_DISABLE_OWNER = WM_USER + 1004;
constexpr UINT WM_MSGDLG_CLOSE = WM_USER + 1005;
constexpr UINT IDD_MESSAGE_DIALOG = 890;

// A window that keeps the count of the message dialogs open over it, for other threads to read
// (the main dialog: the connection's thread holds its connection while a question is open). A
// message dialog counts itself in the first window that is one of these, going from the top-level
// window of its notify window along the owners.
class CMessageDialogOwner
{
public:
    virtual ~CMessageDialogOwner() = default;
    // Message dialogs open over the window now; any thread may ask.
    int OpenMessageDialogs() const { return m_nOpenMessageDialogs.load(); }

private:
    friend class CQVDialogBase;
    std::atomic<int> m_nOpenMessageDialogs{0};
};

// A styled modeless dialog: created and shown by Create, disables its notify window while open,
// answers by a posted message after its window is gone, and deletes itself.
class CQVDialogBase : public CKLTDialog
{
    DECLARE_DYNAMIC(CQVDialogBase)
    DECLARE_MESSAGE_MAP()
public:
    CQVDialogBase(UINT templateId, CWnd* notifyWnd);
    ~CQVDialogBase() override;

    virtual BOOL Create();
    // Stores the answer; the window closes later, from the message loop.
    void EndWithResult(int answer);
    void OnOK() override { EndWithResult(IDOK); }
    void OnCancel() override { EndWithResult(IDCANCEL); }
    int GetResult() const { return m_nModalResult; }
    CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }
    void SetNotifyWnd(CWnd* wnd) { m_pNotifyWnd = wnd; }

    LRESULT OnDisableOwner(WPARAM, LPARAM);
    LRESULT OnCloseRequest(WPARAM, LPARAM);

protected:
    void PostNcDestroy() override;
    // Gives the focus to the first usable tab stop.
    void FocusFirstControl();
    // Changes the count of open message dialogs of the window that counts this one (if any).
    void AddToOpenCount(int change);

    UINT m_nTemplateId;
    CWnd* m_pNotifyWnd;
    HWND m_hNotify = nullptr;   // the top-level window of the notify window: held while the dialog is open
    HWND m_hAnswerTo = nullptr; // the notify window's handle, where the answer goes
    bool m_bCounted = false;
    HWND m_hCountedIn = nullptr; // the window whose count of open message dialogs holds this one
    KeyboardReturn m_keyboard{nullptr}; // where the keyboard was when the dialog opened
};

class CMsgDlg : public CQVDialogBase
{
    DECLARE_DYNAMIC(CMsgDlg)
    DECLARE_MESSAGE_MAP()
public:
    CMsgDlg(CWnd* parent, int iconKind, int buttonSet, UINT firstTextId, UINT secondTextId, int tag);
    CMsgDlg(CWnd* parent, int iconKind, int buttonSet, UINT firstTextId, const CString& secondText, int tag);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;

    // The answer of one of the three buttons in the dialog's button set (-1 when it has none).
    static int AnswerOf(int buttonSet, UINT buttonId);
    int GetTag() const { return m_nTag; }
    int GetFirstExtraHeight() const { return m_nFirstExtra; }
    int GetSecondExtraHeight() const { return m_nSecondExtra; }

    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

protected:
    void PostNcDestroy() override;
    // Sets the label's text, centred, and fits its height to the text: the change in height.
    int SetLabelText(UINT id, const CString& text);
    // Keeps the grown dialog within the screen's height: texts that do not fit then scroll.
    void FitOnScreen();

    int m_nIconKind;
    int m_nButtonSet;
    UINT m_nFirstTextId;
    int m_nSecondTextId;
    CString m_strSecondText;
    int m_nTag;
    int m_nFirstExtra = 0;
    int m_nSecondExtra = 0;
    CLabelWhiteBold m_firstLabel;
    CLabelWhiteBold m_secondLabel;
    CButtonWrapper m_buttons[3];
    CKLTBitmap m_picture; // the icon
    std::map<UINT, QPointer<QScrollArea>> m_scrollers; // per label id, where its text scrolls
};

// Builds and shows a message dialog owned by parent. A dialog that cannot be created is deleted
// and answers at once (lParam -1), so a caller waiting for the answer is not left waiting.
// Returns the open dialog, or null.
CMsgDlg* KLTShowMessageDialog(CMsgDlg* dlg, CWnd* parent, int tag);
CMsgDlg* KLTCreateMessageDialog(CWnd* parent, int iconKind, int buttonSet, UINT textId, const CString& text, int tag);
CMsgDlg* KLTCreateMessageDialogById(CWnd* parent, int iconKind, int buttonSet, UINT textId, UINT secondTextId, int tag);

// The factory that lets the program's message dialog requests (CMessageDialogs) open real message
// dialogs (application thread, live owner window); recording of the requests goes on as before.
MessageDialogFactory KLTMessageDialogFactory();
