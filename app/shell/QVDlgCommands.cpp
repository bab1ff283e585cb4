// The commands behind the main dialog's buttons: load and save configuration files, upload to and
// download from the device, firmware upload, factory defaults, print, select all, language,
// migration and the debug window. Questions never block: each asks through a message dialog with
// a tag and goes on in OnCommandAnswer. Long device work starts from a one-shot timer that posts
// the worker operation.
#include "app/shell/QVDlg.h"

#include "adapters/DeviceControl.h"
#include "app/VexolDebugWindow.h"
#include "app/ZentaQVApp.h"
#include "app/shell/LanguageDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/SettingsDlg.h"
#include "app/shell/VCADataDumpDlg.h"
#include "binding/tarn/TarnLogs.h"
#include "app/shell/ShellFileDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/AppServicesAccess.h"
#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "pages/PageServices.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "platform/Profile.h"
#include "session/ConfigFile.h"
#include "session/DeviceSession.h"
#include "session/blocks/TarnSettings.h"

#include <QDir>

#include <cstring>

namespace {
// Message dialog icons and button sets.
constexpr int kInformation = 0, kWarning = 1, kError = 2;
constexpr int kButtonsOk = 0, kButtonsYesNoCancel = 3, kButtonsYesNo = 4;
// Question tags.
constexpr int kTagUpload = 100, kTagFirmware = 200, kTagSaveBeforeDownload = 300, kTagSaveBeforeLoad = 500,
              kTagDowngrade = 600, kTagFactoryDefaults = 700, kTagSaveUnheld = 900;
// The question before a save writes values for settings the configuration does not hold.
constexpr UINT kSaveUnheldText = 3305;
// Command buttons.
constexpr int kLoad = 1008, kSave = 1009, kHelp = 1011, kUpload = 1013, kDownload = 1014, kFirmware = 1016,
              kPrint = 1018, kSelectAll = 1019, kLanguage = 1021, kDefault = 1542, kVca = 1838, kMigration = 2226,
              kDebug = 2530;
// One-shot operation timers.
constexpr UINT_PTR kTimerUploadAll = 2, kTimerUpload = 3, kTimerFirmware = 8, kTimerSubComponents = 9,
                   kTimerMigrationDownload = 15, kTimerMigrationUpload = 16;
// Worker notifications.
constexpr int kNoticeReloaded = 1, kNoticeSubComponentsRead = 12, kNoticeMigrationDownloaded = 13;
constexpr int kPrintView = 1370;
constexpr int kSerialMode = 2;
} // namespace

const char* CQVDlg::CommandNeedingIdleWorker(int id)
{
    static constexpr struct
    {
        int id;
        const char* name;
    } kNeedIdleWorker[] = {
        {kLoad, "Load"},
        {kSave, "Save"},
        {kUpload, "the upload"},
        {kDownload, "the download"},
        {kFirmware, "the firmware upload"},
        {kDefault, "Factory Default"},
        {kMigration, "the migration"},
        {kPrint, "Print"},
        {kSelectAll, "Select All"},
    };
    for (const auto& command : kNeedIdleWorker)
        if (command.id == id)
            return command.name;
    return nullptr;
}

bool CQVDlg::RunCommand(int id)
{
    // A question or dialog of the main dialog holds it: nothing else is asked or started beside
    // it (its window takes no input meanwhile; this keeps the rule for any other way in).
    if (IsModalDialogOpen() || m_bEndingAfterStop)
        return true;
    // What the worker's operation would collide with waits for its end, and says so.
    if (const char* name = CommandNeedingIdleWorker(id); name && RefusedWhileBusy(name))
        return true;
    switch (id) {
    case kLoad: OnLoad(); return true;
    case kSave: OnSave(); return true;
    case kHelp:
        if (CZentaQVApp* app = theApp())
            app->OnHelp();
        return true;
    case kUpload: OnUpload(); return true;
    case kDownload: OnDownload(); return true;
    case kFirmware:
        platform::WriteProfileInt("Init", "MelosDlg", 1);
        OnUploadFirmware();
        return true;
    case kPrint: OnPrint(); return true;
    case kSelectAll: OnSelectAll(); return true;
    case kLanguage: OnLanguage(); return true;
    case kDefault: OnFactoryDefault(); return true;
    case kVca: OnVcaDataDump(); return true;
    case kMigration: OnMigration(); return true;
    case kDebug: OnDebugWindow(); return true;
    default: return false;
    }
}

