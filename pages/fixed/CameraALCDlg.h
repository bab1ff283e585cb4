// The ALC pages of one camera mode. CCameraALCDlg: the level the automatic level control aims at,
// the weighting of peak against average, the reaction speed and, on the platform cameras (device
// types 8, 9, 10), the analogue output for a recorder or encoder; device type 8 keeps its settings
// in the Calyx-platform block and goes through the Calyx steps, the others through the camera
// steps. Two Vantor variants of device type 2: the day/night model's (its one mode, with shutter
// and gain mode on the same page) and the first series' (its mode 1 offline, the live mode online,
// with the night sensitivity as well); both head their report section with their mode.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The full page, a class for the engine's tests that make it by hand; the Vantor variants have no
// class of their own (REGISTER_TABLE_PAGE).
class CCameraALCDlg : public CFixedOwnModePage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_241;
    CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
