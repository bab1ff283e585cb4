// The fixed-camera binding of the configuration image: registration of its bulk entry points and
// the model class that the defaults work from.
#pragma once

#include "binding/fixed/CameraDefaults.h"
#include "session/ConfigImage.h"

// Registers the fixed-camera family (device types 2, 5, 9, 10) with the configuration image.
// Called once at start-up.
void RegisterFixedCameraBinding();

// The model class of one identity, from the session's predicates.
CameraModelClass CameraModelClassOf(CConfigImage::Host* host, bool online);