bool CQVDlg::OnCommandAnswer(int tag, int answer)
{
    switch (tag) {
    case kTagUpload:
        if (answer == IDYES)
            BeginUpload(false);
        return true;
    case kTagFirmware:
        if (answer == IDYES)
            BeginFirmwareUpload();
        return true;
    case kTagSaveBeforeDownload:
        if (answer == IDYES) {
            if (!SaveConfigurationAs(false, AfterSave::Download)) {
                if (!SaveQuestionOpen())
                    OnDownload(); // a cancelled Save As brings the question back
                return true;
            }
            BeginDownload(0, 1, 0);
        } else if (answer == IDNO) {
            BeginDownload(0, 1, 0);
        } else {
            DropOfflineMadeForDownload();
        }
        return true;
    case kTagSaveBeforeLoad:
        if (answer == IDYES) {
            if (!SaveConfigurationAs(false, AfterSave::Load)) {
                if (!SaveQuestionOpen())
                    OnLoad();
                return true;
            }
            RunStartDialog(true);
        } else if (answer == IDNO) {
            RunStartDialog(true);
        }
        return true;
    case kTagDowngrade:
        if (answer == IDYES)
            StartCheckedFirmwareUpload();
        return true;
    case kTagFactoryDefaults:
        if (answer == IDYES)
            RestoreFactoryDefaults();
        return true;
    case kTagSaveUnheld: answerSaveQuestion(answer); return true;
    default: return false;
    }
}

bool CQVDlg::OnCommandTimer(UINT_PTR id)
{
    if (!m_pSession)
        return false;
    switch (id) {
    case kTimerUploadAll: m_pSession->RequestWorkerOperation(0, 1); return true;
    case kTimerUpload: m_pSession->RequestWorkerOperation(0, 0); return true;
    case kTimerFirmware: RunCheckedFirmwareUpload(); return true;
    case kTimerSubComponents:
        AddStatusLineById(2282, true);
        m_pSession->RequestWorkerOperation(12, 1);
        return true;
    case kTimerMigrationDownload: m_pSession->RequestWorkerOperation(13, 1); return true;
    case kTimerMigrationUpload: m_pSession->RequestWorkerOperation(14, 1); return true;
    default: return false;
    }
}

LRESULT CQVDlg::OnWorkerNotification(WPARAM code, LPARAM value)
{
    switch (int(code)) {
    case kNoticeReloaded: CheckSubComponents(); break;
    case kNoticeSubComponentsRead: OnSubComponentsRead(value != 0); break;
    case kNoticeMigrationDownloaded: {
        // A download that failed part-way would make a migration file of half old, half new
        // settings: only a complete one is offered for saving.
        if (value == 0) {
            CreateMessageDialog(m_hWnd, kError, kButtonsOk, 3303, CString(), 0);
            break;
        }
        ShellFileRequest request;
        request.open = false;
        request.defaultExtension = "qvm";
        request.filterId = 2446;
        CString path;
        m_bModalDialogOpen = true;
        const bool chosen = ChooseShellFile(request, this, path);
        m_bModalDialogOpen = false;
        if (!chosen) {
            AddStatusLine("The migration file was not saved.", true);
            break;
        }
        if (m_pSession) {
            // The save is confirmed only once the file is there, else its failure is shown.
            if (m_pSession->ConfigFile().SaveMigration(path, true))
                AddStatusLine("Migration file saved: " + path, true);
            else
                CreateMessageDialog(m_hWnd, kError, kButtonsOk, 3304, m_pSession->ConfigFile().LastError(), 0);
            SelectControlPage();
        }
        break;
    }
    default: break;
    }
    return 0;
}

