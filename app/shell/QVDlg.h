// CQVDlg: the program's main window, a modal dialog that runs for the rest of the process. It shows
// the status log and the progress bar, follows the connection of the device, and asks before the
// program ends. Other threads reach it only through posted messages.
#pragma once

#include "app/shell/MainButtonRules.h"
#include "app/shell/ShellLabels.h"
#include "pages-zrv/pages/ZRV_MultiPage.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "session/MainDialogLink.h"
#include "ui-klt/controls/KLTBitmap.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/SliderProgressWrappers.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/dialogs/MsgDlg.h"
#include "pages-zrv/richview/RichViewWrapper.h"

#include <memory>
#include <mutex>
#include <vector>

class CDeviceSession;
class CKLTRichViewWnd;
class CMainDialogSinks;

constexpr UINT IDD_MAIN_DIALOG = 154;
// The window property by which a second copy of the program finds this one.
constexpr const char* kMainWindowProperty = "VIMCO";
constexpr std::intptr_t kMainWindowPropertyValue = 1234;

class CQVDlg : public CKLTDialog,
               public ZRV_MultiPage,
               public IMainDialogLink,
               public IMainDialogPageLink,
               public IPageContainer,
               public CMessageDialogOwner
{
    DECLARE_MESSAGE_MAP()
public:
    // The pages this window creates show and change its session.
    CDeviceSession* SessionForPages() override { return m_pSession; }
    // Its pages follow it from its start until it goes.
    IMainDialogPageLink* MainDialogForPages() override { return m_bPagesFollow ? this : nullptr; }
    explicit CQVDlg(CWnd* parent = nullptr);
    ~CQVDlg() override;

    // The main dialog while it exists (the application object's pointer), else null.
    static CQVDlg* Current();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // Adds a line to the status log (any thread: from another thread the line is posted to the
    // application thread, which alone touches the window).
    void AddStatusLine(const CString& text, bool stamp);
    void AddStatusLineById(UINT id, bool stamp);
    void UpdateTitle();
    void RefreshConnectionIndicator();
    // The alarm and motion indicators (devices report alarms and motion on their own).
    void ShowAlarmState(bool on);
    void ShowMotionState(bool on);
    int ConnectionPicture() const { return m_link.GetEnabledBitmapID(); }
    UINT AlarmPicture() const { return m_nAlarmPicture; }
    UINT MotionPicture() const { return m_nMotionPicture; }
    void UpdateInfoLabels();
    // The Yes/No question before the program ends (tag 400).
    void AskExit();
    void CloseMainDialog();

    LRESULT OnConnectionChanged(WPARAM connected, LPARAM);
    // After the device went: the offline configuration when there is one, else the overview and
    // the start choice (a cancelled choice without a device asks whether to exit).
    void RefreshAfterConnect();
    // Posted to itself after every connection change: the caption and frame are drawn afresh.
    LRESULT OnActivateApp(WPARAM active, LPARAM);
    LRESULT OnProgress(WPARAM code, LPARAM value);
    LRESULT OnShowMessage(WPARAM id, LPARAM);
    LRESULT OnMessageAnswer(WPARAM tag, LPARAM answer);
    LRESULT OnPostedStatusLine(WPARAM, LPARAM text);
    void OnTimer(UINT_PTR id);
    void OnClose();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnExitButton() { AskExit(); }
    void OnDestroy();
    // The dialog's colour, and the five-line frame around the page area.
    void OnPaint();
    // The labels are drawn on the dialog's own colour.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    CKLTRichViewWnd* StatusLog() { return m_statusLog.Ctrl(); }
    CKLTProgressBar* ProgressBar() { return m_progress.Ctrl(); }
    bool IsInitialised() const { return m_bInitialised; }

    // Pages and views.
    void SyncSelector() override {}
    void CreatePages();
    void ShowOverview();
    // The configuration view (offline or online), the device's control page, the logs page.
    void ShowConfiguration(bool online);
    void ShowCameraControl();
    void ShowLogs();
    // Whether the view of that navigation button is the current one.
    bool IsNavigationCurrent(int id) const;
    void SelectControlPage();
    LRESULT OnNavigationButton(WPARAM id, LPARAM);
    LRESULT OnCommandButton(WPARAM id, LPARAM);
    void UpdateButtons();
    // What UpdateButtons goes by, read from the session and the view.
    MainButtonInputs ButtonInputs() const;
    CButtonWrapper* Button(int id);

    // What the session asks of the main dialog.
    bool IsReady() const override { return m_bInitialised; }
    void BeginDownload(int reload, int quiet, int all) override;
    void ShowPage(int navigationButton) override { OnNavigationButton(WPARAM(navigationButton), 1); }
    // A failed download left no offline configuration: the dialog shows what it shows after a
    // start without one.
    void ShowWithoutConfiguration() override;
    // Disabled while the worker runs an operation (the pages too, so nothing is changed beside
    // it); enabled again once its last operation has ended.
    void EnableButtons(bool enable, bool reselect) override;
    // The page shown (the settings navigator with its tree and page, a control page) takes input
    // only while the worker is idle.
    void EnablePageArea(bool enable);
    void OnPageShown(ZRV_AbstractPage* page) override;
    // A command that cannot run while the worker is busy: false, or true with the reason in the
    // status log.
    bool RefusedWhileBusy(const char* command);
    // The worker runs an operation, or a command has started one that is not yet requested.
    bool IsBusy() const;
    // What the status log calls a command that waits for an idle worker; nullptr for another id.
    static const char* CommandNeedingIdleWorker(int id);
    // Starts the one-shot timer of a worker operation (100 ms).
    void StartOperationTimer(UINT_PTR id);

    // ---- Commands of the buttons (QVDlgCommands.cpp) ------------------------------------------
    // The command of a button other than the navigation; false for an id without one.
    bool RunCommand(int id);
    // The answer to a question the commands asked; false for a tag that is not theirs.
    bool OnCommandAnswer(int tag, int answer);
    // The one-shot timers of the commands' operations; false for another timer.
    bool OnCommandTimer(UINT_PTR id);
    LRESULT OnWorkerNotification(WPARAM code, LPARAM value);
    void OnLoad() { LoadConfiguration(true); }
    bool LoadConfiguration(bool ask);
    bool RunStartDialog(bool acted);
    void OnSave();
    // What follows a save the user agreed to before another command: the download, the load.
    enum class AfterSave { Nothing, Download, Load };
    // Saves through the Save As dialog; true when the file was written now. A configuration that
    // does not hold a setting the file has a field for (its file lacked it) is not written yet: a
    // question names those settings, and its answer saves them with the model's factory defaults
    // or saves nothing; then comes what follows (SaveQuestionOpen says it is open).
    bool SaveConfigurationAs(bool online, AfterSave then = AfterSave::Nothing);
    bool SaveQuestionOpen() const { return m_pendingSave != nullptr; }
    void OnUpload();
    void ConfirmUpload();
    void BeginUpload(bool all);
    void OnDownload();
    // Before a download: an offline configuration of another device gives way to an empty one
    // with the connected device's identity, every setting selected.
    void CopyOnlineIdentityToOffline();
    void OnUploadFirmware();
    void BeginFirmwareUpload();
    void RunCheckedFirmwareUpload();
    // Sends the device into its loader for the chosen image; a refusal is said in the status log.
    void StartCheckedFirmwareUpload();
    void OnFactoryDefault();
    void RestoreFactoryDefaults();
    bool OnPrint();
    void WriteSettingsReport(CKLTRichViewWnd* view, bool spacing, bool withGroupHeadings);
    CKLTRichViewWnd* PrintView();
    void OnSelectAll();
    void OnLanguage();
    void OnVcaDataDump();
    void OnDebugWindow();
    void OnMigration();
    void BeginMigrationDownload(bool start);
    void BeginMigrationUpload(bool start);
    void CheckSubComponents();
    // The Tarn service pack: the folder, the sub-components read (worker operation 12), the
    // components chosen and the boot request.
    void SelectServicePack();
    void OnSubComponentsRead(bool ok);
    void UploadServicePack();
    const CString& ServicePackPath() const { return m_strServicePackPath; }
    const CString& FirmwareImagePath() const { return m_strFirmwareImagePath; }
    bool SelectAllToggle() const { return m_bSelectAll; }

    // Flags other dialogs and pages read.
    std::atomic<bool> m_bModalDialogOpen{false}; // read by the video-line transport too
    // The offline configuration was made from the device by the download command just now.
    bool m_bOfflineMadeForDownload = false;
    // The running download fills an offline configuration made for it: it is no configuration to
    // show until the download has ended whole.
    bool m_bDownloadMakesOffline = false;
    // Exit was answered while the worker ran: its operation is being stopped, and the dialog
    // closes once it has ended.
    bool m_bEndingAfterStop = false;
    int m_nStoppedOperation = -1;
    bool m_bLeftButtonDown = false;
    bool m_bPagesFollow = false;
    bool m_bReselectsControlPage = false;
    // A dialog of the main dialog or a message dialog over it is open.
    bool IsModalDialogOpen() const override;
    void SetLeftButtonDown(bool down) override { m_bLeftButtonDown = down; }
    // A page that replaced what the pages show (an offline mode restore) has the page chosen anew,
    // until the main dialog closes.
    void SelectControlPageAgain() override
    {
        if (m_bReselectsControlPage)
            SelectControlPage();
    }

private:
    // A save waiting for the answer to the question of the settings the configuration lacks.
    struct PendingSave
    {
        CString path;
        bool online = false;
        AfterSave then = AfterSave::Nothing;
        CString names;
    };
    std::unique_ptr<PendingSave> m_pendingSave;
    // Writes the file (a failure is shown); true when written.
    bool saveConfiguration(const CString& path, bool online, bool withFactoryDefaults);
    void answerSaveQuestion(int answer);
    // Requests the worker operation of a command's timer.
    void startOperation(UINT_PTR id);
    // The timer of the command whose operation is about to be requested (0: none).
    UINT_PTR m_nStartingOperation = 0;
    // The button of the dialog that had the keyboard when an operation took the buttons away (the
    // command that started it): it has the keyboard again when the buttons come back.
    HWND m_hKeyboardBeforeOperation = nullptr;
    // Stops the worker's operation at its next request and closes the dialog when it has ended.
    void StopOperationAndEnd();
    // Takes away an offline configuration made for a download that does not run.
    void DropOfflineMadeForDownload();
    // The connected device's identity becomes the offline one, every setting selected.
    void TakeOnlineIdentity();
    struct BoundButton
    {
        int id;
        std::unique_ptr<CButtonWrapper> wrapper;
    };
    std::vector<std::unique_ptr<BoundButton>> m_buttons;
    // Checks the navigation button of the current view (0: none) and unchecks the others; the
    // flags say which view is current (Overview, Config Offline, Config Online, Camera Control, Logs).
    void SetNavigation(int current);
    bool m_bNav[5] = {};
    CRect m_pageRect;
    CBrush m_backBrush;
    CDeviceSession* m_pSession;
    CRichViewWrapper m_statusLog;
    CProgressBarWrapper m_progress;
    CShellLabels m_labels;
    CKLTBitmap m_logo;
    CKLTBitmap m_link;
    CNonRectangularButton m_alarm;
    CNonRectangularButton m_motion;
    UINT m_nAlarmPicture = 280;
    UINT m_nMotionPicture = 285;
    // The device adapters' event sinks over this dialog, while its window exists.
    std::unique_ptr<CMainDialogSinks> m_sinks;
    bool m_bInitialised = false;
    // What the commands keep between a question and its answer.
    CString m_strFirmwareImagePath;
    CString m_strServicePackPath;
    bool m_bSelectAll = false;
    CRichViewWrapper m_printView;
    static std::mutex s_statusMutex;
};
