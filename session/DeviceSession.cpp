#include "DeviceSession.h"

#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DeviceControl.h"
#include "adapters/DomeAdapter.h"
#include "adapters/GenericAdapter.h"
#include "adapters/TarnAdapter.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "device-link/Connection.h"
#include "platform/Clock.h"
#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"
#include "session/LateRefusals.h"
#include "session/SessionFileHost.h"
#include "session/WorkerThread.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <mutex>
#include <string>
#include <unordered_map>

using session::IsTarnType;

// The rows of the bound configuration table by setting name (lower case: the names compare
// without regard to case, as the database does). Filled on the first lookup, forgotten by the
// next model lookup; the lock guards it between the worker and the application thread.
struct CDeviceSession::ConfigTableRows
{
    std::mutex mutex;
    bool filled = false;
    CString table;
    std::unordered_map<std::string, ConfigEntry> rows;

    static std::string Key(const char* name)
    {
        std::string key = name ? name : "";
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }
    void Forget()
    {
        std::lock_guard lock(mutex);
        filled = false;
        rows.clear();
    }
};

namespace {

constexpr const char* kDatabaseFileName = "Vimco.mdb";
constexpr const char* kShippedDatabaseName = "Vimco.db";
constexpr int kRegInterruptedFirmware = 257;
constexpr int kDeviceReadyPolls = 100;
constexpr DWORD kDeviceReadyPauseMs = 100;
constexpr DWORD kReconnectPauseMs = 1000;

constexpr int kFirstDownloadArgument = 11;

bool OneOf(const CString& model, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* code) { return model == code; });
}

bool TypeIn(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Titles of the product lines, used when the string table has no text for the id.
struct Title
{
    UINT id;
    const char* text;
};
constexpr Title kTitles[] = {
    {856, "Zephra Dome"},      {857, "Vantor QJ"},          {865, "Tarn Dome"},         {2360, "Calyx"},
    {2365, "Calyx ORVIN"},     {2381, "Trav"},              {2382, "Trav PTZ Camera"},  {2470, "Calyx Plexa"},
    {2471, "Vantor QJ+"},      {2472, "Vantor"},            {2547, "Tarn Lumo"},        {2596, "Vantor KWE Encoder"},
    {2628, "Fenn"},            {2629, "Holm Z41"},          {2637, "Vantor KWR Recorder"}, {2643, "Holm Z17"},
    {2685, "Holm Z41 Tessel"}, {2836, "Vantor RUX-5085"},   {2837, "Vantor KHS-5085"},  {2838, "Vantor KJN-9095"},
    {854, "NTSC"},             {855, "PAL"},                {863, "EIA"},               {864, "CCIR"},
};

CString Text(UINT id)
{
    CString text = LoadStringById(id);
    if (!text.IsEmpty())
        return text;
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return CString();
}

// Names shown for model codes in the overview and the logs.
struct DisplayName
{
    const char* model;
    const char* name;
};
constexpr DisplayName kDisplayNames[] = {
    {"KRM093X", "Zephra 930"},           {"KRM092X", "Zephra 920"},
    {"KRM082X", "Zephra 820"},           {"SQBX", "Zephra SQB"},
    {"KRM072X", "Zephra 720"},           {"KRM094X", "Zephra 940"},
    {"KRM095X", "Zephra 950"},           {"DeZ_26DN", "Tarn I 26x Day/Night"},
    {"DeZ_18DN", "Tarn I 18x Day/Night"}, {"DeZ_18COLOR", "Tarn I 18x Color"},
    {"DeZ_36DN", "Tarn I 36x Day/Night"}, {"Tn_26DN", "Tarn M 26x Day/Night"},
    {"Tn_18DN", "Tarn M 18x Day/Night"}, {"Tn_18COLOR", "Tarn M 18x Color"},
    {"Tn_36DN", "Tarn M 36x Day/Night"}, {"TnB_26DN", "Tarn B 26x Day/Night"},
    {"TnB_18DN", "Tarn B 18x Day/Night"}, {"TnB_18COLOR", "Tarn B 18x Color"},
    {"TnB_36DN", "Tarn B 36x Day/Night"}, {"Tn_500_FIXED_COLOR", "Tarn 500 Fixed Color"},
    {"Tn_500_FIXED_DN", "Tarn 500 Fixed Day/Night"}, {"Tn_300_FIXED_COLOR", "Tarn 300 Fixed Color"},
    {"Tn_300_FIXED_DN", "Tarn 300 Fixed Day/Night"}, {"Tn_200_FIXED_COLOR", "Tarn 200 Fixed Color"},
    {"Tn_200_FIXED_DN", "Tarn 200 Fixed Day/Night"}, {"TnORVIN_COLOR", "Tarn ORVIN Color"},
    {"TnORVIN_DN", "Tarn ORVIN Day/Night"}, {"Tn_Lumo", "Tarn Lumo"},
    {"Tn_Lumo_IP", "Tarn Lumo IP"},      {"Tn_Lumo_H8", "Tarn Lumo H8"},
    {"Tn_Lumo_IP_H8", "Tarn Lumo IP H8"}, {"KRM134X", "Calyx VF"},
    {"KRM135X", "Calyx XT+"},            {"KRM144X", "Calyx VF II"},
    {"KRM145X", "Calyx XT+ II"},         {"KRM147X", "Calyx QJ"},
    {"KRM148X", "Calyx DN"},             {"ORVIN_QJ", "Calyx ORVIN QJ"},
    {"ORVIN_DN", "Calyx ORVIN DN"},      {"KDQ-480", "Calyx KDQ-480"},
    {"Holm_Z41_36X_E", "Holm Z41 36x"},  {"Holm_Z41_28X_E", "Holm Z41 28x"},
    {"Holm_Z41_36X_EP", "Holm Z41 36x P"}, {"Holm_Z41_28X_EP", "Holm Z41 28x P"},
    {"Holm_Z17_36X_E_320", "Holm Z17 36x 320"}, {"Holm_Z17_36X_E_640", "Holm Z17 36x 640"},
    {"Holm_Z17_28X_E_320", "Holm Z17 28x 320"}, {"Holm_Z17_28X_E_640", "Holm Z17 28x 640"},
    {"Holm_Z41_Tessel_36X_E", "Holm Z41 Tessel 36x"}, {"Holm_Z41_Tessel_28X_E", "Holm Z41 Tessel 28x"},
    {"Fenn_600_36X_E", "Fenn 600 36x"},  {"Fenn_600_28X_E", "Fenn 600 28x"},
};

} // namespace

