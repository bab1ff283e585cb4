#include "app/shell/QVDlg.h"

#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "app/shell/MainDialogSinks.h"
#include "app/shell/OverviewDlg.h"
#include "app/shell/SettingsDlg.h"
#include "pages/PageFactory.h"
#include "app/shell/StartupDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/Profile.h"
#include "platform/win/Controls.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PendingWait.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "pages-zrv/richview/KLTRichView.h"

#include "ui-klt/control/KLTDraw.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QThread>
#include <QWidget>

namespace {
constexpr int kStatusLog = 1043;
constexpr int kProgressBar = 1042;
constexpr int kConnectionIndicator = 1047;
constexpr int kProductLabel = 1046, kVideoLabel = 1048;
constexpr int kExitButton = 1010;
constexpr UINT_PTR kTickTimer = 0;
constexpr UINT kTickMs = 1000;
constexpr UINT kAboutCommand = 16;
constexpr int kExitTag = 400, kExitTagAlt = 800;
// After the link reports a device: the pause before it is identified.
constexpr DWORD kConnectSettleMs = 500;
constexpr int kPageArea = 1004;
constexpr UINT_PTR kTimerReload = 1, kTimerDownloadAll = 4, kTimerDownload = 5;
// One-shot: the end after a stopped operation (at the latest after the limit).
constexpr UINT_PTR kTimerEndAfterStop = 21;
constexpr UINT kEndAfterStopLimitMs = 3000;
constexpr UINT kOperationTimerMs = 100;
constexpr int kNavOverview = 1017, kNavOffline = 1012, kNavOnline = 1020, kNavControl = 1015, kNavLogs = 1537;
constexpr int kLoad = 1008, kSave = 1009, kUpload = 1013, kDownload = 1014, kFirmware = 1016, kDefault = 1542;
constexpr int kMigration = 2226, kPrint = 1018, kVca = 1838, kDebug = 2530, kSelectAll = 1019, kLanguage = 1021;
constexpr int kHelp = 1011;
constexpr int kLogo = 1007, kAlarmIndicator = 1286, kMotionIndicator = 1297;
constexpr COLORREF kPictureBackground = 0x8A6550;
constexpr int kPictureLogo = 173, kPictureConnected = 170, kPictureNoDevice = 171;
constexpr UINT kPictureAlarmOn = 279, kPictureAlarmOff = 280, kPictureMotionOn = 284, kPictureMotionOff = 285;

// The buttons: caption text, tool tip and picture (0: none). The navigation buttons are toggle
// buttons (their check shows the current view; the column captions above them name them); the
// command buttons show a picture and name themselves by their tool tip; the Help button is a shaped
// button with a released and a pressed picture.
struct MainButton
{
    int id;
    UINT text;
    UINT tip;
    int picture;
    bool toggle;
};
constexpr MainButton kMainButtons[] = {
    {kNavOverview, 0, 0, 202, true},   {kNavOffline, 0, 0, 167, true},      {kNavOnline, 0, 0, 272, true},
    {kNavControl, 0, 0, 168, true},    {kNavLogs, 0, 0, 320, true},         {kExitButton, 0, 0, 166, false},
    {kHelp, 0, 0, 0, false},           {kLoad, 0, 167, 195, false},         {kSave, 0, 168, 194, false},
    {kUpload, 0, 169, 193, false},     {kDownload, 0, 170, 192, false},     {kFirmware, 0, 171, 196, false},
    {kDefault, 0, 2024, 321, false},   {kMigration, 0, 2431, 417, false},   {kPrint, 0, 2001, 2002, false},
    {kVca, 2288, 2288, 0, false},      {kDebug, 2609, 2608, 0, false},      {kSelectAll, 861, 0, 0, false},
    {kLanguage, 878, 0, 0, false},
};
// The five lines around the page area: dark on the top and left, light on the bottom and right
// (the page lies sunk into the dialog), the middle shade outermost all round (colour words, red in
// the low byte).
constexpr COLORREF kRampLight[4] = {0xF7DCD2, 0xF3CEC0, 0xEDB5A0, 0xE48E6F};
constexpr COLORREF kRampDark[4] = {0x83331E, 0x9A442B, 0xB55839, 0xD16C48};
constexpr COLORREF kRampMiddle[4] = {0xE9A188, 0xE89F85, 0xE6977A, 0xE18361};
constexpr int kFrameLines = 5;
constexpr UINT kPictureHelpUp = 159, kPictureHelpDown = 158;
constexpr int kNavigationButtons[] = {kNavOverview, kNavOffline, kNavOnline, kNavControl, kNavLogs};

bool onApplicationThread()
{
    CZentaQVApp* app = theApp();
    return app && GetCurrentThreadId() == app->m_nThreadID;
}
} // namespace

std::mutex CQVDlg::s_statusMutex;

BEGIN_MESSAGE_MAP(CQVDlg, CKLTDialog)
ON_MESSAGE(WM_APP_CONNECTION, &CQVDlg::OnConnectionChanged)
ON_MESSAGE(WM_ACTIVATEAPP, &CQVDlg::OnActivateApp)
ON_MESSAGE(WM_APP_PROGRESS, &CQVDlg::OnProgress)
ON_MESSAGE(WM_APP_MESSAGE_BY_ID, &CQVDlg::OnShowMessage)
ON_MESSAGE(WM_MSGDLG_ANSWER, &CQVDlg::OnMessageAnswer)
ON_MESSAGE(WM_APP_STATUS_LINE, &CQVDlg::OnPostedStatusLine)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CQVDlg::OnCommandButton)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CQVDlg::OnNavigationButton)
ON_MESSAGE(WM_APP_OPERATION_NOTICE, &CQVDlg::OnWorkerNotification)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_WM_PAINT()
END_MESSAGE_MAP()

