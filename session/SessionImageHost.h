// The device session as the configuration image's host.
#pragma once

#include "session/ConfigImage.h"

class CDeviceSession;

class CSessionImageHost : public CConfigImage::Host
{
public:
    explicit CSessionImageHost(CDeviceSession& session) : m_session(session) {}

    bool IsWorkerBusy() override;
    bool HasConfigTable() override;
    // Call this before GetConfigEntry, which reads the rows of the table bound here.
    void FindModel(bool online) override;
    bool GetProductName(CString& out, bool online) override;
    void SetOfflineModified(bool modified) override;
    bool IsOfflineModified() override;
    bool Reconnect(bool viaTransport) override;
    bool IsOnlineView() override;
    bool IsQuarnVantor(bool online) override;
    bool IsRux5085Family(bool online) override;
    bool IsKweEncoder(bool online) override;
    bool IsMainDialogReady() override;
    bool GetOfflineVideoType(int& out) override;
    // False means no table, no row or a failed database; the setting then counts as present.
    bool GetConfigEntry(const char* settingName, ConfigEntry& out) override;
    void FlushQueues() override;
    // Never null: it points at the session's own connection, which the caller must not delete.
    CConnection* Connection() override;

private:
    // Not owned; the session must outlive this host.
    CDeviceSession& m_session;
};
