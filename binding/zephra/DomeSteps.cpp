// The Zephra dome's per-setting steps: one upload and one download step per setting, each a model
// table gate, one dome adapter call, the store into the online block (uploads that succeeded) and
// one status line.
#include "binding/zephra/DomeSteps.h"

#include "binding/zephra/DomeBinding.h"

#include "session/DeviceSession.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

constexpr int kDeviceTypeZephra = 1;

// A setting is enabled unless the model's table has a row for its name with State 0. Indexed
// settings are looked up with the 1-based index appended ("SceneTitle6" for scene 5).
bool stepEnabled(CConfigImage& image, const char* key, int index)
{
    CString name(key);
    if (index >= 0)
        name.AppendFormat("%d", index + 1);
    ConfigEntry entry;
    CConfigImage::Host* host = image.GetHost();
    if (host && host->GetConfigEntry(name, entry))
        return entry.State != 0;
    return true;
}

// The report index: 1-based for indexed settings, -1 for plain ones.
int reportIndex(int index) { return index >= 0 ? index + 1 : -1; }

bool finishUpload(CConfigImage& image, UINT caption, bool ok, int index)
{
    image.ReportStepResult(kDeviceTypeZephra, int(caption), ok ? StepUploaded : StepUploadFailed, reportIndex(index));
    return ok;
}

bool finishDownload(CConfigImage& image, UINT caption, bool ok, int index)
{
    image.ReportStepResult(kDeviceTypeZephra, int(caption), ok ? StepDownloaded : StepDownloadFailed,
                           reportIndex(index));
    return ok;
}

using PlainSetter = bool (CDomeAdapter::*)(int);
using PlainGetter = bool (CDomeAdapter::*)(int*);
using IndexedSetter = bool (CDomeAdapter::*)(int, int);
using IndexedGetter = bool (CDomeAdapter::*)(int, int*);
using TitleSetter = bool (CDomeAdapter::*)(int, const char*);
using TitleGetter = bool (CDomeAdapter::*)(int, char*);

bool uploadPlain(CConfigImage& image, const char* key, UINT caption, int value, PlainSetter set,
                 std::int32_t DOME_SETTINGS_STRUCT::*field)
{
    if (!stepEnabled(image, key, -1))
        return true;
    CDomeAdapter* adapter = image.GetDomeAdapter();
    const bool ok = adapter && (adapter->*set)(value);
    // The online block mirrors what the dome holds, whichever image the value came from.
    if (ok)
        image.DomeBlock(true).*field = value;
    return finishUpload(image, caption, ok, -1);
}

bool downloadPlain(CConfigImage& image, const char* key, UINT caption, int& value, PlainGetter get)
{
    if (!stepEnabled(image, key, -1))
        return true;
    CDomeAdapter* adapter = image.GetDomeAdapter();
    // A failed read leaves the caller's value as it was.
    int read = value;
    const bool ok = adapter && (adapter->*get)(&read);
    if (ok)
        value = read;
    return finishDownload(image, caption, ok, -1);
}

template <std::size_t N>
bool uploadIndexed(CConfigImage& image, const char* key, UINT caption, int index, int value, IndexedSetter set,
                   std::int32_t (DOME_SETTINGS_STRUCT::*array)[N])
{
    if (index < 0 || index >= int(N))
        return false;
    if (!stepEnabled(image, key, index))
        return true;
    CDomeAdapter* adapter = image.GetDomeAdapter();
    const bool ok = adapter && (adapter->*set)(index, value);
    if (ok)
        (image.DomeBlock(true).*array)[index] = value;
    return finishUpload(image, caption, ok, index);
}

bool downloadIndexed(CConfigImage& image, const char* key, UINT caption, int index, int limit, int& value,
                     IndexedGetter get)
{
    if (index < 0 || index >= limit)
        return false;
    if (!stepEnabled(image, key, index))
        return true;
    CDomeAdapter* adapter = image.GetDomeAdapter();
    int read = value;
    const bool ok = adapter && (adapter->*get)(index, &read);
    if (ok)
        value = read;
    return finishDownload(image, caption, ok, index);
}

// Copies a title (the dome's code-page bytes, one a character) into a block entry: at most 16
// bytes and the terminating zero.
void storeTitle(char (&entry)[dome::kTitleSize], const char* text)
{
    std::memset(entry, 0, sizeof entry);
    if (!text)
        return;
    const std::size_t n = std::min<std::size_t>(std::strlen(text), sizeof entry - 1);
    std::memcpy(entry, text, n);
}

