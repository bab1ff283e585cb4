// The device session: start-up values, connecting to and identifying a device (simulated at the
// queue), the model lookup in the shipped database, predicates, product texts, event dispatch.
#include "adapters/AppAdapter.h"
#include "adapters/GenericAdapter.h"
#include "tests/support/TestServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "tests/sim/QueueDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Exercises a session on one thread, with a queue-level device standing in for the link. A test
// gives the session its identities either directly through SetIdentity or by attaching a
// QueueDevice and calling Connect, then reads the result back through the getters, the model
// lookup or the predicates. Most of the session's queries take a flag for the connected or the
// offline identity, and the two must not leak into each other. Status lines and device events are
// only posted, so a test has to call Pump before it can see them.
class Session : public ::testing::Test
{
protected:
    Session() : scope(clock) { session.SetDatabasePath(VIMCO_TEST_MODEL_DB); }
    ~Session() override
    {
        // The device was built on the session's queue, so it goes first. Draining afterwards,
        // while app and session still exist, keeps posted messages from reaching the next test on
        // this thread.
        device.reset();
        Pump();
    }
    // Runs everything posted so far, device events included, and returns just the status lines in
    // the order they arrived. An empty result means that no line was posted.
    std::vector<CString> Pump()
    {
        std::vector<CString> lines;
        app.SetStatusSink([&](const CString& line) { lines.push_back(line); });
        while (app.PumpPending()) {
        }
        // The sink captures the local vector by reference, so it must be gone before the function
        // returns.
        app.SetStatusSink(nullptr);
        return lines;
    }
    // A second call destroys the earlier device before it builds the new one. To change only the
    // identity, call SetProfile on the device instead.
    void Attach(const sim::IdentityProfile& profile) { device.emplace(*session.GetMessageQueue(), profile); }
    // Changes the type and the model only. Video type, firmware and the other fields keep what an
    // earlier step left there, which the video standard checks rely on.
    void SetIdentity(bool online, int type, const char* model)
    {
        session.Identity(online).deviceType = type;
        session.Identity(online).model = model;
    }

    // Members are built in this order: the clock exists before the scope that takes it, and both
    // precede the services and the session. The device comes last because it refers to the
    // session's queue.
    platform::TestClock clock{1000, 1000};
    platform::ScopedClock scope;
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    std::optional<sim::QueueDevice> device;
};

// Records the unsolicited messages handed to it.
class RecordingAdapter : public CAppAdapter
{
public:
    // The vector stays the caller's and must live for as long as messages can still reach the
    // adapter.
    explicit RecordingAdapter(std::vector<int>* groups) : CAppAdapter(nullptr), m_groups(groups) {}
    // Only the group is noted, so a test can check the receiver and the order of messages but not
    // their payload.
    bool OnDeviceMessage(const BYTE* data, int group, int length) override
    {
        m_groups->push_back(group);
        return true;
    }
    std::vector<int>* m_groups;
};

} // namespace

TEST_F(Session, StartUpValuesComeFromTheProfile)
{
    // Both entries must be in the profile before InitFromProfile reads them.
    platform::WriteProfileInt("Init", "ZTAddress", 7);
    platform::WriteProfileInt("Init", "VideoType", 1);
    EXPECT_TRUE(session.InitFromProfile());
    EXPECT_EQ(session.GetDeviceAddress(), 7);
    EXPECT_EQ(session.GetSocketSpeed(), 3200);
    EXPECT_EQ(session.GetLanguageIndex(), 1000);
    EXPECT_EQ(session.GetOnlineVideoType(), 1);
    // A failed Connect leaves this same state, 2.
    EXPECT_EQ(session.GetConnectionState(), 2);
    const std::vector<CString> lines = Pump();
    ASSERT_EQ(lines.size(), 1u) << "the status log names the model database";
    // The profile outlives this session, so later tests would otherwise start with address 7 and
    // video type 1.
    platform::WriteProfileInt("Init", "ZTAddress", 4);
    platform::WriteProfileInt("Init", "VideoType", 0);
}

