// The configuration image: the offline configuration (edited, loaded from a file, uploaded) and
// the online one (the connected device's settings as last read or written). Each has an identity,
// one settings area that holds the block of its device family, and one Select flag per setting
// that says whether a bulk transfer includes it. The family bindings (fixed cameras, Zephra domes,
// Calyx, Tarn) keep their steps in classes of their own over the image and register their bulk
// entry points here, so the image dispatches by device type without depending on them.
#pragma once

#include "adapters/TarnServicePack.h"
#include "core/Services.h"
#include "session/DeviceIdentity.h"
#include "session/blocks/CalyxSettings.h"
#include "session/blocks/CameraSettings.h"
#include "session/blocks/DomeSettings.h"
#include "session/blocks/TarnLogData.h"
#include "session/blocks/TarnSettings.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CConnection;
class CDeviceRegistry;
class CDeviceSession;
class CGenericAdapter;
class CDomeAdapter;
class CCameraAdapter;
class CTarnAdapter;
class CCalyxAdapter;
class CLateRefusals;
struct CameraModelClass;
struct ConfigEntry;

constexpr int kConfigSettingsAreaSize = 12208;
constexpr int kConfigSelectFlagCount = 1824;

// Identity of the offline configuration, in the layout of the configuration file header.
struct CONFIG_FILE_HEADER
{
    char FileText[100];
    std::int32_t DeviceType;
    std::int32_t VideoStandard;  // 0 NTSC, 1 PAL
    char Model[100];
    char Serial[100];
    char Firmware[100];
    char MacAddress[20];
};
static_assert(sizeof(CONFIG_FILE_HEADER) == 428);

// Identity of the connected device.
struct ONLINE_IDENTITY
{
    std::int32_t DeviceType;
    std::int32_t VideoStandard;
    std::int32_t ConnectionState;  // 1 online, 2 no device
    char Model[100];
    char Serial[100];
    char Firmware[100];
    char MacAddress[20];
};
static_assert(sizeof(ONLINE_IDENTITY) == 332);

// One storage area in which exactly one family layout is valid, chosen by the image's device
// type. The Zephra, Calyx and Tarn blocks join as members with their bindings.
union CONFIG_SETTINGS_AREA
{
    unsigned char Raw[kConfigSettingsAreaSize];
    CALYX_FAMILY_BLOCK CalyxFamily;  // device types 4 and 8
    CAMERA_SETTINGS_STRUCT Camera;
    DOME_SETTINGS_STRUCT Dome;
    TARN_SETTINGS_STRUCT Tarn;
};
static_assert(sizeof(CONFIG_SETTINGS_AREA) == kConfigSettingsAreaSize);

struct OFFLINE_CONFIG_IMAGE
{
    CONFIG_FILE_HEADER Header;
    CONFIG_SETTINGS_AREA Settings;
    BYTE Select[kConfigSelectFlagCount];
};
static_assert(sizeof(OFFLINE_CONFIG_IMAGE) == 14460);

struct ONLINE_CONFIG_IMAGE
{
    ONLINE_IDENTITY Identity;
    CONFIG_SETTINGS_AREA Settings;
    BYTE Select[kConfigSelectFlagCount];
};
static_assert(sizeof(ONLINE_CONFIG_IMAGE) == 14364);

// Register-group list of a device or model.
struct REGISTER_GROUP_LIST
{
    std::int32_t Ids[5];
    std::int32_t Count;
};

// One setting an upload from a loaded file leaves out, as the file does not hold it: its Select
// flag and its name.
struct ConfigFileGap
{
    int flag = -1;
    CString name;
};

// Step results reported by ReportStepResult.
enum StepResult : int
{
    StepUploaded = 0,
    StepDownloaded = 1,
    StepDownloadFailed = -1,
    StepUploadFailed = -2,
};

