// A version-1 Tarn dome configuration file, written by the test itself from the dome layouts of
// that version (not by the program's writer): the header, then rows 1 to 17 of the current layout
// less what the layout lacks (1D all of them; 1C without the wide dynamic range, the Seekro
// sensitivity, the custom language and the Seekro timeout; 1B also without the shutter mode; 1A
// also without crop, Pre-Comp, freeze frame and Varrel/audio), with 17-byte titles and no
// custom-tour slots.
#pragma once

#include "binding/tarn/TarnFileBlock.h"
#include "session/blocks/TarnSettings.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace tarnfiles {

inline std::vector<unsigned char> Version1File(const TARN_SETTINGS_STRUCT& b, TarnVersion1Layout layout,
                                               const char* model, int deviceType = 3, int videoStandard = 1,
                                               const std::vector<std::int32_t>& tour = {})
{
    const bool d = layout == TarnVersion1Layout::D;
    const bool shutterMode = d || layout == TarnVersion1Layout::C;
    const bool crop = layout != TarnVersion1Layout::A;
    std::vector<unsigned char> out;
    auto bytes = [&](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    };
    auto text = [&](const char* t, std::size_t n) {
        const std::size_t length = strnlen(t, n);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(i < length ? static_cast<unsigned char>(t[i]) : 0);
    };
    auto ints = [&](std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values)
            bytes(&v, sizeof v);
    };
    auto run = [&](const std::int32_t* values, int count) { bytes(values, sizeof(std::int32_t) * std::size_t(count)); };
    text("Pellow Vimco Configuration File Version 1.00", 100);
    ints({deviceType, videoStandard});
    text(model, 100);
    text("SN-1", 100);
    text("1.0", 100);
    text("", 20);
    ints({b.WhiteBalance, b.GainControl, b.MaxGainLevel, b.Sharpness, b.SyncMode, b.LineLockDelay});
    if (shutterMode)
        ints({b.ShutterMode});
    ints({b.Shutter, b.NightMode, b.NightModeThreshold, b.NightModeColor, b.Stabilization, b.BackLightComp});
    if (d)
        ints({b.WideDynamicRange});
    ints({b.AutoSlowShutterMin});
    if (crop)
        ints({b.CropVideo, b.PreComp});
    ints({b.AutoFocus, b.AutoIris, b.AutoIrisLevel, b.IrisSpeed, b.FocusSpeed, b.MaxZoomSpeed, b.DigitalZoom,
          b.ZoomPolarity, b.FocusPolarity, b.IrisPolarity, b.AutoPanSpeed, b.TourPeriod, b.PTZFixedSpeed,
          b.Inactivity, b.InactivityPeriod, b.Swivex, b.Tracker, b.TrackerCommunication, b.CameraHeight});
    if (d)
        ints({b.SeekroSensitivity});
    if (crop)
        ints({b.FreezeFrame});
    ints({b.TitleOSD, b.CameraOSD, b.Language, b.DisplayPosition, b.OSDBrightness, b.Orientation});
    if (d) {
        ints({b.CustomLanguage});
        text(b.CustomLanguageName, sizeof b.CustomLanguageName);
    }
    for (const auto& title : b.SceneTitle)
        text(title, 17);
    run(b.SceneInTour, tarn::kScenes);
    for (const auto& title : b.SectorTitle)
        text(title, 17);
    run(b.SectorBlanking, tarn::kSectors);
    ints({b.CustomTourPeriod, std::int32_t(tour.size())});
    run(tour.data(), int(tour.size()));
    for (const auto* array : {b.InputAlarmType, b.InputAlarmData, b.OutputAlarmType, b.OutputAlarmData,
                              b.AlarmRuleEnabled, b.AlarmRuleInputs, b.AlarmRuleOutputs})
        run(array, 12);
    for (const auto& periods : b.AlarmRuleOutputPeriod)
        run(periods, tarn::kRuleOutputPeriods);
    ints({b.Password, b.Address, b.BaudRate, b.AutoBaud});
    if (crop)
        ints({b.AudioVarrel});
    if (d)
        ints({b.SeekroTimeout, b.SeekroTimeoutPeriod});
    return out;
}

} // namespace tarnfiles