CQVDlg::CQVDlg(CWnd* parent) : CKLTDialog(IDD_MAIN_DIALOG, parent), ZRV_MultiPage(this, "QV Main", int(IDD_MAIN_DIALOG))
{
    CZentaQVApp* app = theApp();
    m_pSession = app ? app->m_pDeviceSession : nullptr;
    CreatePages();
}

void CQVDlg::CreatePages()
{
    AddPage(new COverviewDlg(this, "Dummy", int(IDD_OVERVIEW)), 0);
    AddPage(new COverviewDlg(this, "Overview", int(IDD_OVERVIEW)), 1);
    AddPage(new CSettingsDlg(this, "Settings", int(IDD_SETTINGS)), 2);
    // The device-control pages and the logs page come from the page factory (the placeholder
    // page while a class is not built).
    struct MainPage
    {
        const char* className;
        int templateId;
        const char* name;
    };
    static constexpr MainPage kMainPages[] = {
        {"CDomePTZDlg", 271, "Control1"}, {"CCameraNavDlg", 197, "Control2"}, {"CTarnPTZDlg", 322, "Control3"},
        {"CTravPTZDlg", 395, "Control4"}, {"CTarnLogsDlg", 319, "Logs"},
    };
    // The program's classes, which the application object registers (without one, every such
    // page is the placeholder).
    const CPageFactory none;
    CZentaQVApp* app = theApp();
    const CPageFactory& classes = app ? app->PageClasses() : none;
    int index = 3;
    for (const MainPage& p : kMainPages) {
        ZRV_AbstractPage* page = classes.Create(p.className, p.templateId, this, p.name);
        if (!AddPage(page, index++))
            delete page;
    }
}

CButtonWrapper* CQVDlg::Button(int id)
{
    for (auto& b : m_buttons)
        if (b->id == id)
            return b->wrapper.get();
    return nullptr;
}

CQVDlg::~CQVDlg()
{
    m_sinks.reset();
    RemoveAllPages();
    if (m_pSession)
        m_pSession->SetMainDialogLink(nullptr);
    m_bPagesFollow = false;
    CZentaQVApp* app = theApp();
    if (app && app->m_pMainDlg == this) {
        app->SetStatusSink(nullptr);
        app->SetMainDialogShowsDialog(nullptr);
        app->m_pMainDlg = nullptr;
        app->m_hMainWnd = nullptr;
    }
}

CQVDlg* CQVDlg::Current()
{
    CZentaQVApp* app = theApp();
    return app ? app->m_pMainDlg : nullptr;
}

