#include "pages/control/TarnLogsDlg.h"

#include "binding/tarn/TarnLogs.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/win/CommonDialogs.h"
#include "session/ConfigImage.h"
#include "core/Services.h"
#include "session/PageSessionView.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int kInformation = 0;
constexpr int kOkButton = 0, kYesNoButtons = 4;
constexpr int kSerialMax = 99;

// The counters the report lists: their slot in the log data, their label, and whether the Holm
// domes (which have no homing) leave them out.
struct CounterRow
{
    int slot;
    UINT label;
    bool homing;
};
constexpr CounterRow kCounterRows[] = {
    {0, 2037, false}, {1, 2038, false}, {2, 2039, false}, {3, 2040, false}, {4, 2041, true},  {5, 2042, true},
    {6, 2043, false}, {7, 2044, false}, {8, 2045, false}, {9, 2046, false}, {10, 2412, true},
};

// An event's text as the report shows it: its eight characters without the blanks in front, each
// "$" doubled so the formatter prints it as it is.
CString EventText(const TARN_EVENT_STRUCT& e)
{
    std::string text(e.Text, e.Text + sizeof(e.Text));
    text = text.substr(0, text.find('\0'));
    const std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
    text = first == std::string::npos ? std::string() : text.substr(first);
    return CRichViewWrapper::EscapeMarkup(CString(text.c_str()));
}

CString Escaped(const CString& text) { return CRichViewWrapper::EscapeMarkup(text); }
} // namespace

CTarnLogsDlg::CTarnLogsDlg(CWnd* parent, const std::string& name, int templateId)
    : CDialog(UINT(templateId), parent), CVimco_ZRV_Page(this, name, templateId), m_pSession(PageViewFor(parent))
{
}

CTarnLogsDlg::~CTarnLogsDlg() = default;

BOOL CTarnLogsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_heading.Attach(kHeading, this);
    m_heading.SetText(2017); // "Logs"
    m_clear.Attach(kClear, this);
    m_clear.SetText(2026); // "Clear Logs"
    if (m_clear.Ctrl())
        m_clear->ShowWindow(m_pSession && m_pSession->Services().SettingInt("TarnClearLogs", 0) == 1 ? SW_SHOW : SW_HIDE);
    m_save.Attach(kSave, this);
    m_save.SetText(2027); // "Save Logs"
    m_download.Attach(kDownload, this);
    m_download.SetText(883); // "Download"

    CRect area;
    if (CWnd* placeholder = GetDlgItem(kView)) {
        placeholder->GetWindowRect(&area);
        ScreenToClient(&area);
        placeholder->DestroyWindow();
    }
    if (m_view.AttachAt(kView, area, this))
        StartReport();
    Refresh();
    SetTimer(kBusyTimer, kTimerPeriod, nullptr);
    m_bBusySeen = false;
    // A download started before the page was last closed is still watched for its end.
    if (DownloadPending())
        SetTimer(kDownloadTimer, kTimerPeriod, nullptr);
    return TRUE;
}

BOOL CTarnLogsDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CTarnLogsDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_KLTBUTTON_CLICK:
        if (UINT(wParam) == kDownload)
            OnDownload();
        else if (UINT(wParam) == kClear)
            OnClear();
        else if (UINT(wParam) == kSave)
            OnSave();
        break;
    case WM_KLTBUTTON_CHECK: break;
    case WM_MSGDLG_ANSWER: OnAnswer(int(wParam), int(lParam)); break;
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); break;
    default: return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = 0;
    return TRUE;
}

void CTarnLogsDlg::EnableButtons(bool enable)
{
    m_download.Enable(enable ? TRUE : FALSE);
    m_clear.Enable(enable ? TRUE : FALSE);
}

void CTarnLogsDlg::Refresh()
{
    if (!m_pSession || !m_pSession->IsOnline())
        return;
    // The log data is the worker's while it reads: it is shown only once the worker handed it in.
    const bool settled = !DownloadPending() && !m_pSession->IsWorkerBusy();
    const bool present = settled && m_pSession->Image().m_tarnLogs.Downloaded != 0;
    m_save.Enable(present ? TRUE : FALSE);
    if (present)
        Render();
    if (settled)
        EnableButtons(true);
}