TEST_F(Session, AVimcoMdbInTheCurrentFolderIsPreferredInAnyLetterCase)
{
    QTemporaryDir dir;
    // The current folder belongs to the whole process and the temporary one is removed at the end
    // of the test, so the old folder has to be restored.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const CString without = session.GetDatabasePath();
    EXPECT_GE(without.Find("Vimco"), 0);
    // An empty file is enough: its presence alone changes the answer. The second call returns a
    // different path from the first, so the path has to be looked up anew each time.
    QFile file(dir.path() + "/VIMCO.MDB");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The result keeps the spelling found on disk, which matters on a file system that
    // distinguishes letter case.
    EXPECT_EQ(session.GetDatabasePath(), CString(dir.path() + "/VIMCO.MDB"));
    QDir::setCurrent(previous);
}

TEST_F(Session, ConnectIdentifiesTheDeviceAndBindsItsConfigurationTable)
{
    struct Case
    {
        const char* family;
        int type;
        const char* model;
        const char* product;
    };
    const Case cases[] = {
        {"vantor-pal", 2, "KRM0335", "Vantor"},
        {"zephra", 1, "KRM093X", "Dome"},
        {"calyx", 4, "KRM147X", "Calyx"},
        {"plexa", 8, "Calyx WDR KHS 498", "Calyx"},
        {"rux", 9, "RUX-5085", "Vantor"},
        {"tarn-dez", 3, "DeZ_36DN", "Tarn"},
        {"tarn-tn", 3, "Tn_36DN", "Tarn"},
        {"lumo", 13, "Tn_Lumo", "Tarn Lumo"},
        {"fenn", 22, "Fenn_600_36X_EP", "Fenn"},
        {"holm-z41", 17, "Holm_Z41_36X_E", "HolmZ41"},
        {"holm-z17", 23, "Holm_Z17_28X_E_320", "HolmZ17"},
        {"holm-tessel", 27, "Holm_Z41_Tessel_36X_E", "HolmZ41 Tessel"},
    };
    Attach(sim::ProfileOf("vantor"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // One session and one device go through all the rows, so a type, model or table left over
        // from the previous family would show up as a mismatch.
        device->SetProfile(sim::ProfileOf(c.family));
        ASSERT_TRUE(session.Connect());
        EXPECT_TRUE(session.IsOnline());
        EXPECT_EQ(session.GetOnlineDeviceType(), c.type);
        EXPECT_EQ(session.GetOnlineModel(), c.model);
        EXPECT_FALSE(session.GetOnlineFirmware().IsEmpty());
        EXPECT_EQ(session.GetOnlineMacAddress(), "00-1B-2C-3D-4E-5F");
        EXPECT_FALSE(session.GetOnlineSerial().IsEmpty()) << "identification reads the serial number too";
        // The lookup uses the identity that Connect has just filled in, and GetConfigEntry then
        // reads from the table bound here, so the three calls must stay in this order.
        session.FindModel(true);
        ASSERT_FALSE(session.GetConfigTableName().IsEmpty());
        ConfigEntry entry;
        // The entry name follows the family: Tarn types are probed with a preposition count, the
        // others with a shutter setting.
        EXPECT_TRUE(session.GetConfigEntry(session::IsTarnType(c.type) ? "Prepositions" : "Shutter", entry));
        EXPECT_EQ(entry.State, 1);
        // The shipped rows carry each model's own preposition count: 64 for the Holm Z41
        // Tessel/Vezodod line, 99 for the other Tarn models.
        if (session::IsTarnType(c.type))
            EXPECT_EQ(entry.MaximumValue, c.type == 27 ? 64 : 99);
    }
    // The Tarn identification reads the register groups the device serves.
    EXPECT_TRUE(session.IsServerAvailable(0xA0, true));
    // The answer is for the last row, holm-tessel. The tarn-dez dome connected earlier does serve
    // group 0x80, so availability must be replaced on each connect and not accumulated.
    EXPECT_FALSE(session.IsServerAvailable(0x80, true));
    EXPECT_TRUE(Pump().empty());
}

TEST_F(Session, ConnectInBootLoaderModeSucceedsWithoutDefaults)
{
    Attach(sim::ProfileOf("bootloader"));
    EXPECT_TRUE(session.Connect());
    EXPECT_TRUE(session.IsBootloaderMode());
    // An ordinary successful Connect sets this flag. In boot loader mode the call succeeds as
    // well, but leaves it clear.
    EXPECT_FALSE(session.Image().m_bDownloadPending);
    EXPECT_EQ(session.GetOnlineDeviceType(), 3);
}

// Built without the fixture because it needs a clock set up with other values.
TEST(SessionWithoutAnswer, AFailedIdentificationLeavesTheSessionOffline)
{
    platform::TestClock clock(1000, 100);
    platform::ScopedClock scope(clock);
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    sim::QueueDevice device(*session.GetMessageQueue(), sim::ProfileOf("vantor"));
    device.SetSilent(true);
    // The view and the state are first set to the opposite of what is expected, so the checks
    // below prove that the failed Connect reset them and that they are not just start values.
    session.SetCurrentViewOnline(true);
    session.SetConnectionState(1);
    EXPECT_FALSE(session.Connect());
    EXPECT_EQ(session.GetConnectionState(), 2);
    EXPECT_FALSE(session.IsCurrentViewOnline());
    // With no fixture to drain the thread's messages, the test does it here. Status texts are
    // dispatched and anything else is dropped.
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE))
        if (msg.message == WM_APP_STATUS_TEXT)
            app.DispatchThreadMessage(msg);
}