BOOL CQVDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    ::SetProp(m_hWnd, kMainWindowProperty, reinterpret_cast<void*>(kMainWindowPropertyValue));
    if (CMenu* sys = GetSystemMenu(FALSE)) {
        const CString about = LoadStringById(851);
        if (!about.IsEmpty()) {
            sys->AppendMenu(MF_SEPARATOR, 0, nullptr);
            sys->AppendMenu(MF_STRING, kAboutCommand, about.c_str());
        }
    }

    // The logo and the connection indicator: magenta is left out and shows the dialog's colour.
    for (CKLTBitmap* picture : {&m_logo, &m_link}) {
        if (!picture->AttachToPlaceholder(picture == &m_logo ? kLogo : kConnectionIndicator, this))
            continue;
        const int id = picture == &m_logo ? kPictureLogo : kPictureNoDevice;
        picture->SetUseAmbientBackColor(FALSE);
        picture->SetBackColor(kPictureBackground);
        picture->SetEraseBackGround(TRUE);
        picture->SetEnabledBitmapID(id);
        picture->SetDisabledBitmapID(id);
    }
    m_alarm.Attach(kAlarmIndicator, this);
    m_motion.Attach(kMotionIndicator, this);
    ShowAlarmState(false);
    ShowMotionState(false);
    m_labels.SetId(this, 1029, 161, true, false);
    m_labels.SetId(this, 1033, 162, true, false);
    m_labels.SetId(this, 1034, 163, true, false);
    m_labels.SetId(this, 1030, 164, true, false);
    m_labels.SetId(this, 1032, 166, true, false);
    m_labels.SetId(this, 1031, 165, true, true);
    m_labels.SetId(this, 1538, 2017, true, false);
    m_labels.Set(this, kProductLabel, CString(), false, true);
    m_labels.Set(this, kVideoLabel, CString(), false, true);
    // The progress bar: one bar filling the strip, its percentage shown; hidden until an operation.
    if (m_progress.Attach(kProgressBar, this)) {
        m_progress->SetBarSpace(0);
        m_progress->SetBarWidth(23);
        m_progress->SetDisplayProgressValue(1);
    }
    if (CWnd* bar = GetDlgItem(kProgressBar)) {
        bar->ShowWindow(SW_HIDE);
        // The bar shows itself on every size message; the window layer would deliver the first one
        // only when the hidden bar is drawn off-screen (a grab of the dialog), showing it there.
        if (QWidget* widget = GetWindowWidget(bar->m_hWnd))
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    for (const MainButton& t : kMainButtons) {
        auto b = std::make_unique<BoundButton>();
        b->id = t.id;
        if (t.id == kHelp) {
            auto help = std::make_unique<CNonRectangularButton>();
            if (!help->Attach(UINT(t.id), this))
                continue;
            help->SetPictures(kPictureHelpUp, kPictureHelpDown);
            b->wrapper = std::move(help);
        } else {
            b->wrapper = std::make_unique<CButtonWrapper>();
            if (!b->wrapper->Attach(UINT(t.id), this))
                continue;
            if (t.toggle)
                (*b->wrapper)->SetButtonStyle(CKLTBitmapButton::kToggle);
            if (t.picture)
                (*b->wrapper)->SetPictureFrame(t.picture);
            if (t.text)
                b->wrapper->SetText(t.text);
        }
        if (t.tip)
            b->wrapper->SetToolTip(t.tip);
        m_buttons.push_back(std::move(b));
    }

    // The status log: a report view in the place of its placeholder.
    if (CWnd* placeholder = GetDlgItem(kStatusLog)) {
        CRect r;
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
        placeholder->DestroyWindow();
        if (m_statusLog.AttachAt(kStatusLog, r, this) && m_statusLog.Ctrl()) {
            m_statusLog->Printf("$p(9)");
            m_statusLog->Printf("$T(50, 500, 550)");
            m_statusLog->Printf("$f(MS Sans Serif)");
        }
    }

    CZentaQVApp* app = theApp();
    if (m_pSession) {
        m_pSession->SetMainDialogLink(this);
        m_sinks = std::make_unique<CMainDialogSinks>(*this, *m_pSession);
    }
    m_bPagesFollow = true;
    if (app) {
        app->m_pMainDlg = this;
        app->m_hMainWnd = m_hWnd;
        // A device the transport reached before this dialog existed is told to it at once, not at
        // the transport's next idle wake-up: until then a click would find no device connected.
        platform::CurrentClock().Notify();
        app->SetMainDialogShowsDialog([this] { return IsModalDialogOpen(); });
        app->SetStatusSink([this](const CString& line) { AddStatusLine(line, false); });
    }
    m_bReselectsControlPage = true;
    AddStatusLineById(172, false);
    if (CWnd* area = GetDlgItem(kPageArea)) {
        CRect r;
        area->GetWindowRect(&r);
        ScreenToClient(&r);
        area->ShowWindow(SW_HIDE);
        m_pageRect = r;
        SetPagesRect(r);
    }
    UpdateTitle();
    UpdateButtons();
    RefreshConnectionIndicator();
    SetNavigation(0);
    ShowOverview();
    SetTimer(kTickTimer, kTickMs);
    m_bInitialised = true;
    // A first download that ended before this dialog existed has its result shown now.
    if (m_pSession)
        m_pSession->DeliverHeldWorkerResults();
    // A device identified before this dialog existed has its first download still to come.
    if (m_pSession && m_pSession->Image().m_bDownloadPending)
        BeginDownload(1, 0, 1);
    // The report view a print lays out in; it exists (hidden) for the dialog's life, so a print
    // never finds it missing.
    PrintView();
    return TRUE;
}

BOOL CQVDlg::PreTranslateMessage(MSG* msg)
{
    // The dialog never closes by keyboard.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    if (msg->message == WM_LBUTTONDOWN && msg->hwnd == m_hWnd && IsBusy()) {
        // A click on a command button that is off while the worker runs comes to the dialog
        // itself: the status log says why nothing happens.
        const CPoint at(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        for (const auto& b : m_buttons) {
            CWnd* wnd = b->wrapper->GetControlWnd();
            const char* name = CommandNeedingIdleWorker(b->id);
            if (!name || !wnd || !wnd->IsWindowVisible() || wnd->IsWindowEnabled())
                continue;
            CRect r;
            wnd->GetWindowRect(&r);
            ScreenToClient(&r);
            if (r.PtInRect(at))
                RefusedWhileBusy(name);
        }
    }
    if (msg->message == WM_LBUTTONDOWN)
        m_bLeftButtonDown = true;
    else if (msg->message == WM_LBUTTONUP)
        m_bLeftButtonDown = false;
    return CKLTDialog::PreTranslateMessage(msg);
}

void CQVDlg::AddStatusLine(const CString& text, bool stamp)
{
    CString line = text;
    if (stamp) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        CString prefix;
        prefix.Format("[%02d:%02d:%02d]", now.wHour, now.wMinute, now.wSecond);
        line = prefix + text;
    }
    if (!onApplicationThread()) {
        // Windows are touched only on the application thread.
        auto posted = std::make_unique<CString>(line);
        if (::PostMessage(m_hWnd, WM_APP_STATUS_LINE, 0, LPARAM(posted.get())))
            posted.release(); // the handler owns it now
        // else the window is gone; the line is dropped with it
        return;
    }
    std::lock_guard lock(s_statusMutex);
    CZentaQVApp* app = theApp();
    if (!app)
        return;
    app->BufferStatusLine(line);
    app->RenderStatusLines(m_statusLog.Ctrl());
}

LRESULT CQVDlg::OnPostedStatusLine(WPARAM, LPARAM text)
{
    std::unique_ptr<CString> line(reinterpret_cast<CString*>(text));
    if (line)
        AddStatusLine(*line, false);
    return 0;
}

void CQVDlg::AddStatusLineById(UINT id, bool stamp) { AddStatusLine(LoadStringById(id), stamp); }

