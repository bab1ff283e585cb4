#include "session/SessionFileHost.h"

#include "app/MessageDialogRequest.h"
#include "app/ZentaQVApp.h"
#include "session/DeviceSession.h"

#include <cstring>

namespace {

constexpr int kMessageDialogInformation = 0;

template <std::size_t N>
void putText(char (&field)[N], const CString& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

template <std::size_t N>
CString textOf(const char (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return CString(std::string(field, n));
}

} // namespace

void CSessionFileHost::OfflineIdentityChanged()
{
    const CONFIG_FILE_HEADER& header = m_image.Offline().Header;
    m_session.SetOfflineDeviceType(header.DeviceType);
    m_session.SetOfflineVideoType(header.VideoStandard);
    m_session.SetOfflineModel(textOf(header.Model));
    m_session.SetOfflineSerial(textOf(header.Serial));
    m_session.SetOfflineFirmware(textOf(header.Firmware));
    m_session.SetOfflineMacAddress(textOf(header.MacAddress));
}

void CSessionFileHost::RefreshOnlineIdentity()
{
    const session::CDeviceIdentity& online = m_session.Identity(true);
    ONLINE_IDENTITY& identity = m_image.Online().Identity;
    identity.DeviceType = online.deviceType;
    identity.VideoStandard = online.videoType;
    identity.ConnectionState = online.connectionState;
    putText(identity.Model, online.model);
    putText(identity.Serial, online.serial);
    putText(identity.Firmware, online.firmware);
    putText(identity.MacAddress, online.macAddress);
}

bool CSessionFileHost::IsOnline() { return m_session.IsOnline(); }

void CSessionFileHost::ShowMessage(UINT stringId)
{
    CZentaQVApp* app = theApp();
    void* mainWindow = app ? app->m_hMainWnd.load() : nullptr;
    CreateMessageDialog(mainWindow, kMessageDialogInformation, kMessageButtonsOk, stringId, CString(), 0);
}
