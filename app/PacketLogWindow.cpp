#include "PacketLogWindow.h"

#include "platform/Profile.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"

#include <QSaveFile>

#include <utility>

int CLoggingDlg::s_nLines = 0;

BEGIN_MESSAGE_MAP(CLoggingDlg, CKLTDialog)
ON_BN_CLICKED(IDC_PACKET_LOG_SAVE, &CLoggingDlg::OnSave)
ON_BN_CLICKED(IDC_PACKET_LOG_CLEAR, &CLoggingDlg::OnClear)
ON_BN_CLICKED(IDC_PACKET_LOG_CLOSE, &CLoggingDlg::OnClose)
ON_MESSAGE(WM_APP_PACKET_LOG, &CLoggingDlg::OnLogLine)
END_MESSAGE_MAP()

CLoggingDlg::CLoggingDlg() : CKLTDialog(IDD_PACKET_LOG, nullptr) {}

BOOL CLoggingDlg::CreateAndShow()
{
    if (!Create(IDD_PACKET_LOG, nullptr))
        return FALSE;
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL CLoggingDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    // The library's button draws its own text, not the item's: each takes the template's caption.
    const std::pair<CButtonWrapper*, UINT> buttons[] = {
        {&m_save, IDC_PACKET_LOG_SAVE}, {&m_clear, IDC_PACKET_LOG_CLEAR}, {&m_close, IDC_PACKET_LOG_CLOSE}};
    for (const auto& [button, id] : buttons) {
        CString caption;
        GetDlgItemText(int(id), caption);
        button->Attach(id, this);
        if (button->Ctrl())
            (*button)->SetText(caption.c_str());
    }
    return TRUE;
}

// The window object deletes itself after its last message.
void CLoggingDlg::PostNcDestroy()
{
    CKLTDialog::PostNcDestroy();
    delete this;
}

LRESULT CLoggingDlg::OnLogLine(WPARAM, LPARAM text)
{
    auto* line = reinterpret_cast<CString*>(text);
    if (line) {
        AppendLine(*line);
        delete line;
    }
    return 0;
}

CRichEditCtrl* CLoggingDlg::Edit()
{
    HWND item = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_PACKET_LOG_TEXT) : nullptr;
    if (!item)
        return nullptr;
    if (auto* own = dynamic_cast<CRichEditCtrl*>(CWnd::FromHandlePermanent(item)))
        return own;
    m_editView.m_hWnd = item;
    return &m_editView;
}

void CLoggingDlg::AppendLine(const CString& text)
{
    CRichEditCtrl* edit = m_bClosed ? nullptr : Edit();
    if (!edit)
        return;
    if (s_nLines > kMaxLines) {
        edit->SetWindowText("");
        m_nChars = 0;
        s_nLines = 0;
    }
    ++s_nLines;
    // The trace ends its lines in "\r\n"; the control keeps plain line ends. Only this window
    // writes to the read-only control, so its own count of characters is the end of the text.
    CString plain = text;
    plain.Replace("\r\n", "\n");
    const int before = edit->GetLineCount();
    edit->SetSel(m_nChars, m_nChars);
    edit->ReplaceSel(plain, FALSE);
    m_nChars += long(plain.ToQString().size());
    edit->SetSel(m_nChars, m_nChars);
    edit->LineScroll(edit->GetLineCount() - before);
}

CString CLoggingDlg::GetText() const
{
    CWnd* edit = const_cast<CLoggingDlg*>(this)->GetDlgItem(IDC_PACKET_LOG_TEXT);
    CString text;
    if (edit)
        edit->GetWindowText(text);
    return text;
}

bool CLoggingDlg::SaveToFile(const CString& path)
{
    const QByteArray bytes = GetText().ToQString().toUtf8();
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void CLoggingDlg::OnSave()
{
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_HIDEREADONLY, "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK)
        return;
    // A file that cannot be written leaves nothing behind; the window says nothing, as before.
    SaveToFile(dlg.GetPathName());
}

void CLoggingDlg::OnClear()
{
    if (CWnd* edit = GetDlgItem(IDC_PACKET_LOG_TEXT))
        edit->SetWindowText("");
    m_nChars = 0;
}

void CLoggingDlg::OnClose()
{
    // From now on lines are dropped; the window stays (hidden) until the logging thread ends.
    m_bClosed = true;
    ShowWindow(SW_HIDE);
}

// ---- CLoggingThread ----

CLoggingThread::CLoggingThread(CLoggingDlg* window) : m_pWindow(window), m_hWindow(window ? window->m_hWnd : nullptr)
{
    m_bLoggingData = platform::GetProfileInt("Init", "LoggingData", 0) != 0;
    OnThreadMessage(WM_APP_PACKET_LOG, [this](WPARAM w, LPARAM l) { OnLogLine(w, l); });
}

bool CLoggingThread::PostLine(CString* line, int direction)
{
    return PostThreadMessage(WM_APP_PACKET_LOG, WPARAM(direction), LPARAM(line)) != FALSE;
}

int CLoggingThread::ExitInstance()
{
    MSG msg;
    while (::PeekMessage(&msg, PM_REMOVE))
        if (msg.message == WM_APP_PACKET_LOG)
            delete reinterpret_cast<CString*>(msg.lParam);
    return CWinThread::ExitInstance();
}

void CLoggingThread::OnLogLine(WPARAM direction, LPARAM text)
{
    if (!m_hWindow || !::PostMessage(m_hWindow, WM_APP_PACKET_LOG, direction, text))
        delete reinterpret_cast<CString*>(text);
}