template <std::size_t N>
bool uploadTitle(CConfigImage& image, const char* key, UINT caption, int index, const char* text, TitleSetter set,
                 char (DOME_SETTINGS_STRUCT::*titles)[N][dome::kTitleSize])
{
    if (index < 0 || index >= int(N))
        return false;
    if (!stepEnabled(image, key, index))
        return true;
    // The dome's answer to a title is never awaited: success means the queue took it.
    CDomeAdapter* adapter = image.GetDomeAdapter();
    const bool ok = adapter && (adapter->*set)(index, text);
    if (ok)
        storeTitle((image.DomeBlock(true).*titles)[index], text);
    return finishUpload(image, caption, ok, index);
}

bool downloadTitle(CConfigImage& image, const char* key, UINT caption, int index, int limit, char* buffer,
                   TitleGetter get)
{
    if (index < 0 || index >= limit || !buffer)
        return false;
    if (!stepEnabled(image, key, index))
        return true;
    CDomeAdapter* adapter = image.GetDomeAdapter();
    char read[dome::kTitleSize] = {};
    const bool ok = adapter && (adapter->*get)(index, read);
    if (ok)
        std::memcpy(buffer, read, sizeof read);
    return finishDownload(image, caption, ok, index);
}

} // namespace

#define DOME_PLAIN_STEP(Name, caption)                                                                   \
    bool CDomeSteps::UploadDome##Name(int value)                                                       \
    {                                                                                                    \
        return uploadPlain(m_image, #Name, caption, value, &CDomeAdapter::Set##Name, &DOME_SETTINGS_STRUCT::Name); \
    }                                                                                                    \
    bool CDomeSteps::DownloadDome##Name(int& value)                                                    \
    {                                                                                                    \
        return downloadPlain(m_image, #Name, caption, value, &CDomeAdapter::Get##Name);                    \
    }

#define DOME_INDEXED_STEP(Name, caption)                                                                 \
    bool CDomeSteps::UploadDome##Name(int index, int value)                                            \
    {                                                                                                    \
        return uploadIndexed(m_image, #Name, caption, index, value, &CDomeAdapter::Set##Name,              \
                             &DOME_SETTINGS_STRUCT::Name);                                               \
    }                                                                                                    \
    bool CDomeSteps::DownloadDome##Name(int index, int& value)                                         \
    {                                                                                                    \
        constexpr int limit = int(std::extent_v<decltype(DOME_SETTINGS_STRUCT::Name)>);                  \
        return downloadIndexed(m_image, #Name, caption, index, limit, value, &CDomeAdapter::Get##Name);    \
    }

#define DOME_TITLE_STEP(Name, caption)                                                                   \
    bool CDomeSteps::UploadDome##Name(int index, const char* text)                                     \
    {                                                                                                    \
        return uploadTitle(m_image, #Name, caption, index, text, &CDomeAdapter::Set##Name,                 \
                           &DOME_SETTINGS_STRUCT::Name);                                                 \
    }                                                                                                    \
    bool CDomeSteps::DownloadDome##Name(int index, char* buffer)                                       \
    {                                                                                                    \
        constexpr int limit = int(std::extent_v<decltype(DOME_SETTINGS_STRUCT::Name)>);                  \
        return downloadTitle(m_image, #Name, caption, index, limit, buffer, &CDomeAdapter::Get##Name);     \
    }

// Setting, caption string id (its English text).
DOME_PLAIN_STEP(WhiteBalance, 211)  // "White Balance"
DOME_PLAIN_STEP(GainControl, 217)  // "Gain Control"
DOME_PLAIN_STEP(MaxGainLevel, 218)  // "Max Gain Level"
DOME_PLAIN_STEP(Sharpness, 219)  // "Sharpness"
DOME_PLAIN_STEP(SyncMode, 220)  // "Sync Mode"
DOME_PLAIN_STEP(LineLockDelay, 223)  // "Line Lock Delay"
DOME_PLAIN_STEP(Shutter, 224)  // "Shutter"
DOME_PLAIN_STEP(NightMode, 226)  // "Night Mode"
DOME_PLAIN_STEP(NightModeThreshold, 230)  // "Night Mode Threshold(IRE)"
DOME_PLAIN_STEP(NightModeColor, 231)  // "Night Mode Color"
DOME_PLAIN_STEP(Stabilization, 232)  // "Stabilization"
DOME_PLAIN_STEP(BackLightComp, 233)  // "Backlight Comp"
DOME_PLAIN_STEP(AutoFocus, 251)  // "Auto Focus"
DOME_PLAIN_STEP(AutoIris, 255)  // "Auto Iris"
DOME_PLAIN_STEP(AutoIrisLevel, 258)  // "Auto Iris Level"
DOME_PLAIN_STEP(IrisSpeed, 259)  // "Iris Speed"
DOME_PLAIN_STEP(FocusSpeed, 260)  // "Focus Speed"
DOME_PLAIN_STEP(MaxZoomSpeed, 261)  // "Max Zoom Speed"
DOME_PLAIN_STEP(DigitalZoom, 265)  // "Digital Zoom"
DOME_PLAIN_STEP(ZoomPolarity, 266)  // "Zoom Polarity"
DOME_PLAIN_STEP(FocusPolarity, 267)  // "Focus Polarity"
DOME_PLAIN_STEP(IrisPolarity, 268)  // "Iris Polarity"
DOME_PLAIN_STEP(AutoPanSpeed, 291)  // "Auto Pan Speed"
DOME_PLAIN_STEP(TourPeriod, 292)  // "Tour Period"
DOME_PLAIN_STEP(PTZFixedSpeed, 293)  // "PTZ Fixed Speed"
DOME_PLAIN_STEP(Inactivity, 294)  // "Inactivity"
DOME_PLAIN_STEP(InactivityPeriod, 298)  // "Inactivity Period"
DOME_PLAIN_STEP(Swivex, 299)  // "Swivex"
DOME_PLAIN_STEP(Tracker, 300)  // "Tracker"
DOME_PLAIN_STEP(TrackerCommunication, 301)  // "Tracker Communication"
DOME_PLAIN_STEP(CameraHeight, 302)  // "Camera Height"
DOME_PLAIN_STEP(TitleOSD, 303)  // "Title OSD"
DOME_PLAIN_STEP(CameraOSD, 304)  // "Camera OSD"
DOME_PLAIN_STEP(Language, 305)  // "Language"
DOME_PLAIN_STEP(DisplayPosition, 306)  // "Display Position"
DOME_PLAIN_STEP(OSDBrightness, 307)  // "OSD Brightness"
DOME_PLAIN_STEP(AlarmTrigger, 360)  // "Trigger"
DOME_PLAIN_STEP(AlarmPeriod, 365)  // "Output Period"
DOME_PLAIN_STEP(AlarmTrackerPeriod, 369)  // "Tracker Period"
DOME_PLAIN_STEP(Password, 331)  // "Password"
DOME_PLAIN_STEP(Address, 332)  // "Address"
DOME_PLAIN_STEP(BaudRate, 333)  // "Baud Rate"
DOME_INDEXED_STEP(SceneInTour, 311)  // "In Tour"
DOME_INDEXED_STEP(SectorBlanking, 315)  // "Blanking"
DOME_INDEXED_STEP(AlarmInput, 351)  // "Input"
DOME_INDEXED_STEP(AlarmGoto, 356)  // "Go To Shot"
DOME_INDEXED_STEP(AlarmTransmit, 357)  // "Transmit"
DOME_INDEXED_STEP(AlarmOSD, 358)  // "OSD"
DOME_INDEXED_STEP(AlarmTrack, 359)  // "Track"
DOME_TITLE_STEP(SceneTitle, 310)  // "Title"
DOME_TITLE_STEP(SectorTitle, 314)  // "Title"

#undef DOME_PLAIN_STEP
#undef DOME_INDEXED_STEP
#undef DOME_TITLE_STEP

bool CDomeSteps::IsDomeTrackerSupported()
{
    int ignored = 0;
    CDomeAdapter* adapter = m_image.GetDomeAdapter();
    return adapter && adapter->GetTrackerCommunication(&ignored);
}

bool CDomeSteps::IsDomeAlarmInputSupported()
{
    int ignored = 0;
    CDomeAdapter* adapter = m_image.GetDomeAdapter();
    return adapter && adapter->GetAlarmInput(0, &ignored);
}

bool CDomeSteps::AnyDomeSceneSelected() const
{
    for (int i = dome::ElSceneTitle; i < dome::ElSectorTitle; ++i)
        if (m_image.Offline().Select[i] == 1)
            return true;
    return false;
}

bool CDomeSteps::AnyDomeSectorSelected() const
{
    for (int i = dome::ElSectorTitle; i < dome::ElAlarmInput; ++i)
        if (m_image.Offline().Select[i] == 1)
            return true;
    return false;
}
