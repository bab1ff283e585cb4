/*
 * Routes live device commands to one of several adapters the facade does not own. Pan/tilt,
 * motion, lens, wiper and auxiliary commands first ask the session for the online device type and
 * choose the adapter from it. The camera keys, menus, area calls and the cable measurement skip
 * that lookup and go straight to a fixed adapter, so their caller must already know the family.
 * Adapter pointers are tested before use here, and a missing one turns the call into a no-op or a
 * false result.
 */
#include "adapters/DeviceControl.h"

#include "adapters/CalyxAdapter.h"
#include "adapters/FirmwareUploader.h"
#include "adapters/GenericAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/TarnAdapter.h"
#include "adapters/SessionLink.h"

namespace {

constexpr int kTypeDome = 1;
constexpr int kTypeTrav = 5;

} // namespace

const CServices& CDeviceControl::Services() const
{
    // The method returns a reference, so the fallback needs static lifetime; a plain local would
    // dangle once the call returns. All facades without a generic adapter share this one object.
    static const CServices none;
    return m_pGenericAdapter ? m_pGenericAdapter->Services() : none;
}

CMessageQueue* CDeviceControl::linkQueue() const { return m_pGenericAdapter ? m_pGenericAdapter->GetQueue() : nullptr; }

CDeviceControl::CDeviceControl(IDeviceSessionLink* session, CGenericAdapter* generic, CDomeAdapter* dome,
                               CCameraAdapter* camera, CTarnAdapter* tarn, CCalyxAdapter* calyx)
    : m_pFirmwareUploader(std::make_unique<CFirmwareUploader>()), m_pSession(session)
{
    SetAdapters(generic, dome, camera, tarn, calyx);
}

// Defaulted here because the header only forward-declares CFirmwareUploader, and the unique_ptr
// needs the complete type to delete it.
CDeviceControl::~CDeviceControl() = default;

// Replaces all five links at once, so a caller adding one adapter must pass the others again or
// they become null. The previous adapters are not deleted.
void CDeviceControl::SetAdapters(CGenericAdapter* generic, CDomeAdapter* dome, CCameraAdapter* camera,
                                 CTarnAdapter* tarn, CCalyxAdapter* calyx)
{
    m_pGenericAdapter = generic;
    m_pDomeAdapter = dome;
    m_pCameraAdapter = camera;
    m_pTarnAdapter = tarn;
    m_pCalyxAdapter = calyx;
}

bool CDeviceControl::IsTarnType(int t) { return t == 3 || t == 13 || t == 17 || t == 22 || t == 23 || t == 27; }
bool CDeviceControl::IsCalyxType(int t) { return t == 4 || t == 8; }

// Type 0 stands in for a missing session. It matches no family, so pan/tilt, motion, lens and
// wiper commands are dropped, while SendAuxCommand still takes its dome branch.
int CDeviceControl::OnlineDeviceType() const { return m_pSession ? m_pSession->GetOnlineDeviceType() : 0; }

// --- Routed commands -------------------------------------------------------------------------------

void CDeviceControl::SendPanTiltSpeed(int value)
{
    // Read once, so every branch below tests the same type even if the device changes meanwhile.
    // Type 13 goes to the Tarn adapter; if that is null, the last test fails too and the command
    // is dropped, as it is for type 4.
    const int type = OnlineDeviceType();
    if (type == kTypeDome)
        DomePanTiltSpeed(value);
    else if (IsTarnType(type) && m_pTarnAdapter)
        m_pTarnAdapter->SendPanTiltSpeed(value);
    else if (type == kTypeTrav && m_pCameraAdapter)
        m_pCameraAdapter->SendPanTiltSpeed(value);
}

void CDeviceControl::SendMotionCommand(int value)
{
    const int type = OnlineDeviceType();
    if (type == kTypeDome)
        DomeMotionCommand(value);
    else if (IsTarnType(type) && m_pTarnAdapter)
        m_pTarnAdapter->SendMotionCommand(value);
    else if (type == kTypeTrav && m_pCameraAdapter)
        m_pCameraAdapter->SendMotionCommand(value);
}

void CDeviceControl::SendLensCommand(int value, int lens)
{
    const int type = OnlineDeviceType();
    if (type == kTypeDome)
        DomeLensCommand(value, lens);
    else if (IsTarnType(type) && m_pTarnAdapter)
        m_pTarnAdapter->SendLensCommand(value, lens);
    else if (type == kTypeTrav && m_pCameraAdapter)
        m_pCameraAdapter->SendLensCommand(value, lens);
}

bool CDeviceControl::SendWiperCommand(int value, int action)
{
    return OnlineDeviceType() == kTypeTrav && m_pCameraAdapter && m_pCameraAdapter->SendWiperCommand(value, action);
}