void CQVDlg::UpdateTitle()
{
    CString title = LoadStringById(761);
    const bool online = m_pSession && m_pSession->IsCurrentViewOnline();
    // A view names only a configuration there is (none while a download fills one made for it).
    const bool named = m_pSession && (online ? m_pSession->GetOnlineDeviceType() != 0
                                             : m_pSession->GetOfflineDeviceType() != 0 && !m_bDownloadMakesOffline);
    if (named && m_pSession->PageState() != 1 && m_pSession->PageState() != 0) {
        CString part;
        if (online) {
            part = LoadStringById(766) + m_pSession->GetModelDisplayName(m_pSession->GetOnlineModel(), true);
            if (!m_pSession->GetOnlineFirmware().IsEmpty())
                part += " - " + m_pSession->GetOnlineFirmware();
        } else {
            part = LoadStringById(767) + m_pSession->GetModelDisplayName(m_pSession->GetOfflineModel(), false);
            const CString wildcard = m_pSession->MakeFirmwareWildcard(m_pSession->GetOfflineFirmware());
            if (!wildcard.IsEmpty())
                part += " - " + wildcard;
        }
        title += "(" + part + ")";
    }
    SetWindowText(title.c_str());
    GetSkin().SetTitleText(title.c_str());
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CQVDlg::RefreshConnectionIndicator()
{
    const int state = m_pSession ? m_pSession->GetConnectionState() : 2;
    const int picture = state == 1 ? kPictureConnected : state == 2 ? kPictureNoDevice : m_link.GetEnabledBitmapID();
    if (m_link.GetSafeHwnd() && picture != m_link.GetEnabledBitmapID()) {
        m_link.SetEnabledBitmapID(picture);
        m_link.SetDisabledBitmapID(picture);
        m_link.Invalidate();
    }
    UpdateInfoLabels();
}

void CQVDlg::ShowAlarmState(bool on)
{
    m_nAlarmPicture = on ? kPictureAlarmOn : kPictureAlarmOff;
    if (m_alarm.GetControlWnd()) {
        m_alarm.SetPictures(m_nAlarmPicture, m_nAlarmPicture);
        m_alarm.GetControlWnd()->Invalidate();
    }
}

void CQVDlg::ShowMotionState(bool on)
{
    m_nMotionPicture = on ? kPictureMotionOn : kPictureMotionOff;
    if (m_motion.GetControlWnd()) {
        m_motion.SetPictures(m_nMotionPicture, m_nMotionPicture);
        m_motion.GetControlWnd()->Invalidate();
    }
}

void CQVDlg::UpdateInfoLabels()
{
    m_labels.Set(this, kProductLabel, CString(), false, true);
    m_labels.Set(this, kVideoLabel, CString(), false, true);
    if (!m_pSession || m_pSession->GetConnectionState() == 2) {
        if (CWnd* bar = GetDlgItem(kProgressBar))
            bar->ShowWindow(SW_HIDE);
        return;
    }
    if (m_pSession->IsBootloaderMode())
        return;
    CString title, video;
    if (!m_pSession->GetProductTitle(title, true))
        return;
    m_labels.Set(this, kProductLabel, title, false, true);
    if (m_pSession->GetVideoStandardText(video, true))
        m_labels.Set(this, kVideoLabel, video, false, true);
}

LRESULT CQVDlg::OnConnectionChanged(WPARAM connected, LPARAM)
{
    if (!m_pSession)
        return 0;
    if (connected == 1) {
        {
            // The device settles before it is asked who it is; the window keeps painting through
            // the pause and the identification's waits for the device.
            CPendingWait settling(m_hWnd);
            settling.Pause(kConnectSettleMs);
            m_pSession->SetBaudChangeReconnect(false);
            m_pSession->Reconnect(false);
        }
        m_pSession->SetConnectionState(1);
        AddStatusLineById(876, true);
        SelectControlPage();
    } else {
        const int before = m_pSession->GetConnectionState();
        m_pSession->SetOnlineDeviceType(0);
        m_pSession->SetConnectionState(2);
        // The link may report the same loss more than once: it is logged once.
        if (before != 2) {
            AddStatusLineById(877, true);
            // A firmware upload, the boot loader or a baud-rate change explains the lost link.
            if (m_pSession->IsCurrentViewOnline() && !m_pSession->IsBootloaderMode() &&
                !m_pSession->IsFirmwareTransferActive() && !m_pSession->IsBaudChangeReconnect())
                AddStatusLineById(814, true);
            RefreshAfterConnect();
            // The start choice may have ended the dialog (an exit answered meanwhile).
            if (!::IsWindow(m_hWnd))
                return 0;
            SelectControlPage();
        }
    }
    UpdateTitle();
    ::PostMessage(m_hWnd, WM_ACTIVATEAPP, 1, 0);
    return 0;
}

void CQVDlg::RefreshAfterConnect()
{
    if (!m_pSession)
        return;
    const bool busy = IsBusy();
    // An offline configuration that a running download is still making is none yet.
    if (m_pSession->GetOfflineDeviceType() != 0 && !(busy && m_bDownloadMakesOffline)) {
        ShowConfiguration(false);
        return;
    }
    // No device and nothing offline: nothing is shown online any more.
    m_pSession->SetCurrentViewOnline(false);
    SetNavigation(0);
    ShowOverview();
    if (!m_pSession->IsFirmwareTransferActive() && !m_pSession->IsBaudChangeReconnect())
        UpdateButtons();
    // Nothing is asked over another dialog, nor while an operation runs (its end asks).
    if (StartDialogOpen || IsModalDialogOpen() || busy)
        return;
    // Without a device and without a configuration: a file or a template to work on, else exit.
    const bool chosen = LoadConfiguration(false);
    if (!::IsWindow(m_hWnd))
        return;
    if (!chosen && !m_pSession->IsOnline())
        AskExit();
    SelectControlPage();
}

LRESULT CQVDlg::OnActivateApp(WPARAM active, LPARAM)
{
    // The skinned caption and the frame show the state the connection change left.
    if (active)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return 0;
}

bool CQVDlg::IsModalDialogOpen() const { return m_bModalDialogOpen || OpenMessageDialogs() > 0; }

LRESULT CQVDlg::OnProgress(WPARAM code, LPARAM value)
{
    CKLTProgressBar* bar = m_progress.Ctrl();
    CWnd* window = m_progress.GetControlWnd();
    if (!bar || !window || !window->m_hWnd)
        return 0;
    switch (code) {
    case ProgressShow: window->ShowWindow(value ? SW_SHOW : SW_HIDE); break;
    case ProgressSetRange:
        bar->SetRange(0, int(value));
        bar->SetPos(0);
        bar->SetStep(1);
        break;
    case ProgressStep: bar->StepIt(); break;
    case ProgressReset: bar->SetPos(0); break;
    case ProgressFinish: bar->SetDisplayProgressValue(0); break;
    default: break;
    }
    return 0;
}

LRESULT CQVDlg::OnShowMessage(WPARAM id, LPARAM)
{
    CreateMessageDialog(m_hWnd, 0, kMessageButtonsOk, UINT(id), CString(), 0);
    return 0;
}

void CQVDlg::AskExit()
{
    // The question once: the program is already ending.
    if (m_bEndingAfterStop)
        return;
    CreateMessageDialog(m_hWnd, 0, 4, 830, CString(), kExitTag);
}

LRESULT CQVDlg::OnMessageAnswer(WPARAM tag, LPARAM answer)
{
    if (OnCommandAnswer(int(tag), int(answer)))
        return 0;
    if ((int(tag) == kExitTag || int(tag) == kExitTagAlt) && int(answer) == IDYES) {
        if (m_pSession && m_pSession->IsWorkerBusy())
            StopOperationAndEnd();
        else
            CloseMainDialog();
    }
    return 0;
}

namespace {
// What the status log calls a worker operation.
const char* operationName(int operation)
{
    switch (operation) {
    case 0:
    case 14: return "upload";
    case 1:
    case 2:
    case 13: return "download";
    case 3: return "firmware upload";
    case 11: return "log download";
    default: return "device operation";
    }
}
} // namespace

void CQVDlg::StopOperationAndEnd()
{
    m_bEndingAfterStop = true;
    // The device operation works on the session that shut-down frees: it must end first. From
    // now on every request to the device is refused, so it ends at its next one.
    if (CZentaQVApp* app = theApp())
        app->m_bShuttingDown = true;
    CString line;
    line.Format("Stopping the %s: the program ends when it has stopped.", operationName(m_pSession->RunningWorkerOperation()));
    AddStatusLine(line, true);
    m_nStoppedOperation = m_pSession->RunningWorkerOperation();
    // An operation that waits without asking the device (a pause between two components) still
    // lets the program end: shut-down waits for the worker itself.
    SetTimer(kTimerEndAfterStop, kEndAfterStopLimitMs);
}

void CQVDlg::CloseMainDialog()
{
    CZentaQVApp* app = theApp();
    if (app && app->m_pMainDlg == this) {
        app->SetStatusSink(nullptr);
        app->SetMainDialogShowsDialog(nullptr);
        app->m_pMainDlg = nullptr;
        app->m_hMainWnd = nullptr;
    }
    m_bReselectsControlPage = false;
    if (m_pSession && m_pSession->IsBootloaderMode())
        platform::WriteProfileInt("Init", "MelosDlg", 1);
    m_sinks.reset();
    if (m_pSession)
        m_pSession->SetMainDialogLink(nullptr);
    RemoveAllPages();
    ::RemoveProp(m_hWnd, kMainWindowProperty);
    EndDialog(IDOK);
}

void CQVDlg::StartOperationTimer(UINT_PTR id)
{
    // From the command on, not only once the worker has the operation: a second command in
    // between would start beside it (and a second download would keep the first one's offline
    // configuration as the one to put back).
    m_nStartingOperation = id;
    EnableButtons(false, false);
    SetTimer(id, kOperationTimerMs);
}

void CQVDlg::BeginDownload(int reload, int quiet, int all)
{
    (void)quiet;
    if (!m_pSession || m_bEndingAfterStop)
        return;
    if (IsBusy()) {
        if (reload) {
            // The first read after a connection comes once the running operation has ended.
            m_pSession->Image().m_bDownloadPending = 1;
            return;
        }
        RefusedWhileBusy("the download");
        DropOfflineMadeForDownload();
        return;
    }
    // A full download replaces the offline configuration only when whole: what it is now is kept
    // to be put back when the download fails.
    if (!reload) {
        m_pSession->Image().KeepOfflineForDownload(m_bOfflineMadeForDownload);
        m_bDownloadMakesOffline = m_bOfflineMadeForDownload;
    }
    m_bOfflineMadeForDownload = false;
    CopyOnlineIdentityToOffline();
    if (reload) {
        StartOperationTimer(kTimerReload);
        return;
    }
    AddStatusLineById(744, false);
    StartOperationTimer(all ? kTimerDownloadAll : kTimerDownload);
}

void CQVDlg::OnTimer(UINT_PTR id)
{
    if (id == kTickTimer) {
        RefreshConnectionIndicator();
        return;
    }
    // One-shot: the timer that fired is killed (two starters close together must not leave one
    // of them requesting its operation every 100 ms).
    KillTimer(id);
    if (id == kTimerEndAfterStop) {
        CloseMainDialog();
        return;
    }
    const bool starting = id == m_nStartingOperation;
    if (starting)
        m_nStartingOperation = 0;
    startOperation(id);
    // A command that requested nothing (a firmware check that refused its file) gives the
    // buttons back.
    if (starting && !IsBusy())
        EnableButtons(true, false);
    CKLTDialog::OnTimer(id);
}

void CQVDlg::startOperation(UINT_PTR id)
{
    if (OnCommandTimer(id) || !m_pSession)
        return;
    switch (id) {
    case kTimerReload: m_pSession->RequestWorkerOperation(1, 0); break;
    case kTimerDownloadAll: m_pSession->RequestWorkerOperation(2, 1); break;
    case kTimerDownload: m_pSession->RequestWorkerOperation(2, 0); break;
    default: break;
    }
}

void CQVDlg::OnClose() { AskExit(); }

void CQVDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE) {
        OnClose();
        return;
    }
    if (id == kAboutCommand) {
        if (!m_pSession || !m_pSession->IsWorkerBusy()) {
            CAboutDlg about;
            about.DoModal();
        }
        return;
    }
    Default();
    (void)lParam;
}