// ---- Construction ------------------------------------------------------------------------------

CDeviceSession::CDeviceSession(const CServices& services, CConnection* connection, const CDeviceRegistry* registry)
    : m_services(services), m_modelSet(services), m_configSet(services)
{
    if (!connection) {
        m_pOwnConnection = std::make_unique<CConnection>(m_services);
        connection = m_pOwnConnection.get();
    }
    m_pConnection = connection;
    m_pConfigRows = std::make_unique<ConfigTableRows>();
    m_pQueue = std::make_unique<CMessageQueue>(m_services);
    m_pImage = std::make_unique<CConfigImage>(this, m_services, registry);
    m_pImageHost = std::make_unique<CSessionImageHost>(*this);
    m_pImage->SetHost(m_pImageHost.get());
    m_pFileHost = std::make_unique<CSessionFileHost>(*this);
    m_pConfigFile = std::make_unique<CConfigFile>(*m_pImage, m_pFileHost.get());
    m_pGenericAdapter = std::make_unique<CGenericAdapter>(m_pQueue.get(), this);
    m_family[kFamilyDome] = std::make_unique<CDomeAdapter>(m_pQueue.get());
    m_family[kFamilyCamera] = std::make_unique<CCameraAdapter>(m_pQueue.get());
    m_family[kFamilyTarn] = std::make_unique<CTarnAdapter>(m_pQueue.get(), this);
    m_family[kFamilyCalyx] = std::make_unique<CCalyxAdapter>(m_pQueue.get(), this);
    m_pControl = std::make_unique<CDeviceControl>(this, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pControl->SetConnection(m_pConnection);
    if (m_pOwnConnection)
        m_pOwnConnection->SetQueue(m_pQueue.get());
    linkAdapters();
    // The newest session serves the application thread's database and event messages.
    m_pMessageTarget = std::make_shared<CDeviceSession*>(this);
    if (IAppThread* app = m_services.AppThread()) {
        const std::weak_ptr<CDeviceSession*> target = m_pMessageTarget;
        app->SetAppMessageHandler(WM_APP_RECORDSET, [target](WPARAM w, LPARAM l) {
            if (const auto session = target.lock())
                (*session)->ServiceRecordsetRequest(w, l);
        });
        app->SetAppMessageHandler(WM_APP_DEVICE_EVENTS, [target](WPARAM, LPARAM) {
            if (const auto session = target.lock())
                (*session)->DispatchDeviceEvents();
        });
        app->SetAppMessageHandler(WM_APP_WORKER, [target](WPARAM w, LPARAM l) {
            if (const auto session = target.lock())
                (*session)->OnWorkerResult(int(w), int(l));
        });
    }
}

CDeviceSession::~CDeviceSession()
{
    // Its handlers stay with the application thread until a newer session's replace them; from
    // here on they do nothing.
    m_pMessageTarget.reset();
    if (m_bModelSetOpen)
        m_modelSet.Close();
    if (m_bConfigSetOpen)
        m_configSet.Close();
    m_pControl.reset();
    if (m_pOwnConnection) {
        m_pOwnConnection->Stop();
        m_pOwnConnection->SetQueue(nullptr);
    }
    m_pImage->SetAdapters(nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int family = kFamilyCount - 1; family >= 0; --family)
        m_family[family].reset();
    m_pGenericAdapter.reset();
    m_pImage->SetHost(nullptr);
    m_pImageHost.reset();
    m_pImage.reset();
    m_pQueue.reset();
}

void CDeviceSession::linkAdapters()
{
    m_pDome = dynamic_cast<CDomeAdapter*>(m_family[kFamilyDome].get());
    m_pCamera = dynamic_cast<CCameraAdapter*>(m_family[kFamilyCamera].get());
    m_pTarn = dynamic_cast<CTarnAdapter*>(m_family[kFamilyTarn].get());
    m_pCalyx = dynamic_cast<CCalyxAdapter*>(m_family[kFamilyCalyx].get());
    m_pImage->SetAdapters(m_pGenericAdapter.get(), m_pDome, m_pCamera, m_pTarn, m_pCalyx);
    // A late refusal that any of them finds is this side's image's to report (they go before it).
    m_pGenericAdapter->SetLateErrorSink(&m_pImage->LateRefusals());
    for (const auto& adapter : m_family)
        if (adapter)
            adapter->SetLateErrorSink(&m_pImage->LateRefusals());
    if (m_pControl)
        m_pControl->SetAdapters(m_pGenericAdapter.get(), m_pDome, m_pCamera, m_pTarn, m_pCalyx);
}

// ---- Start-up and connection -----------------------------------------------------------------------

bool CDeviceSession::InitFromProfile()
{
    m_strDatabasePath = GetDatabasePath();
    m_nLanguageIndex = m_services.SettingInt("Language", 1000);
    m_nDeviceAddress = m_services.SettingInt("ZTAddress", 4);
    m_nSocketSpeed = m_services.SettingInt("ZTSpeed", 3200);
    SetOnlineVideoType(m_services.SettingInt("VideoType", 0));
    if (platform::FileExists(m_strDatabasePath))
        PostStatusLine("Model database: " + m_strDatabasePath, true);
    else
        PostStatusLine("No model database found (" + m_strDatabasePath + ").", true);
    return true;
}

CString CDeviceSession::GetDatabasePath() const
{
    // A maker's "Vimco.mdb" in the current folder wins, whatever the letter case of its name.
    const CString current = platform::CurrentFolder();
    const CString maker = platform::FindFileNoCase(current, kDatabaseFileName);
    if (!maker.IsEmpty())
        return maker;
    const CString program = platform::ProgramFolder();
    const CString beside = platform::JoinPath(program, kShippedDatabaseName);
    if (platform::FileExists(beside))
        return beside;
    const CString installed = platform::JoinPath(program, CString("../share/vimco/") + kShippedDatabaseName);
    if (platform::FileExists(installed))
        return installed;
    // None found: the first lookup reports this path as missing.
    return platform::JoinPath(current, kDatabaseFileName);
}

bool CDeviceSession::Connect()
{
    CConfigImage& image = *m_pImage;
    auto fail = [this] {
        SetConnectionState(2);
        if (!IsFirmwareTransferActive())
            Connection().RequestReconnect();
        m_bCurrentView = false;
        return false;
    };
    // The model row of the device before must not serve the new one, nor its alarm contact.
    UnbindConfigTable();
    m_bAlarmContactPresent = false;
    bool bootMode = false;
    if (!image.IdentifyDevice(bootMode))
        return fail();
    SetConnectionState(1);
    if (!bootMode) {
        // The transport may still be opening the connections the family needs.
        if (Connection().IsRunning()) {
            bool ready = false;
            for (int i = 0; i < kDeviceReadyPolls && !ready; ++i) {
                ready = Connection().IsDeviceReady(GetOnlineDeviceType());
                if (!ready)
                    Sleep(kDeviceReadyPauseMs);
            }
            if (!ready)
                return fail();
        }
    }
    if (bootMode)
        return true;
    // The online defaults bind the model row (FindModel) and fill the online block; the first
    // download then overwrites them with what the device holds.
    image.SetDefaults(true);
    if (m_pMainDialog && m_pMainDialog->IsReady())
        m_pMainDialog->BeginDownload(1, 0, 1);
    else
        BeginDownload();
    return true;
}

void CDeviceSession::BeginDownload()
{
    CConfigImage& image = *m_pImage;
    if (!m_pWorker || IsWorkerBusy()) {
        image.m_bDownloadPending = 1;
        return;
    }
    image.m_bDownloadPending = 0;
    RequestWorkerOperation(CWorkerThread::kOpReload, kFirstDownloadArgument);
}

void CDeviceSession::UnbindConfigTable()
{
    m_pConfigRows->Forget();
    m_strConfigTable.Empty();
    if (m_bConfigSetOpen) {
        m_configSet.Close();
        m_bConfigSetOpen = false;
    }
}

bool CDeviceSession::Reconnect(bool viaTransport)
{
    if (!viaTransport)
        return Connect();
    Connection().RequestReconnect();
    Sleep(kReconnectPauseMs);
    return true;
}

bool CDeviceSession::ReadOnlineModel()
{
    CString model;
    return m_pGenericAdapter->GetModelCode(model);
}

// ---- Identity --------------------------------------------------------------------------------------

CString CDeviceSession::ModelOf(bool online) const { return m_pImage->Identity(online).model; }
CString CDeviceSession::FirmwareOf(bool online) const { return m_pImage->Identity(online).firmware; }

void CDeviceSession::SetServerList(bool firstList, const int* groups, int count)
{
    REGISTER_GROUP_LIST& list = m_pImage->m_serverLists[firstList ? 0 : 1];
    list = REGISTER_GROUP_LIST{};
    list.Count = std::clamp(count, 0, 5);
    for (int i = 0; i < list.Count; ++i)
        list.Ids[i] = groups ? groups[i] : 0;
}

bool CDeviceSession::IsServerAvailable(int group, bool firstList) const
{
    IConnectionSettings* connection = m_services.Connection();
    if (firstList && connection && connection->GetConnectionMode() == IConnectionSettings::kModeVideoLine) {
        // Over the video lines the open sockets tell which groups the device serves.
        return Connection().IsServerOpen(group);
    }
    return m_pImage->IsServerListed(group, firstList);
}

bool CDeviceSession::IsFirmwareTransferActive() const { return Connection().FirmwareTransferActive(); }

void CDeviceSession::SetFirmwareTransferActive(bool on) { Connection().SetFirmwareTransferActive(on); }

bool CDeviceSession::IsFirmwareOperationRunning() const { return Connection().FirmwareOperationRunning(); }

void CDeviceSession::SetFirmwareOperationRunning(bool on) { Connection().SetFirmwareOperationRunning(on); }

// ---- Model database ------------------------------------------------------------------------------

void CDeviceSession::ReportDatabaseError(const CDaoException& e)
{
    // Each distinct error once: a missing database would otherwise fill the log at every lookup.
    const CString message = e.GetErrorMessage();
    if (message == m_strLastDatabaseError)
        return;
    m_strLastDatabaseError = message;
    PostStatusLine("Model database error: " + message, true);
}

void CDeviceSession::FindModel(bool online)
{
    m_modelSet.m_strDatabasePath = m_strDatabasePath;
    CString product;
    switch (TypeOf(online)) {
    case 1: product = "Dome"; break;
    case 2: product = IsVantorFirstSeries(online) ? "Vantor" : "Vantor QJ"; break;
    case 3: product = "Tarn"; break;
    case 4:
    case 8: product = "Calyx"; break;
    case 5: product = "Trav"; break;
    case 9:
    case 10: product = "Vantor"; break;
    case 13: product = "Tarn Lumo"; break;
    case 17: product = "HolmZ41"; break;
    case 22: product = "Fenn"; break;
    case 23: product = "HolmZ17"; break;
    case 27: product = "HolmZ41 Tessel"; break;
    default: return;
    }
    const CString model = ModelOf(online);
    CString firmware = FirmwareOf(online);
    // A model lookup reads the configuration table afresh at the next setting lookup.
    m_pConfigRows->Forget();
    const bool here = IsApplicationThread(m_services);
    bool queried = false;
    try {
        CString table;
        for (;;) {
            // The values go in as quoted literals; the recordset binds them as parameters.
            CString filter = "[Product] = " + platform::dao::QuoteLiteral(product)
                + " AND [Model] = " + platform::dao::QuoteLiteral(model);
            if (!firmware.IsEmpty())
                filter += " AND [Firmware] = " + platform::dao::QuoteLiteral(firmware);
            m_modelSet.m_strFilter = filter;
            if (!m_bModelSetOpen) {
                m_modelSet.Open();
                m_bModelSetOpen = true;
            } else {
                m_modelSet.Requery();
            }
            queried = true;
            if (!m_modelSet.IsBOF() && !m_modelSet.IsEOF()) {
                table = m_modelSet.m_TableName;
                break;
            }
            if (firmware.IsEmpty())
                break;
            // 4.51.0002 tries 4.51.000, 4.51.00 ... 4.5, 4. and 4, then no firmware condition.
            firmware = firmware.Left(firmware.GetLength() - 1);
        }
        // Done here on the application thread: the configuration recordset reopens on the table
        // bound now (the request handler does the same for other threads). One open on that very
        // table of that database stays open: the next lookup reads the table again through it
        // (each page that is shown looks its model up, mostly the same one).
        if (here && m_bConfigSetOpen &&
            (table != m_configSet.m_strTableName || m_strDatabasePath != m_configSet.m_strDatabasePath)) {
            m_configSet.Close();
            m_bConfigSetOpen = false;
        }
        if (table != m_strConfigTable)
            m_strConfigTable = table;
    } catch (const CDaoException& e) {
        // A lookup that failed after a model query leaves no configuration recordset open.
        if (here && queried && m_bConfigSetOpen) {
            m_configSet.Close();
            m_bConfigSetOpen = false;
        }
        ReportDatabaseError(e);
    }
}

bool CDeviceSession::GetConfigEntry(const char* settingName, ConfigEntry& out)
{
    const CString table = m_strConfigTable;
    if (table.IsEmpty())
        return false;
    ConfigTableRows& cache = *m_pConfigRows;
    const std::string key = ConfigTableRows::Key(settingName);
    auto answer = [&]() {
        const auto it = cache.rows.find(key);
        if (it == cache.rows.end())
            return false;
        out = it->second;
        return true;
    };
    {
        std::lock_guard lock(cache.mutex);
        if (cache.filled && cache.table == table)
            return answer();
    }
    // The whole table in one read (through the application thread when called elsewhere); the
    // first row of a name counts, as a lookup by that name would find it.
    std::unordered_map<std::string, ConfigEntry> rows;
    try {
        m_configSet.m_strFilter.Empty();
        if (!m_bConfigSetOpen) {
            // Opening runs the query: the rows are there without a second read.
            m_configSet.m_strDatabasePath = m_strDatabasePath;
            m_configSet.m_strTableName = table;
            m_configSet.Open();
            m_bConfigSetOpen = true;
        } else {
            m_configSet.Requery();
        }
        for (; !m_configSet.IsEOF(); m_configSet.MoveNext()) {
            ConfigEntry entry;
            entry.DefaultValue = m_configSet.m_DefaultValue;
            entry.State = m_configSet.m_State;
            entry.MaximumValue = m_configSet.m_MaximumValue;
            entry.MinimumValue = m_configSet.m_MinimumValue;
            rows.emplace(ConfigTableRows::Key(m_configSet.m_ConfigName.c_str()), entry);
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e);
        return false;
    }
    std::lock_guard lock(cache.mutex);
    cache.rows = std::move(rows);
    cache.table = table;
    cache.filled = true;
    return answer();
}

void CDeviceSession::ServiceRecordsetRequest(WPARAM request, LPARAM recordset)
{
    if (recordset == 0) {
        // A served model lookup: the configuration recordset reopens on the table bound then.
        if (m_modelSet.Serve(request) && m_bConfigSetOpen) {
            m_configSet.Close();
            m_bConfigSetOpen = false;
        }
    } else if (recordset == 1) {
        m_configSet.Serve(request);
    }
}

// ---- Model-family predicates ---------------------------------------------------------------------

bool CDeviceSession::IsNewGenerationModel(bool online) const { return IsNewGenerationModelOfType(TypeOf(online), ModelOf(online)); }

bool CDeviceSession::IsNewGenerationModelOfType(int type, const CString& model) const
{
    if (type == 1)
        return model != "KRM072X";
    if (TypeIn(type, {2, 9, 10}))
        return !OneOf(model, {"KRM0385", "KRM0510", "KRM0335", "KRM0355", "KRM0356"});
    if (TypeIn(type, {4, 8}))
        return !OneOf(model, {"KRM134X", "KRM135X"});
    return true;
}

bool CDeviceSession::IsVantorFirstSeries(bool online) const
{
    return TypeOf(online) == 2 && OneOf(ModelOf(online), {"KRM0335", "KRM0355", "KRM0356", "KRM0435", "KRM0440", "KRM0455"});
}

bool CDeviceSession::IsModelKrm0465(bool online) const { return TypeOf(online) == 2 && ModelOf(online) == "KRM0465"; }

bool CDeviceSession::IsPlatformCamera(bool online) const
{
    return TypeIn(TypeOf(online), {2, 9, 10})
        && OneOf(ModelOf(online), {"KRM0495", "KRM0620", "KRM0465", "Vantor WDR KRM0498", "RUX-5085", "KHS-5085", "KJN-9095",
                                   "Vantor QJ+ KRM 630", "KWE-30 gen2", "KWR-L2/D2", "KWR-D2 - Overview"});
}

bool CDeviceSession::IsPlatformCameraNoEncoder(bool online) const
{
    return IsPlatformCamera(online) && ModelOf(online) != "KWE-30 gen2";
}

bool CDeviceSession::IsPlatformCameraNo0465(bool online) const
{
    return IsPlatformCameraNoEncoder(online) && ModelOf(online) != "KRM0465";
}

bool CDeviceSession::IsKweEncoder(bool online) const { return TypeOf(online) == 9 && ModelOf(online) == "KWE-30 gen2"; }
bool CDeviceSession::IsKwrRecorder(bool online) const { return TypeOf(online) == 9 && ModelOf(online) == "KWR-L2/D2"; }
bool CDeviceSession::IsKwrRecorderOverview(bool online) const
{
    return TypeOf(online) == 9 && ModelOf(online) == "KWR-D2 - Overview";
}
bool CDeviceSession::IsRux5085Family(bool online) const
{
    return TypeOf(online) == 9 && OneOf(ModelOf(online), {"RUX-5085", "KHS-5085", "KJN-9095"});
}
bool CDeviceSession::IsModelKhs5085(bool online) const { return TypeOf(online) == 9 && ModelOf(online) == "KHS-5085"; }
bool CDeviceSession::IsModelKjn9095(bool online) const { return TypeOf(online) == 9 && ModelOf(online) == "KJN-9095"; }
bool CDeviceSession::IsQuarnVantor(bool online) const { return TypeIn(TypeOf(online), {9, 10}); }
bool CDeviceSession::IsQuarnCalyx(bool online) const { return TypeOf(online) == 8; }

bool CDeviceSession::IsCalyxFirstSeries(bool online) const
{
    return TypeOf(online) == 4 && OneOf(ModelOf(online), {"KRM134X", "KRM135X", "KRM144X", "KRM145X"});
}
bool CDeviceSession::IsCalyxSecondSeries(bool online) const
{
    return TypeOf(online) == 4 && OneOf(ModelOf(online), {"KRM147X", "KDQ-480", "KRM148X"});
}
bool CDeviceSession::IsCalyxWdrModel(bool online) const
{
    return TypeIn(TypeOf(online), {4, 8}) && OneOf(ModelOf(online), {"KRM148X", "ORVIN_DN", "Calyx WDR KHS 498"});
}
bool CDeviceSession::IsKpxR26(bool online) const
{
    return TypeOf(online) == 5 && OneOf(ModelOf(online), {"KPX-R26H", "KPX-R26HW"});
}
bool CDeviceSession::IsKpx2D10Family(bool online) const
{
    return TypeOf(online) == 5 && OneOf(ModelOf(online), {"KPX-2D10", "KPX-2D10W", "KPX-3D10", "KPX-3D10W"});
}
bool CDeviceSession::IsTarnFixedCamera(bool online) const
{
    return TypeOf(online) == 3
        && OneOf(ModelOf(online), {"TnORVIN_DN", "TnORVIN_COLOR", "Tn_500_FIXED_DN", "Tn_500_FIXED_COLOR", "Tn_300_FIXED_DN",
                                   "Tn_300_FIXED_COLOR", "Tn_200_FIXED_DN", "Tn_200_FIXED_COLOR"});
}
bool CDeviceSession::IsTarnFixedDayNight(bool online) const
{
    return TypeOf(online) == 3 && OneOf(ModelOf(online), {"TnORVIN_DN", "Tn_500_FIXED_DN", "Tn_300_FIXED_DN", "Tn_200_FIXED_DN"});
}
bool CDeviceSession::IsHolmZ41(bool online) const
{
    if (TypeOf(online) == 27)
        return true;
    return TypeOf(online) == 17
        && OneOf(ModelOf(online), {"Holm_Z41_36X_E", "Holm_Z41_36X_EP", "Holm_Z41_28X_E", "Holm_Z41_28X_EP"});
}
bool CDeviceSession::IsHolmZ17(bool online) const { return TypeOf(online) == 23; }
int CDeviceSession::GetHolmZ17ThermalKind(bool online) const
{
    return OneOf(ModelOf(online), {"Holm_Z17_36X_E_320", "Holm_Z17_28X_E_320"}) ? 1 : 2;
}

bool CDeviceSession::IsTarnLumo() const
{
    const bool view = m_bCurrentView;
    return TypeOf(view) == 13 && OneOf(ModelOf(view), {"Tn_Lumo", "Tn_Lumo_H8", "Tn_Lumo_IP", "Tn_Lumo_IP_H8"});
}
bool CDeviceSession::IsHolmZ41Tessel() const { return TypeOf(m_bCurrentView) == 27; }
bool CDeviceSession::IsTarnColor18x() const
{
    return OneOf(ModelOf(m_bCurrentView), {"DeZ_18COLOR", "Tn_18COLOR", "TnB_18COLOR"});
}
bool CDeviceSession::IsTarnISeries() const
{
    return TypeOf(true) == 3
        && OneOf(ModelOf(true), {"DeZ_26DN", "DeZ_18DN", "DeZ_18COLOR", "Tn_500_FIXED_DN", "Tn_500_FIXED_COLOR", "DeZ_36DN"});
}
bool CDeviceSession::IsTarnMidSeries() const
{
    return TypeOf(true) == 3
        && OneOf(ModelOf(true), {"Tn_26DN", "Tn_18DN", "Tn_18COLOR", "Tn_36DN", "Tn_300_FIXED_DN", "Tn_300_FIXED_COLOR"});
}
bool CDeviceSession::IsTarnBSeries() const
{
    return TypeOf(true) == 3
        && OneOf(ModelOf(true), {"TnB_26DN", "TnB_18DN", "TnB_18COLOR", "TnB_36DN", "Tn_200_FIXED_DN", "Tn_200_FIXED_COLOR"});
}
bool CDeviceSession::IsFennModel() const
{
    return TypeOf(true) == 22
        && OneOf(ModelOf(true), {"Fenn_600_36X_E", "Fenn_600_36X_EP", "Fenn_600_28X_E", "Fenn_600_28X_EP"});
}
bool CDeviceSession::IsOnlineQuarnPlatform() const { return TypeIn(TypeOf(true), {8, 9, 10}); }
ModelCapabilities CDeviceSession::Capabilities(bool online) const
{
    ModelCapabilities c;
    c.rux = IsRux5085Family(online);
    c.quarnCalyx = IsQuarnCalyx(online);
    c.quarnVantor = IsQuarnVantor(online);
    c.platformCamera = IsPlatformCamera(online);
    c.platformCameraNoEncoder = IsPlatformCameraNoEncoder(online);
    c.newGeneration = IsNewGenerationModel(online);
    c.kpx2D10Family = IsKpx2D10Family(online);
    c.krm0465 = IsModelKrm0465(online);
    c.kjn9095 = IsModelKjn9095(online);
    c.khs5085 = IsModelKhs5085(online);
    c.kweEncoder = IsKweEncoder(online);
    c.kwrRecorder = IsKwrRecorder(online);
    c.calyxWdr = IsCalyxWdrModel(online);
    c.calyxFirstSeries = IsCalyxFirstSeries(online);
    c.tarnFixedCamera = IsTarnFixedCamera(online);
    c.holmZ17 = IsHolmZ17(online);
    c.holmZ41 = IsHolmZ41(online);
    c.holmZ17ThermalKind = GetHolmZ17ThermalKind(online);
    c.holmZ41Tessel = IsHolmZ41Tessel();
    c.tarnLumo = IsTarnLumo();
    c.tarnColor18x = IsTarnColor18x();
    c.tarnISeries = IsTarnISeries();
    c.tarnMidSeries = IsTarnMidSeries();
    c.tarnBSeries = IsTarnBSeries();
    c.fenn = IsFennModel();
    return c;
}

IPageSession* PageViewOf(CDeviceSession* session) { return session; }

bool CDeviceSession::OnlineMatchesOffline() const
{
    return TypeOf(true) == TypeOf(false) && ModelOf(true) == ModelOf(false)
        && GetOnlineVideoType() == GetOfflineVideoType();
}

// ---- Texts -----------------------------------------------------------------------------------------

bool CDeviceSession::GetProductName(CString& out, bool online) const
{
    const CString model = ModelOf(online);
    switch (TypeOf(online)) {
    case 1: out = Text(856); return true;
    case 2:
        out = Text(857);
        if (IsVantorFirstSeries(online) || (online && model == "KRM0465"))
            out.Replace("QJ", "  ");
        return true;
    case 3: out = Text(865); return true;
    case 4:
        if (OneOf(model, {"ORVIN_QJ", "ORVIN_DN"})) {
            out = Text(2365) + (model == "ORVIN_QJ" ? " QJ" : " DN");
            return true;
        }
        out = Text(2360);
        if (OneOf(model, {"KRM134X", "KRM144X"}))
            out += " VF";
        else if (OneOf(model, {"KRM135X", "KRM145X"}))
            out += " XT+";
        else if (OneOf(model, {"KRM147X", "KDQ-480"}))
            out += " QJ";
        else if (model == "KRM148X")
            out += " DN";
        return true;
    case 5: out = Text(2381); return true;
    case 8: out = Text(2470); return true;
    case 9:
        out = model == "KWE-30 gen2"                              ? Text(2596)
            : OneOf(model, {"KWR-L2/D2", "KWR-D2 - Overview"}) ? Text(2637)
            : model == "RUX-5085"                               ? Text(2836)
            : model == "KHS-5085"                               ? Text(2837)
            : model == "KJN-9095"                               ? Text(2838)
                                                                : Text(2472);
        return true;
    case 10: out = Text(2471); return true;
    case 13: out = Text(2547); return true;
    case 17: out = Text(2629); return true;
    case 22: out = Text(2628); return true;
    case 23: out = Text(2643); return true;
    case 27: out = Text(2685); return true;
    default: return false;
    }
}

bool CDeviceSession::GetProductTitle(CString& out, bool online) const
{
    if (!online)
        return false;
    const CString model = ModelOf(true);
    switch (TypeOf(true)) {
    case 2:
        out = Text(857);
        if (IsVantorFirstSeries(true))
            out.Replace("QJ", "  ");
        return true;
    case 5: out = Text(2382); return true;
    case 9:
        out = model == "RUX-5085" ? Text(2836) : model == "KHS-5085" ? Text(2837) : model == "KJN-9095" ? Text(2838) : Text(2472);
        return true;
    default: return GetProductName(out, true);
    }
}

CString CDeviceSession::GetModelDisplayName(const CString& model, bool online) const
{
    // Two Holm Z41 codes name their infrared variant when the illuminator setting of the
    // identity's settings block says the infrared illuminator is fitted (2; 1 is the plain one).
    if ((model == "Holm_Z41_36X_E" || model == "Holm_Z41_28X_E") && IsTarnType(TypeOf(online)) &&
        m_pImage->SettingsArea(online).Tarn.IlluminatorSetup == 2)
        return model == "Holm_Z41_36X_E" ? "Holm Z41 36x IR" : "Holm Z41 28x IR";
    for (const DisplayName& d : kDisplayNames)
        if (model == d.model)
            return d.name;
    return model;
}

bool CDeviceSession::GetVideoStandardText(CString& out, bool online) const
{
    const int video = online ? GetOnlineVideoType() : GetOfflineVideoType();
    if (video != 0 && video != 1)
        return false;
    out = Text(video == 0 ? 854 : 855);
    if (TypeIn(TypeOf(online), {2, 4, 8}) && !IsNewGenerationModel(online))
        out = Text(video == 0 ? 863 : 864);
    return true;
}

CString CDeviceSession::MakeFirmwareWildcard(const CString& firmware) const
{
    if (firmware.IsEmpty())
        return firmware;
    const int dot = firmware.Find('.');
    if (dot < 0)
        return firmware + ".x";
    if (firmware.GetLength() - dot - 1 < 2)
        return firmware + "x";
    return firmware;
}

void CDeviceSession::PostStatusLine(const CString& line, bool timeStamp)
{
    CString text = line;
    if (timeStamp) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        CString stamp;
        stamp.Format("[%02d:%02d:%02d]", now.wHour, now.wMinute, now.wSecond);
        text = stamp + line;
    }
    // Each line travels as its own heap copy that the application thread frees, so a line never
    // changes under the reader.
    m_services.PostStatusLine(text);
}

