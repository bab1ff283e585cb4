/*
 * Asks for a hexadecimal menu code and has the connected dome open that menu. OnSend reads the
 * field, ParseCode checks it, and the device type picks the dome or the Tarn adapter. Unusable
 * input is answered with the permitted range; a menu that did not open is reported on the status
 * line.
 */
#include "pages/control/DomeEnterMenuDlg.h"

#include "adapters/DomeAdapter.h"
#include "adapters/TarnAdapter.h"
#include "pages/PageServices.h"
#include "pages/engine/SettingsPage.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "session/DeviceIdentity.h"
#include "session/PageSessionView.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <charconv>
#include <cstring>

namespace {
constexpr int kWidestCode = 0xFFFF; // the menu register takes 16 bits
} // namespace

BEGIN_MESSAGE_MAP(CDomeEnterMenuDlg, CKLTDialog)
ON_BN_CLICKED(IDC_CONTROL_MENU_SEND, &CDomeEnterMenuDlg::OnSend)
END_MESSAGE_MAP()

CDomeEnterMenuDlg::CDomeEnterMenuDlg(IPageSession* session, CWnd* parent)
    : CKLTDialog(IDD_PTZ_PANELS_286, parent), m_pSession(session)
{
}

BOOL CDomeEnterMenuDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    m_label.Attach(IDC_CONTROL_MENU_CODE_CAPTION, this);
    if (m_label.Ctrl()) {
        m_label->SetText("Hex Code:");
        m_label->SetHorAlignment(1);
    }
    m_code.Attach(IDC_CONTROL_MENU_CODE, this);
    if (CKLTEditBox* box = m_code.Ctrl())
        box->SetAlignment(2);
    m_send.Attach(IDC_CONTROL_MENU_SEND, this);
    if (m_send.Ctrl()) {
        m_send->SetBackColor(kPageDialogColour);
        m_send->SetText("Send");
    }
    return TRUE;
}

// Returns -1 for text that gives no usable code. Blanks are skipped by hand because
// std::from_chars skips none; it takes no 0x prefix either, so "0x1F" reads as 0, which OnSend
// refuses. "5F" gives 5 * 16 + 15 = 95, while "10000" gives 65536, one above the widest code, and
// so -1.
int CDomeEnterMenuDlg::ParseCode(const CString& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(p, p + std::strlen(p), value, 16);
    // No digit, or a code wider than the register: it would reach the dome cut to its low 16 bits,
    // another menu.
    return error != std::errc() || value > kWidestCode ? -1 : int(value);
}

CString CDomeEnterMenuDlg::RangeText() { return "Menu codes run from 1 to FFFF (hexadecimal)."; }

void CDomeEnterMenuDlg::OnSend()
{
    CString text;
    m_code.GetEditText(text);
    const int code = ParseCode(text);
    if (code <= 0) {
        // An empty field is no entry; anything else the dome cannot take is refused with the range.
        CString trimmed = text;
        trimmed.Trim();
        if (!trimmed.IsEmpty())
            RefuseWithRange(m_code.Ctrl(), m_pSession, RangeText());
        return;
    }
    const int type = m_pSession ? m_pSession->GetOnlineDeviceType() : 0;
    // sent tells that an adapter was there to ask: for another device type, or without an adapter,
    // it stays false and no failure is reported. It also guards the use of m_pSession after the
    // wait.
    bool sent = false, opened = false;
    {
        // The dome answers the opening: the window paints while it is awaited.
        const CPendingWait pending(m_hWnd);
        if (type == 1) {
            if (CDomeAdapter* dome = m_pSession->GetDomeAdapter()) {
                sent = true;
                opened = dome->EnterMenu(code);
            }
        } else if (session::IsTarnType(type)) {
            if (CTarnAdapter* tarn = m_pSession->GetTarnAdapter()) {
                sent = true;
                opened = tarn->EnterMenu(code);
            }
        }
    }
    if (sent && !opened) {
        CString what;
        what.Format(LoadStringById(IDS_SERVICE_MENU_DID_NOT_OPEN).c_str(), code);
        m_pSession->PostStatusLine(DeviceRequestFailedLine(what), false);
    }
    // The field is emptied whether the menu opened or not; only the early return for unusable
    // input skips this.
    if (CKLTEditBox* box = m_code.Ctrl())
        box->SetText("");
}
