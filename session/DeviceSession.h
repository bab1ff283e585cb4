// CDeviceSession: the device context of one device side. It owns the message queue, the
// configuration image (which keeps the identities of the connected device and of the offline
// configuration), the generic and the four family adapters, the device command facade and the
// model database recordsets; the worker thread is handed to it by the device side
// (session/DeviceSide.h). It answers which model a device is, which settings that model has
// (GetConfigEntry), the model-family predicates, product names, and it dispatches unsolicited
// device events.
#pragma once

#include <utility>
#include <vector>

#include "adapters/SessionLink.h"
#include "core/Services.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "session/ConfigImage.h"
#include "session/DeviceIdentity.h"
#include "session/MainDialogLink.h"
#include "session/ModelSet.h"
#include "session/PageSessionView.h"
#include "session/SessionImageHost.h"

#include <atomic>
#include <memory>

class CConnection;
class CAppAdapter;
class CDeviceRegistry;
class CConfigFile;
class CSessionFileHost;
class CGenericAdapter;
class CDomeAdapter;
class CCameraAdapter;
class CTarnAdapter;
class CCalyxAdapter;
class CDeviceControl;
class CMessageQueue;
class CWorkerThread;
class CWinThread;

// (ConfigEntry, the model-table row of a setting, is in session/PageSessionView.h.)
class CDeviceSession : public IDeviceSessionLink, public IPageSession
{
public:
    // services: what the session, its queue, image and adapters use of the running application;
    // connection: the device side's (its transport, baud rate and firmware flags); without one the
    // session keeps a connection of its own that runs no transport until started; registry: what
    // the family bindings registered (its image keeps a copy; nullptr: an empty one).
    explicit CDeviceSession(const CServices& services = {}, CConnection* connection = nullptr,
                            const CDeviceRegistry* registry = nullptr);
    // The services the session was given.
    const CServices& Services() const override { return m_services; }
    ~CDeviceSession();
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

    // ---- Start-up and connection -------------------------------------------------------------
    // Reads the settings "Language", "ZTAddress", "ZTSpeed" and "VideoType" and chooses the
    // model database. Always true.
    bool InitFromProfile();
    // The model database the program uses: "Vimco.mdb" (any letter case) in the current folder,
    // else the database shipped beside the program, else the one in the installed data folder.
    // When none exists, "Vimco.mdb" in the current folder, which the first lookup reports missing.
    CString GetDatabasePath() const;
    void SetDatabasePath(const CString& path) { m_strDatabasePath = path; }
    // The model database this session reads (chosen at start-up or set).
    CString ModelDatabasePath() const { return m_strDatabasePath; }
    // Identifies the connected device into the online image, binds its model row, sets the online
    // defaults and starts the first download; true when a device was identified and is ready.
    bool Connect();
    // Starts the download of the connected device's settings (worker operation 1) when a worker
    // runs and is idle; otherwise the download stays pending (the image's download-pending flag).
    void BeginDownload() override;
    // true: asks the active transport to reconnect and waits 1000 ms; false: runs Connect().
    bool Reconnect(bool viaTransport);
    // Asks the device for its model code; true when it answered.
    bool ReadOnlineModel();