namespace {
// A transport whose readiness the test controls. It counts how often it is asked, and despite its
// name it reports ready once the flag is set.
class NeverReadyTransport : public CVimcoCommThread
{
public:
    NeverReadyTransport() : CVimcoCommThread(CServices(), nullptr) {}
    bool IsDeviceReady(int deviceType) override
    {
        ++asked;
        return ready;
    }
    int asked = 0;
    bool ready = false;
};
} // namespace

TEST_F(Session, ConnectWaitsForTheTransportToBeReadyAndAsksItToReconnectOtherwise)
{
    Attach(sim::ProfileOf("vantor"));
    // Never started as a loop of its own: its thread ends at once, the object stays the
    // connection's until the stop.
    auto* owned = new NeverReadyTransport;
    // Taken before ownership moves to the connection. The reference may be used up to the Stop
    // call near the end of the test and not after it.
    NeverReadyTransport& transport = *owned;
    ASSERT_TRUE(session.Connection().Start(std::unique_ptr<CVimcoCommThread>(owned)));
    // The connection points the queue's probe at its transport; the simulated device answers here.
    session.GetMessageQueue()->SetLinkProbe([] { return true; });
    EXPECT_FALSE(session.Connect());
    // Connect gives up after one hundred unanswered readiness questions, so changing that limit
    // means changing this number.
    EXPECT_EQ(transport.asked, 100);
    EXPECT_EQ(session.GetConnectionState(), 2);
    EXPECT_TRUE(transport.m_bReconnect);

    // While a firmware transfer is active no reconnect is asked for.
    transport.m_bReconnect = false;
    session.SetFirmwareTransferActive(true);
    EXPECT_FALSE(session.Connect());
    // The flag was cleared after the first failure, so false here shows that this failed attempt
    // did not set it again.
    EXPECT_FALSE(transport.m_bReconnect);
    session.SetFirmwareTransferActive(false);

    transport.ready = true;
    // The count has grown over the failed attempts. Starting from zero shows that a ready
    // transport is asked exactly once.
    transport.asked = 0;
    EXPECT_TRUE(session.Connect());
    EXPECT_EQ(transport.asked, 1);
    EXPECT_TRUE(session.Image().m_bDownloadPending);
    EXPECT_TRUE(session.Reconnect(true));
    EXPECT_TRUE(transport.m_bReconnect);
    session.Connection().Stop();
    // The transport ends with the stop, so the queue gets a probe that does not refer to it.
    session.GetMessageQueue()->SetLinkProbe([] { return true; });
}

