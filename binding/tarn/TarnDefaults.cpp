// Factory defaults of the Tarn settings block and the family's registration with the image.
#include "binding/tarn/TarnBinding.h"
#include "binding/tarn/TarnFileBlock.h"
#include "binding/tarn/TarnListTransfers.h"
#include "binding/tarn/TarnMigration.h"

#include "adapters/TarnAdapter.h"
#include "binding/common/StandardDefaults.h"
#include "binding/tarn/TarnComponents.h"
#include "binding/tarn/TarnLogs.h"
#include "binding/tarn/TarnSteps.h"
#include "binding/tarn/TarnTransfers.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"

#include <cstring>
#include <iterator>

namespace {

using Member = std::int32_t TARN_SETTINGS_STRUCT::*;

// One row of the table that ApplyTarnDatabaseDefaults walks: the name asked of the lookup and the
// field its answer goes to. Pointers to members let one loop serve both the online and the offline
// block.
struct DatabaseDefault
{
    // The lookup key, which need not match the field's spelling: "Pre-Comp" fills PreComp and
    // "SeekroTimeOut" fills SeekroTimeout.
    const char* setting;
    // Null means the field is chosen when the row is applied, as for "Sharpness"; such a row must
    // not be dereferenced before that choice.
    Member member;
};

// The settings whose model-database default replaces the built-in value. "Sharpness" is handled
// apart: its member depends on the model.
const DatabaseDefault kDatabaseDefaults[] = {
    {"WhiteBalance", &TARN_SETTINGS_STRUCT::WhiteBalance},
    {"GainControl", &TARN_SETTINGS_STRUCT::GainControl},
    {"MaxGainLevel", &TARN_SETTINGS_STRUCT::MaxGainLevel},
    {"Sharpness", nullptr},
    {"RGain", &TARN_SETTINGS_STRUCT::RGain},
    {"BGain", &TARN_SETTINGS_STRUCT::BGain},
    {"SyncMode", &TARN_SETTINGS_STRUCT::SyncMode},
    {"LineLockDelay", &TARN_SETTINGS_STRUCT::LineLockDelay},
    {"Shutter", &TARN_SETTINGS_STRUCT::Shutter},
    {"NightMode", &TARN_SETTINGS_STRUCT::NightMode},
    {"NightModeThreshold", &TARN_SETTINGS_STRUCT::NightModeThreshold},
    {"NightModeColor", &TARN_SETTINGS_STRUCT::NightModeColor},
    {"Stabilization", &TARN_SETTINGS_STRUCT::Stabilization},
    {"BackLightComp", &TARN_SETTINGS_STRUCT::BackLightComp},
    {"WideDynamicRange", &TARN_SETTINGS_STRUCT::WideDynamicRange},
    {"AutoSlowShutterMin", &TARN_SETTINGS_STRUCT::AutoSlowShutterMin},
    {"Wiper", &TARN_SETTINGS_STRUCT::Wiper},
    {"WiperWasher", &TARN_SETTINGS_STRUCT::WiperWasher},
    {"Washer", &TARN_SETTINGS_STRUCT::Washer},
    {"Illuminator", &TARN_SETTINGS_STRUCT::Illuminator},
    {"AutoFocus", &TARN_SETTINGS_STRUCT::AutoFocus},
    {"AutoIris", &TARN_SETTINGS_STRUCT::AutoIris},
    {"AutoIrisLevel", &TARN_SETTINGS_STRUCT::AutoIrisLevel},
    {"IrisSpeed", &TARN_SETTINGS_STRUCT::IrisSpeed},
    {"FocusSpeed", &TARN_SETTINGS_STRUCT::FocusSpeed},
    {"MaxZoomSpeed", &TARN_SETTINGS_STRUCT::MaxZoomSpeed},
    {"DigitalZoom", &TARN_SETTINGS_STRUCT::DigitalZoom},
    {"ZoomPolarity", &TARN_SETTINGS_STRUCT::ZoomPolarity},
    {"FocusPolarity", &TARN_SETTINGS_STRUCT::FocusPolarity},
    {"IrisPolarity", &TARN_SETTINGS_STRUCT::IrisPolarity},
    {"AutoPanSpeed", &TARN_SETTINGS_STRUCT::AutoPanSpeed},
    {"TourPeriod", &TARN_SETTINGS_STRUCT::TourPeriod},
    {"PTZFixedSpeed", &TARN_SETTINGS_STRUCT::PTZFixedSpeed},
    {"Inactivity", &TARN_SETTINGS_STRUCT::Inactivity},
    {"InactivityPeriod", &TARN_SETTINGS_STRUCT::InactivityPeriod},
    {"Swivex", &TARN_SETTINGS_STRUCT::Swivex},
    {"Tracker", &TARN_SETTINGS_STRUCT::Tracker},
    {"TrackerCommunication", &TARN_SETTINGS_STRUCT::TrackerCommunication},
    {"CameraHeight", &TARN_SETTINGS_STRUCT::CameraHeight},
    {"SeekroSensitivity", &TARN_SETTINGS_STRUCT::SeekroSensitivity},
    {"SeekroTimeOut", &TARN_SETTINGS_STRUCT::SeekroTimeout},
    {"SeekroTimeOutPeriod", &TARN_SETTINGS_STRUCT::SeekroTimeoutPeriod},
    {"TitleOSD", &TARN_SETTINGS_STRUCT::TitleOSD},
    {"CameraOSD", &TARN_SETTINGS_STRUCT::CameraOSD},
    {"Language", &TARN_SETTINGS_STRUCT::Language},
    {"DisplayPosition", &TARN_SETTINGS_STRUCT::DisplayPosition},
    {"Orientation", &TARN_SETTINGS_STRUCT::Orientation},
    {"BaudRate", &TARN_SETTINGS_STRUCT::BaudRate},
    {"AutoBaud", &TARN_SETTINGS_STRUCT::AutoBaud},
    {"CustomTourPeriod", &TARN_SETTINGS_STRUCT::CustomTourPeriod},
    {"FreezeFrame", &TARN_SETTINGS_STRUCT::FreezeFrame},
    {"Pre-Comp", &TARN_SETTINGS_STRUCT::PreComp},
    {"AudioVarrel", &TARN_SETTINGS_STRUCT::AudioVarrel},
    {"FixedGain", &TARN_SETTINGS_STRUCT::FixedGain},
    {"MotionDetection", &TARN_SETTINGS_STRUCT::MotionDetection},
    {"CustomLanguage", &TARN_SETTINGS_STRUCT::CustomLanguage},
};
// Adding or removing a row stops the build until this number is changed too.
static_assert(std::size(kDatabaseDefaults) == 56);

// These device types share the alarm layout of one input and no outputs.
bool isHolm(int type) { return type == 17 || type == 23 || type == 27; }

// Adapts SetTarnDefaults to the hook's signature. The device type is dropped because the fill
// takes the types from the session or, without one, from the image.
void setFamilyDefaults(CConfigImage& image, int /*deviceType*/, bool online) { SetTarnDefaults(image, online); }

void reportFailure(CConfigImage& image, int /*deviceType*/, int captionId, const CString& line)
{
    CTarnSteps::ReportTarnStepFailure(image, captionId, line);
}

// The registry is handed this table's address, so it has static storage; the lambda fills it once
// and lets it stay const.
const CConfigImage::FamilyOps kTarnOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = setFamilyDefaults;
    ops.uploadAll = TarnUploadAll;
    ops.downloadAll = TarnDownloadAll;
    ops.reportStepFailure = reportFailure;
    ops.readSubComponents = TarnReadSubComponentVersions;
    ops.offlineFactoryDefaults = TarnOfflineFactoryDefaults;
    ops.offlineModelTakes = TarnOfflineModelTakes;
    return ops;
}();

} // namespace

