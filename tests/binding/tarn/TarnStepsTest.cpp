// The Tarn setting steps end to end: configuration image -> Tarn adapter -> message queue ->
// RS-232 transport -> pseudo-terminal -> simulated Tarn dome, and back.
#include "TarnDomeRig.h"

#include <algorithm>

namespace {

using tarnrig::TarnDomeRig;

// The log view shows each status line followed by a blank, which the comparison leaves out.
bool EndsWith(CString line, const char* tail)
{
    line.TrimRight();
    const CString t(tail);
    return line.GetLength() >= t.GetLength() && line.Right(t.GetLength()) == t;
}

int CountEndingWith(const std::vector<CString>& lines, const char* tail)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const CString& l) { return EndsWith(l, tail); }));
}

// The 16-bit value of a write request (register, type 2, value high, value low).
int WrittenWord(const sim::VexolDevice::Request& r)
{
    return r.message.size() >= 5 && r.message[2] == 0x02 ? (r.message[3] << 8) | r.message[4] : -1;
}

TEST_F(TarnDomeRig, UploadingWhiteBalanceWritesItsRegisterReportsAndMirrorsTheOnlineBlock)
{
    CTarnSteps steps(image);
    image.PointCurrentAt(false);  // the page edits the offline configuration: the device's image still follows
    ASSERT_TRUE(steps.UploadTarnWhiteBalance(3));

    const auto writes = RequestsTo(0x40, 0x191);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].message, (std::vector<BYTE>{0x01, 0x91, 0x02, 0x00, 0x03}));
    EXPECT_EQ(dome.Value(0x40, 0x191), 3);
    EXPECT_EQ(Online().WhiteBalance, 3);
    EXPECT_EQ(image.SettingsArea(false).Tarn.WhiteBalance, 0);
    std::vector<CString> posted = TakeLines();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(EndsWith(posted[0], ": White Balance is uploaded.")) << posted[0].c_str();

    // A download hands the device's value to the caller only.
    dome.SetValue(0x40, 0x191, 5);
    int value = -1;
    ASSERT_TRUE(steps.DownloadTarnWhiteBalance(&value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Online().WhiteBalance, 3);
    posted = TakeLines();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(EndsWith(posted[0], ": White Balance is downloaded.")) << posted[0].c_str();

    // With the step messages off a success is not posted.
    image.SetReportsStepSuccesses(false);
    ASSERT_TRUE(steps.UploadTarnWhiteBalance(4));
    EXPECT_EQ(Online().WhiteBalance, 4);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(RecordedMessageDialogs().empty());
}