class CConfigImage
{
public:
    // What the image asks of its owning device session. The session implements it; tests give
    // their own.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual bool IsWorkerBusy() = 0;
        virtual bool HasConfigTable() = 0;
        virtual void FindModel(bool online) = 0;
        // Product title of the identity; false for an unknown device type.
        virtual bool GetProductName(CString& out, bool online) = 0;
        virtual void SetOfflineModified(bool modified) = 0;
        virtual bool IsOfflineModified() { return false; }
        virtual bool Reconnect(bool viaTransport) = 0;
        // The session's current view (true: the connected device).
        virtual bool IsOnlineView() = 0;
        // Model-family predicates of the fixed cameras.
        virtual bool IsQuarnVantor(bool online) = 0;
        virtual bool IsRux5085Family(bool online) = 0;
        virtual bool IsKweEncoder(bool online) = 0;
        virtual bool IsMainDialogReady() = 0;
        // The offline identity's video type when the session keeps it apart from the image.
        virtual bool GetOfflineVideoType(int& out) { return false; }
        // The row of a setting name in the bound configuration table; false without one.
        virtual bool GetConfigEntry(const char* /*settingName*/, ConfigEntry& /*out*/) { return false; }
        // Empties the message queue's lists after an aborted transfer.
        virtual void FlushQueues() {}
        // The connection whose baud rate a rate change sets (nullptr: none).
        virtual CConnection* Connection() { return nullptr; }
    };

    // Bulk entry points of one family binding. Each takes the device type it was chosen for.
    struct FamilyOps
    {
        void (*setDefaults)(CConfigImage& image, int deviceType, bool online) = nullptr;
        bool (*uploadAll)(CConfigImage& image, int deviceType, bool all) = nullptr;
        bool (*downloadAll)(CConfigImage& image, int deviceType, bool all, bool activeOnly) = nullptr;
        void (*reportStepFailure)(CConfigImage& image, int deviceType, int captionId, const CString& line) = nullptr;
        // Identification's family part after the capability list (the Tarn sub-component
        // versions: component records, count, board kind, corrupted flag); may be null.
        void (*readSubComponents)(CConfigImage& image, int deviceType) = nullptr;
        // The factory defaults of the offline configuration's model, written into an area of the
        // caller's; the image and the configurations stay as they are. May be null.
        void (*offlineFactoryDefaults)(CConfigImage& image, int deviceType, CONFIG_SETTINGS_AREA& out) = nullptr;
        // Whether the offline configuration's model takes the setting of a Select flag (its
        // family's descriptors and its model table say so). May be null: every setting.
        bool (*offlineModelTakes)(CConfigImage& image, int deviceType, int flag) = nullptr;
    };
    // The binding registered for a device type in this image's registry (nullptr: none).
    const FamilyOps* FamilyFor(int deviceType) const;
    // True for the device types that belong to some family of the program.
    static bool IsKnownDeviceType(int deviceType);
    static bool IsTarnType(int deviceType);
    static bool IsFixedCameraType(int deviceType);  // 2, 5, 9, 10

    // session: the owner (nullptr for an image of its own); services: what the image and the
    // bindings working on it use of the running application; registry: what the bindings
    // registered (copied; nullptr: an empty registry, filled through Registry()).
    explicit CConfigImage(CDeviceSession* session = nullptr, const CServices& services = {},
                          const CDeviceRegistry* registry = nullptr);
    ~CConfigImage();
    CConfigImage(const CConfigImage&) = delete;
    CConfigImage& operator=(const CConfigImage&) = delete;

    void SetHost(Host* host) { m_pHost = host; }
    Host* GetHost() const { return m_pHost; }
    CDeviceSession* GetSession() const { return m_pSession; }
    const CServices& Services() const { return m_services; }
    // The family bindings' registrations this image, its file, its worker and its adapters use.
    CDeviceRegistry& Registry() { return *m_pRegistry; }
    const CDeviceRegistry& Registry() const { return *m_pRegistry; }
    void SetAdapters(CGenericAdapter* generic, CDomeAdapter* dome, CCameraAdapter* camera, CTarnAdapter* tarn,
                     CCalyxAdapter* calyx);
    CCameraAdapter* GetCameraAdapter() const { return m_pCameraAdapter; }
    CTarnAdapter* GetTarnAdapter() const { return m_pTarnAdapter; }
    // The serial debug console's raw request: the hexadecimal data text goes to the Tarn adapter
    // as one request of group, register and type (TarnRawRequest.cpp). False when no Tarn adapter
    // is bound or the request failed (not hexadecimal, not taken, refused by the device).
    bool SendTarnRawRequest(int& group, int& reg, int& type, const char* hex, int& length);

    // Images and identities.
    OFFLINE_CONFIG_IMAGE& Offline() { return m_offline; }
    ONLINE_CONFIG_IMAGE& Online() { return m_online; }
    CONFIG_SETTINGS_AREA& SettingsArea(bool online) { return online ? m_online.Settings : m_offline.Settings; }
    BYTE* SelectFlags(bool online) { return online ? m_online.Select : m_offline.Select; }
    // The connected device's type is changed by the application thread when the connection changes
    // while the worker may be reading it in a transfer or clearing the identity for a new device:
    // those go through this atomic access (the Identity handle below is for the application
    // thread's own reads and writes).
    int DeviceType(bool online) const
    {
        return online ? std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(m_online.Identity.DeviceType)).load()
                      : m_offline.Header.DeviceType;
    }
    void SetOnlineDeviceType(std::int32_t type) { std::atomic_ref<std::int32_t>(m_online.Identity.DeviceType).store(type); }
    int VideoType(bool online) const { return online ? m_online.Identity.VideoStandard : m_offline.Header.VideoStandard; }

    // The identity of the connected device (true) or of the offline configuration (false), read
    // and written in place.
    session::CDeviceIdentity Identity(bool online);
    // Forgets everything identification learnt of a device: identity, boot-loader version, IP
    // address, register groups, Tarn board kind and corrupted flag, the pending download.
    void ClearOnlineIdentity();
    // Identifies the connected device into the online identity (run by the session's Connect);
    // bootMode tells whether it answered in boot-loader mode. False when the device type, model
    // code or firmware version could not be read.
    bool IdentifyDevice(bool& bootMode);
    // Reads the connected device's serial number into buffer (at most size - 1 bytes, always
    // terminated); false for a missing buffer or a failed read, which leaves the buffer as it was.
    bool ReadDeviceSerial(char* buffer, int size);
    CGenericAdapter* GetGenericAdapter() const { return m_pGenericAdapter; }

    // The block the running bulk transfer or defaults operation works on, and its Select flags.
    void PointCurrentAt(bool online);
    CONFIG_SETTINGS_AREA* CurrentSettings() const { return m_pCurrentSettings; }
    BYTE* CurrentSelect() const { return m_pCurrentSelect; }
    // A Select flag of the current flags: the byte flags and the 32-bit ones.
    bool IsSelected(int index) const;
    bool IsSelected32(int byteIndex) const;

    // Defaults of the chosen image's device type; false (nothing changed) while the worker runs.
    bool SetDefaults(bool online);
    // The factory defaults of the offline configuration's model, into out (the configurations
    // stay as they are); false when its family does not know them.
    bool OfflineFactoryDefaults(CONFIG_SETTINGS_AREA& out);
    // Whether the offline configuration's model takes the setting of a Select flag.
    bool OfflineModelTakes(int flag);
    void SetAllSelectFlags(bool value);
    bool AnySelectFlagSet(int deviceType) const;

    // Bulk dispatch by device type (worker operations 0, 1 and 2).
    bool UploadAll(bool all);
    bool DownloadAll(bool all, bool activeOnly);
    bool RequestReload();
    // A full download fills the offline configuration in place; it stays only when whole. This
    // keeps the offline configuration (and its modified flag) as it is now, before the download
    // takes the device's identity over, so that a failed download puts it back; wasEmpty: there
    // was no offline configuration before (the one there now was made for this download).
    // DownloadAll keeps one itself when none was kept.
    void KeepOfflineForDownload(bool wasEmpty = false);

    // Reports. A step's success is posted only while successes are reported (setting
    // "MsgSettings", read when the image is built, default 1: reported); a failure always is.
    void ReportStepResult(int deviceType, int captionId, int result, int index);
    // While one lives on a thread (a bulk transfer's part), a step failure line that the thread
    // posted under it already is not posted again: a setting of every motion area of a mode reports
    // under one caption and the mode, so its failure is said once, not once an area. Scopes nest;
    // the outermost one forgets the lines at its end.
    class RepeatedFailuresSaidOnce
    {
    public:
        RepeatedFailuresSaidOnce();
        ~RepeatedFailuresSaidOnce();
        RepeatedFailuresSaidOnce(const RepeatedFailuresSaidOnce&) = delete;
        RepeatedFailuresSaidOnce& operator=(const RepeatedFailuresSaidOnce&) = delete;
    };
    bool ReportsStepSuccesses() const { return m_bReportSuccesses.load(); }
    void SetReportsStepSuccesses(bool report) { m_bReportSuccesses.store(report); }
    // The writes the connected device may still refuse (session/LateRefusals.h).
    CLateRefusals& LateRefusals() { return *m_pLateRefusals; }
    void ReportTransferFailure(bool upload);
    void ReportText(const CString& text);
    // How many status lines the image posted (step results, transfer failures, texts): whoever
    // posts a line of its own for a failure can tell whether the step said it already.
    int PostedLines() const { return m_nPostedLines.load(); }

    bool IsServerListed(int group, bool firstList) const;
    static int BaudRateFromCode(int code);
    void ApplyBaudRate(int code);
    bool BaudRateDiffers(int code) const;

    void ClearBlobListA();
    void ClearBlobListB();
    std::vector<BYTE*>& BlobListA() { return m_blobsA; }
    std::vector<BYTE*>& BlobListB() { return m_blobsB; }

    // --- Fixed cameras (device types 2, 5, 9, 10): their block; defaults and steps are CCameraSteps ---
    CAMERA_SETTINGS_STRUCT& CameraBlock(bool online) { return SettingsArea(online).Camera; }
    CAMERA_SETTINGS_STRUCT* CurrentCameraBlock() const { return m_pCurrentSettings ? &m_pCurrentSettings->Camera : nullptr; }

    // --- Zephra dome (device type 1): its block and adapter; the steps are CDomeSteps ---
    DOME_SETTINGS_STRUCT& DomeBlock(bool online) { return SettingsArea(online).Dome; }
    DOME_SETTINGS_STRUCT* CurrentDomeBlock() const { return m_pCurrentSettings ? &m_pCurrentSettings->Dome : nullptr; }
    CDomeAdapter* GetDomeAdapter() const { return m_pDomeAdapter; }

    // Fields.
    BYTE m_bLoaded = 0;
    char m_szBootloaderVersion[100] = {};
    char m_szIpAddress[20] = {};
    BYTE m_bServicePackFinished = 0;
    REGISTER_GROUP_LIST m_serverLists[2] = {};
    BYTE m_bDownloadPending = 0;
    // While set, ReportStepResult and ReportText post nothing: set around a transfer's quiet part
    // on the thread that runs it, it silences only that thread's reports (a page's write on the
    // application thread during a worker transfer is still reported).
    class QuietFlag
    {
    public:
        QuietFlag& operator=(BYTE value);
        operator BYTE() const;

    private:
        mutable std::mutex m_mutex;
        std::vector<std::thread::id> m_threads;
    };
    QuietFlag m_bQuiet;
    std::int32_t m_nTarnBoardKind = 0;
    BYTE m_bBulkTransferRunning = 0;
    // Model-variant flags for the pages and bindings, set by the session and the bulk transfers
    // from the view's model; indexed by BindingFlag.
    enum BindingFlag : int
    {
        PlatformCameraFlag = 0,     // a platform camera (or, device type 5, the KPX-2D10 family): day/night
        FirstSeriesCameraFlag = 1,  // a first-series fixed camera
        CalyxFirstSeriesFlag = 2,   // a first-series (basic) Calyx
        CalyxWdrFlag = 3,           // a Calyx model with a wide dynamic range
        BindingFlagCount
    };
    BYTE m_bindingFlags[BindingFlagCount] = {};
    BYTE m_bTarnComponentCorrupted = 0;

    // ---- Tarn sub-components, model groups and logs ----------------------------------------------
    // The service-pack tables: what each sub-component reported, the package image chosen for it
    // and the upload choice; the count is the number of sub-components (at most 20).
    TarnSubComponentTable m_tarnComponents;
    // The versions of the board with product code 888 (0) and of the one with 785 or 5650 (1).
    CString m_tarnBoardVersion[2] = {CString("00.00.00.00"), CString("00.00.00.00")};
    TarnLogData m_tarnLogs;
    // The model group list (the second server list) of a Tarn model code (TarnModelGroups.cpp); a
    // code in no row leaves it empty.
    void SetTarnGroupsForModel(const CString& model);
    // Appends a group while fewer than five are listed.
    void AddTarnGroup(int group);

    // ---- What the loaded configuration file does not hold (ConfigImageFileGaps.cpp) ---------------
    // A file layout may lack settings its family uploads (the reader leaves them zero). Their
    // Select flags are named here after a load: the offline configuration does not hold them.
    // Select All leaves them unticked and an upload from the offline configuration leaves them out
    // (the device keeps its value), naming those it left out once in the status log; a save asks
    // before it writes a value for them (CConfigFile::UnheldSettings). A setting stays so until
    // the user sets it offline (SetByUser) or the configuration is filled anew (defaults, a full
    // download, another file).
    void SetFileGaps(const std::vector<ConfigFileGap>& gaps);
    void ClearFileGaps();
    bool IsFileGap(int flag) const;
    bool HasFileGaps() const { return !m_fileGaps.empty(); }
    // The settings the offline configuration does not hold, in Select-flag order.
    std::vector<ConfigFileGap> FileGaps() const;
    // The user set the setting of this Select flag in the offline configuration: it holds it now,
    // and it is selected and uploaded like any other.
    void SetByUser(int flag);
    // The one selection rule of every family's bulk transfer steps: whether the setting of this
    // Select flag (of this 32-bit one) moves. All moves when all are asked for, else what is
    // selected; an upload from the offline configuration never sends what the loaded file did not
    // hold, and remembers that it left it out when the connected model takes the setting
    // (deviceTakes: the step's own model check would let it run).
    bool TransferTakes(int flag, bool all, bool upload, bool deviceTakes = true);
    bool TransferTakes32(int byteIndex, bool all, bool upload, bool deviceTakes = true);
    // Ends an upload: names once what it left out for the file's sake ("not in the file: ...").
    void ReportFileGapsLeftOut();

