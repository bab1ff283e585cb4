#include "pages/control/TarnLogsDlg.h"

#include "binding/tarn/TarnLogs.h"
#include "core/MessageDialogs.h"
#include "core/Services.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/win/CommonDialogs.h"
#include "session/ConfigImage.h"
#include "session/PageSessionView.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <algorithm>
#include "platform/win/PendingWait.h"

namespace {
constexpr UINT_PTR kBusyTimer = 0, kDownloadTimer = 200;
constexpr UINT kTimerPeriod = 100;
constexpr int kLogsOperation = 11;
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
    {0, IDS_HIGH_TEMPERATURE, false}, {1, IDS_LOW_TEMPERATURE, false}, {2, IDS_SECURITY_ACCESS, false},
    {3, IDS_VIMCO_ACCESS, false},     {4, IDS_HOMING_EVENT, true},     {5, IDS_HOMING_FAILED, true},
    {6, IDS_RESTART, false},          {7, IDS_POWER_UP, false},        {8, IDS_LOW_VOLTAGE, false},
    {9, IDS_VIDEO_LOSS, false},       {10, IDS_LOSS_HOME, true},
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

// A line of a table: the label, a tab and the value; a value not read leaves its place empty.
void Line(CKLTRichViewWnd* v, UINT label, bool valid, const CString& value)
{
    v->Printf("%r$t%s$n", label, valid ? value.c_str() : "");
}

// A line of the head: the bold label, a tab and the value.
void HeadLine(CKLTRichViewWnd* v, UINT label, const CString& value)
{
    v->Printf("$B%r$b$t%s$n", label, Escaped(value).c_str());
}
} // namespace

BEGIN_MESSAGE_MAP(CTarnLogsDlg, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CTarnLogsDlg::OnButton)
ON_MESSAGE(WM_MSGDLG_ANSWER, &CTarnLogsDlg::OnAnswer)
END_MESSAGE_MAP()

CTarnLogsDlg::CTarnLogsDlg(CWnd* parent, const std::string& name, int templateId)
    : CDialog(UINT(templateId), parent), CVimco_ZRV_Page(this, name, templateId), m_pSession(PageViewFor(parent))
{
}

BOOL CTarnLogsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_heading.Attach(IDC_CONTROL_LOGS_HEADING, this);
    m_heading.SetText(IDS_LOGS_2);
    m_clear.Attach(IDC_CONTROL_LOGS_CLEAR, this);
    m_clear.SetText(IDS_CLEAR_LOGS);
    const bool clears = m_pSession && m_pSession->Services().SettingInt("TarnClearLogs", 0) == 1;
    if (m_clear.Ctrl())
        m_clear->ShowWindow(clears ? SW_SHOW : SW_HIDE);
    m_save.Attach(IDC_CONTROL_LOGS_SAVE, this);
    m_save.SetText(IDS_SAVE_LOGS);
    m_download.Attach(IDC_CONTROL_LOGS_DOWNLOAD, this);
    m_download.SetText(IDS_DOWNLOAD);

    CRect area;
    if (CWnd* placeholder = GetDlgItem(IDC_CONTROL_LOGS_VIEW)) {
        placeholder->GetWindowRect(&area);
        ScreenToClient(&area);
        placeholder->DestroyWindow();
    }
    if (m_view.AttachAt(IDC_CONTROL_LOGS_VIEW, area, this))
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

LRESULT CTarnLogsDlg::OnButton(WPARAM id, LPARAM)
{
    if (UINT(id) == IDC_CONTROL_LOGS_DOWNLOAD)
        OnDownload();
    else if (UINT(id) == IDC_CONTROL_LOGS_CLEAR)
        OnClear();
    else if (UINT(id) == IDC_CONTROL_LOGS_SAVE)
        OnSave();
    return 0;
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
    {
        // The page paints while the dome's answer is awaited.
        const CPendingWait pending(m_hWnd);
        if (m_pSession->Image().ReadDeviceSerial(serial, int(sizeof(serial))))
            m_serial = CString(serial);
    }
    m_pSession->RequestWorkerOperation(kLogsOperation, 0);
    m_nDownloadTimer = SetTimer(kDownloadTimer, kTimerPeriod, nullptr);
    if (m_nDownloadTimer == 0)
        m_nDownloadTimer = kDownloadTimer;
}

void CTarnLogsDlg::OnClear()
{
    if (m_pSession && m_pSession->IsOnline())
        PageMessageDialog(m_pSession, m_hWnd, kInformation, kYesNoButtons, IDS_DO_YOU_WANT_TO_CLEAR_ALL_LOGS_IN_THE,
                          CString(), kClearQuestionTag);
    else
        PageMessageDialog(m_pSession, m_hWnd, kInformation, kOkButton, IDS_THERE_IS_NO_COMPATIBLE_DEVICE, CString(), 0);
}

