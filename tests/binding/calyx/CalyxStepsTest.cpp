// The Calyx steps against the simulated Calyx at the message queue: the model gates, where a
// successful upload lands for a type-4 device and for a Plexa, the failure notice by device error,
// four-register steps with a failing register, and texts that never overrun their fields.
#include "adapters/CalyxAdapter.h"
#include "tests/support/TestServices.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/calyx/CalyxTransfers.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/sim/CalyxErrorReplies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the Calyx upload and download steps against a simulated device and checks four results: the
// requests sent, the value stored in the image, the status lines and the dialogs. A step's
// requests go through the session's message queue to the responder pump, which answers from the
// simulated device behind a layer that can inject an error for a register. Status lines are
// posted, so a test has to call Pump before it reads them, while requests, stored values and
// dialogs can be checked as soon as the step returns. The final test checks the settings table
// itself, without a device.
int g_mainWindow;

// Returns false for an id it doesn't list, so only the captions given here resolve to a text.
bool lookupString(UINT id, CString& out)
{
    static const std::map<UINT, const char*> texts = {
        {381, "Mode ID"}, {2136, "ALC Level"}, {2137, "Peak Average"}, {2151, "Gain"}, {2154, "Max Gain"},
        {2198, "White Balance"}, {2213, "Area Size"}, {2233, "Camera ID"}, {746, "is uploaded."},
        {747, "is downloaded."}, {748, "upload failed."}, {749, "download failed."},
    };
    const auto it = texts.find(id);
    if (it == texts.end())
        return false;
    out = it->second;
    return true;
}

