#pragma once

#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace testsupport {

// Makes the connected device and the offline configuration the same model (video standard PAL),
// online and in view. The identities live once, in the session's configuration image.
inline void SetConnectedIdentity(CDeviceSession& session, int deviceType, const char* model)
{
    for (bool online : {true, false}) {
        session.Identity(online).deviceType = deviceType;
        session.Identity(online).model = model;
        session.Identity(online).videoType = 1;
    }
    session.SetConnectionState(1);
    session.SetCurrentViewOnline(true);
}

// For a test that keeps an image of its own beside the session's: the same identity in it too.
inline void SetConnectedIdentity(CDeviceSession& session, CConfigImage& image, int deviceType, const char* model)
{
    SetConnectedIdentity(session, deviceType, model);
    if (&image == &session.Image())
        return;
    image.Identity(true).deviceType = deviceType;
    image.Identity(true).videoType = 1;
    image.Identity(true).connectionState = 1;
    image.Identity(true).model = model;
    image.Identity(false).deviceType = deviceType;
    image.Identity(false).videoType = 1;
    image.Identity(false).model = model;
}

} // namespace testsupport
