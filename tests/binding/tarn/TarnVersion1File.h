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
#include <memory>
#include <cstdio>
#include <vector>

namespace tarnfiles {

// Appends the fields to one byte vector in file order, so an offset is the sum of what precedes it
// and moving a row shifts all rows after it. The tour comes from the tour argument alone; the
// block's own slot count and slots are not read.
inline std::vector<unsigned char> Version1File(const TARN_SETTINGS_STRUCT& b, TarnVersion1Layout layout,
                                               const char* model, int deviceType = 3, int videoStandard = 1,
                                               const std::vector<std::int32_t>& tour = {})
{
    // Layouts build on one another: A has none of the three groups, B adds the crop group, C the
    // shutter mode as well, D all of them.
    const bool d = layout == TarnVersion1Layout::D;
    const bool shutterMode = d || layout == TarnVersion1Layout::C;
    const bool crop = layout != TarnVersion1Layout::A;
    std::vector<unsigned char> out;
    // Integers go out as they lie in memory, four bytes each in the host's byte order.
    auto bytes = [&](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    };
    // Fills exactly n bytes: longer text is cut without a terminator, shorter text is padded with
    // zeros, so nothing left behind a terminator in the block reaches the file.
    auto text = [&](const char* t, std::size_t n) {
        const std::size_t length = strnlen(t, n);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(i < length ? static_cast<unsigned char>(t[i]) : 0);
    };
    auto ints = [&](std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values)
            bytes(&v, sizeof v);
    };
    // A count of 0 adds nothing, so an empty tour's data pointer is never read.
    auto run = [&](const std::int32_t* values, int count) { bytes(values, sizeof(std::int32_t) * std::size_t(count)); };
    // The header takes 100 + 8 + 3 * 100 + 20 = 428 bytes, so the white balance starts at offset
    // 428 in each layout.
    text("Pellow Vimco Configuration File Version 1.00", 100);
    ints({deviceType, videoStandard});
    text(model, 100);
    text("SN-1", 100);
    text("1.0", 100);
    text("", 20);
    ints({b.WhiteBalance, b.GainControl, b.MaxGainLevel, b.Sharpness, b.SyncMode, b.LineLockDelay});
    // This one row is 4 bytes, the size of a tour slot. A 1B file with slots 2, 5, 7 read as 1C
    // has its count field on the 2, followed by exactly two slots, 5 and 7.
    if (shutterMode)
        ints({b.ShutterMode});
    ints({b.Shutter, b.NightMode, b.NightModeThreshold, b.NightModeColor, b.Stabilization, b.BackLightComp});
    if (d)
        ints({b.WideDynamicRange});
    ints({b.AutoSlowShutterMin});
    // These two rows, the freeze frame and the Varrel/audio row make 16 bytes, or four slots.
    // Three of them precede the tour, so 1B's count field falls on the third slot of a 1A file.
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
        // The width follows the block's array, unlike the titles' fixed 17 bytes.
        text(b.CustomLanguageName, sizeof b.CustomLanguageName);
    }
    for (const auto& title : b.SceneTitle)
        text(title, 17);
    run(b.SceneInTour, tarn::kScenes);
    for (const auto& title : b.SectorTitle)
        text(title, 17);
    run(b.SectorBlanking, tarn::kSectors);
    // The count must equal the slots that follow, since the alarm rows start right after them.
    ints({b.CustomTourPeriod, std::int32_t(tour.size())});
    run(tour.data(), int(tour.size()));
    // Each array is written whole, 12 values, before the next one starts; the values are not
    // grouped by alarm.
    for (const auto* array : {b.InputAlarmType, b.InputAlarmData, b.OutputAlarmType, b.OutputAlarmData,
                              b.AlarmRuleEnabled, b.AlarmRuleInputs, b.AlarmRuleOutputs})
        run(array, 12);
    for (const auto& periods : b.AlarmRuleOutputPeriod)
        run(periods, tarn::kRuleOutputPeriods);
    // From the alarm types to here are 12 * 7 + 12 * 4 + 4 = 136 integers, 544 bytes. The
    // damaged-copy test counts back over them to find the tour's count, so a row added after the
    // tour changes its sum too.
    ints({b.Password, b.Address, b.BaudRate, b.AutoBaud});
    if (crop)
        ints({b.AudioVarrel});
    if (d)
        ints({b.SeekroTimeout, b.SeekroTimeoutPeriod});
    return out;
}

