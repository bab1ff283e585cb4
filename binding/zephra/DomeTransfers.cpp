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


struct PlainStep
{
    int element;
    bool (CDomeSteps::*upload)(int);
    bool (CDomeSteps::*download)(int&);
    std::int32_t DOME_SETTINGS_STRUCT::*field;
};
#define DOME_STEP(Name)                                                                                  \
    {dome::El##Name, &CDomeSteps::UploadDome##Name, &CDomeSteps::DownloadDome##Name, &DOME_SETTINGS_STRUCT::Name}

// Elements 0-11 and 13-36, in ascending order.
const PlainStep kLeadingSteps[] = {
    DOME_STEP(WhiteBalance), DOME_STEP(GainControl), DOME_STEP(MaxGainLevel), DOME_STEP(Sharpness),
    DOME_STEP(SyncMode), DOME_STEP(LineLockDelay), DOME_STEP(Shutter), DOME_STEP(NightMode),
    DOME_STEP(NightModeThreshold), DOME_STEP(NightModeColor), DOME_STEP(Stabilization), DOME_STEP(BackLightComp),
    DOME_STEP(AutoFocus), DOME_STEP(AutoIris), DOME_STEP(AutoIrisLevel), DOME_STEP(IrisSpeed),
    DOME_STEP(FocusSpeed), DOME_STEP(MaxZoomSpeed), DOME_STEP(DigitalZoom), DOME_STEP(ZoomPolarity),
    DOME_STEP(FocusPolarity), DOME_STEP(IrisPolarity), DOME_STEP(AutoPanSpeed), DOME_STEP(TourPeriod),
    DOME_STEP(PTZFixedSpeed), DOME_STEP(Inactivity), DOME_STEP(InactivityPeriod), DOME_STEP(Swivex),
    DOME_STEP(Tracker), DOME_STEP(TrackerCommunication), DOME_STEP(CameraHeight), DOME_STEP(TitleOSD),
    DOME_STEP(CameraOSD), DOME_STEP(Language), DOME_STEP(DisplayPosition), DOME_STEP(OSDBrightness),
};
// Elements 287-292.
const PlainStep kTrailingSteps[] = {
    DOME_STEP(AlarmTrigger), DOME_STEP(AlarmPeriod), DOME_STEP(AlarmTrackerPeriod),
    DOME_STEP(Password),     DOME_STEP(Address),     DOME_STEP(BaudRate),
};
#undef DOME_STEP

struct AlarmStep
{
    int element;  // of input 0
    bool (CDomeSteps::*upload)(int, int);
    bool (CDomeSteps::*download)(int, int&);
    std::int32_t (DOME_SETTINGS_STRUCT::*array)[dome::kAlarmInputs];
};
#define DOME_ALARM_STEP(Name)                                                                            \
    {dome::El##Name, &CDomeSteps::UploadDome##Name, &CDomeSteps::DownloadDome##Name, &DOME_SETTINGS_STRUCT::Name}
// The five settings of one alarm input, in transfer order.
const AlarmStep kAlarmSteps[] = {
    DOME_ALARM_STEP(AlarmInput), DOME_ALARM_STEP(AlarmGoto), DOME_ALARM_STEP(AlarmTransmit),
    DOME_ALARM_STEP(AlarmOSD),   DOME_ALARM_STEP(AlarmTrack),
};
#undef DOME_ALARM_STEP

static_assert(sizeof kLeadingSteps / sizeof kLeadingSteps[0] + dome::kAlarmInputs +
                  sizeof kTrailingSteps / sizeof kTrailingSteps[0] == kSettingsProgressSteps);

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
    const DOME_SETTINGS_STRUCT& block = *m_image.CurrentDomeBlock();

    // Every step counts: a setting the dome refused is never reported as uploaded.
    bool result = true;
    auto takesPart = [this, all](int element) { return all || m_image.IsSelected(element); };
    for (const PlainStep& s : kLeadingSteps) {
        if (takesPart(s.element))
            result = (this->*s.upload)(block.*s.field) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, true, progress);
        progress.Step();
    }
    for (int i = 0; i < dome::kAlarmInputs; ++i) {
        for (const AlarmStep& s : kAlarmSteps)
            if (takesPart(s.element + i))
                result = (this->*s.upload)(i, (block.*s.array)[i]) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, true, progress);
        progress.Step();
    }
    for (const PlainStep& s : kTrailingSteps) {
        if (takesPart(s.element))
            result = (this->*s.upload)(block.*s.field) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, true, progress);
        progress.Step();
    }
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
    auto takesPart = [this, all](int element) { return all || m_image.IsSelected(element); };
    for (const PlainStep& s : kLeadingSteps) {
        if (takesPart(s.element))
            result = (this->*s.download)(block.*s.field) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, false, progress);
        progress.Step();
    }
    for (int i = 0; i < dome::kAlarmInputs; ++i) {
        for (const AlarmStep& s : kAlarmSteps)
            if (takesPart(s.element + i))
                result = (this->*s.download)(i, (block.*s.array)[i]) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, false, progress);
        progress.Step();
    }
    for (const PlainStep& s : kTrailingSteps) {
        if (takesPart(s.element))
            result = (this->*s.download)(block.*s.field) && result;
        if (tooManyReadFailures(m_image.Services()))
            return abortTransfer(m_image, false, progress);
        progress.Step();
    }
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
