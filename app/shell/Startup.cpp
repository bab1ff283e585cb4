// The application object's start-up and shut-down: single instance, language library and help
// path, worker and logging threads, splash, transport, device wait, interface choice, protocol
// dialog, main dialog; then the threads are stopped and joined in reverse.
#include "app/ZentaQVApp.h"

#include "app/AppServicesAccess.h"
#include "ui-klt/core/UiCharSet.h"
#include "binding/DeviceBindings.h"
#include "adapters/DeviceControl.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/QVDlg.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/shell/SelectProtocolDlg.h"
#include "app/shell/StartupDialogs.h"
#include "device-link/VimcoCommThread.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/win/PendingWait.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SingleInstance.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::unique_ptr<CDeviceSide> g_deviceSide;
// The service-pack flow's questions, answered by the shell's dialogs while the side exists.
std::unique_ptr<CShellServicePackQuestions> g_servicePackDialogs;
HINSTANCE g_languageModule = nullptr;

// "Language" when the profile has no value.
constexpr int kLanguageUnset = 77777;
constexpr DWORD kThreadQuitWaitMs = 2000;

struct LanguageChoice
{
    int primary;
    const char* library; // base name, without the system's suffix
    int index;
    BYTE charSet;
};
constexpr LanguageChoice kLanguages[] = {
    {4, "VIMCO_CH", 10, 0}, {5, "VIMCO_CZ", 9, 238},  {7, "VIMCO_DE", 3, 0},  {9, nullptr, 0, 0},
    {10, "VIMCO_ES", 2, 0}, {12, "VIMCO_FR", 1, 0},   {16, "VIMCO_IT", 4, 0}, {19, "VIMCO_NL", 5, 0},
    {21, "VIMCO_PL", 7, 238}, {22, "VIMCO_PT", 6, 0}, {25, "VIMCO_RU", 8, 204},
};

struct HelpSuffix
{
    int language;
    const char* suffix;
};
constexpr HelpSuffix kHelpSuffixes[] = {
    {4, "_CH"}, {5, "_CZ"}, {7, "_DE"}, {10, "_ES"}, {12, "_FR"}, {16, "_IT"},
    {19, "_NL"}, {21, "_PL"}, {22, "_PT"}, {25, "_RU"},
};

// The program's own folders, searched in this order for its libraries and help files: beside the
// program, then the installed data and library folders.
QStringList programFolders(const char* installedSub)
{
    const QString program = QString::fromUtf8(platform::ProgramFolder().c_str());
    return {program, QDir::cleanPath(program + "/" + installedSub)};
}

CString findInProgramFolders(const QString& fileName, const char* installedSub)
{
    for (const QString& folder : programFolders(installedSub)) {
        const QString path = folder + "/" + fileName;
        if (QFileInfo(path).isFile())
            return CString(QFileInfo(path).absoluteFilePath());
    }
    return CString();
}

void pumpUntilIdle()
{
    MSG msg;
    while (::PeekMessage(&msg, PM_NOREMOVE))
        if (!PumpOneMessage())
            break;
}

} // namespace

bool CZentaQVApp::CheckSingleInstance()
{
    m_pSingleInstance = std::make_unique<platform::SingleInstance>("Vimco");
    if (!m_pSingleInstance->Acquire()) {
        m_pSingleInstance.reset();
        return false;
    }
    // A later copy asks this one to come forward: the window that carries the program's property.
    m_pSingleInstance->SetRaiseHandler([] {
        HWND window = nullptr;
        if (CQVDlg* main = CQVDlg::Current())
            window = main->m_hWnd;
        if (!window || !::GetProp(window, kMainWindowProperty))
            return;
        if (::IsIconic(window))
            ::ShowWindow(window, SW_RESTORE);
        ::SetForegroundWindow(window);
    });
    return true;
}

