// The bulk transfers of the fixed cameras: a whole configuration between a settings image and
// the connected camera, mode by mode and then the common part, through the per-setting steps. Which
// settings a part moves, in which order and on which condition is the transfers column of their
// rows (VIMCO_CAMERA_SETTINGS, adapters/CameraRegisters.h); the parts run those slots in order.
// They run on the worker thread. Each part stops when more than five consecutive register reads
// went unanswered (ReadFailureCount), posts the transfer failure line and hands back false; the
// top level then goes on with the next part, which stops again at its first check while the
// count stays high, so every remaining part reports its own failure.
#pragma once

#include "binding/fixed/CameraSteps.h"

class CDeviceRegistry;
class CProgressNotifier;

class CCameraTransfers : public CCameraSteps
{
public:
    using CCameraSteps::CCameraSteps;

    // Top level (device types 2, 9, 10; the Trav variants for type 5).
    bool UploadCameraSettings(bool all, bool online);
    bool DownloadCameraSettings(bool all);
    bool DownloadCameraActiveSettings();
    bool UploadTravSettings(bool all, bool online);
    bool DownloadTravSettings(bool all);
    bool DownloadTravActiveSettings();
    // Makes the camera take over the modes written (the commit command).
    bool FinishCameraUpload();

    // Parts.
    bool UploadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool online);
    bool DownloadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool online);
    bool UploadCameraCommonSettings(CProgressNotifier& progress, bool all);
    bool DownloadCameraCommonSettings(CProgressNotifier& progress, bool all, bool online);
    bool UploadCameraMidSettings(CProgressNotifier& progress, bool all, int mode, bool online);
    bool DownloadCameraMidSettings(CProgressNotifier& progress, bool all);
    bool UploadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool online);
    bool DownloadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool online);
    bool UploadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all);
    bool DownloadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all, bool online);

private:
    void setModelFlags(int deviceType, bool online);
    void findModel(bool online);
    bool hasMainWindow() const;
    // The progress steps of a mode part and of the common part as the top level runs them, for
    // the identity they ask: a bar's range is the count of the steps its transfer runs.
    int modeSteps(bool upload, bool online) const;
    int commonSteps(bool upload, bool online) const;
    // The identity the common part asks (set by the top level).
    bool m_commonOnline = false;
};

// Registers the fixed-camera bulk transfers and step-failure notice with the configuration image
// (device types 2, 5, 9, 10) and worker operation 8 (download of the active settings). Keeps the
// defaults entry the family already registered. Called once at start-up, after
// RegisterFixedCameraBinding.
void RegisterFixedCameraTransfers(CDeviceRegistry& registry);
