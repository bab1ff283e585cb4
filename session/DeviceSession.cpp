#include "DeviceSession.h"

#include "adapters/GenericAdapter.h"
#include "app/ZentaQVApp.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <algorithm>
#include <initializer_list>

using session::CDeviceIdentity;
using session::CutIdentityText;
using session::IsTarnType;
using session::kIdentityTextMax;
using session::kMacAddressTextMax;

namespace {

constexpr const char* kDatabaseFileName = "Vimco.mdb";
constexpr const char* kShippedDatabaseName = "Vimco.db";
constexpr int kRegTarnSelect = 0x187;
constexpr int kRegTarnPassword = 0x160;
constexpr int kRegTarnLinkOption = 0x1D3;
constexpr int kRegInterruptedFirmware = 257;
constexpr int kDeviceReadyPolls = 100;
constexpr DWORD kDeviceReadyPauseMs = 100;
constexpr DWORD kReconnectPauseMs = 1000;

CVimcoCommThread* ActiveTransport()
{
    CZentaQVApp* app = theApp();
    return app ? app->m_pTransport : nullptr;
}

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

CDeviceSession::CDeviceSession()
{
    m_pQueue = std::make_unique<CMessageQueue>();
    m_pGenericAdapter = std::make_unique<CGenericAdapter>(m_pQueue.get(), this);
    if (CZentaQVApp* app = theApp()) {
        app->m_pDeviceSession = this;
        app->OnThreadMessage(WM_APP_RECORDSET, [this](WPARAM w, LPARAM l) { ServiceRecordsetRequest(w, l); });
        app->OnThreadMessage(WM_APP_DEVICE_EVENTS, [this](WPARAM, LPARAM) { DispatchDeviceEvents(); });
    }
}

CDeviceSession::~CDeviceSession()
{
    if (CZentaQVApp* app = theApp()) {
        if (app->m_pDeviceSession == this) {
            app->m_pDeviceSession = nullptr;
            app->OnThreadMessage(WM_APP_RECORDSET, [](WPARAM, LPARAM) {});
            app->OnThreadMessage(WM_APP_DEVICE_EVENTS, [](WPARAM, LPARAM) {});
        }
    }
    if (m_bModelSetOpen)
        m_modelSet.Close();
    if (m_bConfigSetOpen)
        m_configSet.Close();
    for (auto& adapter : m_family)
        adapter.reset();
    m_pGenericAdapter.reset();
    m_pQueue.reset();
}

// ---- Start-up and connection -----------------------------------------------------------------------

bool CDeviceSession::InitFromProfile()
{
    m_strDatabasePath = GetDatabasePath();
    m_nLanguageIndex = int(platform::GetProfileInt("Init", "Language", 1000));
    m_nDeviceAddress = int(platform::GetProfileInt("Init", "ZTAddress", 4));
    m_nSocketSpeed = int(platform::GetProfileInt("Init", "ZTSpeed", 3200));
    m_online.videoType = int(platform::GetProfileInt("Init", "VideoType", 0));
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

bool CDeviceSession::IdentifyDevice(bool& bootMode)
{
    // Configuration image: the identification belongs to CConfigImage::IdentifyDevice, which also
    // walks the Tarn sub-components and reads the IP address; until it lands the session runs the
    // generic part here.
    CZentaQVApp* app = theApp();
    const int mode = app ? app->GetConnectionMode() : 0;
    CGenericAdapter& generic = *m_pGenericAdapter;
    if (mode == CZentaQVApp::kModeSerial)
        generic.WriteRegisterSlow(kRegTarnSelect, RegisterGroup::System, 0);

    int type = 0;
    int video = 0;
    bool loader = false;
    if (!generic.IdentifyDeviceType(type, video, loader))
        return false;
    m_online.deviceType = type;
    m_online.videoType = video;
    bootMode = loader;
    m_bBootloaderMode = loader;
    if (loader)
        return true;

    if (IsTarnType(type)) {
        int ignored = 0;
        generic.ReadRegister(kRegTarnPassword, RegisterGroup::System, &ignored);
        if (mode == CZentaQVApp::kModeSerial)
            generic.WriteRegister(kRegTarnLinkOption, RegisterGroup::System, m_nDeviceAddress);
        int groups[CGenericAdapter::kMaxCapabilities] = {};
        int count = 0;
        generic.GetCapabilityList(groups, count);
        SetServerList(true, groups, count);
    }
    CString model = m_online.model;
    if (!generic.GetModelCode(model))
        return false;
    m_online.model = CutIdentityText(model, kIdentityTextMax);
    CString firmware;
    if (!generic.GetFirmwareVersion(firmware))
        return false;
    m_online.firmware = CutIdentityText(firmware, kIdentityTextMax);
    CString mac;
    generic.GetMacAddress(mac);
    m_online.macAddress = CutIdentityText(mac, kMacAddressTextMax);
    return true;
}

bool CDeviceSession::Connect()
{
    bool bootMode = false;
    auto fail = [this] {
        m_online.connectionState = 2;
        if (!IsFirmwareTransferActive()) {
            if (CVimcoCommThread* transport = ActiveTransport())
                transport->m_bReconnect = true;
        }
        m_bCurrentView = false;
        return false;
    };
    if (!IdentifyDevice(bootMode))
        return fail();
    m_online.connectionState = 1;
    if (!bootMode) {
        // The transport may still be opening the connections the family needs.
        if (CVimcoCommThread* transport = ActiveTransport()) {
            bool ready = false;
            for (int i = 0; i < kDeviceReadyPolls && !ready; ++i) {
                ready = transport->IsDeviceReady(m_online.deviceType);
                if (!ready)
                    Sleep(kDeviceReadyPauseMs);
            }
            if (!ready)
                return fail();
        }
    }
    if (bootMode)
        return true;
    // Configuration image: the online defaults (CConfigImage::SetDefaults) and the main dialog's
    // begin-download come with the image and the main dialog; until then the download waits.
    m_bDownloadPending = true;
    return true;
}

bool CDeviceSession::Reconnect(bool viaTransport)
{
    if (!viaTransport)
        return Connect();
    if (CVimcoCommThread* transport = ActiveTransport())
        transport->m_bReconnect = true;
    Sleep(kReconnectPauseMs);
    return true;
}

bool CDeviceSession::ReadOnlineModel()
{
    CString model;
    return m_pGenericAdapter->GetModelCode(model);
}

// ---- Identity --------------------------------------------------------------------------------------

void CDeviceSession::SetOnlineModel(const CString& model) { m_online.model = CutIdentityText(model, kIdentityTextMax); }
void CDeviceSession::SetOfflineModel(const CString& model) { m_offline.model = CutIdentityText(model, kIdentityTextMax); }
void CDeviceSession::SetOfflineSerial(const CString& serial) { m_offline.serial = CutIdentityText(serial, kIdentityTextMax); }
void CDeviceSession::SetOnlineFirmware(const CString& fw) { m_online.firmware = CutIdentityText(fw, kIdentityTextMax); }
void CDeviceSession::SetOfflineFirmware(const CString& fw) { m_offline.firmware = CutIdentityText(fw, kIdentityTextMax); }
void CDeviceSession::SetOnlineMacAddress(const CString& mac) { m_online.macAddress = CutIdentityText(mac, kMacAddressTextMax); }
void CDeviceSession::SetOfflineMacAddress(const CString& mac) { m_offline.macAddress = CutIdentityText(mac, kMacAddressTextMax); }

void CDeviceSession::SetServerList(bool firstList, const int* groups, int count)
{
    int* list = firstList ? m_firstServerList : m_secondServerList;
    int& n = firstList ? m_firstServerCount : m_secondServerCount;
    n = std::clamp(count, 0, 5);
    for (int i = 0; i < n; ++i)
        list[i] = groups ? groups[i] : 0;
}

bool CDeviceSession::IsServerAvailable(int group, bool firstList) const
{
    CZentaQVApp* app = theApp();
    if (firstList && app && app->GetConnectionMode() == CZentaQVApp::kModeVideoLine) {
        // Over the video lines the open sockets tell which groups the device serves.
        CVimcoCommThread* transport = ActiveTransport();
        return transport && transport->IsServerOpen(group);
    }
    const int* list = firstList ? m_firstServerList : m_secondServerList;
    const int n = firstList ? m_firstServerCount : m_secondServerCount;
    return std::find(list, list + n, group) != list + n;
}

bool CDeviceSession::IsFirmwareTransferActive() const
{
    CZentaQVApp* app = theApp();
    return app && app->m_bFirmwareTransferActive;
}

void CDeviceSession::SetFirmwareTransferActive(bool on)
{
    if (CZentaQVApp* app = theApp())
        app->m_bFirmwareTransferActive = on;
}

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
    const CDeviceIdentity& id = Identity(online);
    CString product;
    switch (id.deviceType) {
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
    const CString model = id.model;
    CString firmware = id.firmware;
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
            // Done here on the application thread: the configuration recordset reopens on the
            // table bound now (the request handler does the same for other threads).
            if (IsApplicationThread() && m_bConfigSetOpen) {
                m_configSet.Close();
                m_bConfigSetOpen = false;
            }
            if (!m_modelSet.IsBOF() && !m_modelSet.IsEOF()) {
                table = m_modelSet.m_TableName;
                break;
            }
            if (firmware.IsEmpty())
                break;
            // 4.51.0002 tries 4.51.000, 4.51.00 ... 4.5, 4. and 4, then no firmware condition.
            firmware = firmware.Left(firmware.GetLength() - 1);
        }
        if (table != m_strConfigTable)
            m_strConfigTable = table;
    } catch (const CDaoException& e) {
        ReportDatabaseError(e);
    }
}