void CDeviceSession::PostTimeStamp() { PostStatusLine(CString(), true); }

// ---- Events and worker -------------------------------------------------------------------------------

void CDeviceSession::SetFamilyAdapter(EventFamily family, std::unique_ptr<CAppAdapter> adapter)
{
    if (family < 0 || family >= kFamilyCount)
        return;
    // Unlink first: the image and the facade never hold an adapter that is gone.
    std::unique_ptr<CAppAdapter> old = std::move(m_family[family]);
    m_family[family] = std::move(adapter);
    linkAdapters();
}

CAppAdapter* CDeviceSession::GetFamilyAdapter(EventFamily family) const
{
    return family >= 0 && family < kFamilyCount ? m_family[family].get() : nullptr;
}

CAppAdapter* CDeviceSession::AdapterForDeviceType(int type) const
{
    if (type == 1)
        return m_family[kFamilyDome].get();
    if (TypeIn(type, {2, 5, 9, 10}))
        return m_family[kFamilyCamera].get();
    if (IsTarnType(type))
        return m_family[kFamilyTarn].get();
    if (TypeIn(type, {4, 8}))
        return m_family[kFamilyCalyx].get();
    return nullptr;
}

void CDeviceSession::DispatchDeviceEvents()
{
    QueueEntry* entry = nullptr;
    while (m_pQueue && m_pQueue->Take(entry, CMessageQueue::KindEvent)) {
        if (CAppAdapter* adapter = AdapterForDeviceType(TypeOf(true)))
            adapter->OnDeviceMessage(entry->bytes, entry->group, entry->length);
        CMessageQueue::FreeEntry(entry);
        entry = nullptr;
    }
}

