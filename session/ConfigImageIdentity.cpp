// The configuration image's identities and the identification of the connected device.
#include "session/ConfigImage.h"

#include "adapters/GenericAdapter.h"
#include "adapters/TarnAdapter.h"
#include "device-link/AppServices.h"
#include "session/DeviceSession.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRegTarnSelect = 0x187;
constexpr int kRegTarnPassword = 0x160;
constexpr int kRegTarnLinkOption = 0x1D3;
constexpr int kDefaultDeviceAddress = 4;

void copyText(char* field, int fieldSize, const CString& text)
{
    const CString cut = session::CutIdentityText(text, fieldSize - 1);
    std::memset(field, 0, std::size_t(fieldSize));
    std::memcpy(field, cut.c_str(), std::size_t(cut.GetLength()));
}

} // namespace

session::CDeviceIdentity CConfigImage::Identity(bool online)
{
    using session::CIdentityNumber;
    using session::CIdentityText;
    using session::kIdentityTextMax;
    using session::kMacAddressTextMax;
    if (online) {
        ONLINE_IDENTITY& id = m_online.Identity;
        return {CIdentityNumber(id.DeviceType),         CIdentityNumber(id.VideoStandard),
                CIdentityNumber(id.ConnectionState),    CIdentityText(id.Model, kIdentityTextMax),
                CIdentityText(id.Serial, kIdentityTextMax), CIdentityText(id.Firmware, kIdentityTextMax),
                CIdentityText(id.MacAddress, kMacAddressTextMax)};
    }
    CONFIG_FILE_HEADER& h = m_offline.Header;
    m_offlineConnectionState = 2;
    return {CIdentityNumber(h.DeviceType),        CIdentityNumber(h.VideoStandard),
            CIdentityNumber(m_offlineConnectionState), CIdentityText(h.Model, kIdentityTextMax),
            CIdentityText(h.Serial, kIdentityTextMax),  CIdentityText(h.Firmware, kIdentityTextMax),
            CIdentityText(h.MacAddress, kMacAddressTextMax)};
}

void CConfigImage::ClearOnlineIdentity()
{
    // A new device starts from nothing: no identity text, register group, board version or
    // settings of the one before may be taken for the new one's.
    const std::int32_t state = m_online.Identity.ConnectionState;
    // The device type goes through its atomic access (the application thread may set it at the
    // same time): the clear of the rest leaves its bytes alone.
    auto* bytes = reinterpret_cast<unsigned char*>(&m_online);
    const std::size_t type = std::size_t(reinterpret_cast<unsigned char*>(&m_online.Identity.DeviceType) - bytes);
    const std::size_t afterType = type + sizeof m_online.Identity.DeviceType;
    std::memset(bytes, 0, type);
    std::memset(bytes + afterType, 0, sizeof m_online - afterType);
    SetOnlineDeviceType(0);
    m_online.Identity.ConnectionState = state;
    std::memset(m_szBootloaderVersion, 0, sizeof m_szBootloaderVersion);
    std::memset(m_szIpAddress, 0, sizeof m_szIpAddress);
    m_serverLists[0] = REGISTER_GROUP_LIST{};
    // The sub-component table stays: it holds the user's service-pack selection and image paths,
    // which must outlive the reconnection the upload itself forces (the dome comes back in its
    // boot loader). It is emptied where the sub-components are read again.
    m_tarnBoardVersion[0] = "00.00.00.00";
    m_tarnBoardVersion[1] = "00.00.00.00";
    m_nTarnBoardKind = 0;
    m_bTarnComponentCorrupted = 0;
    m_bDownloadPending = 0;
}

bool CConfigImage::IdentifyDevice(bool& bootMode)
{
    bootMode = false;
    ClearOnlineIdentity();
    CGenericAdapter* generic = m_pGenericAdapter;
    if (!generic)
        return false;
    IConnectionSettings* connection = m_services.Connection();
    const bool serial = connection && connection->GetConnectionMode() == IConnectionSettings::kModeSerial;
    // The Tarn main component is selected whatever the device: other devices ignore the write.
    if (serial)
        generic->WriteRegisterSlow(kRegTarnSelect, RegisterGroup::System, 0);

    int type = 0;
    int video = 0;
    bool loader = false;
    if (!generic->IdentifyDeviceType(type, video, loader))
        return false;
    SetOnlineDeviceType(type);
    m_online.Identity.VideoStandard = video;
    bootMode = loader;
    if (m_pSession)
        m_pSession->SetBootloaderMode(loader);
    if (loader)
        return true;

    if (IsTarnType(type)) {
        int ignored = 0;
        generic->ReadRegister(kRegTarnPassword, RegisterGroup::System, &ignored);
        if (serial)
            generic->WriteRegister(kRegTarnLinkOption, RegisterGroup::System,
                                   m_pSession ? m_pSession->GetDeviceAddress() : kDefaultDeviceAddress);
        int groups[CGenericAdapter::kMaxCapabilities] = {};
        int count = 0;
        generic->GetCapabilityList(groups, count);
        REGISTER_GROUP_LIST& list = m_serverLists[0];
        list.Count = std::clamp(count, 0, 5);
        for (int i = 0; i < list.Count; ++i)
            list.Ids[i] = groups[i];
        if (const FamilyOps* ops = FamilyFor(type); ops && ops->readSubComponents)
            ops->readSubComponents(*this, type);
    }

    session::CDeviceIdentity id = Identity(true);
    CString model;
    if (!generic->GetModelCode(model))
        return false;
    id.model = model;
    CString firmware;
    if (!generic->GetFirmwareVersion(firmware))
        return false;
    id.firmware = firmware;
    CString mac;
    generic->GetMacAddress(mac);
    id.macAddress = mac;
    // The serial number belongs to the identity the pages and files show; a device that does not
    // answer it still counts as identified.
    ReadDeviceSerial(m_online.Identity.Serial, int(sizeof m_online.Identity.Serial));

    if ((type == 3 || type == 13) && m_nTarnBoardKind == 2 && m_pTarnAdapter) {
        char ip[sizeof m_szIpAddress] = {};
        if (m_pTarnAdapter->GetIPAddress(ip, int(sizeof ip)))
            copyText(m_szIpAddress, int(sizeof m_szIpAddress), ip);
    }
    return true;
}

bool CConfigImage::ReadDeviceSerial(char* buffer, int size)
{
    if (!buffer || size <= 0 || !m_pGenericAdapter)
        return false;
    CString serial;
    if (!m_pGenericAdapter->GetSerialNumber(serial))
        return false;
    copyText(buffer, size, serial);
    return true;
}
