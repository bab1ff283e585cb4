// Fixed-camera steps and bulk transfers end to end: configuration image -> camera adapter ->
// message queue -> RS-232 transport -> pseudo-terminal -> simulated camera, and back.
#include "SerialCameraRig.h"

#include "adapters/AppAdapter.h"
#include "binding/fixed/CameraFileBlock.h"
#include "binding/fixed/CameraSteps.h"
#include "session/ConfigFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using rig::SerialCameraRig;
using Field = std::int32_t CAMERA_MODE_STRUCT::*;

// The per-mode settings of the standard key order of a camera that is neither on the Quarn
// platform nor an encoder, with their registers (all of group 0x40).
struct ModeSetting
{
    const char* name;
    Field field;
    int reg;
};
const ModeSetting kStandardModeSettings[] = {
    {"ALCLevel", &CAMERA_MODE_STRUCT::ALCLevel, 0x100},
    {"PeakAverage", &CAMERA_MODE_STRUCT::PeakAverage, 0x102},
    {"ALCSpeed", &CAMERA_MODE_STRUCT::ALCSpeed, 0x101},
    {"Shutter", &CAMERA_MODE_STRUCT::Shutter, 0x110},
    {"DefaultShutter", &CAMERA_MODE_STRUCT::DefaultShutter, 0x113},
    {"FixedShutter", &CAMERA_MODE_STRUCT::FixedShutter, 0x111},
    {"SensitivityUp", &CAMERA_MODE_STRUCT::SensitivityUp, 0x112},
    {"Gain", &CAMERA_MODE_STRUCT::Gain, 0x130},
    {"FixedGain", &CAMERA_MODE_STRUCT::FixedGain, 0x131},
    {"Lunex", &CAMERA_MODE_STRUCT::Lunex, 0x133},
    {"DayNightColor", &CAMERA_MODE_STRUCT::DayNightColor, 0x140},
    {"DayNightSwitchLevel", &CAMERA_MODE_STRUCT::DayNightSwitchLevel, 0x144},
    {"DayNightPriority", &CAMERA_MODE_STRUCT::DayNightPriority, 0x143},
    {"DayNightIRContrast", &CAMERA_MODE_STRUCT::DayNightIRContrast, 0x145},
    {"DayNightMonoBurst", &CAMERA_MODE_STRUCT::DayNightMonoBurst, 0x146},
    {"Illuminator", &CAMERA_MODE_STRUCT::Illuminator, 0x410},
    {"IlluminatorIntensity", &CAMERA_MODE_STRUCT::IlluminatorIntensity, 0x14B},
    {"AutoBlack", &CAMERA_MODE_STRUCT::AutoBlack, 0x160},
    {"BlackLevel", &CAMERA_MODE_STRUCT::BlackLevel, 0x161},
    {"ContourLevel", &CAMERA_MODE_STRUCT::ContourLevel, 0x171},
    {"DynamicNoiseReduction", &CAMERA_MODE_STRUCT::DynamicNoiseReduction, 0x180},
    {"DynamicRange", &CAMERA_MODE_STRUCT::DynamicRange, 0x210},
    {"WhiteBalance", &CAMERA_MODE_STRUCT::WhiteBalance, 0x191},
    {"ColorSpeed", &CAMERA_MODE_STRUCT::ColorSpeed, 0x192},
    {"RGain", &CAMERA_MODE_STRUCT::RGain, 0x193},
    {"GGain", &CAMERA_MODE_STRUCT::GGain, 0x195},
    {"BGain", &CAMERA_MODE_STRUCT::BGain, 0x194},
    {"AutoRedPaint", &CAMERA_MODE_STRUCT::AutoRedPaint, 0x197},
    {"AutoBluePaint", &CAMERA_MODE_STRUCT::AutoBluePaint, 0x198},
    {"HoldRedPaint", &CAMERA_MODE_STRUCT::HoldRedPaint, 0x199},
    {"HoldBluePaint", &CAMERA_MODE_STRUCT::HoldBluePaint, 0x19A},
    {"Saturation", &CAMERA_MODE_STRUCT::Saturation, 0x196},
    {"BLCMode", &CAMERA_MODE_STRUCT::BLCMode, 0x150},
    {"BLCLevel", &CAMERA_MODE_STRUCT::BLCLevel, 0x151},
};
// Settings this camera's transfers leave alone (other shapes, no page, or switched off).
const ModeSetting kNotTransferred[] = {
    {"MaxGain (State 0)", &CAMERA_MODE_STRUCT::MaxGain, 0x132},
    {"AnalougueSystem", &CAMERA_MODE_STRUCT::AnalougueSystem, 0x2C0},
    {"QMXR", &CAMERA_MODE_STRUCT::QMXR, 0x290},
    {"WDRBLCMode", &CAMERA_MODE_STRUCT::WDRBLCMode, 0x2E0},
    {"EnhanceContrast", &CAMERA_MODE_STRUCT::EnhanceContrast, 0x490},
};