TEST_F(Session, ModelFamilyPredicates)
{
    struct Case
    {
        int type;
        const char* model;
        bool (CDeviceSession::*predicate)(bool) const;
        bool expected;
        const char* name;
    };
    // Several rows repeat a model under another type because the type takes part in the decision.
    // Type 27 counts as a Holm Z41 with any model text, for example, while type 17 does so for
    // Holm_Z41_28X_EP but not for Holm_Z17_28X_E.
    const Case cases[] = {
        {1, "KRM072X", &CDeviceSession::IsNewGenerationModel, false, "new generation 072X"},
        {1, "KRM093X", &CDeviceSession::IsNewGenerationModel, true, "new generation 093X"},
        {9, "KRM0385", &CDeviceSession::IsNewGenerationModel, false, "new generation type 9 0385"},
        {8, "KRM135X", &CDeviceSession::IsNewGenerationModel, false, "new generation 135X"},
        {3, "KRM135X", &CDeviceSession::IsNewGenerationModel, true, "new generation other type"},
        {2, "KRM0455", &CDeviceSession::IsVantorFirstSeries, true, "first series"},
        {9, "KRM0455", &CDeviceSession::IsVantorFirstSeries, false, "first series needs type 2"},
        {2, "KRM0465", &CDeviceSession::IsModelKrm0465, true, "0465"},
        {10, "KWE-30 gen2", &CDeviceSession::IsPlatformCamera, true, "platform encoder"},
        {10, "KWE-30 gen2", &CDeviceSession::IsPlatformCameraNoEncoder, false, "no encoder"},
        {2, "KRM0465", &CDeviceSession::IsPlatformCameraNo0465, false, "no 0465"},
        {2, "KRM0495", &CDeviceSession::IsPlatformCameraNo0465, true, "no 0465, 0495"},
        {4, "KRM0495", &CDeviceSession::IsPlatformCamera, false, "platform wrong type"},
        {9, "KWE-30 gen2", &CDeviceSession::IsKweEncoder, true, "encoder"},
        {9, "KWR-L2/D2", &CDeviceSession::IsKwrRecorder, true, "recorder"},
        {9, "KWR-D2 - Overview", &CDeviceSession::IsKwrRecorderOverview, true, "overview"},
        {9, "KJN-9095", &CDeviceSession::IsRux5085Family, true, "rux family"},
        {10, "KJN-9095", &CDeviceSession::IsRux5085Family, false, "rux family type 10"},
        {9, "KHS-5085", &CDeviceSession::IsModelKhs5085, true, "khs"},
        {9, "KJN-9095", &CDeviceSession::IsModelKjn9095, true, "kjn"},
        {10, "anything", &CDeviceSession::IsQuarnVantor, true, "quarn vantor"},
        {8, "anything", &CDeviceSession::IsQuarnCalyx, true, "quarn calyx"},
        {4, "KRM145X", &CDeviceSession::IsCalyxFirstSeries, true, "calyx first"},
        {4, "KDQ-480", &CDeviceSession::IsCalyxSecondSeries, true, "calyx second"},
        {8, "Calyx WDR KHS 498", &CDeviceSession::IsCalyxWdrModel, true, "calyx wdr"},
        {5, "KPX-R26HW", &CDeviceSession::IsKpxR26, true, "r26"},
        {5, "KPX-R26HW", &CDeviceSession::IsNotKpxR26, false, "not r26"},
        {5, "KPX-3D10W", &CDeviceSession::IsKpx2D10Family, true, "2d10 family"},
        {5, "KPX-R26H", &CDeviceSession::IsKpx2D10Family, false, "r26 is no 2d10"},
        {3, "Tn_200_FIXED_COLOR", &CDeviceSession::IsTarnFixedCamera, true, "tarn fixed"},
        {3, "Tn_200_FIXED_COLOR", &CDeviceSession::IsTarnFixedDayNight, false, "tarn fixed colour"},
        {3, "TnORVIN_DN", &CDeviceSession::IsTarnFixedDayNight, true, "tarn fixed dn"},
        {3, "tnorvin_dn", &CDeviceSession::IsTarnFixedCamera, false, "case-sensitive"},
        {17, "Holm_Z41_28X_EP", &CDeviceSession::IsHolmZ41, true, "holm z41"},
        {27, "whatever", &CDeviceSession::IsHolmZ41, true, "holm z41 type 27"},
        {17, "Holm_Z17_28X_E", &CDeviceSession::IsHolmZ41, false, "holm z41 wrong code"},
        {23, "x", &CDeviceSession::IsHolmZ17, true, "holm z17"},
    };
    for (const Case& c : cases) {
        // Each row runs twice, once with its identity in the offline slot and once in the online
        // slot. The other slot is blanked to type 0 and an empty model.
        for (bool online : {false, true}) {
            SetIdentity(online, c.type, c.model);
            SetIdentity(!online, 0, "");
            EXPECT_EQ((session.*c.predicate)(online), c.expected) << c.name << (online ? " online" : " offline");
            // Asks the same predicate about the blanked slot, which must answer false wherever the
            // row expects true. The two predicates named here are exempt, so a true answer for a
            // blank identity does not fail them.
            EXPECT_FALSE((session.*c.predicate)(!online) && c.expected && c.predicate != &CDeviceSession::IsNewGenerationModel
                         && c.predicate != &CDeviceSession::IsNotKpxR26)
                << c.name << ": the other identity must not count";
        }
    }
    // IsKpxR26(false) with an offline KPX-R26H configuration and no device connected.
    SetIdentity(false, 5, "KPX-R26H");
    SetIdentity(true, 0, "");
    EXPECT_TRUE(session.IsKpxR26(false));
    // Type and model come in as arguments here, so the stored identities, offline a KPX-R26H, play
    // no part.
    EXPECT_TRUE(session.IsNewGenerationModelOfType(2, "KRM0440"));
    EXPECT_FALSE(session.IsNewGenerationModelOfType(2, "KRM0510"));
    // The offline identity is still the KPX-R26H, so a result of 2 does not by itself mean that
    // the model is a Holm Z17.
    EXPECT_EQ(session.GetHolmZ17ThermalKind(false), 2);
    SetIdentity(false, 9, "Holm_Z17_28X_E_320");
    // The type is 9, not the 23 of a Holm Z17, so the answer 1 comes from the model text.
    EXPECT_EQ(session.GetHolmZ17ThermalKind(false), 1);

    // The current view and the connected device.
    SetIdentity(true, 13, "Tn_Lumo_IP_H8");
    SetIdentity(false, 27, "Holm_Z41_Tessel_36X_E");
    // Predicates without an argument such as these two follow the current view. With the view
    // online the Lumo counts, and after the switch below the Tessel does.
    session.SetCurrentViewOnline(true);
    EXPECT_TRUE(session.IsTarnLumo());
    EXPECT_FALSE(session.IsHolmZ41Tessel());
    session.SetCurrentViewOnline(false);
    EXPECT_FALSE(session.IsTarnLumo());
    EXPECT_TRUE(session.IsHolmZ41Tessel());
    SetIdentity(true, 3, "TnB_18COLOR");
    // The view is offline here and holds a Holm, yet the answer is true: this predicate looks at
    // the connected device whatever the view, unlike IsTarnColor18x below.
    EXPECT_TRUE(session.IsTarnBSeries());
    EXPECT_FALSE(session.IsTarnMidSeries());
    EXPECT_FALSE(session.IsTarnColor18x()) << "the offline view holds a Holm";
    session.SetCurrentViewOnline(true);
    EXPECT_TRUE(session.IsTarnColor18x());
    SetIdentity(true, 8, "x");
    EXPECT_TRUE(session.IsOnlineQuarnPlatform());
    SetIdentity(false, 8, "x");
    // Type and model already agree, so the video type alone decides: 1 against 1 matches, 0
    // against 1 does not.
    session.Identity(false).videoType = session.Identity(true).videoType = 1;
    EXPECT_TRUE(session.OnlineMatchesOffline());
    session.Identity(false).videoType = 0;
    EXPECT_FALSE(session.OnlineMatchesOffline());
}

