/*
 * Moves the dome's settings between memory and the configuration file. The writer and the reader
 * instantiate the same field list, so both directions keep one order and can't drift apart. Text
 * fields are terminated before writing and again after reading. A third function notes, from the
 * setting records, what a dome file holds of the settings the transfers send.
 */
#include "binding/zephra/DomeFileBlock.h"

#include "binding/common/FileGapRecords.h"
#include "binding/zephra/DomeSteps.h"
#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"

namespace {

// One list of fields for both directions, in file order.
template <class IO>
void domeFields(IO& io, DOME_SETTINGS_STRUCT& b)
{
    // The order of these lists is the file format and differs in places from other lists of the
    // same settings: NightModeThreshold comes before NightModeColor here. Swapping two entries
    // would make existing files load into the wrong fields.
    for (std::int32_t* v : {&b.WhiteBalance, &b.GainControl, &b.MaxGainLevel, &b.Sharpness, &b.SyncMode,
                            &b.LineLockDelay, &b.Shutter, &b.NightMode, &b.NightModeThreshold, &b.NightModeColor,
                            &b.Stabilization, &b.BackLightComp})
        io.Field(*v);
    for (std::int32_t* v : {&b.AutoFocus, &b.AutoIris, &b.AutoIrisLevel, &b.IrisSpeed})
        io.Field(*v);
    for (std::int32_t* v : {&b.MaxZoomSpeed, &b.DigitalZoom, &b.ZoomPolarity, &b.FocusPolarity, &b.IrisPolarity,
                            &b.AutoPanSpeed, &b.TourPeriod, &b.PTZFixedSpeed, &b.Inactivity, &b.InactivityPeriod,
                            &b.Swivex, &b.Tracker, &b.TrackerCommunication, &b.CameraHeight, &b.TitleOSD,
                            &b.CameraOSD, &b.Language, &b.DisplayPosition, &b.OSDBrightness})
        io.Field(*v);
    for (auto& title : b.SceneTitle)
        io.Raw(title, sizeof title);
    io.Field(b.SceneInTour);
    for (auto& title : b.SectorTitle)
        io.Raw(title, sizeof title);
    io.Field(b.SectorBlanking);
    io.Field(b.AlarmInput);
    io.Field(b.AlarmGoto);
    io.Field(b.AlarmTransmit);
    io.Field(b.AlarmOSD);
    io.Field(b.AlarmTrack);
    for (std::int32_t* v : {&b.AlarmTrigger, &b.AlarmPeriod, &b.AlarmTrackerPeriod, &b.Password, &b.Address,
                            &b.BaudRate})
        io.Field(*v);
    // FocusSpeed closes the block instead of standing beside IrisSpeed; moving it up would shift
    // the fields after it.
    io.Field(b.FocusSpeed);
}

template <class Fn>
void forEachText(DOME_SETTINGS_STRUCT& b, Fn fn)
{
    // The loop variable is a reference to the array, so sizeof gives the whole field and not the
    // size of a pointer.
    for (auto& title : b.SceneTitle)
        fn(title, sizeof title);
    for (auto& title : b.SectorTitle)
        fn(title, sizeof title);
}

void writeDome(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    // Works on a copy, because the area is const and terminating the texts may change them.
    DOME_SETTINGS_STRUCT block = area.Dome;
    forEachText(block, configfile::TerminateTextField);
    domeFields(out, block);
}

bool readDome(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    DOME_SETTINGS_STRUCT& block = area.Dome;
    domeFields(in, block);
    // Runs even after a failed read, so the texts are terminated whatever the result says.
    forEachText(block, configfile::TerminateTextField);
    return in.Ok();
}

// What a dome file holds of the settings the transfers send, named by their records.
void domeGaps(ConfigFileGaps& gaps, const ConfigFileLayout&)
{
    filegaps::NoteRecords(gaps, zephra::kSettings, gaps.Area().Dome);
}

const ConfigFileBlockCodec kDomeBlock{writeDome, readDome, domeGaps};

} // namespace

void RegisterZephraFileBlock(CDeviceRegistry& registry) { registry.RegisterBlock({1}, &kDomeBlock); }