// A distinct value for every setting of every mode, small enough for a 16-bit register.
void FillOffline(CAMERA_SETTINGS_STRUCT& block)
{
    std::memset(&block, 0, sizeof block);
    for (int mode = 1; mode <= 3; ++mode) {
        CAMERA_MODE_STRUCT& rec = block.Mode[mode];
        int v = mode * 100;
        std::snprintf(rec.ModeId, sizeof rec.ModeId, "MODE %d", mode);
        for (const ModeSetting& s : kStandardModeSettings)
            rec.*s.field = ++v;
        for (const ModeSetting& s : kNotTransferred)
            rec.*s.field = ++v;
        for (int e = 0; e < 4; ++e)
            rec.BLCArea[e] = ++v;
        rec.VMDMode = ++v;
        for (int area = 0; area < 4; ++area) {
            rec.VMDAreaState[area] = ++v;
            rec.VMDSensitivity[area] = ++v;
            for (int e = 0; e < 4; ++e)
                rec.VMDArea[area][e] = ++v;
        }
    }
    std::strcpy(block.CameraId, "GATE 7");
    block.CameraIdPosition = 2;
    block.Synchronization = 1;
    block.VerticalPhase = 11;
    block.HorizontalPhase = 12;
    block.SubCarrierPhase = 13;
    block.AlarmOutSelect = 3;
    block.AlarmOutRelay = 1;
    block.AlarmInActive = 1;
    block.AlarmInAction = 2;
    block.CableCompType = 1;
    block.CableCompLevel = 9;
    block.OSDFeedback = 1;
    block.ButtonsMode = 2;
    block.SyncIn = 1;
}

} // namespace

TEST_F(SerialCameraRig, UploadingAnOfflineConfigurationLeavesTheCameraEqualToTheImage)
{
    FillOffline(image.CameraBlock(false));
    const CAMERA_SETTINGS_STRUCT& block = image.CameraBlock(false);

    ASSERT_TRUE(image.UploadAll(true)) << FailedLines();
    // Writes are not waited for beyond their pause: the commit is the last request on the link.
    ASSERT_TRUE(device.WaitUntil([&] { return camera.Commits() == 1; }));
    Pump();

    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        const CAMERA_MODE_STRUCT& rec = block.Mode[mode];
        EXPECT_EQ(camera.Text(0x40, 0x201, mode), rec.ModeId);
        for (const ModeSetting& s : kStandardModeSettings)
            EXPECT_EQ(camera.Value(0x40, s.reg, mode), rec.*s.field) << s.name;
        for (const ModeSetting& s : kNotTransferred)
            EXPECT_EQ(camera.Value(0x40, s.reg, mode), 0) << s.name;
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(camera.Value(0x40, 0x152 + e, mode), rec.BLCArea[e]);
        EXPECT_EQ(camera.Value(0x80, 0x100, mode), rec.VMDMode);
    }
    EXPECT_EQ(camera.Text(0x20, 0x150), "GATE 7");
    const struct { const char* name; int group, reg, value; } common[] = {
        {"CameraIdPosition", 0x20, 0x151, 2}, {"Synchronization", 0x40, 0x1A0, 1}, {"VerticalPhase", 0x40, 0x1A1, 11},
        {"HorizontalPhase", 0x40, 0x1A2, 12}, {"SubCarrierPhase", 0x40, 0x1A3, 13}, {"AlarmOutSelect", 0xA0, 0x803, 3},
        {"AlarmOutRelay", 0xA0, 0x800, 1}, {"AlarmInActive", 0xA0, 0x101, 1}, {"AlarmInAction", 0xA0, 0x102, 2},
        {"CableCompType", 0x20, 0x1A4, 1}, {"CableCompLevel", 0x20, 0x1A2, 9}, {"OSDFeedback", 0x20, 0x194, 1},
        {"ButtonsMode", 0x20, 0x192, 2}, {"SyncIn", 0x40, 0x1A4, 1},
    };
    for (const auto& c : common)
        EXPECT_EQ(camera.Value(c.group, c.reg), c.value) << c.name;

    // The commit, once, after the modes; the setting switched off for the model never went out.
    EXPECT_EQ(camera.Commits(), 1);
    EXPECT_EQ(Requests(0x40, 0x132), 0);
    EXPECT_FALSE(AnyLineContains("Max Gain"));
    // A setting without a configuration entry and one with an enabled entry are reported.
    EXPECT_TRUE(AnyLineContains("ALC Level(1) is uploaded."));
    EXPECT_TRUE(AnyLineContains("Gain(3) is uploaded."));
    EXPECT_FALSE(AnyLineContains("failed"));
    // The bar was sized to the steps the upload ran, shown, stepped and hidden again.
    ASSERT_FALSE(progress.empty());
    const auto steps = std::count(progress.begin(), progress.end(), std::make_pair(int(ProgressStep), 0));
    EXPECT_EQ(progress.front(), std::make_pair(int(ProgressSetRange), int(steps)));
    EXPECT_EQ(progress.back(), std::make_pair(int(ProgressShow), 0));
    EXPECT_FALSE(image.m_bBulkTransferRunning);
    EXPECT_TRUE(adapter.AutoModeSelect);
}