HBRUSH CQVDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = m_labels.CtlColor(dc, wnd, ctlColor);
    if (ctlColor != CTLCOLOR_STATIC)
        return brush;
    if (!m_backBrush.GetSafeHandle())
        m_backBrush.CreateSolidBrush(kPictureBackground);
    if (dc)
        dc->SetBkColor(kPictureBackground);
    return HBRUSH(m_backBrush.GetSafeHandle());
}

void CQVDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPictureBackground);
    if (m_pageRect.IsRectEmpty())
        return;
    // The frame is walked clockwise from the top left corner just outside the page area; line 0
    // is the outermost.
    CRect r = m_pageRect;
    r.InflateRect(kFrameLines, kFrameLines);
    std::vector<COLORREF> topLeft{kRampMiddle[3]}, bottomRight{kRampMiddle[3]};
    for (int k = 0; k < 4; ++k) {
        topLeft.push_back(kRampDark[k]);
        bottomRight.push_back(kRampLight[3 - k]);
    }
    CKLTDrawFrame frame(kFrameLines);
    frame.SetLineCount(r.left, r.top, 4);
    frame.SetLineColors(r.right - 1, r.top, topLeft, 1);
    frame.SetLineColors(r.right - 1, r.bottom - 1, bottomRight, 2);
    frame.SetLineColors(r.left, r.bottom - 1, bottomRight, 0);
    frame.SetLineColors(r.left, r.top, topLeft, 3);
    frame.Draw(&dc);
}

