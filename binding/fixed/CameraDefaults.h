// Built-in factory defaults of the fixed-camera block. The fill routines take the model class and
// the video standard as explicit inputs, so they need no device; the configuration image works
// out those inputs from the device session and calls them.
#pragma once

#include "session/blocks/CameraSettings.h"

// What the defaults distinguish of a fixed camera.
struct CameraModelClass
{
    bool quarn = false;    // Quarn-platform camera (device type 9 or 10)
    bool rux = false;      // Rux camera (also a Quarn-platform camera)
    bool encoder = false;  // the encoder model
};

// Inputs of one defaults run. The routines ask different identities for different questions:
// which records to fill (offline identity), whether a mode record is a Rux one (the image's own
// side), and everything else (the session's current view).
struct CameraDefaultsInputs
{
    CameraModelClass view;       // current view: values and common part
    bool ruxModes = false;       // Rux mode records (asked of the chosen image's side)
    bool quarnRecords = false;   // Quarn layout of records (asked of the offline identity)
    int videoType = 0;           // video type of the offline identity: 0 NTSC, 1 PAL

    // One model class asked the same way everywhere (the usual case: the views agree).
    static CameraDefaultsInputs Uniform(const CameraModelClass& cls, int videoType)
    {
        CameraDefaultsInputs in;
        in.view = cls;
        in.ruxModes = cls.rux;
        in.quarnRecords = cls.quarn;
        in.videoType = videoType;
        return in;
    }
};

// One mode record (0 to 6); a Rux camera gets its own table.
void FillCameraModeDefaults(CAMERA_MODE_STRUCT& rec, int mode, const CameraDefaultsInputs& in);
void FillCameraQuarnModeDefaults(CAMERA_MODE_STRUCT& rec, int mode, const CameraDefaultsInputs& in);
// The mode-independent part.
void FillCameraCommonDefaults(CAMERA_SETTINGS_STRUCT& block, const CameraDefaultsInputs& in);
// The whole block: records 1 to 6 of a Quarn-platform camera (record 0 untouched) or records 0 to
// 3 of any other (4 to 6 untouched), then the common part.
void FillCameraDefaults(CAMERA_SETTINGS_STRUCT& block, const CameraDefaultsInputs& in);