TEST_F(SerialCameraRig, AFullDownloadReproducesTheCamerasValues)
{
    FillOffline(image.CameraBlock(false));
    ASSERT_TRUE(image.UploadAll(true));
    ASSERT_TRUE(device.WaitUntil([&] { return camera.Commits() == 1; }));
    const CAMERA_SETTINGS_STRUCT uploaded = image.CameraBlock(false);
    // The camera changes a setting on its own; the download must bring its value, not ours.
    camera.SetValue(0x40, 0x100, 77, 2);
    camera.SetValue(0x40, 0x1A1, 55);
    std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));

    ASSERT_TRUE(image.DownloadAll(true, false));
    const CAMERA_SETTINGS_STRUCT& got = image.CameraBlock(false);
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        const CAMERA_MODE_STRUCT& want = uploaded.Mode[mode];
        const CAMERA_MODE_STRUCT& rec = got.Mode[mode];
        EXPECT_STREQ(rec.ModeId, want.ModeId);
        for (const ModeSetting& s : kStandardModeSettings) {
            const int expected = (mode == 2 && s.reg == 0x100) ? 77 : want.*s.field;
            EXPECT_EQ(rec.*s.field, expected) << s.name;
        }
        EXPECT_EQ(rec.MaxGain, 0) << "switched off for the model";
        EXPECT_EQ(0, std::memcmp(rec.BLCArea, want.BLCArea, sizeof rec.BLCArea));
        EXPECT_EQ(0, std::memcmp(rec.VMDAreaState, want.VMDAreaState, sizeof rec.VMDAreaState));
        EXPECT_EQ(0, std::memcmp(rec.VMDSensitivity, want.VMDSensitivity, sizeof rec.VMDSensitivity));
        EXPECT_EQ(0, std::memcmp(rec.VMDArea, want.VMDArea, sizeof rec.VMDArea));
    }
    EXPECT_STREQ(got.CameraId, "GATE 7");
    EXPECT_EQ(got.VerticalPhase, 55);
    EXPECT_EQ(got.SubCarrierPhase, 13);
    EXPECT_EQ(got.CurrentMode, camera.ActiveMode());
    EXPECT_TRUE(image.m_bLoaded);
    EXPECT_TRUE(session.IsOfflineModified());

    // The active download fills the online image: the active mode into record 0, and the common part.
    camera.SetValue(0x40, 0x100, 31, 0);
    for (int i = 0; i < 4; ++i) {
        camera.SetValue(0x40, 0x152 + i, 40 + i, 0);
        for (int area = 0; area < 4; ++area) {
            camera.SetValue(0x80, 0x201 + 16 * area, 1, 0);
            camera.SetValue(0x80, 0x206 + 16 * area, 2, 0);
            camera.SetValue(0x80, 0x202 + 16 * area + i, 10 * area + i, 0);
        }
    }
    ASSERT_TRUE(image.DownloadAll(true, true));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 31);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].BLCArea[3], 43);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].VMDArea[2][1], 21);
    EXPECT_EQ(image.CameraBlock(true).VerticalPhase, 55);
    EXPECT_STREQ(image.CameraBlock(true).CameraId, "GATE 7");
}

TEST_F(SerialCameraRig, ACameraThatFallsSilentStopsTheDownloadAfterTheSixthFailedRead)
{
    image.PointCurrentAt(false);
    std::memset(image.SelectFlags(false), 0, kConfigSelectFlagCount);
    // Seven reads selected in mode 1; the camera answers only the two mode selects before them.
    const int selected[] = {CameraSelect::ALCLevel, CameraSelect::PeakAverage, CameraSelect::ALCSpeed, CameraSelect::Shutter,
                            CameraSelect::DefaultShutter, CameraSelect::FixedShutter, CameraSelect::SensitivityUp};
    for (int flag : selected)
        image.SelectFlags(false)[CameraSelect::ModeFlag(1, flag)] = 1;
    silenceAfter = 2;

    // Unanswered reads wait out their whole receive limit: let virtual time run faster meanwhile
    // (at once each sleep, with no real moment), but, like the rig's own clock, never ahead of the
    // camera: on a loaded machine the answers to the two mode selects may come late, and a read
    // that timed out meanwhile would fail early. The transport thread may still be inside a call
    // of that clock when the test switches back, so it lives until the process ends (after the rig
    // has stopped the transport).
    static testsupport::PacedClock fast{100};
    fast.Advance(DWORD(clock.TickCount() - fast.TickCount()));
    fast.PaceAnswering(linkSettled, [this] { device.WaitUntil(linkSettled, 1); });
    platform::SetClock(&fast);
    const bool ok = image.DownloadAll(false, false);
    platform::SetClock(&clock);
    fast.PaceAnswering(nullptr, nullptr);
    clock.Advance(DWORD(fast.TickCount() - clock.TickCount()));
    EXPECT_FALSE(ok);
    Pump();

    // Five failed reads do not stop the part: the sixth is still asked; after it nothing more.
    EXPECT_EQ(Requests(0x40, 0x111), 1) << "the sixth read";
    EXPECT_EQ(Requests(0x40, 0x112), 0) << "the seventh read";
    // Modes 2 and 3 still begin with their selection and stop at their first check; so does the
    // common part; the selections of modes 2 and 3, unanswered, are each read back (and, the
    // read-back unanswered too, read back again the adapter's few times more). The download
    // failed once: one failure line, not one per part.
    constexpr int kReadBacks = 1 + CAppAdapter::kLateReplyReadBacks;
    EXPECT_EQ(Requests(0x40, 0x10), 3 + 2 * kReadBacks);
    EXPECT_EQ(Requests(0x80, 0x10), 3 + 2 * kReadBacks);
    int failures = 0;
    for (const CString& line : lines)
        if (line.Find("Failed to download device settings!") >= 0)
            ++failures;
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(AnyLineContains("ALC Level(1) download failed."));
    EXPECT_EQ(progress.back(), std::make_pair(int(ProgressShow), 0));
    EXPECT_FALSE(image.m_bBulkTransferRunning);
    EXPECT_TRUE(adapter.AutoModeSelect);
}

