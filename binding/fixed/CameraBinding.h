// The fixed-camera binding of the configuration image: registration of its bulk entry points and
// the model class that the defaults work from.
#pragma once

#include "binding/fixed/CameraDefaults.h"
#include "session/ConfigImage.h"

class CDeviceRegistry;

// Registers the fixed-camera family's defaults and file block (device types 2, 5, 9, 10) in a
// device registry, at start-up; RegisterFixedCameraTransfers adds the transfers.
void RegisterFixedCameraBinding(CDeviceRegistry& registry);
// The family defaults of a fixed camera (the Trav's for device type 5).
void SetFixedCameraFamilyDefaults(CConfigImage& image, int deviceType, bool online);
// The defaults SetFixedCameraFamilyDefaults gives the offline configuration, into an area of the
// caller's; nothing of the image changes.
void FixedCameraOfflineFactoryDefaults(CConfigImage& image, int deviceType, CONFIG_SETTINGS_AREA& out);

// The model class of one identity, from the session's predicates.
CameraModelClass CameraModelClassOf(CConfigImage::Host* host, bool online);