// ---- Load and save ---------------------------------------------------------------------------------

bool CQVDlg::LoadConfiguration(bool ask)
{
    if (!ask)
        return RunStartDialog(false);
    if (!m_pSession || !m_pSession->IsOfflineModified())
        return RunStartDialog(true);
    CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNoCancel, 808, CString(), kTagSaveBeforeLoad);
    return true;
}

bool CQVDlg::RunStartDialog(bool acted)
{
    if (StartDialogOpen)
        return false;
    COpenFileDlg start;
    start.m_bActed = acted ? 1 : 0;
    m_bModalDialogOpen = true;
    const INT_PTR result = RunShellDialog(start);
    m_bModalDialogOpen = false;
    if (result == IDOK && start.m_bActed) {
        m_bSelectAll = false;
        ShowConfiguration(false);
        return true;
    }
    return result != IDCANCEL;
}

void CQVDlg::OnSave()
{
    if (m_pSession)
        SaveConfigurationAs(m_pSession->IsCurrentViewOnline());
}

bool CQVDlg::SaveConfigurationAs(bool online, AfterSave then)
{
    if (!m_pSession)
        return false;
    ShellFileRequest request;
    request.open = false;
    request.defaultExtension = "qv";
    request.filterId = 768;
    CString path;
    m_bModalDialogOpen = true;
    const bool chosen = ChooseShellFile(request, this, path);
    if (!chosen) {
        m_bModalDialogOpen = false;
        return false;
    }
    // Settings a loaded file lacked have no value of their own: the user is told which before the
    // file would carry one.
    const std::vector<ConfigFileGap> unheld = m_pSession->ConfigFile().UnheldSettings(online);
    if (!unheld.empty()) {
        m_pendingSave = std::make_unique<PendingSave>(
            PendingSave{path, online, then, CConfigFile::NamesOf(unheld)});
        m_bModalDialogOpen = false;
        // A question, not a fault: the caption "Information" beside the information sign (a
        // warning's caption would stand beside the same sign).
        CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNo, kSaveUnheldText, m_pendingSave->names,
                            kTagSaveUnheld);
        return false;
    }
    const bool saved = saveConfiguration(path, online, false);
    m_bModalDialogOpen = false;
    return saved;
}

bool CQVDlg::saveConfiguration(const CString& path, bool online, bool withFactoryDefaults)
{
    // A file that could not be written is reported; the previous file stays as it was.
    const bool saved = m_pSession->ConfigFile().Save(
        path, online, withFactoryDefaults ? CConfigFile::Unheld::FactoryDefaults : CConfigFile::Unheld::Refuse);
    if (!saved)
        CreateMessageDialog(m_hWnd, kError, kButtonsOk, 3304, m_pSession->ConfigFile().LastError(), 0);
    // Showing the page again does not take the keyboard from the control that has it (Save, once
    // its question has handed it back).
    const HWND focus = ::GetFocus();
    SelectControlPage();
    if (focus && ::GetFocus() != focus && ::IsWindow(focus) && ::IsWindowVisible(focus) && ::IsWindowEnabled(focus))
        ::SetFocus(focus);
    return saved;
}

void CQVDlg::answerSaveQuestion(int answer)
{
    const std::unique_ptr<PendingSave> pending = std::move(m_pendingSave);
    if (!pending || !m_pSession)
        return;
    bool saved = false;
    if (answer == IDYES)
        saved = saveConfiguration(pending->path, pending->online, true);
    else {
        // The time stamp on a line of its own, as before the other lines of an operation.
        AddStatusLine(CString(), true);
        AddStatusLine("The configuration was not saved (" + pending->path + "): it does not hold " +
                          pending->names + ".",
                      false);
    }
    // What the save came before goes on once it is saved; else its question comes back, as
    // after a cancelled Save As.
    switch (pending->then) {
    case AfterSave::Nothing: break;
    case AfterSave::Download:
        if (saved)
            BeginDownload(0, 1, 0);
        else
            OnDownload();
        break;
    case AfterSave::Load:
        if (saved)
            RunStartDialog(true);
        else
            OnLoad();
        break;
    }
}

