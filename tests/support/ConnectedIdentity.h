#pragma once

#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace testsupport {

// Makes the connected device and the offline configuration the same model, online and in view:
// both session identities, the connection state, and the identity fields of both images.
inline void SetConnectedIdentity(CDeviceSession& session, CConfigImage& image, int deviceType,
                                 const char* model)
{
    for (bool online : {true, false}) {
        session.Identity(online).deviceType = deviceType;
        session.Identity(online).model = model;
        session.Identity(online).videoType = 1;
    }
    session.SetConnectionState(1);
    session.m_bCurrentView = true;
    image.Online().Identity.DeviceType = deviceType;
    image.Online().Identity.VideoStandard = 1;
    image.Online().Identity.ConnectionState = 1;
    image.Offline().Header.DeviceType = deviceType;
    image.Offline().Header.VideoStandard = 1;
}

} // namespace testsupport
