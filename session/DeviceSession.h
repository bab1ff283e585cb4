// CDeviceSession: the application's one device context. It owns the identities of the connected
// device and of the offline configuration, the identification adapter, the model database
// recordsets and the links to the family adapters; it answers which model a device is, which
// settings that model has (GetConfigEntry), the model-family predicates, product names, and it
// dispatches unsolicited device events.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "session/DeviceIdentity.h"
#include "session/ModelSet.h"

#include <atomic>
#include <memory>

class CAppAdapter;
class CGenericAdapter;
class CMessageQueue;

// The default, state (0 = the setting does not exist for the model) and limits of one setting.
struct ConfigEntry
{
    LONG DefaultValue = 0;
    LONG State = 0;
    LONG MaximumValue = 0;
    LONG MinimumValue = 0;
};

class CDeviceSession
{
public:
    CDeviceSession();
    ~CDeviceSession();
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

    // ---- Start-up and connection -------------------------------------------------------------
    // Reads "Language", "ZTAddress", "ZTSpeed" and "VideoType" of section "Init" and chooses the
    // model database. Always true.
    bool InitFromProfile();
    // The model database the program uses: "Vimco.mdb" (any letter case) in the current folder,
    // else the database shipped beside the program, else the one in the installed data folder.
    // When none exists, "Vimco.mdb" in the current folder, which the first lookup reports missing.
    CString GetDatabasePath() const;
    void SetDatabasePath(const CString& path) { m_strDatabasePath = path; }
    // Identifies the connected device; true when one was identified and is ready.
    bool Connect();
    // true: asks the active transport to reconnect and waits 1000 ms; false: runs Connect().
    bool Reconnect(bool viaTransport);
    // Asks the device for its model code; true when it answered.
    bool ReadOnlineModel();

    // ---- Identity accessors --------------------------------------------------------------------
    bool IsOnline() const { return m_online.connectionState == 1; }
    int GetConnectionState() const { return m_online.connectionState; }
    void SetConnectionState(int state) { m_online.connectionState = state; }
    int GetOnlineDeviceType() const { return m_online.deviceType; }
    void SetOnlineDeviceType(int type) { m_online.deviceType = type; }
    int GetOfflineDeviceType() const { return m_offline.deviceType; }
    void SetOfflineDeviceType(int type) { m_offline.deviceType = type; }
    int GetOnlineVideoType() const { return m_online.videoType; }
    void SetOnlineVideoType(int type) { m_online.videoType = type; }
    int GetOfflineVideoType() const { return m_offline.videoType; }
    void SetOfflineVideoType(int type) { m_offline.videoType = type; }
    CString GetOnlineModel() const { return m_online.model; }
    void SetOnlineModel(const CString& model);
    CString GetOfflineModel() const { return m_offline.model; }
    void SetOfflineModel(const CString& model);
    CString GetOnlineSerial() const { return m_online.serial; }
    CString GetOfflineSerial() const { return m_offline.serial; }
    void SetOfflineSerial(const CString& serial);
    CString GetOnlineFirmware() const { return m_online.firmware; }
    void SetOnlineFirmware(const CString& firmware);
    CString GetOfflineFirmware() const { return m_offline.firmware; }
    void SetOfflineFirmware(const CString& firmware);
    CString GetOnlineMacAddress() const { return m_online.macAddress; }
    void SetOnlineMacAddress(const CString& mac);
    CString GetOfflineMacAddress() const { return m_offline.macAddress; }
    void SetOfflineMacAddress(const CString& mac);
    CString GetBootloaderVersion() const { return m_strBootloaderVersion; }
    CString GetIpAddress() const { return m_strIpAddress; }
    int GetTarnBoardKind() const { return m_nTarnBoardKind; }
    bool IsTarnComponentCorrupted() const { return m_bTarnComponentCorrupted; }
    int GetDeviceAddress() const { return m_nDeviceAddress; }
    void SetDeviceAddress(int address) { m_nDeviceAddress = address; }
    int GetSocketSpeed() const { return m_nSocketSpeed; }
    int GetLanguageIndex() const { return m_nLanguageIndex; }
    void SetLanguageIndex(int index) { m_nLanguageIndex = index; }
    // The identity of the connected device (true) or of the offline configuration (false).
    const session::CDeviceIdentity& Identity(bool online) const { return online ? m_online : m_offline; }
    session::CDeviceIdentity& Identity(bool online) { return online ? m_online : m_offline; }
    // Register groups the connected device reported (first list) and those of the offline model
    // (second list), at most five each.
    void SetServerList(bool firstList, const int* groups, int count);

    // ---- Model database ------------------------------------------------------------------------
    // Binds the configuration table of the model and firmware of the online or offline identity.
    void FindModel(bool online);
    // True with the row of settingName in the bound configuration table; false when no table is
    // bound, no row matches or the database failed (callers then treat the setting as present
    // without limits).
    bool GetConfigEntry(const char* settingName, ConfigEntry& out);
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
    bool OnlineMatchesOffline() const;