void CTarnLogsDlg::OnTimer(UINT_PTR id)
{
    if (!m_pSession)
        return;
    const bool busy = m_pSession->IsWorkerBusy();
    if (id == kBusyTimer) {
        if (busy && !m_bBusySeen) {
            m_bBusySeen = true;
            EnableButtons(false);
            m_save.Enable(FALSE);
        } else if (!busy && m_bBusySeen) {
            m_bBusySeen = false;
            if (!DownloadPending()) {
                EnableButtons(true);
                m_save.Enable(m_pSession->Image().m_tarnLogs.Downloaded != 0 ? TRUE : FALSE);
            }
        }
        return;
    }
    if (id == kDownloadTimer && DownloadPending()) {
        // The session reads busy from the request until the result has been handled.
        if (busy)
            return;
        KillTimer(kDownloadTimer);
        m_nDownloadTimer = UINT_PTR(-1);
        Refresh();
    }
}

void CTarnLogsDlg::StartReport()
{
    // Emptying the view forgets its font and tab stops too: they start every report.
    if (CKLTRichViewWnd* v = m_view.Ctrl()) {
        v->Clear();
        v->Printf("$p(9)");
        v->Printf("$T(50, 600, 750)");
        v->Printf("$f(MS Sans Serif)");
    }
}

void CTarnLogsDlg::EmptyView()
{
    StartReport();
    if (CKLTRichViewWnd* v = m_view.Ctrl())
        v->Relayout();
}

void CTarnLogsDlg::OnDownload()
{
    if (!m_pSession || !m_pSession->IsOnline())
        return;
    // One download at a time: a second click while one runs would empty the list the worker is
    // filling.
    if (DownloadPending() || m_pSession->IsWorkerBusy())
        return;
    m_download.Enable(FALSE);
    m_save.Enable(FALSE);
    CTarnLogs(m_pSession->Image()).ClearTarnLogData();
    EmptyView();
    char serial[kSerialMax + 1] = {};
    if (m_pSession->Image().ReadDeviceSerial(serial, int(sizeof(serial))))
        m_serial = CString(serial);
    m_pSession->RequestWorkerOperation(kLogsOperation, 0);
    m_nDownloadTimer = SetTimer(kDownloadTimer, kTimerPeriod, nullptr);
    if (m_nDownloadTimer == 0)
        m_nDownloadTimer = kDownloadTimer;
}

void CTarnLogsDlg::OnClear()
{
    if (m_pSession && m_pSession->IsOnline())
        PageMessageDialog(m_pSession, m_hWnd, kInformation, kYesNoButtons, 2028, CString(), kClearQuestionTag);
    else
        PageMessageDialog(m_pSession, m_hWnd, kInformation, kOkButton, 815, CString(), 0);
}

void CTarnLogsDlg::OnAnswer(int tag, int button)
{
    if (tag != kClearQuestionTag || button != IDYES || !m_pSession || !m_pSession->IsOnline())
        return;
    if (DownloadPending() || m_pSession->IsWorkerBusy())
        return;
    // A failed clear is reported by the clear itself and leaves the page as it was.
    CTarnLogs logs(m_pSession->Image());
    if (!logs.ClearTarnLogs())
        return;
    logs.ClearTarnLogData();
    EmptyView();
    Refresh();
}

void CTarnLogsDlg::OnSave()
{
    CFileDialog dialog(FALSE, "txt", "", OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return;
    SaveReportTo(dialog.GetPathName());
}

bool CTarnLogsDlg::SaveReportTo(const CString& path)
{
    // Written beside the target and put in its place only when complete; a failure is shown.
    return m_view.Ctrl() && m_view.Ctrl()->SaveAsText(path.c_str());
}

void CTarnLogsDlg::Render()
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    if (!v || !m_pSession)
        return;
    IPageSession& s = *m_pSession;
    const TarnLogData& logs = s.Image().m_tarnLogs;
    StartReport();
    v->Printf("$B%s$b$n$n", "KORVO Security Systems");
    // The labels' column (tenths of a millimetre) holds the longest bold label, "Firmware Version",
    // on one line.
    v->Printf("$T(5, 350, 600)");
    v->Printf("$K(2)");
    CString video;
    s.GetVideoStandardText(video, true);
    v->Printf("$B%r$b$t%s$n", 192, Escaped(s.GetModelDisplayName(s.GetOnlineModel(), true)).c_str());
    v->Printf("$B%r$b$t%s$n", 194, Escaped(video).c_str());
    v->Printf("$B%r$b$t%s$n", 193, Escaped(m_serial).c_str());
    v->Printf("$B%r$b$t%s$n", 2429, Escaped(s.GetOnlineFirmware()).c_str());
    if (const ModelCapabilities connected = s.Capabilities(true); connected.tarnISeries || connected.fenn)
        v->Printf("$B%r$b$t%s$n", 2388, Escaped(s.GetBootloaderVersion()).c_str());
    v->Printf("$k");
    v->Printf("$n$n$n%r %s , %s$n$n", 2312, Escaped(logs.Time).c_str(), Escaped(logs.Date).c_str());
    v->Printf("$B$U%r$b$u$n$n$n", 2017);

    v->Printf("$B%r$b$n$n", 2310); // "System Controller Logs"
    WriteCounters(logs);
    WriteEvents(logs.Events, logs.Length, false);
    if (s.Image().IsServerListed(CTarnLogs::kVcaGroup, true))
        WriteEvents(logs.VcaEvents, logs.VcaLength, true);
    v->Printf("$n$n$n$n$n");
    v->Relayout();
}