// ---- Upload and download ---------------------------------------------------------------------------

void CQVDlg::OnUpload()
{
    if (!m_pSession)
        return;
    if (!m_pSession->IsOnline()) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 815, CString(), 0);
        return;
    }
    if (!m_pSession->OnlineMatchesOffline()) {
        CreateMessageDialog(m_hWnd, kWarning, kButtonsOk, 817, CString(), 0);
        return;
    }
    if (!m_pSession->Image().AnySelectFlagSet(m_pSession->GetOfflineDeviceType())) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 806, CString(), 0);
        return;
    }
    if (IsTarnDeviceType(m_pSession->GetOnlineDeviceType()))
        ConfirmUpload();
    else
        CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNo, 804, CString(), kTagUpload);
}

void CQVDlg::ConfirmUpload()
{
    CZentaQVApp* app = theApp();
    CConfigImage& image = m_pSession->Image();
    const bool baudSelected = image.Offline().Select[TarnFlag::BaudRate] == 1;
    if (app && app->GetConnectionMode() == kSerialMode && baudSelected &&
        image.BaudRateDiffers(image.SettingsArea(false).Tarn.BaudRate))
        CreateMessageDialog(m_hWnd, kWarning, kButtonsYesNo, 2402, CString(), kTagUpload);
    else
        CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNo, 804, CString(), kTagUpload);
}

void CQVDlg::TakeOnlineIdentity()
{
    CDeviceSession& s = *m_pSession;
    s.SetOfflineDeviceType(s.GetOnlineDeviceType());
    s.SetOfflineVideoType(s.GetOnlineVideoType());
    s.SetOfflineModel(s.GetOnlineModel());
    s.SetOfflineSerial(s.GetOnlineSerial());
    s.SetOfflineFirmware(s.GetOnlineFirmware());
    // The model's defaults first: a setting the download does not reach then holds its default,
    // never a zero nobody chose that a later upload would write to the device.
    s.Image().SetDefaults(false);
    s.Image().SetAllSelectFlags(true);
    // A Tarn model answers on its own register groups; the pages ask the offline model for them.
    if (IsTarnDeviceType(s.GetOnlineDeviceType()))
        s.Image().SetTarnGroupsForModel(s.GetOnlineModel());
}

void CQVDlg::CopyOnlineIdentityToOffline()
{
    if (!m_pSession || m_pSession->GetOfflineDeviceType() == 0 || m_pSession->OnlineMatchesOffline())
        return;
    // The offline settings of another device would be read as this one's: they are dropped, and
    // the download fills every setting of the connected device anew.
    CConfigImage& image = m_pSession->Image();
    std::memset(image.SettingsArea(false).Raw, 0, sizeof(image.SettingsArea(false).Raw));
    std::memset(image.SelectFlags(false), 0, kConfigSelectFlagCount);
    TakeOnlineIdentity();
}

void CQVDlg::DropOfflineMadeForDownload()
{
    if (!m_bOfflineMadeForDownload || !m_pSession)
        return;
    m_bOfflineMadeForDownload = false;
    CConfigImage& image = m_pSession->Image();
    std::memset(&image.Offline(), 0, sizeof image.Offline());
    image.m_serverLists[1] = REGISTER_GROUP_LIST{};
    UpdateButtons();
}

void CQVDlg::BeginUpload(bool all)
{
    AddStatusLineById(743, false);
    StartOperationTimer(all ? kTimerUploadAll : kTimerUpload);
}