// Each test starts with a connected type-4 device of an advanced model, in online view. Tests for
// the Plexa switch over with UseDevice(8, ...).
class CalyxStepsTest : public ::testing::Test
{
protected:
    CalyxStepsTest() : scope(clock), queue(*session.GetMessageQueue())
    {
        SetStringTableLookup(lookupString);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.m_hMainWnd = &g_mainWindow;
        // Lines reach this vector only while the application pumps its messages.
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        app.ClearRecordedMessageDialogs();
        queue.SetLinkProbe([] { return true; });
        // The pump answers through the fault layer, not through the device directly, so an error
        // set in faults takes the place of the device's own reply.
        pump = std::make_unique<sim::ResponderPump>(queue, faults);
        clock.Attach(pump.get());
        auto owned = std::make_unique<CCalyxAdapter>(&queue, &session);
        adapter = owned.get();
        session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::move(owned));
        RegisterCalyxBinding(image.Registry());  // the failure notice comes through the family registration
        image.SetHost(&host);
        UseDevice(4, "KRM147X");
    }
    ~CalyxStepsTest() override
    {
        // The clock holds a plain pointer to the pump, so it is detached before the pump is
        // destroyed. The string lookup is reset as well, because it is set through a free function
        // and would otherwise outlast the fixture.
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
        SetStringTableLookup(nullptr);
    }

    // The connected device and the offline configuration, in view.
    void UseDevice(int type, const char* model)
    {
        for (bool online : {true, false}) {
            session.Identity(online).deviceType = type;
            session.Identity(online).model = model;
        }
        // Connected and in online view is the state in which a failed step may open its dialog; a
        // test of the offline view changes it afterwards.
        session.SetConnectionState(1);
        session.SetCurrentViewOnline(true);
        image.Online().Identity.DeviceType = type;
        image.Offline().Header.DeviceType = type;
    }

    void Pump()
    {
        // Runs until nothing is pending, so lines posted by a handler during the pumping are
        // delivered too.
        while (app.PumpPending()) {
        }
    }

    // The setting registers sent (group, register), mode selections left out.
    std::vector<std::pair<int, int>> SettingRequests() const
    {
        // Mode selections are sent by the adapter on its own account before a per-mode setting.
        // Leaving them out lets a test list just the registers that the step itself addresses.
        std::vector<std::pair<int, int>> out;
        for (const sim::WireRecord& m : pump->Sent())
            if (m.Register() != CCalyxAdapter::kRegModeSelect)
                out.emplace_back(m.group, m.Register());
        return out;
    }

    bool AnyLineContains(const char* text) const
    {
        // Looks for a part of the line, since the text comes with a prefix that the callers don't
        // repeat.
        for (const CString& line : lines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    // The order of the members matters. The session is built from the application's services, the
    // queue is a reference into the session, the fault layer wraps the device, and the steps work
    // on the image. Each needs those above it at construction, and destruction runs the other way.
    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    sim::CalyxDevice device;
    sim::CalyxErrorReplies faults{device};
    std::unique_ptr<sim::ResponderPump> pump;
    CCalyxAdapter* adapter = nullptr;
    CSessionImageHost host{session};
    CConfigImage image{&session};
    CCalyxSteps steps{image};
    std::vector<CString> lines;
};

TEST_F(CalyxStepsTest, TheBasicModelGateSkipsTheAdvancedSettingsWithoutARequest)
{
    image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = 1;  // basic model
    // The wide dynamic range gate is open, so the skips below can come only from the basic-model
    // flag.
    image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = 1;
    EXPECT_TRUE(steps.UploadCalyxPeakAverage(5, 0));
    EXPECT_TRUE(steps.UploadCalyxMaxGain(5, 0));
    // A gated download reports success and leaves the caller's variable alone, so a caller can't
    // tell from the result whether a value was read. The 77 shows that nothing was written.
    int value = 77;
    EXPECT_TRUE(steps.DownloadCalyxBlackLevel(&value, 0));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(SettingRequests().empty());

    // ALC level and gain exist on the basic model too. Both go out, in the order of the calls, and
    // the level is stored with its sign.
    EXPECT_TRUE(steps.UploadCalyxALCLevel(-3, 0));
    EXPECT_TRUE(steps.UploadCalyxGain(2, 0));
    const std::vector<std::pair<int, int>> sent = {{0x40, 0x100}, {0x40, 0x130}};
    EXPECT_EQ(SettingRequests(), sent);
    EXPECT_EQ(CalyxBlock(image, true).ALCLevel, -3);
    // The gated upload of 5 returned true but stored nothing.
    EXPECT_EQ(CalyxBlock(image, true).PeakAverage, 0);
}

TEST_F(CalyxStepsTest, WithoutAWideDynamicRangeModelTheDayNightStepsSendNothing)
{
    image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = 0;
    using Up = bool (CCalyxSteps::*)(int, int);
    // These five share one signature, value and then mode, so a single member pointer type can run
    // them all. With the flag at 0 each one returns true without a request.
    for (Up step : {&CCalyxSteps::UploadCalyxDayNightColor, &CCalyxSteps::UploadCalyxDayNightSwitchLevel,
                    &CCalyxSteps::UploadCalyxDayNightPriority, &CCalyxSteps::UploadCalyxDayNightIRContrast,
                    &CCalyxSteps::UploadCalyxDayNightMonoBurst})
        EXPECT_TRUE((steps.*step)(1, 0));
    EXPECT_TRUE(SettingRequests().empty());

    // Same step, with only the flag changed: now one request goes out and the value is stored.
    image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = 1;
    EXPECT_TRUE(steps.UploadCalyxDayNightColor(2, 0));
    EXPECT_EQ(SettingRequests().size(), 1u);
    EXPECT_EQ(CalyxBlock(image, true).DayNightColor, 2);
}

TEST_F(CalyxStepsTest, UploadsLandInTheTypeFourBlockOrInTheModeRecordOfTheCurrentPlexaBlock)
{
    // Type 4: the online block.
    ASSERT_TRUE(steps.UploadCalyxMaxGain(12, 3));
    EXPECT_EQ(CalyxBlock(image, true).MaxGain, 12);

    // Plexa in view, the offline image current: per-mode fields go to the mode's record, common
    // ones to the common part, the type-4 fields stay.
    UseDevice(8, "ORVIN_DN");
    // The view stays online while the offline image becomes current. This separates the two and
    // shows that a Plexa upload is stored in the current image.
    image.PointCurrentAt(false);
    // The type-4 upload above left 12 here. Back at zero, the field shows at the end whether a
    // Plexa upload touched it.
    CalyxBlock(image, true).MaxGain = 0;
    struct Case
    {
        const char* what;
        std::function<bool()> step;
        std::function<int()> stored;
        int expected;
    };
    // A reference, so the lambdas below read the block as it is after their step has run, not as
    // it was when the table was built.
    PLEXA_SETTINGS_STRUCT& plexa = PlexaBlock(image, false);
    // The argument order varies between steps: most rows pass value and mode, CopyMode passes the
    // mode first and then the value, VMDSensitivity passes area, value, mode. Areas and masks
    // count from zero, so index 1 is area 2 and index 3 is mask 4.
    const Case cases[] = {
        {"MaxGain mode 3", [&] { return steps.UploadCalyxMaxGain(31, 3); }, [&] { return plexa.Mode[3].MaxGain; }, 31},
        {"FixedGain mode 2", [&] { return steps.UploadCalyxFixedGain(22, 2); }, [&] { return plexa.Mode[2].FixedGain; }, 22},
        {"HoldRedPaint mode 2", [&] { return steps.UploadCalyxHoldRedPaint(-7, 2); }, [&] { return plexa.Mode[2].HoldRedPaint; }, -7},
        {"HoldBluePaint mode 2", [&] { return steps.UploadCalyxHoldBluePaint(9, 2); }, [&] { return plexa.Mode[2].HoldBluePaint; }, 9},
        {"VMDSensitivity area 2 mode 5", [&] { return steps.UploadCalyxVMDSensitivity(1, 4, 5); }, [&] { return plexa.Mode[5].VMDSensitivity[1]; }, 4},
        {"CopyMode of mode 6", [&] { return steps.UploadCalyxCopyMode(6, 3); }, [&] { return plexa.Mode[6].CopyMode; }, 3},
        {"OSDFeedback", [&] { return steps.UploadCalyxOSDFeedback(1); }, [&] { return plexa.Common.OSDFeedback; }, 1},
        {"PrivacyMask 4", [&] { return steps.UploadCalyxPrivacyMask(1, 3); }, [&] { return plexa.Common.PrivacyMask[3]; }, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.step()) << c.what;
        EXPECT_EQ(c.stored(), c.expected) << c.what;
    }
    EXPECT_EQ(PlexaBlock(image, true).Mode[3].MaxGain, 0) << "the online image was not current";
    EXPECT_EQ(CalyxBlock(image, true).MaxGain, 0);
    // The device took MaxGain in mode 3, selected by the adapter.
    EXPECT_EQ(device.Value(0x40, 0x132, 3), 31);
}

TEST_F(CalyxStepsTest, ARefusedWriteShowsTheNoticeOfItsDeviceError)
{
    // The notice depends on register and error together. Error 32 means monochrome mode for the
    // white balance and a missing synchronization for the vertical phase, while the ALC level has
    // no notice for it and shows its status line. Error 33 gives the same menu notice for white
    // balance and gain.
    struct Case
    {
        const char* what;
        int reg;
        int error;
        std::function<bool()> step;
        const char* notice;  // nullptr: the status line itself
    };
    const Case cases[] = {
        {"white balance, 32", 0x191, 32, [&] { return steps.UploadCalyxWhiteBalance(1, 0); },
         "Color adjustments not possible in monochrome mode."},
        {"white balance, 33", 0x191, 33, [&] { return steps.UploadCalyxWhiteBalance(1, 0); },
         "Cannot execute command because OSD menu is open."},
        {"gain, 33", 0x130, 33, [&] { return steps.UploadCalyxGain(1, 0); },
         "Cannot execute command because OSD menu is open."},
        {"vertical phase, 32", 0x1A1, 32, [&] { return steps.UploadCalyxVerticalPhase(3); },
         "Phase adjustment only possible if camera is synchronized."},
        {"ALC level, 32", 0x100, 32, [&] { return steps.UploadCalyxALCLevel(1, 0); }, nullptr},
    };
    for (const Case& c : cases) {
        app.ClearRecordedMessageDialogs();
        // The fault is set for this one register and taken back with 0 right after the step, so it
        // can't fail a later row.
        faults.SetError(0x40, c.reg, c.error);
        EXPECT_FALSE(c.step()) << c.what;
        faults.SetError(0x40, c.reg, 0);
        const auto dialogs = app.RecordedMessageDialogs();
        // ASSERT, because the lines below read the first dialog and there must be one.
        ASSERT_EQ(dialogs.size(), 1u) << c.what;
        EXPECT_EQ(dialogs[0].kind, kMessageDialogError);
        EXPECT_EQ(dialogs[0].captionId, 829u);
        if (c.notice)
            EXPECT_EQ(dialogs[0].text, CString(c.notice)) << c.what;
        else
            EXPECT_GE(dialogs[0].text.Find("ALC Level upload failed."), 0) << c.what;
    }
    EXPECT_EQ(CalyxBlock(image, true).WhiteBalance, 0) << "a failed upload stores nothing";

    // During a bulk transfer no dialog opens, the status line is still posted.
    app.ClearRecordedMessageDialogs();
    lines.clear();
    image.SetReportsStepSuccesses(false);
    image.m_bBulkTransferRunning = 1;
    // This fault stays set to the end of the test, so the upload in offline view below fails for
    // the same reason and only the dialog rule differs.
    faults.SetError(0x40, 0x191, 32);
    EXPECT_FALSE(steps.UploadCalyxWhiteBalance(1, 0));
    image.m_bBulkTransferRunning = 0;
    // The line was posted during the bulk transfer but arrives only now, after the flag is back at
    // 0.
    Pump();
    EXPECT_TRUE(app.RecordedMessageDialogs().empty());
    EXPECT_TRUE(AnyLineContains("White Balance upload failed."));
    image.SetReportsStepSuccesses(true);

    // Nor while the session shows the offline configuration.
    session.SetCurrentViewOnline(false);
    EXPECT_FALSE(steps.UploadCalyxWhiteBalance(1, 0));
    EXPECT_TRUE(app.RecordedMessageDialogs().empty());
}

TEST_F(CalyxStepsTest, FourRegisterStepsSendEveryRegisterAndFailWhenOneFailed)
{
    // Only the second of the four registers fails. The step still sends the third and fourth, so
    // after a false result the device holds a mix: 10, 30 and 40 are new, and the second edge was
    // refused.
    faults.SetError(0x40, 0x153, 5);
    const int edges[4] = {10, 20, 30, 40};
    EXPECT_FALSE(steps.UploadCalyxBLCArea(edges, 0));
    EXPECT_EQ(device.Value(0x40, 0x152), 10);
    EXPECT_EQ(device.Value(0x40, 0x154), 30);
    EXPECT_EQ(device.Value(0x40, 0x155), 40);
    const std::vector<std::pair<int, int>> sent = {{0x40, 0x152}, {0x40, 0x153}, {0x40, 0x154}, {0x40, 0x155}};
    EXPECT_EQ(SettingRequests(), sent);

    // A read that fails leaves the caller's values as they were.
    int read[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(steps.DownloadCalyxBLCArea(read, 0));
    EXPECT_EQ(read[0], -1);
    EXPECT_EQ(read[3], -1);

    faults.SetError(0x40, 0x153, 0);
    // Four different values, so that swapped corners would show in the comparison.
    const int corners[4] = {1, 2, 3, 4};
    ASSERT_TRUE(steps.UploadCalyxPrivacyMaskPosition(corners, 2));
    int back[4] = {};
    ASSERT_TRUE(steps.DownloadCalyxPrivacyMaskPosition(back, 2));
    EXPECT_EQ(std::memcmp(back, corners, sizeof back), 0);
    // Each mask has its registers 16 apart: the first corner of mask 0 is at 0x301, so for mask 2
    // it is 0x301 + 32 = 0x321.
    EXPECT_EQ(device.Value(0x40, 0x301 + 32), 1);
}

TEST_F(CalyxStepsTest, ModeNameStepsReportTheModeNumber)
{
    UseDevice(8, "ORVIN_DN");
    // The text is put into mode 4 only, so the download finds it only if that mode was selected
    // before the read.
    device.SetText(0x40, 0x201, "NIGHT", 4);
    char name[CCalyxSteps::kModeIdBuffer] = {};
    ASSERT_TRUE(steps.DownloadCalyxModeId(4, name));
    EXPECT_STREQ(name, "NIGHT");
    // Without this the line would still be waiting in the message queue.
    Pump();
    EXPECT_TRUE(AnyLineContains("Mode ID(4) is downloaded."));
    ASSERT_TRUE(steps.UploadCalyxCurrentMode(2));
    EXPECT_EQ(device.Value(0x40, 0x200), 2);
}

TEST_F(CalyxStepsTest, TextUploadsNeverCopyMoreThanTheirFieldHolds)
{
    UseDevice(8, "ORVIN_DN");
    image.PointCurrentAt(true);
    PlexaModeRecord& rec = PlexaBlock(image, true).Mode[1];
    // A marker in the field behind the name. A copy that ran past the name would change it.
    rec.CopyMode = 0x5A5A5A5A;
    ASSERT_TRUE(steps.UploadCalyxModeId("A MODE NAME FAR TOO LONG", 1));
    EXPECT_STREQ(rec.ModeName, "A MODE NAME");  // 11 characters and the zero
    EXPECT_EQ(rec.CopyMode, 0x5A5A5A5A) << "the next field is untouched";
    EXPECT_EQ(device.Text(0x40, 0x201, 1), "A MODE NAME") << "the device holds what the image holds";

    PlexaCommon& common = PlexaBlock(image, true).Common;
    common.CameraIdPosition = 0x11111111;
    ASSERT_TRUE(steps.UploadCalyxCameraId("CAMERA AT THE NORTH GATE"));
    // The field has 20 bytes: 19 characters and the zero. The text is cut after "NORTH".
    EXPECT_STREQ(common.CameraId, "CAMERA AT THE NORTH");
    EXPECT_EQ(common.CameraIdPosition, 0x11111111);

    // A source field without its zero is read no further than its end.
    std::memset(common.CameraId, 'Z', sizeof common.CameraId);
    // The source is the very field the step stores to, and it has no zero in any of its 20 bytes.
    // The device receives 19 characters, the last byte being kept for the zero.
    ASSERT_TRUE(steps.UploadCalyxCameraId(common.CameraId));
    EXPECT_EQ(device.Text(0x20, 0x150), std::string(19, 'Z'));

    // A type-4 block. Texts are the device's code-page bytes: "Ü" is one byte (DC), so the
    // field's 19 bytes hold 19 characters.
    UseDevice(4, "KRM147X");
    CALYX_SETTINGS_STRUCT& calyx = CalyxBlock(image, true);
    calyx.CameraIdPosition = 7;
    // The literal is split after \xDC because the D that follows is a hex digit and would be read
    // as part of the escape. The whole text has 20 bytes, one too many, so the final R is lost.
    ASSERT_TRUE(steps.UploadCalyxCameraId("EINGANG S\xDC" "D HAUPTTOR"));
    EXPECT_STREQ(calyx.CameraId, "EINGANG S\xDC" "D HAUPTTO");
    EXPECT_EQ(calyx.CameraIdPosition, 7);
    ASSERT_TRUE(steps.UploadCalyxCameraId("123456789012345678\xDC"));
    EXPECT_STREQ(calyx.CameraId, "123456789012345678\xDC") << "exactly as long as the field allows";
}

// Every caption as its number, so a line shows which caption it names.
bool captionNumber(UINT id, CString& out)
{
    // Accepts every id, so a caption missing from a text list can't hide: the number itself
    // appears in the line.
    out.Format("<%u>", id);
    return true;
}

TEST_F(CalyxStepsTest, TheStepsOfTheTextWindowAreaMaskAndModeRowsReportTheirCaptionAndDeviceType)
{
    // Replaces the lookup for this test only; the fixture sets its own again for the next one.
    SetStringTableLookup(captionNumber);
    UseDevice(8, "ORVIN_DN");
    image.PointCurrentAt(true);
    // The rows share these variables and run in the order of the table. A download writes its
    // result over them, and a later row then works with that.
    char text[CCalyxSteps::kCameraIdBuffer] = {};
    int value = 0;
    int edges[4] = {1, 2, 3, 4};
    struct Case
    {
        // The result and the requests are those of an advanced model. Where the gate applies, the
        // loop expects true, no request and no line instead.
        const char* what;
        std::function<bool()> step;
        bool result;
        std::vector<std::pair<int, int>> requests;  // of the settings, as SettingRequests
        bool gatedOnTheBasicModel;                  // sends and reports nothing on a basic model
        const char* line;                           // the status line it posts (nullptr: none)
    };
    // A line is built from the device caption, the setting's caption and the outcome: 746
    // uploaded, 747 downloaded, 748 upload failed. Indexed registers follow from the arguments:
    // mask 2 is 0x320, area state 2 is 0x221, and the position of mask 1 starts at 0x311. A bad
    // index or a missing text buffer fails without a line, but a window without edges fails with
    // one.
    const Case cases[] = {
        {"mode name up", [&] { return steps.UploadCalyxModeId("DAY", 2); }, true,
         {{0x40, 0x201}}, false, "<2470>: <381>(2) <746>"},
        {"mode name down", [&] { return steps.DownloadCalyxModeId(2, text); }, true,
         {{0x40, 0x201}}, false, "<2470>: <381>(2) <747>"},
        {"mode name into no buffer", [&] { return steps.DownloadCalyxModeId(2, nullptr, 0); }, false,
         {}, false, nullptr},
        {"camera name up", [&] { return steps.UploadCalyxCameraId("GATE"); }, true,
         {{0x20, 0x150}}, true, "<2470>: <2233> <746>"},
        {"camera name down", [&] { return steps.DownloadCalyxCameraId(text); }, true,
         {{0x20, 0x150}}, true, "<2470>: <2233> <747>"},
        {"alarm text up", [&] { return steps.UploadCalyxOSDAlarmText(1, "DOOR", 3); }, true,
         {{0x80, 0x217}}, false, "<2470>: <2516> <746>"},
        {"alarm text down", [&] { return steps.DownloadCalyxOSDAlarmText(1, text, 3); }, true,
         {{0x80, 0x217}}, false, "<2470>: <2516> <747>"},
        {"alarm text of no area", [&] { return steps.UploadCalyxOSDAlarmText(4, "DOOR", 3); }, false,
         {}, false, nullptr},
        {"area state up", [&] { return steps.UploadCalyxVMDAreaState(2, 1, 3); }, true,
         {{0x80, 0x221}}, true, "<2470>: <2219> <746>"},
        {"area state down", [&] { return steps.DownloadCalyxVMDAreaState(2, &value, 3); }, true,
         {{0x80, 0x221}}, true, "<2470>: <2219> <747>"},
        {"area state of no area", [&] { return steps.DownloadCalyxVMDAreaState(-1, &value, 3); }, false,
         {}, true, nullptr},
        {"area sensitivity up", [&] { return steps.UploadCalyxVMDSensitivity(0, 5, 3); }, true,
         {{0x80, 0x206}}, false, "<2470>: <2222> <746>"},
        {"area sensitivity down", [&] { return steps.DownloadCalyxVMDSensitivity(0, &value, 3); }, true,
         {{0x80, 0x206}},
         false, "<2470>: <2222> <747>"},
        {"mask up", [&] { return steps.UploadCalyxPrivacyMask(1, 2); }, true,
         {{0x40, 0x320}}, false, "<2470>: <2538> <746>"},
        {"mask down", [&] { return steps.DownloadCalyxPrivacyMask(&value, 2); }, true,
         {{0x40, 0x320}}, false, "<2470>: <2538> <747>"},
        {"mask of no mask", [&] { return steps.UploadCalyxPrivacyMask(1, 4); }, false, {}, false, nullptr},
        {"window up", [&] { return steps.UploadCalyxBLCArea(edges, 3); }, true,
         {{0x40, 0x152}, {0x40, 0x153}, {0x40, 0x154}, {0x40, 0x155}}, true, "<2470>: <2213> <746>"},
        {"window down", [&] { return steps.DownloadCalyxBLCArea(edges, 3); }, true,
         {{0x40, 0x152}, {0x40, 0x153}, {0x40, 0x154}, {0x40, 0x155}}, true, "<2470>: <2213> <747>"},
        {"window without edges", [&] { return steps.UploadCalyxBLCArea(nullptr, 3); }, false,
         {}, true, "<2470>: <2213> <748>"},
        {"area up", [&] { return steps.UploadCalyxVMDArea(1, edges, 3); }, true,
         {{0x80, 0x212}, {0x80, 0x213}, {0x80, 0x214}, {0x80, 0x215}}, false, "<2470>: <2224> <746>"},
        {"area down", [&] { return steps.DownloadCalyxVMDArea(1, edges, 3); }, true,
         {{0x80, 0x212}, {0x80, 0x213}, {0x80, 0x214}, {0x80, 0x215}}, false, "<2470>: <2224> <747>"},
        {"mask position up", [&] { return steps.UploadCalyxPrivacyMaskPosition(edges, 1); }, true,
         {{0x40, 0x311}, {0x40, 0x312}, {0x40, 0x313}, {0x40, 0x314}}, false, "<2470>: <2540> <746>"},
        {"mask position down", [&] { return steps.DownloadCalyxPrivacyMaskPosition(edges, 1); }, true,
         {{0x40, 0x311}, {0x40, 0x312}, {0x40, 0x313}, {0x40, 0x314}}, false, "<2470>: <2540> <747>"},
        {"copy of a mode", [&] { return steps.UploadCalyxCopyMode(3, 1); }, true,
         {{0x40, 0x202}}, false, "<2470>: <2488> <746>"},
        {"current mode", [&] { return steps.UploadCalyxCurrentMode(3); }, true,
         {{0x40, 0x200}}, false, "<2470>: <661> <746>"},
    };
    for (bool basic : {false, true}) {
        // The gate reads this flag and not the model name, so the Plexa set above serves for both
        // passes.
        image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = basic ? 1 : 0;
        for (const Case& c : cases) {
            pump->ClearSent();
            // Pumped before the lines are cleared, so that a line still waiting is dropped here
            // and not counted for this row.
            Pump();
            lines.clear();
            const bool gated = basic && c.gatedOnTheBasicModel;
            // The gate comes before the check of the arguments. On a basic model even area -1 or a
            // window without edges returns true, though both fail on an advanced one.
            EXPECT_EQ(c.step(), gated || c.result) << c.what;
            const std::vector<std::pair<int, int>> requests = gated ? std::vector<std::pair<int, int>>() : c.requests;
            EXPECT_EQ(SettingRequests(), requests) << c.what;
            Pump();
            std::vector<std::string> posted;
            // Taken by value, because TrimRight changes the string. Trailing blanks are not part
            // of the comparison.
            for (CString line : lines) {
                line.TrimRight();
                posted.emplace_back(line.c_str());
            }
            // The whole list is compared, so a second line or an unexpected one fails as well as a
            // missing one.
            const std::vector<std::string> expected =
                c.line && !gated ? std::vector<std::string>{c.line} : std::vector<std::string>();
            EXPECT_EQ(posted, expected) << c.what;
        }
    }
}

} // namespace

// The table is the one description of every plain Calyx setting: each row with a step has both
// operations and a register no other row has, and a block (or the Plexa's) to keep its value in.
TEST(CalyxSettingsTable, EveryStepRowHasItsOperationsItsOwnRegisterAndAPlaceToStore)
{
    // Group and register together form the key; the same register number in two groups is no
    // conflict.
    std::set<std::pair<int, int>> registers;
    for (std::size_t i = 0; i < std::size(calyx::kSettings); ++i) {
        // The settings, the register names and the Plexa fields are parallel tables that share
        // this index. A row added or moved in one has to be added or moved in the others; the name
        // comparison shows a shift between the first two.
        const CalyxRecord& r = calyx::kSettings[i];
        EXPECT_STREQ(r.key, kCalyxRegisters[i].name);
        // insert reports false in second when the pair is already there, which names the later of
        // two rows with the same register.
        EXPECT_TRUE(registers.insert({r.reg.group, r.reg.reg}).second) << r.key << ": register used twice";
        // Caption 0 marks a register without a step. Such a row must be empty throughout, with no
        // operations and no field in either block, and the checks below don't apply to it.
        if (r.caption == 0) {
            EXPECT_FALSE(r.set || r.get || r.field || calyx::kPlexaFields[i]) << r.key << ": no step, nothing to store";
            continue;
        }
        EXPECT_TRUE(r.set && r.get) << r.key;
        EXPECT_TRUE(r.field || calyx::kPlexaFields[i]) << r.key << ": stored nowhere";
        // A select index of 0 or more and a type-4 field come together or not at all. A setting
        // kept only in the Plexa block has a negative one.
        EXPECT_EQ(r.select >= 0, r.field != nullptr) << r.key << ": the Select flag is the type-4 block's";
    }
}