void CDeviceSession::FlushQueues()
{
    if (m_pQueue)
        m_pQueue->FlushAll();
}

bool CDeviceSession::RequestWorkerOperation(int operation, int argument)
{
    CWinThread* worker = m_pWorker;
    if (!worker)
        return false;
    if (operation == CWorkerThread::kOpReload) {
        // The reload reads the active settings into the online image.
        argument = kFirstDownloadArgument;
        m_pImage->m_bDownloadPending = 0;
    }
    // Busy from the request on, not only once the worker has picked it up: a page that waits
    // for the result (or must not write meanwhile) would otherwise see an idle worker before
    // the operation has even started.
    ++m_nWorkerOperations;
    if (m_pMainDialog)
        m_pMainDialog->EnableButtons(false, false);
    if (!worker->PostThreadMessage(WM_APP_WORKER, WPARAM(operation), LPARAM(argument))) {
        WorkerOperationDropped();
        return false;
    }
    return true;
}

bool CDeviceSession::IsWorkerBusy() const
{
    return m_bWorkerBusy || m_nRunningOperation >= 0 || m_nWorkerOperations > 0;
}

void CDeviceSession::WorkerOperationDropped()
{
    // A result handed in without its request (a rig's direct post) never takes the count below 0.
    int count = m_nWorkerOperations.load();
    while (count > 0 && !m_nWorkerOperations.compare_exchange_weak(count, count - 1)) {
    }
}