    // ---- Identity accessors (the configuration image's identities) ----------------------------
    bool IsOnline() const override { return GetConnectionState() == 1; }
    int GetConnectionState() const { return m_pImage->Online().Identity.ConnectionState; }
    void SetConnectionState(int state) { m_pImage->Online().Identity.ConnectionState = state; }
    int GetOnlineDeviceType() const override { return m_pImage->DeviceType(true); }
    void SetOnlineDeviceType(int type) { m_pImage->SetOnlineDeviceType(type); }
    int GetOfflineDeviceType() const override { return m_pImage->DeviceType(false); }
    void SetOfflineDeviceType(int type) { m_pImage->Offline().Header.DeviceType = type; }
    int GetOnlineVideoType() const override { return m_pImage->VideoType(true); }
    void SetOnlineVideoType(int type) { m_pImage->Online().Identity.VideoStandard = type; }
    int GetOfflineVideoType() const override { return m_pImage->VideoType(false); }
    void SetOfflineVideoType(int type) { m_pImage->Offline().Header.VideoStandard = type; }
    CString GetOnlineModel() const override { return ModelOf(true); }
    void SetOnlineModel(const CString& model) { Identity(true).model = model; }
    CString GetOfflineModel() const { return ModelOf(false); }
    void SetOfflineModel(const CString& model) { Identity(false).model = model; }
    CString GetOnlineSerial() const { return m_pImage->Identity(true).serial; }
    CString GetOfflineSerial() const { return m_pImage->Identity(false).serial; }
    void SetOfflineSerial(const CString& serial) { Identity(false).serial = serial; }
    CString GetOnlineFirmware() const override { return FirmwareOf(true); }
    void SetOnlineFirmware(const CString& firmware) { Identity(true).firmware = firmware; }
    CString GetOfflineFirmware() const { return FirmwareOf(false); }
    void SetOfflineFirmware(const CString& firmware) { Identity(false).firmware = firmware; }
    CString GetOnlineMacAddress() const override { return m_pImage->Identity(true).macAddress; }
    void SetOnlineMacAddress(const CString& mac) { Identity(true).macAddress = mac; }
    CString GetOfflineMacAddress() const { return m_pImage->Identity(false).macAddress; }
    void SetOfflineMacAddress(const CString& mac) { Identity(false).macAddress = mac; }
    CString GetBootloaderVersion() const override { return CString(m_pImage->m_szBootloaderVersion); }
    CString GetIpAddress() const { return CString(m_pImage->m_szIpAddress); }
    int GetTarnBoardKind() const override { return m_pImage->m_nTarnBoardKind; }
    bool IsTarnComponentCorrupted() const { return m_pImage->m_bTarnComponentCorrupted != 0; }
    int GetDeviceAddress() const { return m_nDeviceAddress; }
    void SetDeviceAddress(int address) { m_nDeviceAddress = address; }
    int GetSocketSpeed() const { return m_nSocketSpeed; }
    int GetLanguageIndex() const { return m_nLanguageIndex; }
    void SetLanguageIndex(int index) { m_nLanguageIndex = index; }
    // The identity of the connected device (true) or of the offline configuration (false), read
    // and written in place in the configuration image.
    session::CDeviceIdentity Identity(bool online) { return m_pImage->Identity(online); }
    // Register groups the connected device reported (first list) and those of the offline model
    // (second list), at most five each.
    void SetServerList(bool firstList, const int* groups, int count);

    // ---- Model database ------------------------------------------------------------------------
    // Binds the configuration table of the model and firmware of the online or offline identity.
    void FindModel(bool online) override;
    // True with the row of settingName in the bound configuration table; false when no table is
    // bound, no row matches or the database failed (callers then treat the setting as present
    // without limits).
    bool GetConfigEntry(const char* settingName, ConfigEntry& out) override;
    // The model predicates below for a view, taken once (the pages' capabilities).
    ModelCapabilities Capabilities(bool online) const override;
    // Application-thread handler of WM_APP_RECORDSET: request 0 open, 1 requery; recordset 0 the
    // model recordset, 1 the configuration recordset.
    void ServiceRecordsetRequest(WPARAM request, LPARAM recordset);
    CString GetConfigTableName() const { return m_strConfigTable; }