void CQVDlg::OnDestroy()
{
    m_sinks.reset();
    KillTimer(kTickTimer);
    CKLTDialog::OnDestroy();
}

void CZentaQVApp::RenderStatusLines(CKLTRichViewWnd* view)
{
    if (!view)
        return;
    view->Clear();
    for (const CString& line : PendingStatusLines())
        view->Printf("%s$n", CRichViewWrapper::EscapeMarkup(line).c_str());
    view->Relayout();
}

void CQVDlg::SetNavigation(int current)
{
    for (size_t i = 0; i < std::size(kNavigationButtons); ++i) {
        const bool on = kNavigationButtons[i] == current;
        m_bNav[i] = on;
        if (CButtonWrapper* b = Button(kNavigationButtons[i]); b && b->Ctrl())
            (*b)->SetCheck(on ? 1 : 0);
    }
}

bool CQVDlg::IsNavigationCurrent(int id) const
{
    for (size_t i = 0; i < std::size(kNavigationButtons); ++i)
        if (kNavigationButtons[i] == id)
            return m_bNav[i];
    return false;
}

void CQVDlg::ShowOverview()
{
    SetNavigation(kNavOverview);
    if (m_pSession && m_pSession->PageState() != 1) {
        m_pSession->SetPageState(1);
        SelectPageAt(1);
        UpdateButtons();
    } else if (GetCurrentIndex() != 1) {
        SelectPageAt(1);
    } else {
        // The overview holds what the session held when it was made: shown again, it is made
        // afresh, so that a device lost meanwhile is no longer shown online.
        SelectPageAt(0);
        SelectPageAt(1);
    }
}

void CQVDlg::ShowConfiguration(bool online)
{
    SetNavigation(online ? kNavOnline : kNavOffline);
    if (!m_pSession)
        return;
    m_pSession->SetCurrentViewOnline(online);
    m_pSession->SetPageState(2);
    SelectControlPage();
    UpdateTitle();
}