TEST_F(TarnDomeRig, ASettingSwitchedOffIsSkippedAndAMissingRowIsTransferred)
{
    CTarnSteps steps(image);
    Online().Sharpness = 6;

    // "Sharpness" has State 0 for this model: nothing is sent, stored or posted.
    EXPECT_TRUE(steps.UploadTarnSharpness(9));
    int value = -1;
    EXPECT_TRUE(steps.DownloadTarnSharpness(&value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(RequestsTo(0x40, 0x1E0).empty());
    EXPECT_EQ(Online().Sharpness, 6);
    EXPECT_TRUE(TakeLines().empty());

    // "GainControl" has no row: it is transferred.
    EXPECT_TRUE(steps.UploadTarnGainControl(2));
    EXPECT_EQ(dome.Value(0x40, 0x130), 2);
    EXPECT_EQ(Online().GainControl, 2);
    EXPECT_EQ(TakeLines().size(), 1u);

    // The noise reduction has no setting name: it runs although the table switches it off.
    EXPECT_TRUE(steps.UploadTarnNoiseReductionMode(2));
    EXPECT_EQ(dome.NoiseReduction(0x280), 2);
    EXPECT_EQ(Online().NoiseReductionMode, 2);
    dome.SetNoiseReduction(0x281, 4);
    EXPECT_TRUE(steps.DownloadTarnNoiseReductionLevel(&value));
    EXPECT_EQ(value, 4);
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "Noise Reduction Mode is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, "Noise Reduction Level is downloaded."), 1);

    // A model without a configuration table: every step is transferred.
    SetDome(3, "Tn_no_table");
    EXPECT_TRUE(steps.UploadTarnSharpness(9));
    EXPECT_EQ(dome.Value(0x40, 0x1E0), 9);
    EXPECT_EQ(Online().Sharpness, 9);
}

TEST_F(TarnDomeRig, AnErrorReplyFailsTheStepAndIsPostedWhateverMsgSettingsSays)
{
    image.SetReportsStepSuccesses(false);
    dome.RefuseRegister(0x40, 0x191);
    CTarnSteps steps(image);
    Online().WhiteBalance = 1;

    EXPECT_FALSE(steps.UploadTarnWhiteBalance(3));
    EXPECT_EQ(RequestsTo(0x40, 0x191).size(), 1u);
    EXPECT_EQ(Online().WhiteBalance, 1);
    int value = -1;
    EXPECT_FALSE(steps.DownloadTarnWhiteBalance(&value));
    EXPECT_EQ(value, -1);
    std::vector<CString> posted = TakeLines();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_TRUE(EndsWith(posted[0], ": White Balance upload failed.")) << posted[0].c_str();
    EXPECT_TRUE(EndsWith(posted[1], ": White Balance download failed.")) << posted[1].c_str();

    // Online, with a main window and no transfer running: each failure opens the error notice.
    std::vector<MessageDialogRequest> dialogs = RecordedMessageDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, kMessageDialogError);
    EXPECT_EQ(dialogs[0].buttons, kMessageButtonsOk);
    EXPECT_EQ(dialogs[0].captionId, 829u);
    EXPECT_TRUE(EndsWith(dialogs[0].text, ": White Balance upload failed."));
    EXPECT_EQ(dialogs[0].parent, &tarnrig::g_mainWindow);
    EXPECT_EQ(dialogs[0].callerTag, 0);

    // The line alone while a transfer runs, offline, or before the main window exists.
    struct Case
    {
        const char* name;
        bool transferRunning;
        bool onlineView;
        bool mainWindow;
    };
    const Case quiet[] = {{"transfer", true, true, true}, {"offline", false, false, true}, {"no window", false, true, false}};
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.name);
        ClearRecordedMessageDialogs();
        image.m_bBulkTransferRunning = c.transferRunning ? 1 : 0;
        session.SetCurrentViewOnline(c.onlineView);
        app.m_hMainWnd = c.mainWindow ? &tarnrig::g_mainWindow : nullptr;
        EXPECT_FALSE(steps.UploadTarnWhiteBalance(3));
        EXPECT_EQ(CountEndingWith(TakeLines(), "White Balance upload failed."), 1);
        EXPECT_TRUE(RecordedMessageDialogs().empty());
        EXPECT_TRUE(CTarnSteps::ReportTarnStepFailure(image, 211, "line"));
    }
    image.m_bBulkTransferRunning = 0;
    session.SetCurrentViewOnline(true);
    app.m_hMainWnd = &tarnrig::g_mainWindow;
}

TEST_F(TarnDomeRig, StepsOfTheirOwnShapeOnADome)
{
    CTarnSteps steps(image);

    // Shutter 0 asks for the automatic shutter mode instead of a shutter value.
    Online().Shutter = 50;
    EXPECT_TRUE(steps.UploadTarnShutter(0));
    const auto modeWrites = RequestsTo(0x40, 0x110);
    ASSERT_EQ(modeWrites.size(), 1u);
    EXPECT_EQ(WrittenWord(modeWrites[0]), 3);
    EXPECT_TRUE(RequestsTo(0x40, 0x111).empty());
    EXPECT_EQ(Online().Shutter, 0);
    EXPECT_TRUE(steps.UploadTarnShutter(25));
    EXPECT_EQ(dome.Value(0x40, 0x111), 25);

    // Values beyond 16 bits reach the device as their low word; the image keeps what was given.
    EXPECT_TRUE(steps.UploadTarnTourPeriod(0x12345));
    EXPECT_EQ(dome.Value(0x60, 0x131), 0x2345);
    EXPECT_EQ(Online().TourPeriod, 0x12345);

    // Red and blue gain come back signed.
    dome.SetValue(0x40, 0x193, -7);
    int value = 0;
    EXPECT_TRUE(steps.DownloadTarnRGain(&value));
    EXPECT_EQ(value, -7);

    // The page's one-shot wiper: the wiper register, the wiper's field and caption.
    EXPECT_TRUE(steps.UploadTarnWiper2(3));
    EXPECT_EQ(dome.Value(0x40, 0x241), 3);
    EXPECT_EQ(Online().Wiper, 3);

    // Flat-field correction: a command without a value; nothing stored.
    EXPECT_TRUE(steps.UploadTarnPerformFFC());
    EXPECT_TRUE(device.WaitUntil([&] { return !dome.Commands().empty(); })) << "no answer is awaited";
    const auto commands = dome.Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().group, 0x40);
    EXPECT_EQ(commands.back().reg, 0x505);
    EXPECT_EQ(commands.back().type, 0x80);
    EXPECT_TRUE(commands.back().payload.empty());

    // The alarm I/O numbers are read only.
    dome.SetValue(0xA0, 0x2610, 0x0C04);
    EXPECT_TRUE(steps.DownloadTarnAlarmInputOutputNumber(&value));
    EXPECT_EQ(value, 0x0C04);

    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, ": Shutter is uploaded."), 2);
    EXPECT_EQ(CountEndingWith(posted, ": Wiper is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, ": Flat Field Correction is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, ": Alarm Input and Output numbers is downloaded."), 1);
}

