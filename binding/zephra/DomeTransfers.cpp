// The Zephra dome's bulk transfers: all plain and alarm settings in each direction, the 99 scenes
// and the 16 sectors in each direction, the scene and sector selection checks, and the notice of a
// failed step. Each transfer runs the per-setting steps of the settings that take part, advances
// the progress bar, and stops when more than five register reads in a row got no answer.
#include "binding/common/StepNotice.h"
#include "binding/zephra/DomeBinding.h"
#include "binding/zephra/DomeSteps.h"

#include "device-link/AppServices.h"

#include <cstdint>

namespace {

constexpr UINT IDS_ERROR_OCCURRED = 829;
// A transfer stops once more than this many reads in a row went unanswered.
constexpr int kMaxReadFailures = 5;


// The settings transfer: the plain settings before the scenes (elements 0-11 and 13-36), the alarm
// inputs' settings input by input, the plain settings after them (elements 287-292), each part in
// the table's order.
bool leading(const ZephraRecord& r) { return !r.Indexed() && r.select < dome::ElSceneTitle; }
bool trailing(const ZephraRecord& r) { return !r.Indexed() && r.select > dome::ElSceneTitle; }
bool perInput(const ZephraRecord& r) { return r.Indexed() && r.select >= dome::ElAlarmInput; }

// Checkpoints of a complete transfer of all settings: one a plain setting, one an alarm input.
constexpr int settingsProgressSteps()
{
    int n = dome::kAlarmInputs;
    for (const ZephraRecord& r : zephra::kSettings)
        n += !r.Indexed();
    return n;
}

bool tooManyReadFailures(const CServices& services)
{
    return services.ReadFailuresAbove(kMaxReadFailures);
}

// Ends a stopped transfer: its failure line, the progress bar hidden, the requests that never went
// out dropped. Those that went out may still be answered: the queue's pairing keeps them, so their
// late replies are never taken for later requests' answers.
bool abortTransfer(CConfigImage& image, bool upload, CProgressNotifier& progress)
{
    image.ReportTransferFailure(upload);
    progress.Show(false);
    if (CConfigImage::Host* host = image.GetHost())
        host->FlushQueues();
    image.m_bBulkTransferRunning = 0;
    return false;
}

// One settings transfer, the upload from the offline block or the download into the chosen view's,
// in the table's order: the leading plain settings, the alarm inputs' settings (one progress step
// an input), the trailing plain settings.
bool transferSettings(CDomeSteps& steps, bool upload, bool all, bool online)
{
    CConfigImage& image = steps.Image();
    image.m_bBulkTransferRunning = 1;
    CProgressNotifier progress(image.Services());
    progress.SetRange(settingsProgressSteps());
    progress.Show(true);
    image.PointCurrentAt(online);
    if (CConfigImage::Host* host = image.GetHost())
        host->FindModel(online);
    DOME_SETTINGS_STRUCT& block = *image.CurrentDomeBlock();

    // Every step counts: a setting the dome refused is never reported as uploaded.
    bool result = true;
    // A checkpoint: a progress step, unless the transfer has to stop.
    auto stops = [&] {
        if (tooManyReadFailures(image.Services()))
            return true;
        progress.Step();
        return false;
    };
    for (bool (*part)(const ZephraRecord&) : {leading, perInput, trailing}) {
        const int inputs = part == perInput ? dome::kAlarmInputs : 1;
        for (int i = 0; i < inputs; ++i) {
            for (const ZephraRecord& r : zephra::kSettings) {
                if (!part(r))
                    continue;
                const int index = r.Indexed() ? i : -1;
                if (image.TransferTakes(r.SelectAt(index), all, upload))
                    result = (upload ? steps.Upload(r, index, *r.field(block, index))
                                     : steps.Download(r, index, *r.field(block, index))) &&
                             result;
                if (part != perInput && stops())
                    return abortTransfer(image, upload, progress);
            }
            if (part == perInput && stops())
                return abortTransfer(image, upload, progress);
        }
    }
    progress.Show(false);
    image.m_bBulkTransferRunning = 0;
    if (!upload)
        image.m_bLoaded = 1;
    return result;
}

// One direction of the scene or sector transfer over the current view's block.
bool transferScenesOrSectors(CConfigImage& image, bool upload, bool scenes, bool all)
{
    CDomeSteps steps(image);
    image.m_bBulkTransferRunning = 1;
    CConfigImage::Host* host = image.GetHost();
    image.PointCurrentAt(host && host->IsOnlineView());
    DOME_SETTINGS_STRUCT& block = *image.CurrentDomeBlock();

    using zephra::Key;
    const ZephraRecord& title = zephra::Record(scenes ? Key::SceneTitle : Key::SectorTitle);
    const ZephraRecord& flag = zephra::Record(scenes ? Key::SceneInTour : Key::SectorBlanking);
    CProgressNotifier progress(image.Services());
    progress.SetRange(title.count);
    progress.Show(true);

    bool result = true;
    for (int i = 0; i < title.count; ++i) {
        if (image.TransferTakes(title.SelectAt(i), all, upload)) {
            char* text = title.text(block, i);
            result = (upload ? steps.UploadText(title, i, text) : steps.DownloadText(title, i, text)) && result;
        }
        if (image.TransferTakes(flag.SelectAt(i), all, upload)) {
            std::int32_t& value = *flag.field(block, i);
            result = (upload ? steps.Upload(flag, i, value) : steps.Download(flag, i, value)) && result;
        }
        if (tooManyReadFailures(image.Services()))
            return abortTransfer(image, upload, progress);
        progress.Step();
    }
    progress.Show(false);
    image.m_bBulkTransferRunning = 0;
    return result;
}

} // namespace


bool CDomeTransfers::UploadDomeSettings(bool all) { return transferSettings(*this, true, all, false); }
bool CDomeTransfers::DownloadDomeSettings(bool all, bool online) { return transferSettings(*this, false, all, online); }
bool CDomeTransfers::UploadDomeScenes(bool all) { return transferScenesOrSectors(m_image, true, true, all); }
bool CDomeTransfers::DownloadDomeScenes(bool all) { return transferScenesOrSectors(m_image, false, true, all); }
bool CDomeTransfers::UploadDomeSectors(bool all) { return transferScenesOrSectors(m_image, true, false, all); }
bool CDomeTransfers::DownloadDomeSectors(bool all) { return transferScenesOrSectors(m_image, false, false, all); }

bool CDomeTransfers::ReportDomeStepFailure(int, const CString& line)
{
    // Inside a transfer the failures show as status lines only.
    CConfigImage::Host* host = m_image.GetHost();
    if (host && host->IsOnlineView() && host->IsMainDialogReady() && !m_image.m_bBulkTransferRunning)
        ShowStepFailureNotice(m_image.Services(), IDS_ERROR_OCCURRED, line);
    return true;
}