void CDeviceControl::SendAuxCommand(int function, int value)
{
    const int type = OnlineDeviceType();
    // The null check sits inside the branch on purpose. Joined to the type test with &&, type 3
    // without a Tarn adapter would fall through to the else and send its command to the dome.
    if (IsTarnType(type)) {
        if (m_pTarnAdapter)
            m_pTarnAdapter->SendAuxCommand(function, value);
    } else if (IsCalyxType(type)) {
        if (m_pCalyxAdapter)
            m_pCalyxAdapter->SendAuxCommand(function, value);
    } else {
        // The dome's auxiliary codes serve every other type, also when no device is connected.
        DomeAuxCommand(function, value);
    }
}

// --- Fixed-family forwards -----------------------------------------------------------------------------

bool CDeviceControl::SendCameraKey(int key, int action)
{
    return m_pCameraAdapter && m_pCameraAdapter->SendCameraKey(key, action);
}

bool CDeviceControl::EnterCameraMenu(int value) { return m_pCameraAdapter && m_pCameraAdapter->EnterMenu(value); }

bool CDeviceControl::GetVMDAreaLevel(int mode, int area, int* level)
{
    // Without a camera adapter this returns false and leaves *level untouched, so callers must
    // check the result before reading it.
    return m_pCameraAdapter && m_pCameraAdapter->GetVMDAreaLevel(mode, area, level);
}

bool CDeviceControl::SendVMDAreaCommand(int mode, int area)
{
    return m_pCameraAdapter && m_pCameraAdapter->SendVMDAreaCommand(mode, area);
}

bool CDeviceControl::SendTarnCameraKey(int key, int action)
{
    return m_pTarnAdapter && m_pTarnAdapter->SendCameraKey(key, action);
}

bool CDeviceControl::EnterTarnMenu(int value) { return m_pTarnAdapter && m_pTarnAdapter->EnterCameraMenu(value); }

bool CDeviceControl::SendCalyxCameraKey(int key, int action)
{
    return m_pCalyxAdapter && m_pCalyxAdapter->SendCameraKey(key, action);
}

bool CDeviceControl::EnterCalyxMenu(int value) { return m_pCalyxAdapter && m_pCalyxAdapter->EnterMenu(value); }

bool CDeviceControl::GetCalyxVMDAreaLevel(int area, int* level, int mode)
{
    // The adapter takes the mode first, while this method takes it last. Both are ints, so the
    // compiler would not notice a mix-up.
    return m_pCalyxAdapter && m_pCalyxAdapter->GetVMDAreaLevel(mode, area, level);
}

bool CDeviceControl::SendCalyxVMDAreaCommand(int area, int mode)
{
    return m_pCalyxAdapter && m_pCalyxAdapter->SendVMDAreaCommand(mode, area);
}

bool CDeviceControl::SetBLCAreaEdge(int mode, int value, int edge)
{
    // Value and edge swap places on the way to the adapter: SetBLCAreaEdge(0, 40, 2) arrives there
    // as mode 0, edge 2, value 40.
    return m_pCameraAdapter && m_pCameraAdapter->SetBLCAreaEdge(mode, edge, value);
}

bool CDeviceControl::GetBLCArea(int mode, int edges[4]) { return m_pCameraAdapter && m_pCameraAdapter->GetBLCArea(mode, edges); }

bool CDeviceControl::GetBLCAreaLimits(int mode, int edges[4])
{
    return m_pCameraAdapter && m_pCameraAdapter->GetBLCAreaLimits(mode, edges);
}

bool CDeviceControl::SetVMDAreaEdge(int mode, int area, int value, int edge)
{
    return m_pCameraAdapter && m_pCameraAdapter->SetVMDAreaEdge(mode, area, edge, value);
}

bool CDeviceControl::GetVMDArea(int mode, int area, int edges[4])
{
    return m_pCameraAdapter && m_pCameraAdapter->GetVMDArea(mode, area, edges);
}

bool CDeviceControl::GetVMDAreaLimits(int mode, int area, int edges[4])
{
    return m_pCameraAdapter && m_pCameraAdapter->GetVMDAreaLimits(mode, area, edges);
}

// --- Cable compensation --------------------------------------------------------------------------------

bool CDeviceControl::MeasureCableCompensation(int cableType, int* level)
{
    // With the cable type "Off" there is nothing to measure and no level to write.
    if (!m_pCameraAdapter || cableType == 0)
        return false;
    int measured = 0;
    int result = 0;
    // The || chain fixes the order and stops at the first failure, so a level is written to the
    // device only after a successful measurement and conversion.
    if (!m_pCameraAdapter->SendCableCompStart() || !m_pCameraAdapter->WaitCableCompResult(&measured) ||
        !CCameraAdapter::ConvertCableLength(cableType, measured, &result) ||
        !m_pCameraAdapter->SetCableCompLevel(result))
        return false;
    // The caller may pass null when only the device setting matters; the level has already been
    // written by this point.
    if (level)
        *level = result;
    return true;
}