bool CDeviceSession::GetConfigEntry(const char* settingName, ConfigEntry& out)
{
    if (m_strConfigTable.IsEmpty())
        return false;
    try {
        m_configSet.m_strFilter = "[ConfigName] = " + platform::dao::QuoteLiteral(settingName ? settingName : "");
        if (!m_bConfigSetOpen) {
            m_configSet.m_strDatabasePath = m_strDatabasePath;
            m_configSet.m_strTableName = m_strConfigTable;
            m_configSet.Open();
            m_bConfigSetOpen = true;
        }
        m_configSet.Requery();
        if (m_configSet.IsBOF() || m_configSet.IsEOF())
            return false;
        out.DefaultValue = m_configSet.m_DefaultValue;
        out.State = m_configSet.m_State;
        out.MaximumValue = m_configSet.m_MaximumValue;
        out.MinimumValue = m_configSet.m_MinimumValue;
        return true;
    } catch (const CDaoException& e) {
        ReportDatabaseError(e);
        return false;
    }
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
    return m_online.deviceType == 3
        && OneOf(m_online.model, {"DeZ_26DN", "DeZ_18DN", "DeZ_18COLOR", "Tn_500_FIXED_DN", "Tn_500_FIXED_COLOR", "DeZ_36DN"});
}
bool CDeviceSession::IsTarnMidSeries() const
{
    return m_online.deviceType == 3
        && OneOf(m_online.model, {"Tn_26DN", "Tn_18DN", "Tn_18COLOR", "Tn_36DN", "Tn_300_FIXED_DN", "Tn_300_FIXED_COLOR"});
}
bool CDeviceSession::IsTarnBSeries() const
{
    return m_online.deviceType == 3
        && OneOf(m_online.model, {"TnB_26DN", "TnB_18DN", "TnB_18COLOR", "TnB_36DN", "Tn_200_FIXED_DN", "Tn_200_FIXED_COLOR"});
}
bool CDeviceSession::IsFennModel() const
{
    return m_online.deviceType == 22
        && OneOf(m_online.model, {"Fenn_600_36X_E", "Fenn_600_36X_EP", "Fenn_600_28X_E", "Fenn_600_28X_EP"});
}
bool CDeviceSession::IsOnlineQuarnPlatform() const { return TypeIn(m_online.deviceType, {8, 9, 10}); }
bool CDeviceSession::OnlineMatchesOffline() const
{
    return m_online.deviceType == m_offline.deviceType && m_online.model == m_offline.model
        && m_online.videoType == m_offline.videoType;
}