// A dome's settings as a user sets them on the pages, each value one the page offers.
inline std::unique_ptr<TARN_SETTINGS_STRUCT> PageValues()
{
    auto block = std::make_unique<TARN_SETTINGS_STRUCT>();
    // Fields not set below stay 0, among them the alarm data, the rule enables, the custom
    // language and the tour's slot count.
    std::memset(block.get(), 0, sizeof *block);
    TARN_SETTINGS_STRUCT& b = *block;
    b.WhiteBalance = 3, b.GainControl = 1, b.MaxGainLevel = 5, b.Sharpness = 9, b.SyncMode = 1, b.LineLockDelay = 120;
    // Must not be 0: the first test clears the dome's shutter mode and tells a written 3 from a
    // register left alone.
    b.ShutterMode = 3;
    // Neighbours differ, so a shift by one row shows: 250 would land in the shutter mode or the
    // night mode.
    b.Shutter = 250, b.NightMode = 2, b.NightModeThreshold = 35, b.NightModeColor = 1, b.Stabilization = 0;
    b.BackLightComp = 1, b.WideDynamicRange = 1, b.AutoSlowShutterMin = 12, b.CropVideo = 0, b.PreComp = 4;
    b.AutoFocus = 1, b.AutoIris = 1, b.AutoIrisLevel = 9, b.IrisSpeed = 6, b.FocusSpeed = 3, b.MaxZoomSpeed = 4;
    b.DigitalZoom = 0, b.ZoomPolarity = 1, b.FocusPolarity = 0, b.IrisPolarity = 1, b.AutoPanSpeed = 25;
    b.TourPeriod = 3, b.PTZFixedSpeed = 7, b.Inactivity = 1, b.InactivityPeriod = 6, b.Swivex = 0, b.Tracker = 1;
    b.TrackerCommunication = 0, b.CameraHeight = 20, b.SeekroSensitivity = 11, b.FreezeFrame = 1;
    b.TitleOSD = 1, b.CameraOSD = 0, b.Language = 12, b.DisplayPosition = 4, b.OSDBrightness = 6, b.Orientation = 1;
    for (int i = 0; i < tarn::kScenes; ++i) {
        std::snprintf(b.SceneTitle[i], 17, "Scene %d", i + 1);
        b.SceneInTour[i] = i % 2;
    }
    for (int i = 0; i < tarn::kSectors; ++i) {
        // The size of 17 includes the terminator. Numbering from 1 gives index 15 the "Sector 16"
        // that the first test looks for after loading.
        std::snprintf(b.SectorTitle[i], 17, "Sector %d", i + 1);
        b.SectorBlanking[i] = i % 3 == 0;
    }
    b.CustomTourPeriod = 5;
    for (int i = 0; i < 12; ++i) {
        // Inputs get types 1 to 7 and then five zeros, outputs 1 to 4 and then eight zeros.
        b.InputAlarmType[i] = i < 7 ? i + 1 : 0;
        b.OutputAlarmType[i] = i < 4 ? i + 1 : 0;
        b.AlarmRuleInputs[i] = 65535;
        b.AlarmRuleOutputs[i] = 65535;
        for (auto& period : b.AlarmRuleOutputPeriod[i])
            period = tarn::kEmptyRulePeriod;
    }
    b.Password = 1234, b.Address = 7, b.BaudRate = 0, b.AutoBaud = 0, b.AudioVarrel = 1;
    b.SeekroTimeout = 1, b.SeekroTimeoutPeriod = 4;
    return block;
}

} // namespace tarnfiles