// The six device types share one hook table. RegisterTarnFileBlocks repeats the same list for the
// file codec, so a new type has to be entered in both places.
void RegisterTarnBinding(CDeviceRegistry& registry)
{
    registry.RegisterFamily({3, 13, 17, 22, 23, 27}, &kTarnOps);
    RegisterTarnComponentOperations(registry);
    RegisterTarnLogOperations(registry);
    RegisterTarnFileBlocks(registry);
    RegisterTarnMigrationOperations(registry);
    RegisterTarnWorkerOperations(registry);
    RegisterTarnListOperations(registry);
}

// Either identity is enough to choose a layout, and type 13 is tested first: online 17 with
// offline 13 gives 2 inputs and 1 output, not 1 and 0.
TarnAlarmLayout TarnAlarmLayoutFor(int onlineDeviceType, int offlineDeviceType)
{
    if (onlineDeviceType == 13 || offlineDeviceType == 13)
        return {2, 1};  // Tarn Lumo
    if (isHolm(onlineDeviceType) || isHolm(offlineDeviceType))
        return {1, 0};
    return {7, 4};
}

// Works from the inputs alone, without image or session. Whatever the block held is lost, and a
// setting not named below ends up as 0.
void FillTarnBuiltInDefaults(TARN_SETTINGS_STRUCT& b, const TarnDefaultsInputs& in)
{
    // Has to come before the assignments. It also leaves Shutter at 0 when the video type is
    // neither 0 nor 1.
    std::memset(&b, 0, sizeof b);

    b.GainControl = 1;
    b.MaxGainLevel = in.fixedCamera ? 20 : 6;
    b.Sharpness = 6;
    b.SyncMode = 1;
    // The shutter's default is a field rate: 1/60 s for NTSC, 1/50 s for PAL.
    if (in.offlineVideoType == 0)
        b.Shutter = 60;
    else if (in.offlineVideoType == 1)
        b.Shutter = 50;
    b.NightMode = 2;
    b.NightModeThreshold = 30;
    b.Stabilization = 1;
    // Type 0 gives 4; every other video type, known or not, gives 3.
    b.AutoSlowShutterMin = in.offlineVideoType == 0 ? 4 : 3;
    b.IlluminatorSetup = 1;
    b.AutoFocus = 2;
    b.AutoIrisLevel = 8;
    b.IrisSpeed = 5;
    b.FocusSpeed = 2;
    b.MaxZoomSpeed = 1;
    b.DigitalZoom = 1;
    b.AutoPanSpeed = 30;
    b.TourPeriod = 2;
    b.PTZFixedSpeed = 4;
    b.InactivityPeriod = 11;
    b.Swivex = 1;
    b.TrackerCommunication = 1;
    b.CameraHeight = 12;
    b.SeekroTimeoutPeriod = 5;
    b.TitleOSD = 2;
    b.CameraOSD = 1;
    b.PreComp = 1;
    // The input count sits in the high byte and the output count in the low one: 8 * 256 + 2 =
    // 2050.
    b.AlarmInputOutputNumber = (8 << 8) | 2;  // 8 inputs, 2 outputs
    b.NoiseReductionMode = 1;
    b.NoiseReductionLevel = 3;

    const TarnAlarmLayout layout = TarnAlarmLayoutFor(in.onlineDeviceType, in.offlineDeviceType);
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        // Lines the layout has get types counted from 1 and the others 0: with 2 inputs the array
        // starts 1, 2, 0.
        b.InputAlarmType[i] = i < layout.inputs ? i + 1 : 0;
        b.InputAlarmData[i] = 0;
    }
    for (int i = 0; i < tarn::kAlarmOutputs; ++i) {
        b.OutputAlarmType[i] = i < layout.outputs ? i + 1 : 0;
        b.OutputAlarmData[i] = 0;
    }
    for (int rule = 0; rule < tarn::kAlarmRules; ++rule) {
        // A rule starts disabled, yet its line masks and periods get their own start values
        // instead of the zeros left by the clear.
        b.AlarmRuleEnabled[rule] = 0;
        b.AlarmRuleInputs[rule] = tarn::kAllAlarmLines;
        b.AlarmRuleOutputs[rule] = tarn::kAllAlarmLines;
        for (int k = 0; k < tarn::kRuleOutputPeriods; ++k)
            b.AlarmRuleOutputPeriod[rule][k] = tarn::kEmptyRulePeriod;
    }
}

