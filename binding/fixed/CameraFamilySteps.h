// The fixed-camera settings as the pages name them: one setting (a row of VIMCO_CAMERA_SETTINGS)
// whose value lives in the view's camera block and moves through the camera steps, except on
// device type 8: that platform keeps the settings that have a Calyx side in its Plexa block and
// moves them through the Calyx steps. The choice is made here, once, by the view's device type;
// the page row names the setting alone.
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "session/blocks/CalyxSettings.h"

// The Calyx side of a camera setting on device type 8: the Plexa field (of the mode record or of
// the common part), its Select flag (per mode: its offset among a mode's flags) and the Calyx
// setting whose record the Calyx steps run.
struct PlexaSide
{
    std::int32_t PlexaModeRecord::*mode = nullptr;
    std::int32_t PlexaCommon::*common = nullptr;
    int select = -1;
    calyx::Key calyx{};
};

// The Calyx side of a setting; nullptr for a setting that has none.
const PlexaSide* PlexaSideOf(camera::Key key);

class CCameraFamilySteps
{
public:
    // The view the caller shows: the online or the offline image, and its device type.
    CCameraFamilySteps(CConfigImage& image, bool online, int deviceType);

    // Whether the setting goes through its Calyx side in this view.
    bool UsesCalyx(camera::Key key) const;
    // The setting's field in the view's settings area at an index (the camera mode of a per-mode
    // setting; ignored otherwise); nullptr for a setting without one.
    std::int32_t* Field(camera::Key key, int index) const;
    // The index of the setting's Select flag (-1: none).
    int SelectFlag(camera::Key key, int index) const;
    // The steps of the setting at the index, the value last.
    bool Upload(camera::Key key, int index, int value);
    bool Download(camera::Key key, int index, int& value);

private:
    CConfigImage& m_image;
    bool m_bOnline;
    int m_nDeviceType;
};