void CQVDlg::ShowCameraControl()
{
    SetNavigation(kNavControl);
    if (!m_pSession)
        return;
    m_pSession->SetCurrentViewOnline(true);
    const int type = m_pSession->GetOnlineDeviceType();
    int state = m_pSession->PageState();
    if (type == 1)
        state = 3;
    else if (type == 2 || type == 9 || type == 10 || type == 4 || type == 8)
        state = 4;
    else if (type == 5)
        state = 6;
    else if (IsTarnDeviceType(type))
        state = m_pSession->IsTarnFixedCamera(true) ? 4 : 5;
    m_pSession->SetPageState(state);
    SelectControlPage();
    UpdateTitle();
}

void CQVDlg::ShowLogs()
{
    SetNavigation(kNavLogs);
    if (!m_pSession)
        return;
    m_pSession->SetCurrentViewOnline(true);
    m_pSession->SetPageState(7);
    SelectControlPage();
    UpdateTitle();
}

void CQVDlg::SelectControlPage()
{
    if (!m_pSession)
        return;
    SelectPageAt(0); // closes the page shown
    int state = m_pSession->PageState();
    const int type = m_pSession->GetOnlineDeviceType();
    if (state == 3 || state == 4 || state == 5) {
        if (!m_pSession->IsCurrentViewOnline())
            state = 1;
        else if (type == 1 && state == 4)
            state = 3;
        else if (type == 2 && state == 3)
            state = 4;
        else if (IsTarnDeviceType(type) && !m_pSession->IsTarnFixedCamera(true) && state == 4)
            state = 5;
        else if (type == 3 && m_pSession->IsTarnFixedCamera(true) && state == 3)
            state = 4;
        else if ((type == 4 || type == 8 || type == 9 || type == 10) && state == 3)
            state = 4;
    }
    m_pSession->SetPageState(state);
    // A state without a page shows the overview.
    if (!IsValidIndex(state))
        state = 1;
    SelectPageAt(state);
    UpdateButtons();
}

LRESULT CQVDlg::OnNavigationButton(WPARAM id, LPARAM)
{
    // The buttons toggle when clicked: a click on the current view's button would uncheck it.
    if (IsNavigationCurrent(int(id))) {
        if (CButtonWrapper* b = Button(int(id)); b && b->Ctrl())
            (*b)->SetCheck(1);
        return 0;
    }
    switch (int(id)) {
    case kNavOffline: ShowConfiguration(false); break;
    case kNavOnline: ShowConfiguration(true); break;
    case kNavControl: ShowCameraControl(); break;
    case kNavOverview: ShowOverview(); break;
    case kNavLogs: ShowLogs(); break;
    default: break;
    }
    return 0;
}

LRESULT CQVDlg::OnCommandButton(WPARAM id, LPARAM)
{
    switch (int(id)) {
    case kExitButton: AskExit(); break;
    case kNavOverview:
    case kNavOffline:
    case kNavOnline:
    case kNavControl:
    case kNavLogs: OnNavigationButton(id, 1); break;
    default: RunCommand(int(id)); break;
    }
    return 0;
}

MainButtonInputs CQVDlg::ButtonInputs() const
{
    MainButtonInputs in;
    if (!m_pSession)
        return in;
    CDeviceSession& s = *m_pSession;
    in.connected = s.GetConnectionState() == 1;
    in.bootLoader = s.IsBootloaderMode();
    in.onlineView = s.IsCurrentViewOnline();
    in.pageShown = GetCurrentIndex();
    in.onlineType = s.GetOnlineDeviceType();
    in.onlineModel = s.GetOnlineModel();
    in.offlineType = s.GetOfflineDeviceType();
    in.uploadPending = s.IsFirmwareTransferActive();
    in.transportCanUploadFirmware = s.TransportCanUploadFirmware();
    in.vantorFirstSeries = s.IsVantorFirstSeries(true);
    in.kpxR26 = s.IsKpxR26(true);
    in.tarnISeriesOrFenn = s.IsTarnISeries() || s.IsFennModel();
    in.firmwareUploadProfile = platform::GetProfileInt("Init", "FirmwareUpload", 0) == 1;
    in.vcaSwitch = platform::GetProfileInt("Init", "VCADataDump", 0) != 0;
    in.debugSwitch = platform::GetProfileInt("Init", "VexolDebugWindow", 0) != 0;
    in.selectAllToggle = m_bSelectAll;
    return in;
}