void CQVDlg::OnDownload()
{
    if (!m_pSession)
        return;
    CDeviceSession& s = *m_pSession;
    m_bOfflineMadeForDownload = false;
    if (RefusedWhileBusy("the download"))
        return;
    if (!s.IsOnline()) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 815, CString(), 0);
        return;
    }
    if (s.GetOfflineDeviceType() == 0) {
        // The offline configuration is made from the connected device, every setting selected.
        // A download that fails takes it away again.
        TakeOnlineIdentity();
        m_bOfflineMadeForDownload = true;
    }
    if (!s.OnlineMatchesOffline()) {
        CreateMessageDialog(m_hWnd, kWarning, kButtonsOk, 817, CString(), 0);
        return;
    }
    if (!s.Image().AnySelectFlagSet(s.GetOfflineDeviceType())) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 807, CString(), 0);
        return;
    }
    if (s.IsOfflineModified()) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNoCancel, 808, CString(), kTagSaveBeforeDownload);
        return;
    }
    BeginDownload(0, 1, 0);
}

// ---- Firmware --------------------------------------------------------------------------------------

void CQVDlg::OnUploadFirmware()
{
    if (!m_pSession)
        return;
    if (IsTarnDeviceType(m_pSession->GetOnlineDeviceType())) {
        SelectServicePack();
        return;
    }
    if (m_pSession->GetConnectionState() != 1) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 815, CString(), 0);
        return;
    }
    if (platform::GetProfileInt("Init", "MelosDlg", 0) != 1)
        return;
    ShellFileRequest request;
    request.open = true;
    request.defaultExtension = "img";
    request.filterId = 769;
    CString path;
    m_bModalDialogOpen = true;
    const bool chosen = ChooseShellFile(request, this, path);
    m_bModalDialogOpen = false;
    if (!chosen)
        return;
    m_strFirmwareImagePath = path;
    CreateMessageDialog(m_hWnd, kInformation, kButtonsYesNo, 805, CString(), kTagFirmware);
}

void CQVDlg::BeginFirmwareUpload()
{
    AddStatusLineById(745, true);
    StartOperationTimer(kTimerFirmware);
}

void CQVDlg::RunCheckedFirmwareUpload()
{
    if (!m_pSession)
        return;
    // The checks read the device: the window keeps painting while they wait.
    const CPendingWait waiting;
    CDeviceControl& control = m_pSession->Control();
    const CString& path = m_strFirmwareImagePath;
    const int type = m_pSession->GetOnlineDeviceType();
    const bool quarn = type == 8 || type == 9 || type == 10;
    auto refuse = [this](UINT id) { CreateMessageDialog(m_hWnd, kError, kButtonsOk, id, CString(), 0); };
    if (!control.IsValidFirmwareFile(path, type)) {
        refuse(quarn ? 2571 : 841);
        return;
    }
    if (quarn) {
        if (!control.MatchesFirmwareType(path, type)) {
            if (control.MatchesFirmwareModel(path, type))
                refuse(type == 8 ? 841 : 2569);
            else
                refuse(type == 8 ? 841 : 2570);
            return;
        }
    } else if (!control.IsFirmwareForDevice(path, type)) {
        refuse(type == 2 ? 842 : 841);
        return;
    }
    if (control.CheckFirmwareVersion(path, type))
        StartCheckedFirmwareUpload();
    else
        CreateMessageDialog(m_hWnd, kWarning, kButtonsYesNo, 843, CString(), kTagDowngrade);
}

void CQVDlg::StartCheckedFirmwareUpload()
{
    if (!m_pSession)
        return;
    const CPendingWait waiting;
    if (!m_pSession->Control().StartFirmwareUpload(m_strFirmwareImagePath, m_pSession->GetOnlineDeviceType()))
        AddStatusLineById(818, true);
}

// ---- Tarn service packs ------------------------------------------------------------------------------

