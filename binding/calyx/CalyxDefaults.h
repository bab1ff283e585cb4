// Built-in factory defaults of the Calyx blocks. The fill routines take the video standard as an
// explicit input, so they need no device or session; the Calyx binding works the inputs out from
// the device session and the configuration image and calls them.
#pragma once

#include "session/blocks/CalyxSettings.h"

// Shutter default of a video standard: 60 for NTSC (0), 50 for PAL (1), 0 for anything else.
int CalyxShutterDefault(int videoType);

// Type-4 block: cleared to zero, then the values of the basic models or of the other models.
void FillCalyxBasicModelDefaults(CALYX_SETTINGS_STRUCT& block, int videoType);
void FillCalyxStandardDefaults(CALYX_SETTINGS_STRUCT& block, int videoType);

// Name of a stored Plexa mode (1 to 6); nullptr for any other mode.
const char* PlexaModeName(int mode);
// One stored mode record (1 to 6): cleared, named, filled. Other modes are left alone.
void FillPlexaModeDefaults(PlexaModeRecord& record, int mode, int videoType);
// The common part; CameraIDBorder, the words after OSDFeedback and the privacy masks keep their
// values.
void FillPlexaCommonDefaults(PlexaCommon& common);