void CQVDlg::UpdateButtons()
{
    if (!m_pSession || IsBusy())
        return;
    const MainButtonInputs inputs = ButtonInputs();
    const MainButtonStates s = ComputeMainButtonStates(inputs);
    if (!inputs.connected || inputs.bootLoader) {
        ShowAlarmState(false);
        ShowMotionState(false);
    }
    auto enable = [this](int id, bool on) {
        if (CButtonWrapper* b = Button(id))
            b->Enable(on ? TRUE : FALSE);
    };
    auto show = [this](int id, bool on) {
        if (CButtonWrapper* b = Button(id); b && b->GetControlWnd())
            b->GetControlWnd()->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    enable(kNavOffline, s.configOffline);
    enable(kNavOnline, s.configOnline);
    enable(kNavControl, s.cameraControl);
    enable(kNavLogs, s.logs);
    enable(kDefault, s.factoryDefault);
    enable(kSave, s.save);
    enable(kUpload, s.upload);
    enable(kDownload, s.download);
    enable(kFirmware, s.firmware);
    enable(kLoad, s.load);
    enable(kPrint, s.print);
    enable(kSelectAll, s.selectAll);
    enable(kMigration, s.migration);
    if (CButtonWrapper* b = Button(kSelectAll))
        b->SetText(s.selectAllText);
    show(kSelectAll, s.selectAllShown);
    show(kPrint, s.printShown);
    show(kVca, s.vcaShown);
    show(kDebug, s.debugShown);
    show(kMigration, s.migrationShown);
    // The keyboard focus follows the page shown while it is on the dialog or one of the navigation
    // buttons. A command button keeps it (Save, after its questions, has it again: the next key
    // goes on from there), as do a control of a page and a window over the dialog.
    static constexpr int kFocusByPage[] = {0, kNavOverview, kNavOffline, kNavOnline, kNavControl, kNavLogs};
    const int page = GetCurrentIndex();
    const HWND focus = ::GetFocus();
    const bool focusFree = !focus || focus == m_hWnd;
    bool focusOnNavigation = focusFree, focusOnButtons = focusFree;
    for (int id : kFocusByPage)
        if (CButtonWrapper* b = id ? Button(id) : nullptr; b && b->GetControlWnd() && b->GetControlWnd()->m_hWnd == focus)
            focusOnNavigation = true;
    for (const auto& b : m_buttons)
        if (b->wrapper->GetControlWnd() && b->wrapper->GetControlWnd()->m_hWnd == focus)
            focusOnButtons = true;
    // After an operation, the button that started it has the keyboard again when it can take it
    // (taking the buttons away moved the keyboard on to a button left usable, or to nothing).
    const HWND before = m_hKeyboardBeforeOperation;
    if (focusOnButtons && before && ::IsWindow(before) && ::IsWindowVisible(before) && ::IsWindowEnabled(before)) {
        m_hKeyboardBeforeOperation = nullptr;
        if (focus != before)
            ::SetFocus(before);
    } else if (page >= 1 && page < int(std::size(kFocusByPage)) && focusOnNavigation) {
        if (CButtonWrapper* b = Button(kFocusByPage[page]); b && b->GetControlWnd() && b->GetControlWnd()->IsWindowEnabled())
            b->GetControlWnd()->SetFocus();
    }
    UpdateTitle();
}

void CQVDlg::EnableButtons(bool enable, bool reselect)
{
    if (!enable && !m_hKeyboardBeforeOperation) {
        const HWND focus = ::GetFocus();
        for (const auto& b : m_buttons)
            if (b->wrapper->GetControlWnd() && b->wrapper->GetControlWnd()->m_hWnd == focus)
                m_hKeyboardBeforeOperation = focus;
    }
    for (int id : {kNavOverview, kNavOffline, kNavOnline, kNavControl, kLoad, kSave, kUpload, kDownload, kSelectAll,
                   kLanguage, kPrint, kNavLogs, kDefault, kVca, kDebug, kMigration})
        if (CButtonWrapper* b = Button(id))
            b->Enable(enable ? TRUE : FALSE);
    if (CButtonWrapper* b = Button(kFirmware)) {
        bool firmware = enable;
        if (m_pSession && enable)
            firmware = FirmwareEnabledAfterOperation(m_pSession->GetOnlineDeviceType(), m_pSession->GetOnlineModel(),
                                                     platform::GetProfileInt("Init", "FirmwareUpload", 0) == 1);
        b->Enable(firmware ? TRUE : FALSE);
    }
    EnablePageArea(enable);
    if (!enable)
        return;
    // The last operation has ended.
    m_bDownloadMakesOffline = false;
    if (m_bEndingAfterStop) {
        CString line;
        line.Format("The %s was stopped.", operationName(m_nStoppedOperation));
        AddStatusLine(line, true);
        // Closed outside the handling of the result that ended it.
        SetTimer(kTimerEndAfterStop, 1);
        return;
    }
    if (reselect) {
        if (CWnd* bar = GetDlgItem(kProgressBar))
            bar->ShowWindow(SW_HIDE);
        SelectControlPage();
    } else {
        UpdateButtons();
    }
    m_hKeyboardBeforeOperation = nullptr;
    // A device connected while the worker was busy has its first read now.
    if (m_pSession && m_pSession->Image().m_bDownloadPending && m_pSession->IsOnline())
        BeginDownload(1, 0, 1);
}

void CQVDlg::EnablePageArea(bool enable)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (ZRV_AbstractPage* page = GetPage(i); page && page->HasWindow())
            page->GetWindow()->EnableWindow(enable ? TRUE : FALSE);
}

void CQVDlg::OnPageShown(ZRV_AbstractPage* page)
{
    // A page shown while an operation runs (a view chosen by a connection change) takes no input
    // either; its own pages are inside it.
    if (page && page->GetParent() == this && page->HasWindow())
        page->GetWindow()->EnableWindow(IsBusy() ? FALSE : TRUE);
}

bool CQVDlg::IsBusy() const { return m_nStartingOperation != 0 || (m_pSession && m_pSession->IsWorkerBusy()); }

bool CQVDlg::RefusedWhileBusy(const char* command)
{
    if (!IsBusy())
        return false;
    CString line;
    line.Format("A device operation is running: %s can start when it has ended.", command);
    AddStatusLine(line, true);
    return true;
}

void CQVDlg::ShowWithoutConfiguration()
{
    m_bDownloadMakesOffline = false;
    if (!m_pSession)
        return;
    // The overview, as after a start without a configuration; nothing online without a device.
    if (!m_pSession->IsOnline())
        m_pSession->SetCurrentViewOnline(false);
    ShowOverview();
    UpdateButtons();
}