TEST_F(SerialCameraRig, PerSettingStepsFollowTheirGatesAndStores)
{
    // Pages run the steps in real time: each write waits its pause for the camera's answer.
    platform::SetClock(nullptr);
    struct Restore
    {
        platform::TestClock& clock;
        ~Restore() { platform::SetClock(&clock); }
    } restore{clock};
    CCameraSteps steps(image);
    session.FindModel(true);  // a connection binds the model's configuration table
    image.CameraBlock(true).CurrentMode = 1;
    image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = 1;  // day/night camera
    image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 0;

    // A setting switched off for the model: no request, no line, success.
    EXPECT_TRUE(steps.UploadCameraMaxGain(1, 25));
    int value = -1;
    EXPECT_TRUE(steps.DownloadCameraMaxGain(1, value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(Requests(0x40, 0x132), 0);

    // Mode 2 is not the active one: the camera is written, the online record 0 is left alone.
    EXPECT_TRUE(steps.UploadCameraALCLevel(2, 6));
    EXPECT_EQ(camera.Value(0x40, 0x100, 2), 6);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 0);
    EXPECT_TRUE(steps.UploadCameraALCLevel(1, 4));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
    EXPECT_TRUE(steps.UploadCameraZoomStabilization(1, 1));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ZoomStabilization, 1);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].DigitalZoom, 0);

    // First-series gate: MaxGain-like keys are skipped, Gain still writes.
    image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 1;
    const int gainWrites = Requests(0x40, 0x130);
    EXPECT_TRUE(steps.UploadCameraFixedGain(1, 9));
    EXPECT_EQ(Requests(0x40, 0x131), 0);
    EXPECT_TRUE(steps.UploadCameraGain(1, 2));
    EXPECT_EQ(Requests(0x40, 0x130), gainWrites + 1);
    image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 0;

    // Day/night gate: skipped on a camera without day/night, except the switch-delay download.
    image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = 0;
    EXPECT_TRUE(steps.UploadCameraDayNightColor(1, 1));
    EXPECT_EQ(Requests(0x40, 0x140), 0);
    EXPECT_TRUE(steps.DownloadCameraDayNightSwitchDelay(1, value));
    EXPECT_EQ(Requests(0x40, 0x14A), 1);

    // Common keys mirror into the online image, also where the original filled the current block.
    image.PointCurrentAt(false);
    EXPECT_TRUE(steps.UploadCameraDisplayGamma(3));
    EXPECT_EQ(image.CameraBlock(true).DisplayGamma, 3);
    EXPECT_EQ(image.CameraBlock(false).DisplayGamma, 0);

    // The Mono alarm action travels as 100 and comes back as the camera's code 100, also when
    // the camera reports it as the list value; other actions as they are.
    EXPECT_TRUE(steps.UploadCameraAlarmInAction(4));
    EXPECT_EQ(camera.Value(0xA0, 0x102), 100);
    EXPECT_EQ(image.CameraBlock(true).AlarmInAction, 4);
    EXPECT_TRUE(steps.DownloadCameraAlarmInAction(value));
    EXPECT_EQ(value, 100);
    for (const auto& [reported, stored] : {std::pair{4, 100}, std::pair{100, 100}, std::pair{2, 2}}) {
        camera.SetValue(0xA0, 0x102, reported);
        EXPECT_TRUE(steps.DownloadCameraAlarmInAction(value));
        EXPECT_EQ(value, stored) << reported;
    }
    EXPECT_TRUE(steps.UploadCameraAlarmInAction(100));
    EXPECT_EQ(camera.Value(0xA0, 0x102), 100);

    // Every edge of a rectangle is sent; one refused edge fails the step once.
    camera.RefuseRegister(0x40, 0x153, 1);
    EXPECT_FALSE(steps.UploadCameraBLCArea(1, 1, 2, 3, 4));
    EXPECT_EQ(Requests(0x40, 0x154), 1);
    EXPECT_EQ(Requests(0x40, 0x155), 1);
    Pump();
    int failedLines = 0;
    for (const CString& line : lines)
        if (line.Find("upload failed.") >= 0)
            ++failedLines;
    EXPECT_EQ(failedLines, 1);
    EXPECT_EQ(image.CameraBlock(true).Mode[1].BLCArea[0], 0) << "a rectangle is never mirrored";

    // A privacy mask setting fills its own entry only.
    EXPECT_TRUE(steps.UploadCameraPrivacyMosaicAt(3, 1));
    EXPECT_EQ(image.CameraBlock(true).PrivacyMosaic[3], 1);
    EXPECT_EQ(image.CameraBlock(true).PrivacyZonePatterns, 0);

    // On the Mid camera the "Mono" action is list value 1.
    SetCamera(2, "KRM0465");
    EXPECT_TRUE(steps.UploadCameraAlarmInAction(1));
    EXPECT_EQ(camera.Value(0xA0, 0x102), 100);
    EXPECT_EQ(image.CameraBlock(true).AlarmInAction, 1);
}