LRESULT CTarnLogsDlg::OnAnswer(WPARAM tag, LPARAM button)
{
    if (int(tag) != kClearQuestionTag || int(button) != IDYES || !m_pSession || !m_pSession->IsOnline())
        return 0;
    if (DownloadPending() || m_pSession->IsWorkerBusy())
        return 0;
    // A failed clear is reported by the clear itself and leaves the page as it was; the page
    // paints while the dome's answers are awaited.
    CTarnLogs logs(m_pSession->Image());
    bool cleared = false;
    {
        const CPendingWait pending(m_hWnd);
        cleared = logs.ClearTarnLogs();
    }
    if (!cleared)
        return 0;
    logs.ClearTarnLogData();
    EmptyView();
    Refresh();
    return 0;
}

void CTarnLogsDlg::OnSave()
{
    CFileDialog dialog(FALSE, "txt", "", OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() == IDOK)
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
    HeadLine(v, IDS_DEVICE_MODEL, s.GetModelDisplayName(s.GetOnlineModel(), true));
    HeadLine(v, IDS_VIDEO_TYPE, video);
    HeadLine(v, IDS_SERIAL_NUMBER, m_serial);
    HeadLine(v, IDS_FIRMWARE_VERSION_2, s.GetOnlineFirmware());
    if (const ModelCapabilities connected = s.Capabilities(true); connected.tarnISeries || connected.fenn)
        HeadLine(v, IDS_VCA_VERSION, s.GetBootloaderVersion());
    v->Printf("$k");
    v->Printf("$n$n$n%r %s , %s$n$n", IDS_DOWNLOADED_AT, Escaped(logs.Time).c_str(), Escaped(logs.Date).c_str());
    v->Printf("$B$U%r$b$u$n$n$n", IDS_LOGS_2);

    v->Printf("$B%r$b$n$n", IDS_SYSTEM_CONTROLLER_LOGS);
    WriteCounters(logs);
    WriteEvents(logs.Events, logs.Length, false);
    if (s.Image().IsServerListed(CTarnLogs::kVcaGroup, true))
        WriteEvents(logs.VcaEvents, logs.VcaLength, true);
    v->Printf("$n$n$n$n$n");
    v->Relayout();
}

void CTarnLogsDlg::WriteTableHead(const char* before, UINT heading, UINT second)
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    v->Printf("$T(75, 500, 550)");
    v->Printf("%s$B%r$b$n$n$n", before, heading);
    v->Printf("$T(100, 600, 750)");
    v->Printf("$K(2)");
    v->Printf("$U%r$t%r$u$n$n", IDS_EVENT, second);
}

void CTarnLogsDlg::WriteCounters(const TarnLogData& logs)
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    const ModelCapabilities caps = m_pSession->Capabilities(m_pSession->IsCurrentViewOnline());
    const bool holm = caps.holmZ41 || caps.holmZ17;
    WriteTableHead("", IDS_DIAGNOSTIC_LOGS, IDS_COUNT);
    CString text;
    for (const CounterRow& row : kCounterRows) {
        if (row.homing && holm)
            continue;
        text.Format("%d", int(logs.Counters[row.slot]));
        Line(v, row.label, logs.CounterValid[row.slot], text);
    }
    v->Printf("$n$n");

    auto temperature = [&](UINT label, BYTE valid, float celsius) {
        text.Format("%0.1fF / %0.1fC", double(celsius * 9.0f / 5.0f + 32.0f), double(celsius));
        Line(v, label, valid, text);
    };
    temperature(IDS_HIGHEST_TEMPERATURE, logs.HighestTemperatureValid, logs.HighestTemperature);
    temperature(IDS_LOWEST_TEMPERATURE, logs.LowestTemperatureValid, logs.LowestTemperature);

    // The running times as hours and minutes; a time not read has a label of its own.
    auto timeOn = [&](UINT label, UINT missingLabel, BYTE valid, std::int32_t value) {
        text.Format("%2ld:%02ld", long(unsigned(value) / 256), long(unsigned(value) % 256));
        Line(v, valid ? label : missingLabel, valid, text);
    };
    timeOn(IDS_PAN_TIME_ON, IDS_PAN_TIME_ON_2, logs.PanTimeOnValid, logs.PanTimeOn);
    timeOn(IDS_TILT_TIME_ON, IDS_TILT_TIME_ON_2, logs.TiltTimeOnValid, logs.TiltTimeOn);

    text.Format("%d", int(logs.Humidity));
    Line(v, IDS_HUMIDITY, logs.HumidityValid, text);
}

void CTarnLogsDlg::WriteEvents(const std::vector<TARN_EVENT_STRUCT>& events, int count, bool analytics)
{
    CKLTRichViewWnd* v = m_view.Ctrl();
    if (analytics)
        v->Printf("$B$n$n%r$b$n$n", IDS_VCA_LOGS);
    WriteTableHead("$n$n$n", IDS_GENERAL_LOGS, IDS_TIME);
    const std::size_t shown = std::min(events.size(), std::size_t(std::max(count, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        CString time;
        time.Format("%d Hrs %d Mins", int(events[i].Hours), int(events[i].Minutes));
        v->Printf("%s$t%s$n", EventText(events[i]).c_str(), time.c_str());
    }
    v->Printf("$k");
}

REGISTER_PAGE_CLASS(CTarnLogsDlg);