void CDeviceSession::DeliverHeldWorkerResults()
{
    std::vector<std::pair<int, int>> held;
    held.swap(m_heldWorkerResults);
    // Their operations were counted out when they ended.
    for (const auto& [operation, result] : held)
        handleWorkerResult(operation, result, false);
}

bool CDeviceSession::HasAlarmContact(bool online)
{
    // Online: whether the connected camera answered its contact register (the flag of its image,
    // cleared for every new device); offline: whether the configuration's model has the contact
    // (a platform camera without encoder whose model table enables the setting).
    if (online)
        return m_bAlarmContactPresent;
    ConfigEntry entry;
    return IsPlatformCameraNoEncoder(false) && GetConfigEntry("AlarmOutContact", entry) && entry.State != 0;
}

void CDeviceSession::OnWorkerResult(int operation, int result)
{
    if (!m_pMainDialog && !m_services.HasMainDialog()) {
        WorkerOperationDropped();
        // Kept for the main dialog: its message must not be lost for having come early.
        if (m_heldWorkerResults.size() < 16)
            m_heldWorkerResults.emplace_back(operation, result);
        return;
    }
    handleWorkerResult(operation, result, true);
}

void CDeviceSession::handleWorkerResult(int operation, int result, bool countsOut)
{
    const bool ok = result != 0;
    const bool listOperation = (operation >= 4 && operation <= 7) || (operation >= 9 && operation <= 12) ||
                               operation == 15 || operation == 16;
    // The worker counts as busy until what the operation read is marked (below): a page that saw
    // it idle earlier would take a half-done transfer for a finished one. The count goes down
    // before the main dialog is told, so the buttons it enables see the worker idle when this was
    // the last operation; while another one waits, they stay as they are.
    if (listOperation) {
        // What was read is remembered in the block it belongs to.
        const bool online = m_bCurrentView;
        const int type = m_pImage->DeviceType(online);
        if (type == 1 && online) {
            DOME_SETTINGS_STRUCT& dome = m_pImage->SettingsArea(true).Dome;
            if (operation == 5)
                dome.ScenesRead = ok;
            if (operation == 7 || operation == 16)
                dome.SectorsRead = ok;
        }
        if (IsTarnType(type)) {
            TARN_SETTINGS_STRUCT& tarn = m_pImage->SettingsArea(online).Tarn;
            if (online && operation == 5)
                tarn.ScenesRead = ok;
            if (online && (operation == 7 || operation == 16))
                tarn.SectorsRead = ok;
            if (operation == 10)
                tarn.CustomTourRead = ok;
            if (online && operation == 11)
                m_pImage->m_tarnLogs.Downloaded = ok ? 1 : 0;
        }
    }
    if (countsOut)
        WorkerOperationDropped();
    if (m_pMainDialog && !IsWorkerBusy())
        m_pMainDialog->EnableButtons(true, !listOperation);
    // After a failed download the page shows the offline configuration as it was before (the
    // image put it back); with none before there is none to show.
    if (operation == CWorkerThread::kOpDownloadAll && m_pMainDialog) {
        if (!ok && m_pImage->DeviceType(false) == 0)
            m_pMainDialog->ShowWithoutConfiguration();
        else if (m_nPageState != 2 || m_bCurrentView)
            m_pMainDialog->ShowPage(1012);
    }

    IMainDialogPost* dialog = m_services.MainDialog();
    auto show = [dialog](UINT id) {
        if (dialog)
            dialog->PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, WPARAM(id), 0);
    };
    switch (operation) {
    // A failed transfer says so in a message box as well as in the status log.
    case 0:
        show(ok ? 801 : 819);
        break;
    case 14:
        if (ok)
            show(801);
        break;
    case 2:
        show(ok ? 803 : 820);
        break;
    case 3:
        if (ok)
            show(m_bFirstStageBootImage ? 2392 : 802);
        break;
    case 1:
    case 12:
    case 13:
        if (dialog)
            dialog->PostMainDialogMessage(WM_APP_OPERATION_NOTICE, WPARAM(operation), LPARAM(ok ? 1 : 0));
        break;
    default:
        break;
    }
}