// ---- Texts -----------------------------------------------------------------------------------------

bool CDeviceSession::GetProductName(CString& out, bool online) const
{
    const CString& model = ModelOf(online);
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
    const CString& model = m_online.model;
    switch (m_online.deviceType) {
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
    // Configuration image: two Holm Z41 codes name their infrared variant by a setting of the
    // current settings block; that choice comes with the image.
    for (const DisplayName& d : kDisplayNames)
        if (model == d.model)
            return d.name;
    return model;
}

bool CDeviceSession::GetVideoStandardText(CString& out, bool online) const
{
    const int video = online ? m_online.videoType : m_offline.videoType;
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
    ::PostStatusLine(text);
}

void CDeviceSession::PostTimeStamp() { PostStatusLine(CString(), true); }

// ---- Events and worker -------------------------------------------------------------------------------

void CDeviceSession::SetFamilyAdapter(EventFamily family, std::unique_ptr<CAppAdapter> adapter)
{
    if (family >= 0 && family < kFamilyCount)
        m_family[family] = std::move(adapter);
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
        if (CAppAdapter* adapter = AdapterForDeviceType(m_online.deviceType))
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

void CDeviceSession::RequestWorkerOperation(int operation, int argument)
{
    CZentaQVApp* app = theApp();
    if (!app)
        return;
    // Main dialog: its buttons are disabled here once the main dialog lands.
    // Configuration image: operation 1 goes through CConfigImage::RequestReload, which posts it
    // with argument 11.
    if (operation == 1)
        argument = 11;
    if (app->m_pWorkerThread)
        app->m_pWorkerThread->PostThreadMessage(WM_APP_WORKER, WPARAM(operation), LPARAM(argument));
}

bool CDeviceSession::IsWorkerBusy() const { return m_bWorkerBusy; }

void CDeviceSession::OnWorkerResult(int operation, int result)
{
    // Nothing happens without the main dialog; its buttons, pages and messages are driven from
    // here once the main dialog lands.
    CZentaQVApp* app = theApp();
    if (!app || !app->m_pMainDlg)
        return;
}

// ---- Firmware --------------------------------------------------------------------------------------

int CDeviceSession::GetInterruptedFirmwareCode()
{
    const int type = int(platform::GetProfileInt("Init", "FirmwareType", 0));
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
    CVimcoCommThread* transport = ActiveTransport();
    return transport && transport->CanUploadFirmware();
}

// ---- Binding flags -----------------------------------------------------------------------------------

void CDeviceSession::UpdateCameraModelFlags()
{
    const bool view = m_bCurrentView;
    m_bBindingFlags[0] = IsPlatformCamera(view);
    m_bBindingFlags[1] = IsVantorFirstSeries(view);
}

void CDeviceSession::UpdateCalyxModelFlags()
{
    const bool view = m_bCurrentView;
    m_bBindingFlags[2] = IsCalyxFirstSeries(view);
    m_bBindingFlags[3] = IsCalyxWdrModel(view);
}

void CDeviceSession::UpdateTravModelFlags()
{
    m_bBindingFlags[0] = IsKpx2D10Family(m_bCurrentView);
    m_bBindingFlags[1] = false;
}
