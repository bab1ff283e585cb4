// The Zephra dome's (device type 1) per-setting steps, its defaults and its bulk transfers.
//
// Per-setting steps: UploadDome<Key> writes one setting to the dome and, when the dome took it,
// stores it into the online block; DownloadDome<Key> reads one into the caller's location. Both
// skip (true, no request, no report) a setting that the model's configuration table marks absent
// (State 0), and report one status line. Indexed keys take the 0-based index first.
//
// The steps work on a configuration image; the object itself holds nothing but the link, so the
// pages and the transfers build one where they need it: CDomeSteps(image).UploadDomeShutter(v).
#pragma once

#include "session/blocks/DomeSettings.h"

class CConfigImage;
class CString;

class CDomeSteps
{
public:
    explicit CDomeSteps(CConfigImage& image) : m_image(image) {}

    CConfigImage& Image() const { return m_image; }

    // Factory defaults of the image's current block (chosen by CConfigImage::SetDefaults).
    int SetDomeDefaults();

    // --- Per-setting steps ---
    bool UploadDomeWhiteBalance(int value);
    bool DownloadDomeWhiteBalance(int& value);
    bool UploadDomeGainControl(int value);
    bool DownloadDomeGainControl(int& value);
    bool UploadDomeMaxGainLevel(int value);
    bool DownloadDomeMaxGainLevel(int& value);
    bool UploadDomeSharpness(int value);
    bool DownloadDomeSharpness(int& value);
    bool UploadDomeSyncMode(int value);
    bool DownloadDomeSyncMode(int& value);
    bool UploadDomeLineLockDelay(int value);
    bool DownloadDomeLineLockDelay(int& value);
    bool UploadDomeShutter(int value);
    bool DownloadDomeShutter(int& value);
    bool UploadDomeNightMode(int value);
    bool DownloadDomeNightMode(int& value);
    bool UploadDomeNightModeThreshold(int value);
    bool DownloadDomeNightModeThreshold(int& value);
    bool UploadDomeNightModeColor(int value);
    bool DownloadDomeNightModeColor(int& value);
    bool UploadDomeStabilization(int value);
    bool DownloadDomeStabilization(int& value);
    bool UploadDomeBackLightComp(int value);
    bool DownloadDomeBackLightComp(int& value);
    bool UploadDomeAutoFocus(int value);
    bool DownloadDomeAutoFocus(int& value);
    bool UploadDomeAutoIris(int value);
    bool DownloadDomeAutoIris(int& value);
    bool UploadDomeAutoIrisLevel(int value);
    bool DownloadDomeAutoIrisLevel(int& value);
    bool UploadDomeIrisSpeed(int value);
    bool DownloadDomeIrisSpeed(int& value);
    bool UploadDomeFocusSpeed(int value);
    bool DownloadDomeFocusSpeed(int& value);
    bool UploadDomeMaxZoomSpeed(int value);
    bool DownloadDomeMaxZoomSpeed(int& value);
    bool UploadDomeDigitalZoom(int value);
    bool DownloadDomeDigitalZoom(int& value);
    bool UploadDomeZoomPolarity(int value);
    bool DownloadDomeZoomPolarity(int& value);
    bool UploadDomeFocusPolarity(int value);
    bool DownloadDomeFocusPolarity(int& value);
    bool UploadDomeIrisPolarity(int value);
    bool DownloadDomeIrisPolarity(int& value);
    bool UploadDomeAutoPanSpeed(int value);
    bool DownloadDomeAutoPanSpeed(int& value);
    bool UploadDomeTourPeriod(int value);
    bool DownloadDomeTourPeriod(int& value);
    bool UploadDomePTZFixedSpeed(int value);
    bool DownloadDomePTZFixedSpeed(int& value);
    bool UploadDomeInactivity(int value);
    bool DownloadDomeInactivity(int& value);
    bool UploadDomeInactivityPeriod(int value);
    bool DownloadDomeInactivityPeriod(int& value);
    bool UploadDomeSwivex(int value);
    bool DownloadDomeSwivex(int& value);
    bool UploadDomeTracker(int value);
    bool DownloadDomeTracker(int& value);
    bool UploadDomeTrackerCommunication(int value);
    bool DownloadDomeTrackerCommunication(int& value);
    bool UploadDomeCameraHeight(int value);
    bool DownloadDomeCameraHeight(int& value);
    bool UploadDomeTitleOSD(int value);
    bool DownloadDomeTitleOSD(int& value);
    bool UploadDomeCameraOSD(int value);
    bool DownloadDomeCameraOSD(int& value);
    bool UploadDomeLanguage(int value);
    bool DownloadDomeLanguage(int& value);
    bool UploadDomeDisplayPosition(int value);
    bool DownloadDomeDisplayPosition(int& value);
    bool UploadDomeOSDBrightness(int value);
    bool DownloadDomeOSDBrightness(int& value);
    bool UploadDomeAlarmTrigger(int value);
    bool DownloadDomeAlarmTrigger(int& value);
    bool UploadDomeAlarmPeriod(int value);
    bool DownloadDomeAlarmPeriod(int& value);
    bool UploadDomeAlarmTrackerPeriod(int value);
    bool DownloadDomeAlarmTrackerPeriod(int& value);
    bool UploadDomePassword(int value);
    bool DownloadDomePassword(int& value);
    bool UploadDomeAddress(int value);
    bool DownloadDomeAddress(int& value);
    bool UploadDomeBaudRate(int value);
    bool DownloadDomeBaudRate(int& value);
    bool UploadDomeSceneInTour(int index, int value);
    bool DownloadDomeSceneInTour(int index, int& value);
    bool UploadDomeSectorBlanking(int index, int value);
    bool DownloadDomeSectorBlanking(int index, int& value);
    bool UploadDomeAlarmInput(int index, int value);
    bool DownloadDomeAlarmInput(int index, int& value);
    bool UploadDomeAlarmGoto(int index, int value);
    bool DownloadDomeAlarmGoto(int index, int& value);
    bool UploadDomeAlarmTransmit(int index, int value);
    bool DownloadDomeAlarmTransmit(int index, int& value);
    bool UploadDomeAlarmOSD(int index, int value);
    bool DownloadDomeAlarmOSD(int index, int& value);
    bool UploadDomeAlarmTrack(int index, int value);
    bool DownloadDomeAlarmTrack(int index, int& value);
    // At most 16 characters go to the dome; buffer holds dome::kTitleSize bytes.
    bool UploadDomeSceneTitle(int index, const char* text);
    bool DownloadDomeSceneTitle(int index, char* buffer);
    // At most 16 characters go to the dome; buffer holds dome::kTitleSize bytes.
    bool UploadDomeSectorTitle(int index, const char* text);
    bool DownloadDomeSectorTitle(int index, char* buffer);
    // Whether the dome answers a read of TrackerCommunication / of alarm input 0's setting.
    bool IsDomeTrackerSupported();
    bool IsDomeAlarmInputSupported();

    // Whether a scene (title or in-tour) or sector (title or blanking) Select flag of the offline
    // image is set.
    bool AnyDomeSceneSelected() const;
    bool AnyDomeSectorSelected() const;

protected:
    CConfigImage& m_image;
};

// The bulk transfers (worker operations 0, 1, 2 and 4 to 7) through the per-setting steps.
class CDomeTransfers : public CDomeSteps
{
public:
    using CDomeSteps::CDomeSteps;

    bool UploadDomeSettings(bool all);
    bool DownloadDomeSettings(bool all, bool online);
    bool UploadDomeScenes(bool all);
    bool DownloadDomeScenes(bool all);
    bool UploadDomeSectors(bool all);
    bool DownloadDomeSectors(bool all);
    // The notice of a failed step: a message dialog for a page-driven online step only.
    bool ReportDomeStepFailure(int captionId, const CString& line);
};