    // ---- Texts ---------------------------------------------------------------------------------
    bool GetProductName(CString& out, bool online) const;
    bool GetProductTitle(CString& out, bool online) const;
    CString GetModelDisplayName(const CString& model, bool online) const;
    bool GetVideoStandardText(CString& out, bool online) const;
    // "4" -> "4.x", "4.5" -> "4.5x", "4.51" stays; an empty text stays empty.
    CString MakeFirmwareWildcard(const CString& firmware) const;
    // Posts a status line to the application thread, with a "[%H:%M:%S]" time stamp when asked.
    void PostStatusLine(const CString& line, bool timeStamp);
    void PostTimeStamp();

    // ---- Device events and worker --------------------------------------------------------------
    // Hands every waiting device event to the adapter of the online device type.
    void DispatchDeviceEvents();
    // Empties the queue's lists of kinds 0 to 3.
    void FlushQueues();
    void RequestWorkerOperation(int operation, int argument);
    bool IsWorkerBusy() const;
    void OnWorkerResult(int operation, int result);

    // ---- Firmware ------------------------------------------------------------------------------
    int GetInterruptedFirmwareCode();
    bool TransportCanUploadFirmware();
    // Whether the connected device (firstList) or the offline model offers a register group.
    bool IsServerAvailable(int group, bool firstList) const;
    bool IsFirmwareTransferActive() const;
    void SetFirmwareTransferActive(bool on);

    // ---- Binding flags for the pages -----------------------------------------------------------
    void UpdateCameraModelFlags();
    void UpdateCalyxModelFlags();
    void UpdateTravModelFlags();
    // The four binding flags the fixed-camera and Calyx pages read.
    bool m_bBindingFlags[4] = {false, false, false, false};

    // ---- Owned objects ---------------------------------------------------------------------------
    CGenericAdapter* GetGenericAdapter() { return m_pGenericAdapter.get(); }
    CMessageQueue* GetMessageQueue() { return m_pQueue.get(); }
    // The adapter that receives the events of a device family (dome 1, camera 2, Tarn 3, Calyx
    // 4); the session owns it.
    enum EventFamily { kFamilyDome = 0, kFamilyCamera = 1, kFamilyTarn = 2, kFamilyCalyx = 3, kFamilyCount = 4 };
    void SetFamilyAdapter(EventFamily family, std::unique_ptr<CAppAdapter> adapter);
    CAppAdapter* GetFamilyAdapter(EventFamily family) const;
    // The adapter that handles events of a device type, nullptr when the type has none.
    CAppAdapter* AdapterForDeviceType(int deviceType) const;

    // ---- Flags (plain bytes in the original; atomic here because several threads touch them) ---
    std::atomic<bool> m_bCurrentView{false};      // pages show the connected device
    std::atomic<int> m_nPageState{0};
    std::atomic<bool> m_bBootloaderMode{false};
    std::atomic<bool> m_bFirmwareOperationRunning{false};
    std::atomic<bool> m_bOfflineModified{false};
    std::atomic<int> m_nCameraPageValue{0};
    std::atomic<bool> m_bFirmwareSelectionConfirmed{false};
    std::atomic<bool> m_bAlarmContactPresent{false};
    std::atomic<bool> m_bFirstStageBootImage{false};
    std::atomic<bool> m_bServicePackActive{false};
    std::atomic<bool> m_bDownloadPending{false};
    // Set by the worker thread while it runs an operation.
    std::atomic<bool> m_bWorkerBusy{false};

private:
    bool IdentifyDevice(bool& bootMode);
    const CString& ModelOf(bool online) const { return online ? m_online.model : m_offline.model; }
    int TypeOf(bool online) const { return online ? m_online.deviceType : m_offline.deviceType; }
    void ReportDatabaseError(const CDaoException& e);
    CString m_strLastDatabaseError;

    session::CDeviceIdentity m_online;
    session::CDeviceIdentity m_offline;
    int m_firstServerList[5] = {};
    int m_firstServerCount = 0;
    int m_secondServerList[5] = {};
    int m_secondServerCount = 0;
    CString m_strBootloaderVersion;
    CString m_strIpAddress;
    int m_nTarnBoardKind = 0;
    bool m_bTarnComponentCorrupted = false;

    CString m_strDatabasePath;
    CString m_strConfigTable;
    int m_nDeviceAddress = 4;
    int m_nSocketSpeed = 3200;
    int m_nLanguageIndex = 1000;

    std::unique_ptr<CGenericAdapter> m_pGenericAdapter;
    std::unique_ptr<CAppAdapter> m_family[kFamilyCount];
    std::unique_ptr<CMessageQueue> m_pQueue;

    CModelSet m_modelSet;
    std::atomic<bool> m_bModelSetOpen{false};
    CConfigSet m_configSet;
    std::atomic<bool> m_bConfigSetOpen{false};
    // Configuration image: CConfigImage lands with the fixed-camera binding; until then the session
    // keeps the identities itself (m_online, m_offline) and identifies through the generic adapter.
};
