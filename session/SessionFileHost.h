// The device session as the configuration file's host: whether a device is connected, and the
// file's messages shown over the main dialog.
#pragma once

#include "session/ConfigFile.h"

class CDeviceSession;

class CSessionFileHost : public CConfigFile::Host
{
public:
    explicit CSessionFileHost(CDeviceSession& session) : m_session(session) {}

    bool IsOnline() override;
    void ShowMessage(UINT stringId) override;

private:
    CDeviceSession& m_session;
};