// ---- Firmware --------------------------------------------------------------------------------------

int CDeviceSession::GetInterruptedFirmwareCode()
{
    const int type = m_services.SettingInt("FirmwareType", 0);
    if (type != 8 && type != 9 && type != 10)
        return 0;
    // The family adapters read the same register through the base protocol.
    int value = 0;
    if (!m_pGenericAdapter->ReadRegister(kRegInterruptedFirmware, RegisterGroup::System, &value))
        return 0;
    return value;
}

bool CDeviceSession::TransportCanUploadFirmware()
{
    return Connection().CanUploadFirmware();
}

// ---- Binding flags -----------------------------------------------------------------------------------

// The steps and pages read these flags from the configuration image.
void CDeviceSession::UpdateCameraModelFlags()
{
    const bool view = m_bCurrentView;
    m_pImage->m_bindingFlags[CConfigImage::PlatformCameraFlag] = IsPlatformCamera(view);
    m_pImage->m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = IsVantorFirstSeries(view);
}

void CDeviceSession::UpdateCalyxModelFlags()
{
    const bool view = m_bCurrentView;
    m_pImage->m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = IsCalyxFirstSeries(view);
    m_pImage->m_bindingFlags[CConfigImage::CalyxWdrFlag] = IsCalyxWdrModel(view);
}

void CDeviceSession::UpdateTravModelFlags()
{
    m_pImage->m_bindingFlags[CConfigImage::PlatformCameraFlag] = IsKpx2D10Family(m_bCurrentView);
    m_pImage->m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 0;
}