TEST_F(SerialCameraRig, AWhiteBalanceRefusedWithError32ShowsTheMonochromeNotice)
{
    // The camera answers the refusal with its code 32 (colour adjustments in monochrome mode).
    device.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
        if (group == 0x20 && reg == 0x0002)
            return false;
        if (group == 0x40 && reg == 0x191) {
            reply = {message[0], message[1], 0x6F, 0x00, 0x20};
            return true;
        }
        return false;
    });
    CCameraSteps steps(image);
    // The write's own wait in real time, so the refusal arrives within it.
    platform::SetClock(nullptr);
    const bool ok = steps.UploadCameraWhiteBalance(1, 2);
    platform::SetClock(&clock);
    EXPECT_FALSE(ok);
    EXPECT_EQ(app.LastDeviceErrorCode(), 32);
    Pump();
    EXPECT_TRUE(AnyLineContains("White Balance(1) upload failed."));
    const auto dialogs = RecordedMessageDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "Color adjustments not possible in monochrome mode.");
    EXPECT_EQ(dialogs[0].kind, kMessageDialogError);
    EXPECT_EQ(dialogs[0].buttons, kMessageButtonsOk);
    EXPECT_EQ(dialogs[0].captionId, 829u);

    // During a bulk transfer only the status line is posted.
    image.m_bBulkTransferRunning = 1;
    platform::SetClock(nullptr);
    EXPECT_FALSE(steps.UploadCameraWhiteBalance(1, 2));
    platform::SetClock(&clock);
    image.m_bBulkTransferRunning = 0;
    EXPECT_EQ(RecordedMessageDialogs().size(), 1u);
}

TEST_F(SerialCameraRig, AnErrorReplyAfterTheWritesPauseIsReportedAsThatSettingsFailure)
{
    // The camera takes the white balance without answering within the write's pause ...
    device.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
        if (group == 0x20 && reg == 0x0002)
            return false;
        reply.clear();
        return group == 0x40 && reg == 0x191;  // swallowed; the rest from the table
    });
    camera.SetValue(0x40, 0x130, 2, 1);
    CCameraSteps steps(image);
    const auto onlineBefore = std::make_unique<CAMERA_SETTINGS_STRUCT>(image.CameraBlock(true));
    EXPECT_FALSE(steps.UploadCameraWhiteBalance(1, 2)) << "no answer in time: not taken for written";
    // The online block keeps what the camera is known to hold.
    EXPECT_EQ(std::memcmp(onlineBefore.get(), &image.CameraBlock(true), sizeof *onlineBefore), 0);
    // ... and refuses it later with its code 32.
    CMessageQueue* queue = session.GetMessageQueue();
    const long long droppedBefore = queue->Pairing().DroppedReplies();
    device.SendEvent(0x40, {0x01, 0x91, 0x6F, 0x00, 0x20});
    ASSERT_TRUE(device.WaitUntil([&] { return queue->Pairing().DroppedReplies() > droppedBefore; }))
        << "the refusal came and went to the write that had given up waiting";

    // The next request finds the late refusal: it is not taken for its own answer ...
    int gain = -1;
    EXPECT_TRUE(steps.DownloadCameraGain(1, gain));
    EXPECT_EQ(gain, 2);
    Pump();
    // ... but reported as the white balance's, with the notice its error code calls for.
    EXPECT_FALSE(AnyLineContains("White Balance(1) is uploaded."));
    EXPECT_TRUE(AnyLineContains("White Balance(1) upload failed."));
    // The missing answer was reported at once; the late refusal tells why.
    const auto dialogs = RecordedMessageDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs.back().text, "Color adjustments not possible in monochrome mode.");
    EXPECT_EQ(std::memcmp(onlineBefore.get(), &image.CameraBlock(true), sizeof *onlineBefore), 0);
}