TEST_F(TarnDomeRig, PreCompAndAudioFollowTheMainBoard)
{
    CTarnSteps steps(image);
    struct Case
    {
        int board;
        bool preComp;
        bool audio;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, false},
                          {4, true, false},  {5, true, false}, {6, false, false}};
    int preCompWrites = 0;
    int audioWrites = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.board);
        image.m_nTarnBoardKind = c.board;
        Online().PreComp = -1;
        Online().AudioVarrel = -1;
        Online().CropVideo = -1;
        EXPECT_TRUE(steps.UploadTarnPreComp(1));
        EXPECT_TRUE(steps.UploadTarnAudioVarrel(1));
        int value = -1;
        EXPECT_TRUE(steps.DownloadTarnPreComp(&value));
        preCompWrites += c.preComp;
        audioWrites += c.audio;
        EXPECT_EQ(int(RequestsTo(0x20, 0x1A2).size()), 2 * preCompWrites);
        EXPECT_EQ(int(RequestsTo(0x20, 0x235).size()), audioWrites);
        EXPECT_EQ(Online().PreComp, c.preComp ? 1 : -1);
        EXPECT_EQ(Online().AudioVarrel, c.audio ? 1 : -1);
        EXPECT_EQ(Online().CropVideo, -1);
        EXPECT_EQ(int(TakeLines().size()), (c.preComp ? 2 : 0) + (c.audio ? 1 : 0));
    }
}

TEST_F(TarnDomeRig, CameraKeysOfAFixedCameraModelUseTheirOwnRegistersAndMembers)
{
    SetDome(3, "Tn_500_FIXED_DN");
    CTarnSteps steps(image);
    Online().Sharpness = 6;
    Online().Shutter = 50;

    // "Sharpness" of a fixed camera: its own register and member, the dome's left alone.
    EXPECT_TRUE(steps.UploadTarnCameraSharpness(8));
    EXPECT_EQ(dome.Value(0x40, 0x171), 8);
    EXPECT_TRUE(RequestsTo(0x40, 0x1E0).empty());
    EXPECT_EQ(Online().CameraSharpness, 8);
    EXPECT_EQ(Online().Sharpness, 6);

    // The fixed shutter writes 0 as it is, into the dome's Shutter member.
    EXPECT_TRUE(steps.UploadTarnCameraFixedShutter(0));
    const auto fixedWrites = RequestsTo(0x40, 0x111);
    ASSERT_EQ(fixedWrites.size(), 1u);
    EXPECT_EQ(WrittenWord(fixedWrites[0]), 0);
    EXPECT_TRUE(RequestsTo(0x40, 0x110).empty());
    EXPECT_EQ(Online().Shutter, 0);

    // "Shutter" of a fixed camera is its shutter mode.
    EXPECT_TRUE(steps.UploadTarnCameraShutter(2));
    EXPECT_EQ(dome.Value(0x40, 0x110), 2);
    EXPECT_EQ(Online().ShutterMode, 2);

    // Motion detection lives in group 0x80.
    EXPECT_TRUE(steps.UploadTarnCameraMotionDetection(1));
    EXPECT_EQ(dome.Value(0x80, 0x201), 1);
    EXPECT_EQ(Online().MotionDetection, 1);

    // A negative ALC level arrives negative.
    dome.SetValue(0x40, 0x100, -4);
    int value = 0;
    EXPECT_TRUE(steps.DownloadTarnCameraALCLevel(&value));
    EXPECT_EQ(value, -4);

    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, ": Sharpness is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, ": Fixed Shutter is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, ": Motion Detection is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, ": ALC Level is downloaded."), 1);

    // A camera key refused by the dome fails without touching its member.
    dome.RefuseRegister(0x40, 0x131);
    Online().FixedGain = 5;
    EXPECT_FALSE(steps.UploadTarnCameraFixedGain(9));
    EXPECT_EQ(Online().FixedGain, 5);
    EXPECT_EQ(CountEndingWith(TakeLines(), ": Fixed Gain upload failed."), 1);
}

} // namespace