private:
    void reportNotAvailable(int deviceType);
    // The product name for report lines: the connected device's, or the last one known (a
    // device that went during a transfer still names the lines of its failure).
    CString reportProduct();

    OFFLINE_CONFIG_IMAGE m_offline;
    ONLINE_CONFIG_IMAGE m_online;
    // The offline identity has no connection state; its view reads this constant "no device".
    std::int32_t m_offlineConnectionState = 2;
    std::vector<BYTE*> m_blobsA;
    std::vector<BYTE*> m_blobsB;
    // The offline configuration as it was before the running full download.
    struct KeptOffline
    {
        OFFLINE_CONFIG_IMAGE image;
        bool modified = false;
        bool wasEmpty = false;
        REGISTER_GROUP_LIST modelGroups{};
    };
    std::unique_ptr<KeptOffline> m_pKeptOffline;
    std::mutex m_productMutex;
    CString m_strLastProduct;
    std::atomic<int> m_nPostedLines{0};
    // By Select flag, while a loaded file's gaps stand: the setting's name (empty: no gap).
    std::vector<CString> m_fileGaps;
    // The flags the running upload left out, in the order it met them.
    std::vector<int> m_fileGapsLeftOut;
    bool uploadsFromFile(bool upload) const;
    CDeviceSession* m_pSession = nullptr;
    CServices m_services;
    std::unique_ptr<CDeviceRegistry> m_pRegistry;
    std::atomic<bool> m_bReportSuccesses{true};
    Host* m_pHost = nullptr;
    CONFIG_SETTINGS_AREA* m_pCurrentSettings = nullptr;
    BYTE* m_pCurrentSelect = nullptr;
    CGenericAdapter* m_pGenericAdapter = nullptr;
    CDomeAdapter* m_pDomeAdapter = nullptr;
    CCameraAdapter* m_pCameraAdapter = nullptr;
    CTarnAdapter* m_pTarnAdapter = nullptr;
    CCalyxAdapter* m_pCalyxAdapter = nullptr;
    std::unique_ptr<CLateRefusals> m_pLateRefusals;
};