// Overlays the model's values on the built-in ones, so it must run after FillTarnBuiltInDefaults,
// which would wipe them. Values are stored as the lookup gives them, with no range check here.
void ApplyTarnDatabaseDefaults(TARN_SETTINGS_STRUCT& block, bool fixedCamera, const TarnDefaultLookup& lookup)
{
    // An empty function object cannot be called; the block then keeps its built-in values.
    if (!lookup)
        return;
    for (const DatabaseDefault& d : kDatabaseDefaults) {
        int value = 0;
        // A setting the lookup does not know keeps its built-in value.
        if (!lookup(d.setting, value))
            continue;
        // A fixed-camera model's table holds the camera's meaning of "Sharpness".
        Member member = d.member ? d.member
                                 : (fixedCamera ? &TARN_SETTINGS_STRUCT::CameraSharpness : &TARN_SETTINGS_STRUCT::Sharpness);
        // For a fixed camera a "Sharpness" of 9 lands in CameraSharpness, while Sharpness keeps
        // the built-in 6.
        block.*member = value;
    }
}

int TarnDatabaseDefaultCount() { return int(std::size(kDatabaseDefaults)); }

// Together with the count this lets callers walk the names without seeing the table. An index
// outside 0 to count - 1 gives null; the strings are literals, so nobody frees them.
const char* TarnDatabaseDefaultName(int index)
{
    return index >= 0 && index < TarnDatabaseDefaultCount() ? kDatabaseDefaults[index].setting : nullptr;
}