void CTarnLogsDlg::WriteCounters(const TarnLogData& logs)
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    const ModelCapabilities caps = m_pSession->Capabilities(m_pSession->IsCurrentViewOnline());
    const bool holm = caps.holmZ41 || caps.holmZ17;
    v->Printf("$T(75, 500, 550)");
    v->Printf("%s%r%s", "$B", 2018, "$b$n$n$n");
    v->Printf("$T(100, 600, 750)");
    v->Printf("$K(2)");
    v->Printf("$U%r$t%r$u$n$n", 2035, 2036);
    for (const CounterRow& row : kCounterRows) {
        if (row.homing && holm)
            continue;
        const CString label = LoadStringById(row.label);
        if (logs.CounterValid[row.slot]) {
            CString count;
            count.Format("%d", int(logs.Counters[row.slot]));
            v->Printf("%s$t%s$n", label.c_str(), count.c_str());
        } else {
            v->Printf("%s$t$n", label.c_str());
        }
    }
    v->Printf("$n$n");

    auto temperature = [v](UINT label, BYTE valid, float celsius) {
        if (!valid) {
            v->Printf("%r$t$n", label);
            return;
        }
        const float fahrenheit = celsius * 9.0f / 5.0f + 32.0f;
        CString text;
        text.Format("%0.1fF / %0.1fC", double(fahrenheit), double(celsius));
        v->Printf("%r$t%s$n", label, text.c_str());
    };
    temperature(2400, logs.HighestTemperatureValid, logs.HighestTemperature);
    temperature(2401, logs.LowestTemperatureValid, logs.LowestTemperature);

    auto timeOn = [v](UINT label, UINT missingLabel, BYTE valid, std::int32_t value) {
        if (!valid) {
            v->Printf("%r$t$n", missingLabel);
            return;
        }
        const unsigned u = unsigned(value);
        CString text;
        text.Format("%2ld:%02ld", long(u / 256), long(u % 256));
        v->Printf("%s$t%s$n", LoadStringById(label).c_str(), text.c_str());
    };
    timeOn(2408, 2414, logs.PanTimeOnValid, logs.PanTimeOn);
    timeOn(2409, 2415, logs.TiltTimeOnValid, logs.TiltTimeOn);

    if (logs.HumidityValid) {
        CString text;
        text.Format("%d", int(logs.Humidity));
        v->Printf("%r$t%s$n", 2646, text.c_str());
    } else {
        v->Printf("%r$t$n", 2646);
    }
}

void CTarnLogsDlg::WriteEvents(const std::vector<TARN_EVENT_STRUCT>& events, int count, bool analytics)
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    if (analytics)
        v->Printf("$B$n$n%r$b$n$n", 2311); // "VCA Logs"
    v->Printf("$T(75, 500, 550)");
    v->Printf("$n$n$n%s%r%s", "$B", 2031, "$b$n$n$n");
    v->Printf("$T(100, 600, 750)");
    v->Printf("$K(2)");
    v->Printf("$U%r$t%r$u$n$n", 2035, 2022);
    const std::size_t shown = std::min(events.size(), std::size_t(std::max(count, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        CString time;
        time.Format("%d Hrs %d Mins", int(events[i].Hours), int(events[i].Minutes));
        v->Printf("%s$t%s$n", EventText(events[i]).c_str(), time.c_str());
    }
    v->Printf("$k");
}

REGISTER_PAGE_CLASS(CTarnLogsDlg);
