// Starting and stopping the transport thread of the connection mode: the device side's connection
// runs it; the application chooses the mode.
#include "ZentaQVApp.h"

#include "device-link/Connection.h"

void CZentaQVApp::StartTransport()
{
    if (m_pConnection)
        m_pConnection->Start(GetConnectionMode());
}

void CZentaQVApp::StopTransport()
{
    if (m_pConnection)
        m_pConnection->Stop();
}

void CZentaQVApp::SetBaudRate(int rate)
{
    if (m_pConnection)
        m_pConnection->SetBaudRate(rate);
}

int CZentaQVApp::GetBaudRate() const { return m_pConnection ? m_pConnection->BaudRate() : CConnection::kDefaultBaudRate; }

bool CZentaQVApp::IsTransportConnected() const { return m_pConnection && m_pConnection->IsConnected(); }