void CQVDlg::SelectServicePack()
{
    if (!m_pSession)
        return;
    if (m_pSession->GetConnectionState() != 1) {
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 815, CString(), 0);
        return;
    }
    CServicePackSelectDlg select;
    m_bModalDialogOpen = true;
    const bool chosen = RunShellDialog(select) == IDOK;
    m_bModalDialogOpen = false;
    if (!chosen) {
        // A flag left set would make the next boot-loader report skip the resume.
        m_pSession->SetServicePackActive(false);
        AddStatusLineById(3306, true);
        return;
    }
    m_strServicePackPath = select.GetServicePackPath();
    StartOperationTimer(kTimerSubComponents);
}

void CQVDlg::OnSubComponentsRead(bool ok)
{
    if (!m_pSession)
        return;
    if (!ok) {
        AddStatusLineById(2284, true);
        m_pSession->SetServicePackActive(false);
        return;
    }
    AddStatusLineById(2283, true);
    if (m_pSession->Control().CheckServicePackFolder(m_strServicePackPath)) {
        m_pSession->Image().m_tarnComponents.Sort();
        UploadServicePack();
    } else {
        m_pSession->SetServicePackActive(false);
        AddStatusLineById(2276, true);
        CreateMessageDialog(m_hWnd, kError, kButtonsOk, 2276, CString(), 0);
    }
}

void CQVDlg::UploadServicePack()
{
    if (!m_pSession)
        return;
    CTarnSelectFirmwareUploadDlg choose;
    m_bModalDialogOpen = true;
    const bool go = RunShellDialog(choose) == IDOK;
    m_bModalDialogOpen = false;
    if (!go) {
        m_pSession->SetServicePackActive(false);
        AddStatusLineById(3306, true);
        return;
    }
    AddStatusLineById(745, true);
    const CPendingWait waiting;
    if (!m_pSession->Control().StartServicePackUpload(m_strServicePackPath, m_pSession->GetOnlineDeviceType())) {
        m_pSession->SetServicePackActive(false);
        AddStatusLineById(818, true);
    }
}

void CQVDlg::CheckSubComponents()
{
    if (m_pSession && m_pSession->IsOnline() && IsTarnDeviceType(m_pSession->GetOnlineDeviceType()) &&
        m_pSession->IsTarnComponentCorrupted())
        CreateMessageDialog(m_hWnd, kWarning, kButtonsOk, 2445, CString(), 0);
}

// ---- Factory defaults ------------------------------------------------------------------------------

void CQVDlg::OnFactoryDefault()
{
    if (m_pSession && m_pSession->IsOnline())
        CreateMessageDialog(m_hWnd, kWarning, kButtonsYesNo, 2025, CString(), kTagFactoryDefaults);
    else
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 815, CString(), 0);
}

void CQVDlg::RestoreFactoryDefaults()
{
    // "Restored" only once the device has confirmed the command; the window paints while its
    // answer is awaited, and a failure says how in the status log beside its box.
    bool restored = false;
    if (m_pSession) {
        const CPendingWait pending(m_hWnd);
        restored = CTarnLogs(m_pSession->Image()).RestoreTarnFactoryDefaults();
        if (!restored)
            AddStatusLine(DeviceRequestFailedLine(LoadStringById(IDS_FACTORY_DEFAULTS_NOT_RESTORED)), true);
    }
    if (restored)
        CreateMessageDialog(m_hWnd, kInformation, kButtonsOk, 2029, CString(), 0);
    else
        CreateMessageDialog(m_hWnd, kError, kButtonsOk, 2030, CString(), 0);
}

// ---- Print and select all --------------------------------------------------------------------------

CKLTRichViewWnd* CQVDlg::PrintView()
{
    if (!m_printView.Ctrl()) {
        // Lays out printed reports; never shown.
        const CRect rect(0, 0, 1000, 800);
        if (!m_printView.AttachAt(kPrintView, rect, this))
            return nullptr;
        if (CWnd* wnd = m_printView.GetControlWnd())
            wnd->ShowWindow(SW_HIDE);
    }
    return m_printView.Ctrl();
}

