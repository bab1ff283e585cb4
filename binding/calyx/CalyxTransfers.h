// The bulk transfers of the Calyx domes: a whole configuration between one settings image and the
// connected device, setting by setting through the steps. A type-4 transfer is one list; a Plexa
// transfer selects each stored mode itself (with the adapter's own mode selection off), moves its
// record, then the common part. They run on the worker thread.
//
// A transfer stops when more than five consecutive register reads went unanswered
// (ReadFailureCount): it posts the transfer failure line, hides the progress bar, drops the
// requests not yet sent (those sent keep their replies) and hands back false. In the Plexa
// transfers each mode part and the common part stop on their own, and the top level goes on with
// the next part.
#pragma once

#include "binding/calyx/CalyxSteps.h"

class CDeviceRegistry;
class CProgressNotifier;

class CCalyxTransfers : public CCalyxSteps
{
public:
    using CCalyxSteps::CCalyxSteps;

    // Device type 4: the offline image to the device; the device to the online or offline image.
    bool UploadCalyxSettings(bool all);
    bool DownloadCalyxSettings(bool all, bool online);
    // Plexa: the offline image to the device (always the offline image); the live mode and the
    // common part into the online image (everything, whatever the Select flags); the six stored
    // modes and the common part into the offline image.
    bool UploadCalyxPlexaSettings(bool all, bool online);
    bool DownloadCalyxPlexaActiveSettings();
    bool DownloadCalyxPlexaSettings(bool all);

    // Parts of the Plexa transfers.
    bool UploadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode);
    bool DownloadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode);
    bool UploadCalyxPlexaCommon(CProgressNotifier& progress, bool all);
    bool DownloadCalyxPlexaCommon(CProgressNotifier& progress, bool all);

private:
    void setModelFlags(bool online, bool plexa);
    void findModel(bool online);
    bool hasMainWindow() const;
};

// Registers the Calyx binding (device types 4 and 8) with the configuration image: defaults, bulk
// upload and download, and the step-failure notice. Called once at start-up.
void RegisterCalyxBinding(CDeviceRegistry& registry);