TEST_F(Session, ProductNamesVideoStandardTextsAndFirmwareWildcards)
{
    CString text;
    SetIdentity(false, 6, "x");
    // Types 6 and 0 have no product name, which the return value reports.
    EXPECT_FALSE(session.GetProductName(text, false));
    SetIdentity(false, 0, "x");
    EXPECT_FALSE(session.GetProductName(text, false));

    SetIdentity(false, 2, "KRM0335");
    ASSERT_TRUE(session.GetProductName(text, false));
    EXPECT_EQ(text.Find("QJ"), -1) << "first series drops QJ";
    SetIdentity(false, 2, "KRM0465");
    ASSERT_TRUE(session.GetProductName(text, false));
    EXPECT_GE(text.Find("QJ"), 0) << "0465 keeps QJ offline";
    // The same model now sits in both slots, so the different texts come from the online flag
    // alone.
    SetIdentity(true, 2, "KRM0465");
    ASSERT_TRUE(session.GetProductName(text, true));
    EXPECT_EQ(text.Find("QJ"), -1);
    ASSERT_TRUE(session.GetProductTitle(text, true));
    EXPECT_GE(text.Find("QJ"), 0) << "the title keeps QJ for 0465";
    // The offline slot still holds a KRM0465, for which GetProductName succeeds, but a title is
    // refused for it.
    EXPECT_FALSE(session.GetProductTitle(text, false));
    SetIdentity(false, 4, "KRM135X");
    ASSERT_TRUE(session.GetProductName(text, false));
    EXPECT_EQ(text.Right(4), " XT+");
    SetIdentity(false, 4, "ORVIN_DN");
    ASSERT_TRUE(session.GetProductName(text, false));
    EXPECT_EQ(text.Right(3), " DN");

    // The offline identity is still the type 4 ORVIN_DN from above. Video type 1 reads PAL for it
    // and CCIR once the model becomes KRM134X, because SetIdentity leaves the video type alone.
    session.Identity(false).videoType = 1;
    ASSERT_TRUE(session.GetVideoStandardText(text, false));
    EXPECT_EQ(text, "PAL");
    SetIdentity(false, 4, "KRM134X");
    ASSERT_TRUE(session.GetVideoStandardText(text, false));
    EXPECT_EQ(text, "CCIR");
    session.Identity(false).videoType = 0;
    ASSERT_TRUE(session.GetVideoStandardText(text, false));
    EXPECT_EQ(text, "EIA");
    // A video type other than 0 or 1 gives no text, and the call returns false.
    session.Identity(false).videoType = 2;
    EXPECT_FALSE(session.GetVideoStandardText(text, false));

    struct W
    {
        const char* in;
        const char* out;
    };
    // An x stands for what is missing after the dot: "4" gains both dot and x, "4." only the x,
    // and "4.5" one x for its second digit. Two or more digits after the dot stay as they are, and
    // so does an empty text.
    for (const W& w : {W{"", ""}, W{"4", "4.x"}, W{"4.5", "4.5x"}, W{"4.51", "4.51"}, W{"4.", "4.x"}, W{"12.345", "12.345"}})
        EXPECT_EQ(session.MakeFirmwareWildcard(w.in), w.out) << w.in;

    EXPECT_EQ(session.GetModelDisplayName("KRM093X", false), "Zephra 930");
    // An unknown model code comes back unchanged, so the caller has something to show.
    EXPECT_EQ(session.GetModelDisplayName("NOT-KNOWN", false), "NOT-KNOWN");

    // Identity texts are cut to their fields.
    session.SetOfflineModel(CString(std::string(150, 'M')));
    // Of 150 characters 99 are kept.
    EXPECT_EQ(session.GetOfflineModel().GetLength(), 99);
    session.SetOfflineMacAddress("00-11-22-33-44-55-66-77");
    // The input has 23 characters and is cut in the middle of its seventh pair. An ordinary
    // address of six pairs has 17 and fits whole.
    EXPECT_EQ(session.GetOfflineMacAddress().GetLength(), 19);
}