    // ---- Model-family predicates (online: the connected device's identity, else the offline one)
    bool IsNewGenerationModel(bool online) const;
    bool IsNewGenerationModelOfType(int deviceType, const CString& model) const;
    bool IsVantorFirstSeries(bool online) const;
    bool IsModelKrm0465(bool online) const;
    bool IsModelKrm0465Alt(bool online) const { return IsModelKrm0465(online); }
    bool IsPlatformCamera(bool online) const;
    bool IsPlatformCameraNoEncoder(bool online) const;
    bool IsPlatformCameraNo0465(bool online) const;
    bool IsKweEncoder(bool online) const;
    bool IsKwrRecorder(bool online) const;
    bool IsKwrRecorderOverview(bool online) const;
    bool IsRux5085Family(bool online) const;
    bool IsModelKhs5085(bool online) const;
    bool IsModelKjn9095(bool online) const;
    bool IsQuarnVantor(bool online) const;
    bool IsQuarnCalyx(bool online) const;
    bool IsCalyxFirstSeries(bool online) const;
    bool IsCalyxSecondSeries(bool online) const;
    bool IsCalyxWdrModel(bool online) const;
    bool IsKpxR26(bool online) const;
    bool IsNotKpxR26(bool online) const { return !IsKpxR26(online); }
    bool IsNotKpxR26Alt(bool online) const { return !IsKpxR26(online); }
    bool IsKpx2D10Family(bool online) const;
    bool IsTarnFixedCamera(bool online) const;
    bool IsTarnFixedDayNight(bool online) const;
    bool IsHolmZ41(bool online) const;
    bool IsHolmZ17(bool online) const;
    // 1 for the Holm Z17 models with the 320 thermal sensor, 2 for every other model code.
    int GetHolmZ17ThermalKind(bool online) const;
    int IsHolmZ17Thermal320(bool online) const { return GetHolmZ17ThermalKind(online); }
    // Of the current view.
    bool IsTarnLumo() const;
    bool IsHolmZ41Tessel() const;
    bool IsHolmZ41Vezodod() const { return IsHolmZ41Tessel(); }
    bool IsHolmZ41Type27() const { return IsHolmZ41Tessel(); }
    bool IsTarnColor18x() const;
    // Of the connected device always.
    bool IsTarnISeries() const;
    bool IsTarnMidSeries() const;
    bool IsTarnBSeries() const;
    bool IsFennModel() const;
    bool IsOnlineQuarnPlatform() const;
    bool OnlineMatchesOffline() const override;

    // ---- Texts ---------------------------------------------------------------------------------
    bool GetProductName(CString& out, bool online) const;
    bool GetProductTitle(CString& out, bool online) const;
    CString GetModelDisplayName(const CString& model, bool online) const override;
    bool GetVideoStandardText(CString& out, bool online) const override;
    // "4" -> "4.x", "4.5" -> "4.5x", "4.51" stays; an empty text stays empty.
    CString MakeFirmwareWildcard(const CString& firmware) const;
    // Posts a status line to the application thread, with a "[%H:%M:%S]" time stamp when asked.
    void PostStatusLine(const CString& line, bool timeStamp) override;
    void PostTimeStamp();

    // ---- Device events and worker --------------------------------------------------------------
    // Hands every waiting device event to the adapter of the online device type.
    void DispatchDeviceEvents();
    // Empties the queue's lists of kinds 0 to 3.
    void FlushQueues();
    // Posts a worker operation (the reload, operation 1, always reads the active settings). The
    // worker counts as busy from here until its result has been handled on the application
    // thread; several requested together run one after the other and the worker stays busy until
    // the last has ended. False when the operation could not be posted (no worker).
    bool RequestWorkerOperation(int operation, int argument) override;
    // True while any requested operation is queued, running or has its result still to be
    // handled (or the worker runs one posted to it directly).
    bool IsWorkerBusy() const override;
    // The operations requested and not yet handled.
    int PendingWorkerOperations() const { return m_nWorkerOperations.load(); }
    // The worker thread marks the operation it runs (also one posted to it directly; -1: none).
    void SetRunningWorkerOperation(int operation) { m_nRunningOperation.store(operation); }
    // The operation the worker runs now, -1 when none.
    int RunningWorkerOperation() const { return m_nRunningOperation.load(); }
    // Counts a requested operation out that will give no result (its worker is gone).
    void WorkerOperationDropped();
    // Whether the view's camera has an alarm contact (online: it answered the contact register).
    bool HasAlarmContact(bool online) override;
    // The result of a requested operation (the application thread's WM_APP_WORKER): it is counted
    // out, what it read is remembered, and the main dialog is told.
    void OnWorkerResult(int operation, int result);
    // Results that came while no main dialog existed (the first download of a device found at
    // start-up) are held and handed on once the main dialog is up.
    void DeliverHeldWorkerResults();