TEST_F(SerialCameraRig, TheUploadsShapeFollowsTheCameraModel)
{
    struct Case
    {
        int type;
        const char* model;
        int modeSelects;    // writes of register 0x10 in each of groups 0x40 and 0x80
        int modeTransfers;  // writes of register 0x172 (Rux brackets)
        int commits;
    };
    const Case cases[] = {
        {2, "KRM0495", 3, 0, 1},    // three modes, then the common part and the commit
        {2, "KRM0335", 1, 0, 1},    // first series: mode 1 only
        {2, "KRM0465", 1, 0, 1},    // Mid camera: one record
        {9, "RUX-5085", 7, 14, 0},  // six modes and the common part as mode 7, each bracketed; no commit
        {5, "KPX-R26H", 0, 0, 0},   // a positioner without camera: nothing at all
    };
    // Nothing selected: only the frame of the transfer goes out.
    std::memset(image.SelectFlags(false), 0, kConfigSelectFlagCount);
    int selects = 0, transfers = 0, commits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SetCamera(c.type, c.model);
        EXPECT_TRUE(image.UploadAll(false));
        selects += c.modeSelects;
        transfers += c.modeTransfers;
        commits += c.commits;
        EXPECT_TRUE(device.WaitUntil([&] {
            return Requests(0x40, 0x10) == selects && Requests(0x80, 0x10) == selects &&
                   Requests(0x20, 0x172) == transfers && camera.Commits() == commits;
        })) << Requests(0x40, 0x10) << " " << Requests(0x20, 0x172) << " " << camera.Commits();
    }
    EXPECT_EQ(camera.SelectedMode(0x40), 7);
}

// A camera that refuses a motion-area setting refuses it for every area of a mode; the areas share
// the setting's caption and the mode's number, so each transfer says the setting failed once a
// mode, not once an area, while every area is still asked.
TEST_F(SerialCameraRig, ASettingOfEveryMotionAreaThatFailsIsSaidOnceAMode)
{
    struct Case
    {
        const char* name;
        int reg;              // group 0x80, + 16 x area
        bool upload;          // the offline configuration's upload (modes 1 to 3), else the active download (mode 0)
        const char* failure;  // the line's end, after the caption
    };
    const Case cases[] = {
        {"sensitivity download", 0x206, false, " download failed."},
        {"area state download", 0x201, false, " download failed."},
        {"sensitivity upload", 0x206, true, " upload failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caption = c.reg == 0x206 ? "Sensitivity" : "Area State";
        for (int area = 0; area < 4; ++area)
            for (int mode = 0; mode <= 3; ++mode)
                camera.RefuseRegister(0x80, c.reg + 16 * area, mode);
        int asked[4];
        for (int area = 0; area < 4; ++area)
            asked[area] = Requests(0x80, c.reg + 16 * area);
        lines.clear();
        if (c.upload) {
            FillOffline(image.CameraBlock(false));
            EXPECT_FALSE(image.UploadAll(true));
        } else {
            EXPECT_FALSE(image.DownloadAll(true, true));
        }
        Pump();
        const std::vector<int> modes = c.upload ? std::vector<int>{1, 2, 3} : std::vector<int>{0};
        for (int area = 0; area < 4; ++area)
            EXPECT_EQ(Requests(0x80, c.reg + 16 * area) - asked[area], int(modes.size())) << "area " << area;
        int said = 0;
        for (int mode : modes) {
            const std::string line = caption + "(" + std::to_string(mode) + ")" + c.failure;
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const CString& l) { return l.str().find(line) != std::string::npos; }), 1)
                << line << "\n" << FailedLines();
            ++said;
        }
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const CString& l) { return l.Find("failed") >= 0; }), said)
            << FailedLines();
        for (int area = 0; area < 4; ++area)
            for (int mode = 0; mode <= 3; ++mode)
                camera.SetValue(0x80, c.reg + 16 * area, 1, mode);
    }
}

TEST_F(SerialCameraRig, TheActiveDownloadNeedsTheMainWindow)
{
    app.m_hMainWnd = nullptr;
    image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = 0;
    EXPECT_FALSE(image.DownloadAll(true, true));
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::PlatformCameraFlag], 1) << "the model flags are set before the check";
    EXPECT_EQ(Requests(0x40, 0x10), 0);
    app.m_hMainWnd = &rig::g_mainWindow;
}

