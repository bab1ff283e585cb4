// The facade's forwards to the Zephra dome adapter (device type 1, and the auxiliary commands of
// every type the dome adapter serves). A facade without a dome adapter drops the command.
#include "adapters/DeviceControl.h"

#include "adapters/DomeAdapter.h"

void CDeviceControl::DomePanTiltSpeed(int value)
{
    if (m_pDomeAdapter)
        m_pDomeAdapter->SendPanTiltSpeed(value);
}

void CDeviceControl::DomeMotionCommand(int value)
{
    if (m_pDomeAdapter)
        m_pDomeAdapter->SendMotionCommand(value);
}

void CDeviceControl::DomeLensCommand(int value, int lens)
{
    if (m_pDomeAdapter)
        m_pDomeAdapter->SendLensCommand(value, lens);
}

void CDeviceControl::DomeAuxCommand(int function, int value)
{
    if (m_pDomeAdapter)
        m_pDomeAdapter->SendAuxCommand(function, value);
}
