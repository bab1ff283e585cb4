// The device session as the configuration file's host: it mirrors the identities between the
// session and the image and shows the file's messages over the main dialog.
#pragma once

#include "session/ConfigFile.h"

class CDeviceSession;

class CSessionFileHost : public CConfigFile::Host
{
public:
    CSessionFileHost(CDeviceSession& session, CConfigImage& image) : m_session(session), m_image(image) {}

    void OfflineIdentityChanged() override;
    void RefreshOnlineIdentity() override;
    bool IsOnline() override;
    void ShowMessage(UINT stringId) override;

private:
    CDeviceSession& m_session;
    CConfigImage& m_image;
};