TEST_F(SerialCameraRig, AFailedTextDownloadKeepsTheTextItHad)
{
    CCameraSteps steps(image);
    // Camera id (0x150 of group 0x20), mode id (0x201 of group 0x40) and an OSD alarm text.
    struct Case
    {
        const char* name;
        int group;
        int reg;
        int mode;
        std::function<bool(char*, int)> download;
    };
    const Case cases[] = {
        {"camera id", 0x20, 0x150, sim::RegisterTable::kAnyMode, [&](char* b, int n) { return steps.DownloadCameraCameraId(b, n); }},
        {"mode id", 0x40, 0x201, 1, [&](char* b, int n) { return steps.DownloadCameraModeId(1, b, n); }},
        {"OSD alarm text", 0x80, 0x207, 1, [&](char* b, int n) { return steps.DownloadCameraOSDAlarmText(1, 0, b, n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[20] = "Gate 4";
        camera.RefuseRegister(c.group, c.reg, c.mode);
        EXPECT_FALSE(c.download(text, int(sizeof text)));
        EXPECT_STREQ(text, "Gate 4");
    }
    // A read that succeeds replaces the text.
    device.WithRegisters([](sim::RegisterTable& t) { t.Set(0x20, 0x150, sim::RegisterValue::FromText("CAM 7")); });
    char text[20] = "Gate 4";
    EXPECT_TRUE(steps.DownloadCameraCameraId(text, int(sizeof text)));
    EXPECT_STREQ(text, "CAM 7");
}

TEST_F(SerialCameraRig, AQuarnFileUploadsNothingItDoesNotHold)
{
    // A Quarn platform file holds neither the BLC level nor the BLC window of a mode, and of its
    // alarm text only 10 characters. Saved, loaded and uploaded with everything selected, it
    // leaves those as the camera has them, says so, and uploads what it holds.
    SetCamera(10, "KRM0620");
    for (int mode = 1; mode <= 6; ++mode) {
        camera.SetValue(0x40, 0x151, 5 + mode, mode);
        for (int e = 0; e < 4; ++e)
            camera.SetValue(0x40, 0x152 + e, 20 + 10 * e + mode, mode);
        const std::string text = "CAMERA ALARM " + std::to_string(mode);
        ASSERT_TRUE(adapter.SetOSDAlarmText(mode, 0, text.c_str()));
    }
    ASSERT_TRUE(image.SetDefaults(false));
    CAMERA_SETTINGS_STRUCT& offline = image.CameraBlock(false);
    for (int mode = 1; mode <= 6; ++mode) {
        CAMERA_MODE_STRUCT& m = offline.Mode[mode];
        m.ALCLevel = mode;
        m.BLCLevel = 2;
        for (int e = 0; e < 4; ++e)
            m.BLCArea[e] = 1 + e;
        std::strcpy(m.OSDAlarmText[0], "FILE ALARM TEXT");
    }
    const CString path(dir.path() + "/quarn.qv");
    ASSERT_TRUE(session.ConfigFile().Save(path, false)) << session.ConfigFile().LastError().c_str();
    ASSERT_TRUE(session.ConfigFile().Load(path)) << session.ConfigFile().LastError().c_str();
    EXPECT_TRUE(image.HasFileGaps());

    // Select All leaves what the file does not hold unticked.
    image.SetAllSelectFlags(true);
    for (int mode = 1; mode <= 6; ++mode)
        for (int f : {CameraSelect::BLCLevel, CameraSelect::BLCArea, CameraSelect::OSDAlarmText})
            EXPECT_EQ(image.SelectFlags(false)[CameraSelect::ModeFlag(mode, f)], 0) << mode << " " << f;
    EXPECT_EQ(image.SelectFlags(false)[CameraSelect::ModeFlag(1, CameraSelect::ALCLevel)], 1);
    // Even a flag ticked by hand does not send it.
    image.SelectFlags(false)[CameraSelect::ModeFlag(2, CameraSelect::BLCArea)] = 1;
    lines.clear();
    ASSERT_TRUE(image.UploadAll(false)) << FailedLines();
    ASSERT_TRUE(device.WaitUntil([&] { return camera.Commits() == 1; }));
    Pump();
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(camera.Value(0x40, 0x151, mode), 5 + mode) << "the BLC level stays the camera's";
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(camera.Value(0x40, 0x152 + e, mode), 20 + 10 * e + mode) << "the BLC window stays the camera's";
        EXPECT_EQ(camera.Text(0x80, 0x207, mode), "CAMERA ALARM " + std::to_string(mode))
            << "the alarm text stays the camera's";
    }
    EXPECT_EQ(Requests(0x40, 0x152), 0);
    // One line names what the file lacks, each setting once for all modes.
    EXPECT_TRUE(AnyLineContains("not in the file: BLC Level, Area Size, OSD Alarm Text."));
    EXPECT_TRUE(AnyLineContains("ALC Level(1) is uploaded."));

    // A full download fills what the file lacked: from then on all of it is uploaded again.
    ASSERT_TRUE(image.DownloadAll(true, false)) << FailedLines();
    EXPECT_FALSE(image.HasFileGaps());
    EXPECT_EQ(image.CameraBlock(false).Mode[3].BLCArea[1], 20 + 10 + 3);
}

TEST_F(SerialCameraRig, ATypeTwoFileUploadsNothingItDoesNotHold)
{
    // A type-2 file keeps the first series' mode records, which have none of the day/night extras
    // of the later models. Loaded and uploaded with everything selected onto this day/night
    // camera, it leaves the illuminator and its intensity as the camera has them, says so once,
    // and uploads what it holds.
    for (int mode = 1; mode <= 3; ++mode) {
        camera.SetValue(0x40, 0x410, 1, mode);
        camera.SetValue(0x40, 0x14B, 5 + mode, mode);
    }
    ASSERT_TRUE(image.SetDefaults(false));
    for (int mode = 1; mode <= 3; ++mode) {
        CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[mode];
        m.ALCLevel = 10 + mode;
        m.Illuminator = 0;
        m.IlluminatorIntensity = 2;
    }
    const CString path(dir.path() + "/type2.qv");
    ASSERT_TRUE(session.ConfigFile().Save(path, false)) << session.ConfigFile().LastError().c_str();
    ASSERT_TRUE(session.ConfigFile().Load(path)) << session.ConfigFile().LastError().c_str();
    EXPECT_TRUE(image.IsFileGap(CameraSelect::ModeFlag(1, CameraSelect::Illuminator)));
    EXPECT_FALSE(image.IsFileGap(CameraSelect::ModeFlag(1, CameraSelect::ALCLevel)));

    image.SetAllSelectFlags(true);
    lines.clear();
    ASSERT_TRUE(image.UploadAll(false)) << FailedLines();
    ASSERT_TRUE(device.WaitUntil([&] { return camera.Commits() == 1; }));
    Pump();
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(camera.Value(0x40, 0x410, mode), 1) << "the illuminator stays the camera's";
        EXPECT_EQ(camera.Value(0x40, 0x14B, mode), 5 + mode) << "its intensity stays the camera's";
        EXPECT_EQ(camera.Value(0x40, 0x100, mode), 10 + mode) << "the ALC level is the file's";
    }
    EXPECT_EQ(Requests(0x40, 0x410), 0);
    EXPECT_EQ(Requests(0x40, 0x14B), 0);
    int named = 0;
    for (const CString& line : lines)
        if (line.Find("not in the file: ") >= 0) {
            ++named;
            EXPECT_GE(line.Find("Illuminator,"), 0) << line.c_str();
            EXPECT_GE(line.Find("Illuminator Intensity"), 0) << line.c_str();
        }
    EXPECT_EQ(named, 1);
}

// The camera keeps the mode selections of its camera and motion groups apart, and its alarm texts
// (in the motion group) belong to the mode selected in the camera group. A page's alarm text of a
// mode lands in that mode and reads back from it, whatever either group had selected before; the
// motion group's own settings still follow its selection.
TEST_F(SerialCameraRig, EachModeSelectionGoesToTheGroupThatAddressesItsRegister)
{
    CCameraSteps steps(image);
    // Both groups left in other modes, and not the same one.
    ASSERT_TRUE(adapter.SelectMode(1, 0x40));
    ASSERT_TRUE(adapter.SelectMode(5, 0x80));
    for (int mode = 1; mode <= 6; ++mode)
        camera.SetValue(0x80, 0x206, 10 + mode, mode);

    struct Case
    {
        const char* what;
        int mode;
        int area;
        const char* text;
    };
    const Case cases[] = {
        {"area 1 of mode 3", 3, 0, "GATE THREE"},
        {"area 2 of mode 3", 3, 1, "DOOR THREE"},
        {"area 1 of mode 6", 6, 0, "GATE SIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t from = device.Executed().size();
        ASSERT_TRUE(steps.UploadCameraOSDAlarmText(c.mode, c.area, c.text));
        EXPECT_EQ(camera.Text(0x80, 0x207 + 16 * c.area, c.mode), c.text);
        // The mode went to the camera group, right before the text.
        const auto executed = device.Executed();
        ASSERT_GE(executed.size(), from + 2);
        const auto& select = executed[executed.size() - 2];
        EXPECT_EQ(select.group, 0x40);
        EXPECT_EQ(select.message, (std::vector<BYTE>{0x00, 0x10, 0x02, 0x00, BYTE(c.mode)}));
        EXPECT_EQ(executed.back().group, 0x80);
        EXPECT_EQ(camera.SelectedMode(0x40), c.mode);

        // Read back from its mode after both groups moved on.
        ASSERT_TRUE(adapter.SelectMode(2, 0x40));
        ASSERT_TRUE(adapter.SelectMode(4, 0x80));
        char text[20] = {};
        ASSERT_TRUE(steps.DownloadCameraOSDAlarmText(c.mode, c.area, text, int(sizeof text)));
        EXPECT_EQ(std::string(text).substr(0, std::strlen(c.text)), c.text);
    }
    // No other mode took a text.
    for (int mode : {1, 2, 4, 5})
        EXPECT_EQ(camera.Text(0x80, 0x207, mode), "") << mode;

    // The motion sensitivity of a mode is read through the motion group's selection.
    int sensitivity = 0;
    ASSERT_TRUE(adapter.SelectMode(3, 0x40));
    ASSERT_TRUE(adapter.GetVMDSensitivity(6, 0, &sensitivity));
    EXPECT_EQ(sensitivity, 16);
    EXPECT_EQ(camera.SelectedMode(0x80), 6);
    EXPECT_EQ(camera.SelectedMode(0x40), 3);
}