void CQVDlg::WriteSettingsReport(CKLTRichViewWnd* view, bool spacing, bool withGroupHeadings)
{
    if (!view)
        return;
    view->Printf("$p(9)");
    view->Printf("$T(15, 540, 550)");
    view->Printf("$f(Arial)");
    if (spacing)
        view->Printf("$n(5)");
    ReportContext context;
    context.view = view;
    context.groupHeadingStart = "$B$-(2)";
    context.groupHeadingEnd = "$b$al$n";
    context.groupTabStops = "$T(15, 540, 550)";
    context.settingTabStops = "$T(50, 540, 550)";
    context.withGroupHeadings = withGroupHeadings;
    context.pageHeadingStart = "$U";
    context.pageHeadingEnd = "$al$u$n";
    context.detailTabStops = "$T(85, 700, 710)";
    // The settings navigator (page 2) passes the context to every page of its tree.
    if (auto* navigator = dynamic_cast<CSettingsDlg*>(GetPage(2)))
        navigator->AppendReports(context);
    else if (auto* settings = dynamic_cast<CVimco_ZRV_Page*>(GetPage(2)))
        settings->WriteReport(context);
}

bool CQVDlg::OnPrint()
{
    CKLTRichViewWnd* view = PrintView();
    if (!view || !m_pSession)
        return false;
    view->Clear();
    WriteSettingsReport(view, false, true);
    view->Relayout();
    view->SetHeaderCenterText(LoadStringById(2309));
    const CString model = m_pSession->GetModelDisplayName(m_pSession->GetOfflineModel(), false);
    view->SetHeaderRightText(model);
    // The report shows in the print preview first; its Print goes to the print dialog, which
    // offers the system's printers and a PDF file in the folder of the last file used.
    CString pdfName = model;
    pdfName.Trim();
    for (char bad : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'})
        pdfName.Replace(bad, '_');
    if (pdfName.IsEmpty())
        pdfName = "Report";
    view->SetPdfFileName(CString(QDir(ShellFileFolder().ToQString()).filePath(pdfName.ToQString() + QStringLiteral(".pdf"))));
    m_bModalDialogOpen = true;
    const CChildView::PreviewResult result = view->PrintPreview();
    m_bModalDialogOpen = false;
    if (result == CChildView::kPreviewPrintFailed) {
        CreateMessageDialog(m_hWnd, kError, kButtonsOk, 845, CString(), 0);
        return false;
    }
    return result == CChildView::kPreviewPrinted;
}

void CQVDlg::OnSelectAll()
{
    m_bSelectAll = !m_bSelectAll;
    if (m_pSession)
        m_pSession->Image().SetAllSelectFlags(m_bSelectAll);
    SelectControlPage();
}

// ---- Dialogs ---------------------------------------------------------------------------------------

void CQVDlg::OnLanguage()
{
    if (LanguageDialogOpen)
        return;
    CLanguageDlg language;
    if (language.DoModal() == IDOK)
        UpdateButtons();
}

void CQVDlg::OnVcaDataDump()
{
    CTarnVCADataDumpDlg dump;
    m_bModalDialogOpen = true;
    RunShellDialog(dump);
    m_bModalDialogOpen = false;
}

void CQVDlg::OnDebugWindow()
{
    m_bModalDialogOpen = true;
    CVexolDebugWindow debug(nullptr);
    debug.DoModal();
    m_bModalDialogOpen = false;
}

void CQVDlg::OnMigration()
{
    m_bModalDialogOpen = true;
    CMigrationOpt migration;
    const INT_PTR result = RunShellDialog(migration);
    m_bModalDialogOpen = false;
    if (result != IDOK)
        return;
    if (migration.m_nUpload == 1)
        BeginMigrationUpload(true);
    else
        BeginMigrationDownload(true);
}

void CQVDlg::BeginMigrationDownload(bool start)
{
    AddStatusLineById(2450, true);
    if (start)
        StartOperationTimer(kTimerMigrationDownload);
}

void CQVDlg::BeginMigrationUpload(bool start)
{
    AddStatusLineById(2451, true);
    if (start)
        StartOperationTimer(kTimerMigrationUpload);
}