void CZentaQVApp::LoadLanguageLibrary()
{
    int primary = int(platform::GetProfileInt("Init", "Language", kLanguageUnset));
    if (primary == kLanguageUnset)
        primary = platform::UserPrimaryLanguage();
    const LanguageChoice* choice = nullptr;
    for (const LanguageChoice& c : kLanguages)
        if (c.primary == primary)
            choice = &c;
    UiCharSet = choice ? choice->charSet : 0;
    if (m_pDeviceSession)
        m_pDeviceSession->SetLanguageIndex(choice ? choice->index : 0);
    if (!choice || !choice->library)
        return;
    // Only a library in the program's own folders, by its full path: never through a search
    // path, so a copy planted in the current folder cannot run.
    const CString path = findInProgramFolders(QString::fromUtf8(choice->library) + ".so", "../lib/vimco");
    if (path.IsEmpty())
        return;
    void* library = platform::OpenLibrary(path);
    using TablesFunction = const RcTables* (*)();
    auto tables = reinterpret_cast<TablesFunction>(platform::LibrarySymbol(library, "VimcoLanguageResources"));
    if (!tables || !tables()) {
        platform::CloseLibrary(library);
        return;
    }
    g_languageModule = CreateResourceModule(tables(), choice->library);
    PushResourceModule(g_languageModule);
    AfxSetResourceHandle(g_languageModule);
    m_pLanguageLibrary = library;
    m_strLanguageLibrary = path;
}

void CZentaQVApp::SetHelpFilePath()
{
    const int language = m_pDeviceSession ? m_pDeviceSession->GetLanguageIndex() : 1000;
    const char* suffix = "_EN";
    for (const HelpSuffix& h : kHelpSuffixes)
        if (h.language == language)
            suffix = h.suffix;
    const QString name = QStringLiteral("VIMCO%1.html").arg(QString::fromLatin1(suffix));
    CString path = findInProgramFolders(name, "../share/vimco");
    if (path.IsEmpty()) // installed beside the help launcher, which opens only files in its own folder
        path = findInProgramFolders(name, "../lib/vimco");
    if (path.IsEmpty())
        path = platform::ProgramFolder() + "/" + CString(name);
    m_strHelpFilePath = path;
}

void CZentaQVApp::StartWorkerThread()
{
    // The device side starts its worker when it is built (BuildDeviceSide); nothing more to do.
}

void CZentaQVApp::StopWorkerThread()
{
    CWinThread* worker = m_pWorkerThread;
    if (!worker)
        return;
    worker->PostThreadMessage(WM_QUIT, 0, 0);
    if (WaitForSingleObject(worker->m_hThread, kThreadQuitWaitMs) != WAIT_OBJECT_0) {
        // An operation still runs. The queue refuses its requests now (shutting down), so it ends
        // soon; the device side joins it before it frees the session it works on.
        PostStatusLine("Waiting for the running device operation to end...");
    }
}

void CZentaQVApp::ShowSplash()
{
    CAlphaSplashDlg splash;
    splash.DoModal();
}

void CZentaQVApp::AskResumeFirmwareUpload()
{
    const int bootloader = int(platform::GetProfileInt("Init", "Bootloader", 0));
    platform::WriteProfileInt("Init", "MelosDlg", bootloader == 1 ? 0 : 1);
    if (bootloader == 0 || !m_pDeviceSession)
        return;
    CFirmUpContinueDlg question;
    if (question.DoModal() == IDOK)
        m_pDeviceSession->SetFirmwareTransferActive(true); // resumed at the device's boot-loader report
    else
        m_pDeviceSession->Control().CancelFirmwareUpload();
}

void CZentaQVApp::OnBootState(WPARAM bootLoader)
{
    CQVDlg* main = CQVDlg::Current();
    if (!main || !m_pDeviceSession)
        return;
    CDeviceSession& session = *m_pDeviceSession;
    if (bootLoader == 1) {
        if (session.IsFirmwareOperationRunning())
            return;
        if (session.IsFirmwareTransferActive()) {
            // A resume reads the device and sends it into its loader from here: the window keeps
            // painting meanwhile.
            const CPendingWait waiting;
            session.OnBootloaderReport(true); // an armed or interrupted upload goes on
        } else {
            main->OnUploadFirmware();         // a device in its loader is offered an image
        }
    } else if (session.IsFirmwareTransferActive()) {
        // A resume was pending but the device runs its application: given up, link again.
        session.OnBootloaderReport(false);
    }
}

bool CZentaQVApp::WaitForDevice()
{
    CDeviceWaitDlg wait;
    wait.DoModal();
    return IsTransportConnected();
}