    // ---- Firmware (SessionFirmware.cpp) --------------------------------------------------------
    // Worker operation 3: Tarn types upload their service pack; a device in its boot loader
    // takes the paged transfer when its interrupted-firmware code names a paged camera, else the
    // block transfer; otherwise types 8, 9 and 10 are paged, all others block-wise.
    bool UploadFirmware();
    bool UploadTarnServicePack();
    // The device reported itself (inLoader: from its boot loader) while a firmware transfer is
    // active: starts the firmware operation when the upload is armed or resumed, otherwise
    // cancels the upload and reconnects. The caller (the application thread) asked the user.
    void OnBootloaderReport(bool inLoader);
    static bool IsPagedCameraCode(int code);
    int GetInterruptedFirmwareCode();
    bool TransportCanUploadFirmware();
    // Whether the connected device (firstList) or the offline model offers a register group.
    bool IsServerAvailable(int group, bool firstList) const override;
    bool IsFirmwareTransferActive() const;
    void SetFirmwareTransferActive(bool on);
    // The worker runs a firmware upload (the serial transport holds its keep-alive back).
    bool IsFirmwareOperationRunning() const;
    void SetFirmwareOperationRunning(bool on);

    // ---- Binding flags for the pages and steps (the configuration image's binding flags) -------
    void UpdateCameraModelFlags() override;
    void UpdateCalyxModelFlags() override;
    void UpdateTravModelFlags() override;

    // ---- Owned objects ---------------------------------------------------------------------------
    CGenericAdapter* GetGenericAdapter() { return m_pGenericAdapter.get(); }
    CMessageQueue* GetMessageQueue() { return m_pQueue.get(); }
    CConfigImage& Image() override { return *m_pImage; }
    const CConfigImage& Image() const { return *m_pImage; }
    // The configuration and migration files of this session's image.
    CConfigFile& ConfigFile() { return *m_pConfigFile; }
    CDeviceControl& Control() override { return *m_pControl; }
    CConnection& Connection() const { return *m_pConnection; }
    // The family adapters the session built (nullptr when a test replaced one with another kind).
    CDomeAdapter* GetDomeAdapter() const override { return m_pDome; }
    CCameraAdapter* GetCameraAdapter() const { return m_pCamera; }
    CTarnAdapter* GetTarnAdapter() const override { return m_pTarn; }
    CCalyxAdapter* GetCalyxAdapter() const { return m_pCalyx; }
    // The worker thread that runs this session's long operations (set by the device side while
    // the worker runs; nullptr otherwise).
    void SetWorker(CWorkerThread* worker) { m_pWorker = worker; }
    CWorkerThread* GetWorker() const { return m_pWorker; }
    // The main dialog while it exists (set by the shell); nullptr removes it.
    void SetMainDialogLink(IMainDialogLink* link) { m_pMainDialog = link; }
    IMainDialogLink* MainDialogLink() const override { return m_pMainDialog; }
    // Set while the keypad of auxiliary commands to this session's device is open: there is one at
    // a time (pages/control/AuxDlg.h; application thread).
    bool IsAuxKeypadOpen() const override { return m_bAuxKeypadOpen; }
    void SetAuxKeypadOpen(bool open) override { m_bAuxKeypadOpen = open; }
    std::vector<std::pair<int, int>> m_heldWorkerResults;  // (operation, result), application thread
    // The adapter that receives the events of a device family (dome 1, camera 2, Tarn 3, Calyx
    // 4); the session owns it. Replacing one links the image and the facade to the new one.
    enum EventFamily { kFamilyDome = 0, kFamilyCamera = 1, kFamilyTarn = 2, kFamilyCalyx = 3, kFamilyCount = 4 };
    void SetFamilyAdapter(EventFamily family, std::unique_ptr<CAppAdapter> adapter);
    CAppAdapter* GetFamilyAdapter(EventFamily family) const;
    // The adapter that handles events of a device type, nullptr when the type has none.
    CAppAdapter* AdapterForDeviceType(int deviceType) const;

