/*
 * Lets the configuration image query and drive the device session without depending on it
 * directly. Each call goes straight through to the session and nothing is cached, so an answer
 * holds only for the moment it is given.
 */
#include "session/SessionImageHost.h"

#include "device-link/Connection.h"
#include "session/DeviceSession.h"

bool CSessionImageHost::IsWorkerBusy() { return m_session.IsWorkerBusy(); }
// An empty table name means that no configuration table is bound; FindModel is what binds one.
bool CSessionImageHost::HasConfigTable() { return !m_session.GetConfigTableName().IsEmpty(); }
void CSessionImageHost::FindModel(bool online) { m_session.FindModel(online); }
bool CSessionImageHost::GetProductName(CString& out, bool online) { return m_session.GetProductName(out, online); }
void CSessionImageHost::SetOfflineModified(bool modified) { m_session.SetOfflineModified(modified); }
bool CSessionImageHost::IsOfflineModified() { return m_session.IsOfflineModified(); }
bool CSessionImageHost::Reconnect(bool viaTransport) { return m_session.Reconnect(viaTransport); }
// Tells which configuration the pages show, not whether a device is connected.
bool CSessionImageHost::IsOnlineView() { return m_session.IsCurrentViewOnline(); }
bool CSessionImageHost::IsQuarnVantor(bool online) { return m_session.IsQuarnVantor(online); }
bool CSessionImageHost::IsRux5085Family(bool online) { return m_session.IsRux5085Family(online); }
bool CSessionImageHost::IsKweEncoder(bool online) { return m_session.IsKweEncoder(online); }
bool CSessionImageHost::IsMainDialogReady() { return m_session.Services().HasMainDialog(); }
bool CSessionImageHost::GetOfflineVideoType(int& out)
{
    // The session always has a value to give, so out is always written and the result is never
    // false.
    out = m_session.GetOfflineVideoType();
    return true;
}
bool CSessionImageHost::GetConfigEntry(const char* settingName, ConfigEntry& out)
{
    return m_session.GetConfigEntry(settingName, out);
}
void CSessionImageHost::FlushQueues() { m_session.FlushQueues(); }

CConnection* CSessionImageHost::Connection() { return &m_session.Connection(); }