void ClearTarnScenesAndSectors(TARN_SETTINGS_STRUCT& b, bool vezodod)
{
    // Scene rows beyond the chosen count are left untouched.
    const int scenes = vezodod ? tarn::kVezododScenes : tarn::kScenes;
    for (int i = 0; i < scenes; ++i) {
        // Ends the title at its first byte and leaves the bytes behind it, whereas sector titles
        // are zeroed over their full width.
        b.SceneTitle[i][0] = '\0';
        b.SceneInTour[i] = 0;
        b.SceneStored[i] = 0;
    }
    for (int i = 0; i < tarn::kSectors; ++i) {
        std::memset(b.SectorTitle[i], 0, sizeof b.SectorTitle[i]);
        b.SectorBlanking[i] = 0;
    }
}

// The adapter is given the rule states of the online block, whichever block is current; without an
// adapter nothing happens.
void AttachTarnAlarmRuleStates(CConfigImage& image)
{
    if (CTarnAdapter* adapter = image.GetTarnAdapter())
        adapter->SetAlarmRuleStates(image.SettingsArea(true).Tarn.AlarmRuleState);
}

namespace {

// The model's factory defaults of the online (true) or offline block into block: built-in values,
// the alarm layout, the database's defaults from the configuration table bound now, no
// prepositions and sectors.
void fillTarnDefaults(CConfigImage& image, bool online, TARN_SETTINGS_STRUCT& block, bool bindView)
{
    CDeviceSession* session = image.GetSession();
    CConfigImage::Host* host = image.GetHost();

    TarnDefaultsInputs in;
    if (session) {
        in.onlineDeviceType = session->GetOnlineDeviceType();
        in.offlineDeviceType = session->GetOfflineDeviceType();
        in.fixedCamera = session->IsTarnFixedCamera(online);
    } else {
        in.onlineDeviceType = image.DeviceType(true);
        in.offlineDeviceType = image.DeviceType(false);
    }
    // The offline identity's standard, whichever image is filled.
    if (!host || !host->GetOfflineVideoType(in.offlineVideoType))
        in.offlineVideoType = image.VideoType(false);

    // Clears the block, so it has to precede the database values.
    FillTarnBuiltInDefaults(block, in);

    if (session) {
        // Binds the table of the view being shown, which need not be the block being filled. A
        // caller that has bound a table itself passes false, or its choice would be replaced here.
        if (bindView)
            session->FindModel(session->IsCurrentViewOnline());
        // Reads one row of the bound table; a missing entry returns false and leaves the value
        // alone.
        const DatabaseDefaultLookup row = [session](const char* name, int& value) {
            ConfigEntry entry;
            if (!session->GetConfigEntry(name, entry))
                return false;
            value = int(entry.DefaultValue);
            return true;
        };
        // Rows apply to the video standard they were written for.
        ApplyTarnDatabaseDefaults(block, in.fixedCamera, [&](const char* name, int& value) {
            return LookupDefaultForStandard(name, in.offlineVideoType, row, value);
        });
        // Set this late because only the scene clearing below uses it.
        in.vezodod = session->IsHolmZ41Vezodod();
    } else {
        in.vezodod = image.DeviceType(online) == 27;
    }
    ClearTarnScenesAndSectors(block, in.vezodod);
}

} // namespace

void SetTarnDefaults(CConfigImage& image, bool online)
{
    // Must come first: CurrentSettings below then yields the requested block, and the image stays
    // pointed at it afterwards.
    image.PointCurrentAt(online);
    fillTarnDefaults(image, online, image.CurrentSettings()->Tarn, true);
    CTarnLogs(image).ClearTarnLogData();

    if (online)
        AttachTarnAlarmRuleStates(image);
}

// Fills the caller's area and leaves the image's current block, the log data and the adapter's
// rule states alone, unlike SetTarnDefaults.
void TarnOfflineFactoryDefaults(CConfigImage& image, int /*deviceType*/, CONFIG_SETTINGS_AREA& out)
{
    // The offline model's table, whichever view is shown; the view's own is bound again after.
    CDeviceSession* session = image.GetSession();
    // Noted before the offline table is bound, so that the end of the function knows whether to
    // bind the online one again.
    const bool onlineView = session && session->IsCurrentViewOnline();
    if (session)
        session->FindModel(false);
    // The false at the end keeps the offline table bound; true would switch to the shown view's
    // table.
    fillTarnDefaults(image, false, out.Tarn, false);
    if (session && onlineView)
        session->FindModel(true);
}