    // ---- Flags shared across threads (atomics behind these accessors) ---------------------------
    // The pages show the connected device (else the offline configuration).
    bool IsCurrentViewOnline() const override { return m_bCurrentView.load(); }
    void SetCurrentViewOnline(bool online) { m_bCurrentView.store(online); }
    int PageState() const { return m_nPageState.load(); }
    void SetPageState(int state) { m_nPageState.store(state); }
    // Per view (0 offline, 1 online): the index of the settings page shown last in the settings
    // navigator (application thread only); a view outside 0..1 counts as offline.
    int LastSettingsPage(int view) const { return m_nLastSettingsPage[view == 1 ? 1 : 0]; }
    void SetLastSettingsPage(int view, int page) { m_nLastSettingsPage[view == 1 ? 1 : 0] = page; }
    void SetBootloaderMode(bool on) { m_bBootloaderMode.store(on); }
    // A baud-rate change written to the device is expected to drop the link: the main dialog
    // then announces no return to offline mode; cleared when the device is connected again.
    bool IsBaudChangeReconnect() const { return m_bBaudChangeReconnect.load(); }
    void SetBaudChangeReconnect(bool on) override { m_bBaudChangeReconnect.store(on); }
    bool IsOfflineModified() const { return m_bOfflineModified.load(); }
    void SetOfflineModified(bool modified) override { m_bOfflineModified.store(modified); }
    int CameraPageValue() const override { return m_nCameraPageValue.load(); }
    void SetCameraPageValue(int value) override { m_nCameraPageValue.store(value); }
    // One centre-key step more.
    void StepCameraPageValue() override { ++m_nCameraPageValue; }
    // Centre-key steps of a fixed camera's on-screen menu since it was last closed (a multiple of
    // three: no menu open); shared by every page that drives the camera's menu.
    int CameraMenuSteps() const { return m_nCameraMenuSteps.load(); }
    void SetCameraMenuSteps(int steps) { m_nCameraMenuSteps.store(steps); }
    // The service-pack flow's name of the firmware-selection-confirmed flag.
    bool IsServicePackActive() const { return IsFirmwareSelectionConfirmed(); }
    void SetServicePackActive(bool on) { SetFirmwareSelectionConfirmed(on); }
    // The connected camera answered its alarm-contact register (cleared for every new device).
    bool IsAlarmContactPresent() const { return m_bAlarmContactPresent.load(); }
    void SetAlarmContactPresent(bool present) { m_bAlarmContactPresent.store(present); }
    bool IsFirstStageBootImage() const { return m_bFirstStageBootImage.load(); }
    void SetFirstStageBootImage(bool on) { m_bFirstStageBootImage.store(on); }
    // Holds the worker busy regardless of its operations (for rigs that play a running
    // operation).
    void SetWorkerBusy(bool busy) { m_bWorkerBusy.store(busy); }