TEST_F(Session, StatusLinesCarryATimeStamp)
{
    session.PostStatusLine("Hello", true);
    session.PostStatusLine("Plain", false);
    session.PostTimeStamp();
    const std::vector<CString> lines = Pump();
    ASSERT_EQ(lines.size(), 3u);
    // The stamp takes ten characters, a bracket on each side of eight, then come the five of the
    // text and one space that is added to every line, stamped or not.
    EXPECT_EQ(lines[0].GetLength(), 10 + 5 + 1);
    EXPECT_EQ(lines[0][0], '[');
    EXPECT_EQ(lines[0][9], ']');
    EXPECT_EQ(lines[0].Mid(10), "Hello ");
    EXPECT_EQ(lines[1], "Plain ");
    // A bare stamp gets the same closing space, hence 10 + 1.
    EXPECT_EQ(lines[2].GetLength(), 11);
}

TEST_F(Session, DeviceEventsGoToTheAdapterOfTheOnlineDeviceType)
{
    std::vector<int> dome, camera, tarn, calyx;
    // The session takes over the adapters, while the vectors they write to stay here for the
    // checks.
    session.SetFamilyAdapter(CDeviceSession::kFamilyDome, std::make_unique<RecordingAdapter>(&dome));
    session.SetFamilyAdapter(CDeviceSession::kFamilyCamera, std::make_unique<RecordingAdapter>(&camera));
    session.SetFamilyAdapter(CDeviceSession::kFamilyTarn, std::make_unique<RecordingAdapter>(&tarn));
    session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::make_unique<RecordingAdapter>(&calyx));
    const BYTE alarm[] = {0x01, 0x00, 0x70, 0x00, 0x01};
    CMessageQueue& queue = *session.GetMessageQueue();
    struct Case
    {
        int type;
        std::vector<int>* target;
    };
    // A null target matches none of the four lists, so for types 6 and 0 all of them must stay
    // empty.
    const Case cases[] = {{1, &dome}, {2, &camera}, {5, &camera}, {9, &camera}, {10, &camera}, {3, &tarn},
                          {27, &tarn}, {4, &calyx}, {8, &calyx}, {6, nullptr}, {0, nullptr}};
    for (const Case& c : cases) {
        session.SetOnlineDeviceType(c.type);
        queue.AppendMessage(CMessageQueue::KindEvent, 0xA0, alarm, sizeof alarm);
        // Two events wait behind a single announcement, so handling it must drain the queue. Their
        // different groups make the order visible.
        queue.AppendMessage(CMessageQueue::KindEvent, 0x80, alarm, sizeof alarm);
        // The transport announces waiting events to the application thread.
        app.PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
        Pump();
        // Events that no adapter takes, as for types 6 and 0, must leave the queue too, or they
        // would turn up under the next type.
        EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindEvent)) << c.type;
        // Looking at all four lists also catches an event that reaches a second adapter. Each list
        // is emptied afterwards so that the next row starts clean.
        for (std::vector<int>* list : {&dome, &camera, &tarn, &calyx}) {
            if (list == c.target) {
                EXPECT_EQ(*list, (std::vector<int>{0xA0, 0x80})) << c.type;
            } else {
                EXPECT_TRUE(list->empty()) << c.type;
            }
            list->clear();
        }
    }
}
