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
// Checkpoints of a complete transfer of all settings: 36 plain settings, 4 alarm inputs, 6 more.
constexpr int kSettingsProgressSteps = 46;
// A transfer stops once more than this many reads in a row went unanswered.
constexpr int kMaxReadFailures = 5;


// The settings transfer: the plain settings before the scenes (elements 0-11 and 13-36), the alarm
// inputs' settings input by input, the plain settings after them (elements 287-292), each part in
// the table's order.
bool leading(const ZephraRecord& r) { return !r.Indexed() && r.select < dome::ElSceneTitle; }
bool trailing(const ZephraRecord& r) { return !r.Indexed() && r.select > dome::ElSceneTitle; }
bool perInput(const ZephraRecord& r) { return r.Indexed() && r.select >= dome::ElAlarmInput; }

constexpr int plainCount()
{
    int n = 0;
    for (const ZephraRecord& r : zephra::kSettings)
        n += !r.Indexed();
    return n;
}
static_assert(plainCount() + dome::kAlarmInputs == kSettingsProgressSteps);

bool tooManyReadFailures(const CServices& services)
{
    return services.ReadFailuresAbove(kMaxReadFailures);
}

// Ends a stopped transfer: its failure line, the progress bar hidden, the queue emptied so that
// late replies of the stopped requests cannot be taken by later ones.
bool abortTransfer(CConfigImage& image, bool upload, CProgressNotifier& progress)
{
    image.ReportTransferFailure(upload);
    progress.Show(false);
    if (CConfigImage::Host* host = image.GetHost())
        host->FlushQueues();
    image.m_bBulkTransferRunning = 0;
    return false;
}

// One settings transfer in the table's order: the leading plain settings, the alarm inputs' settings
// (one progress step an input), the trailing plain settings. step(record, index) runs one step of
// a setting that takes part; false when the transfer has to stop.
template <class Step>
bool eachSetting(CConfigImage& image, bool all, CProgressNotifier& progress, bool& result, Step step)
{
    auto takesPart = [&](int element) { return all || image.IsSelected(element); };
    auto checkpoint = [&] {
        if (tooManyReadFailures(image.Services()))
            return false;
        progress.Step();
        return true;
    };
    for (bool (*part)(const ZephraRecord&) : {leading, perInput, trailing}) {
        const int inputs = part == perInput ? dome::kAlarmInputs : 1;
        for (int i = 0; i < inputs; ++i) {
            for (const ZephraRecord& r : zephra::kSettings) {
                if (!part(r))
                    continue;
                const int index = r.Indexed() ? i : -1;
                if (takesPart(r.SelectAt(index)))
                    result = step(r, index) && result;
                if (part != perInput && !checkpoint())
                    return false;
            }
            if (part == perInput && !checkpoint())
                return false;
        }
    }
    return true;
}

// One direction of the scene or sector transfer over the current view's block.
bool transferScenesOrSectors(CConfigImage& image, bool upload, bool scenes, bool all)
{
    CDomeSteps steps(image);
    image.m_bBulkTransferRunning = 1;
    CConfigImage::Host* host = image.GetHost();
    image.PointCurrentAt(host && host->IsOnlineView());
    DOME_SETTINGS_STRUCT& block = *image.CurrentDomeBlock();

    const int count = scenes ? dome::kScenes : dome::kSectors;
    CProgressNotifier progress(image.Services());
    progress.SetRange(count);
    progress.Show(true);

    bool result = true;
    for (int i = 0; i < count; ++i) {
        const int titleElement = (scenes ? dome::ElSceneTitle : dome::ElSectorTitle) + i;
        const int flagElement = (scenes ? dome::ElSceneInTour : dome::ElSectorBlanking) + i;
        if (all || image.IsSelected(titleElement)) {
            char* title = scenes ? block.SceneTitle[i] : block.SectorTitle[i];
            bool ok;
            if (upload)
                ok = scenes ? steps.UploadDomeSceneTitle(i, title) : steps.UploadDomeSectorTitle(i, title);
            else
                ok = scenes ? steps.DownloadDomeSceneTitle(i, title) : steps.DownloadDomeSectorTitle(i, title);
            result = ok && result;
        }
        if (all || image.IsSelected(flagElement)) {
            std::int32_t& flag = scenes ? block.SceneInTour[i] : block.SectorBlanking[i];
            int value = flag;
            bool ok;
            if (upload) {
                ok = scenes ? steps.UploadDomeSceneInTour(i, value) : steps.UploadDomeSectorBlanking(i, value);
            } else {
                ok = scenes ? steps.DownloadDomeSceneInTour(i, value) : steps.DownloadDomeSectorBlanking(i, value);
                flag = value;
            }
            result = ok && result;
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


bool CDomeTransfers::UploadDomeSettings(bool all)
{
    m_image.m_bBulkTransferRunning = 1;
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kSettingsProgressSteps);
    progress.Show(true);
    m_image.PointCurrentAt(false);
    if (CConfigImage::Host* host = m_image.GetHost())
        host->FindModel(false);
    DOME_SETTINGS_STRUCT& block = *m_image.CurrentDomeBlock();

    // Every step counts: a setting the dome refused is never reported as uploaded.
    bool result = true;
    if (!eachSetting(m_image, all, progress, result,
                     [&](const ZephraRecord& r, int i) { return Upload(r, i, *r.field(block, i)); }))
        return abortTransfer(m_image, true, progress);
    progress.Show(false);
    m_image.m_bBulkTransferRunning = 0;
    return result;
}

bool CDomeTransfers::DownloadDomeSettings(bool all, bool online)
{
    m_image.m_bBulkTransferRunning = 1;
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kSettingsProgressSteps);
    progress.Show(true);
    m_image.PointCurrentAt(online);
    if (CConfigImage::Host* host = m_image.GetHost())
        host->FindModel(online);
    DOME_SETTINGS_STRUCT& block = *m_image.CurrentDomeBlock();

    bool result = true;
    if (!eachSetting(m_image, all, progress, result,
                     [&](const ZephraRecord& r, int i) { return Download(r, i, *r.field(block, i)); }))
        return abortTransfer(m_image, false, progress);
    progress.Show(false);
    m_image.m_bBulkTransferRunning = 0;
    m_image.m_bLoaded = 1;
    return result;
}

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
