// The facade's forwards to the Zephra dome adapter. The dome adapter is not part of the program
// yet, so a dome command is dropped here like any command for a family without an adapter. When
// the dome adapter lands, these bodies call CDomeAdapter's operations of the same names through
// m_pDomeAdapter.
#include "adapters/DeviceControl.h"

void CDeviceControl::DomePanTiltSpeed(int) {}
void CDeviceControl::DomeMotionCommand(int) {}
void CDeviceControl::DomeLensCommand(int, int) {}
void CDeviceControl::DomeAuxCommand(int, int) {}