void CZentaQVApp::RunSession()
{
    bool found = WaitForDevice();
    if (!found) {
        CAlternateInterfaceDialog choice;
        if (choice.DoModal() != IDOK)
            return;
        if (choice.m_bSerialInterface) {
            StopTransport();
            CSelectProtocolDlg protocol;
            if (protocol.DoModal() == IDCANCEL)
                return;
            StartTransport();
            found = WaitForDevice();
        }
        if (!found) {
            // A configuration to edit without a device: a file or a device template.
            COpenFileDlg start;
            if (start.DoModal() != IDOK)
                return;
        }
    }
    CQVDlg main;
    main.DoModal();
}

void CZentaQVApp::ShutDown()
{
    m_bShuttingDown = true;
    StopTransport();
    StopLoggingThread();
    StopWorkerThread();
    pumpUntilIdle(); // the last posted texts and results, while their receivers still exist
    FreeStatusLines();
    m_pDeviceSession = nullptr;
    if (g_deviceSide)
        g_deviceSide->Session().Control().SetServicePackQuestions(nullptr);
    g_servicePackDialogs.reset();
    g_deviceSide.reset(); // joins the worker, then frees the session, image and adapters
    if (g_languageModule) {
        RemoveResourceModule(g_languageModule);
        AfxSetResourceHandle(nullptr);
        DestroyResourceModule(g_languageModule);
        g_languageModule = nullptr;
        platform::CloseLibrary(m_pLanguageLibrary);
        m_pLanguageLibrary = nullptr;
    }
    if (m_pSingleInstance) {
        m_pSingleInstance->Release();
        m_pSingleInstance.reset();
    }
}

CPageFactory& CZentaQVApp::PageClasses()
{
    if (!m_bPageClassesRegistered) {
        m_bPageClassesRegistered = true;
        RegisterPageClasses(m_pageClasses);
    }
    return m_pageClasses;
}

BOOL CZentaQVApp::StartUp()
{
    if (!CheckSingleInstance())
        return FALSE;
    // Requests of the other threads for the main dialog: shown there once it exists.
    OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM w, LPARAM l) { PostMainDialogMessage(WM_APP_PROGRESS, w, l); });
    OnThreadMessage(WM_APP_MESSAGE_BY_ID,
                    [this](WPARAM w, LPARAM l) { PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, w, l); });
    OnThreadMessage(WM_APP_BOOTLOADER, [this](WPARAM w, LPARAM) { OnBootState(w); });
    OnThreadMessage(WM_APP_MESSAGE_DIALOG, [](WPARAM sequence, LPARAM) {
        MessageDialogRequest r;
        if (!FindMessageDialogRequest(int(sequence), r))
            return;
        HWND owner = static_cast<HWND>(r.parent);
        if (!owner || !::IsWindow(owner))
            owner = CQVDlg::Current() ? CQVDlg::Current()->m_hWnd : nullptr;
        if (owner)
            KLTCreateMessageDialog(CWnd::FromHandle(owner), r.kind, r.buttons, r.captionId, r.text, r.callerTag);
    });
    CDeviceSide::Options options;
    options.services = Services();
    options.host = this;
    RegisterDeviceBindings(options.registry);
    options.readProfile = false; // after the language library, as below
    options.startWorker = true;
    g_deviceSide = std::make_unique<CDeviceSide>(options);
    m_pDeviceSession = &g_deviceSide->Session();
    m_pDeviceSession->Control().SetResumeConfirmation(
        [session = m_pDeviceSession](CString& path, int type) { return ConfirmFirmwareResume(*session, path, type); });
    g_servicePackDialogs = std::make_unique<CShellServicePackQuestions>(*m_pDeviceSession);
    m_pDeviceSession->Control().SetServicePackQuestions(g_servicePackDialogs.get());
    LoadLanguageLibrary();
    m_pDeviceSession->InitFromProfile();
    SetHelpFilePath();
    StartWorkerThread();
    StartLoggingThread();
    ShowSplash();
    SetConnectionMode(kModeVideoLine);
    AskResumeFirmwareUpload();
    StartTransport();
    RunSession();
    ShutDown();
    return FALSE;
}