    // ---- What the adapters ask (IDeviceSessionLink) ----------------------------------------------
    int GetCurrentViewDeviceType() const override { return TypeOf(m_bCurrentView); }
    bool IsBootloaderMode() const override { return m_bBootloaderMode; }
    void ResetCameraPageValue() override { m_nCameraPageValue = 0; }
    bool IsDeviceOnline() const override { return IsOnline(); }
    bool IsFirmwareSelectionConfirmed() const override { return m_bFirmwareSelectionConfirmed; }
    void SetFirmwareSelectionConfirmed(bool on) override { m_bFirmwareSelectionConfirmed = on; }

private:
    // The flags behind the accessors above.
    std::atomic<bool> m_bCurrentView{false};
    std::atomic<int> m_nPageState{0};
    int m_nLastSettingsPage[2] = {0, 0};
    std::atomic<bool> m_bBootloaderMode{false};
    std::atomic<bool> m_bBaudChangeReconnect{false};
    std::atomic<bool> m_bOfflineModified{false};
    std::atomic<int> m_nCameraPageValue{0};
    std::atomic<int> m_nCameraMenuSteps{0};
    std::atomic<bool> m_bFirmwareSelectionConfirmed{false};
    std::atomic<bool> m_bAlarmContactPresent{false};
    std::atomic<bool> m_bFirstStageBootImage{false};
    std::atomic<bool> m_bWorkerBusy{false};
    std::atomic<int> m_nRunningOperation{-1};
    std::atomic<int> m_nWorkerOperations{0};

private:
    // What a worker result does; countsOut: its operation is counted out here (a held result's
    // was counted out when it came).
    void handleWorkerResult(int operation, int result, bool countsOut);
    CString ModelOf(bool online) const;
    CString FirmwareOf(bool online) const;
    int TypeOf(bool online) const { return m_pImage->DeviceType(online); }
    // Forgets the bound configuration table (a new device is looked up afresh).
    void UnbindConfigTable();
    void linkAdapters();
    void ReportDatabaseError(const CDaoException& e);
    CString m_strLastDatabaseError;

    CString m_strDatabasePath;
    CString m_strConfigTable;
    int m_nDeviceAddress = 4;
    int m_nSocketSpeed = 3200;
    int m_nLanguageIndex = 1000;

    // Built in this order, destroyed in reverse.
    std::unique_ptr<CMessageQueue> m_pQueue;
    std::unique_ptr<CConfigImage> m_pImage;
    std::unique_ptr<CSessionImageHost> m_pImageHost;
    std::unique_ptr<CSessionFileHost> m_pFileHost;
    std::unique_ptr<CConfigFile> m_pConfigFile;
    std::unique_ptr<CGenericAdapter> m_pGenericAdapter;
    std::unique_ptr<CAppAdapter> m_family[kFamilyCount];
    CDomeAdapter* m_pDome = nullptr;
    CCameraAdapter* m_pCamera = nullptr;
    CTarnAdapter* m_pTarn = nullptr;
    CCalyxAdapter* m_pCalyx = nullptr;
    std::unique_ptr<CDeviceControl> m_pControl;
    std::unique_ptr<CConnection> m_pOwnConnection;
    CConnection* m_pConnection = nullptr;
    CWorkerThread* m_pWorker = nullptr;
    const CServices m_services;
    IMainDialogLink* m_pMainDialog = nullptr;
    bool m_bAuxKeypadOpen = false;

    CModelSet m_modelSet;
    std::atomic<bool> m_bModelSetOpen{false};
    CConfigSet m_configSet;
    std::atomic<bool> m_bConfigSetOpen{false};
    // The bound configuration table, read whole at the first lookup after a model lookup: every
    // later lookup, from any thread, is answered from it without a trip to the database (and,
    // from the worker, to the application thread).
    struct ConfigTableRows;
    std::unique_ptr<ConfigTableRows> m_pConfigRows;
    // What the application thread's handlers of the database, device-event and worker messages
    // reach the session through: they hold it weakly and do nothing once the session is gone (the
    // newest session's handlers replace those of the one before).
    std::shared_ptr<CDeviceSession*> m_pMessageTarget;
};

// A stored setting (ISettings) through the services of a session; the default without a session
// or without settings.
inline int SessionSetting(const CDeviceSession* session, const char* key, int defaultValue)
{
    return session ? session->Services().SettingInt(key, defaultValue) : defaultValue;
}
