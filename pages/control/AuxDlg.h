// CAuxDlg: the modeless keypad with which the user sends numbered auxiliary commands (show or set
// a pre-position shot, switch an auxiliary output on or off) to the connected device. The pages
// with an AUX button open it with OpenAuxDialog; at most one exists at a time. It deletes itself
// when its window goes (Escape, the close box).
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;
class IMainDialogPageLink;
class IPageContainer;

// Whether an auxiliary-command dialog to the session's device exists.
bool AuxDialogOpen(const IPageSession* session);

class CAuxDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // Function codes sent with the number.
    static constexpr int kShowShot = 5, kSetShot = 4, kAuxOn = 1, kAuxOff = 2;

    // container: the window of the page that opens it, whose main dialog it follows (nullptr: none).
    explicit CAuxDlg(IPageSession* session, IPageContainer* container = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;

    void OnDigit(UINT id);
    void OnDigitDoubleClick(UINT id);
    void OnBackspace();
    void ClearEntry();
    void OnEnter();
    void OnClose();
    void OnTimer(UINT_PTR id);
    LRESULT OnEntryEdited(WPARAM, LPARAM text);
    LRESULT OnCommandKind(WPARAM id, LPARAM);

    const CString& EnteredNumber() const { return m_entered; }
    // What a number above the eleven bits of the command is told (beside the entry and in the
    // status log).
    static CString RangeText();

private:
    // The main dialog the opener's container follows while its window exists (nullptr otherwise).
    IMainDialogPageLink* mainDialog() const;
    void ShowEntry();
    // Checks the command kind of that index and names the number after it.
    void CheckKind(int kind);

    CLabelWhiteBold m_numberCaption;
    CEditWrapper m_entry;
    CButtonWrapper m_buttons[13]; // the ten digits, Bk, Clr, Enter
    CRadioButtonWrapper m_kinds[4]; // show shot, set shot, output on, output off
    IPageSession* m_pSession;
    // The opener's container by its window: the keypad has no owner and may outlive it.
    HWND m_hContainer = nullptr;
    CString m_entered;
    bool m_bDoubleClickSeen = false;
    bool m_bEnabled = true;
};

// Creates and shows the keypad unless one is open already; the dialog owns itself. Returns it, or
// nullptr when one was open or the window could not be made.
CAuxDlg* OpenAuxDialog(IPageSession* session, IPageContainer* container = nullptr);
