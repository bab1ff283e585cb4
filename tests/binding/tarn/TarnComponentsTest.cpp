// The sub-components, logs and readings of a Tarn dome end to end over RS-232 against the
// simulated dome: the service-pack walk, the identification walk (board kind, versions, corrupted
// flag), the log download with its readings and counters, the clearing of the logs and the
// factory-defaults command.
#include "binding/tarn/TarnComponents.h"
#include "binding/tarn/TarnLogs.h"
#include "session/WorkerThread.h"
#include "tests/binding/tarn/TarnDomeRig.h"

#include <algorithm>

namespace {

using tarnrig::TarnDomeRig;

// The 17 zeroed counters give FillMain, which writes indexes 0 to 16, its room up front. The log
// and the refused registers stay at the simulator's own start values, so a test that needs them
// sets them on the returned copy.
sim::TarnDevice::SubComponent Component(int code, std::uint32_t firmware, const char* name)
{
    sim::TarnDevice::SubComponent c;
    c.hardwareCode = code;
    c.firmware = firmware;
    c.name = name;
    c.counters.assign(17, 0);
    return c;
}

// Counts lines, not occurrences: a line that holds the text twice adds one. Find gives 0 for a
// match at the very start, hence the comparison with >= 0.
int CountContaining(const std::vector<CString>& lines, const char* text)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const CString& l) { return l.Find(text) >= 0; }));
}

// Both objects work on the rig's one image, and table is a reference into it, so a test sees the
// result of each walk without fetching the table again.
class TarnComponentsTest : public TarnDomeRig
{
protected:
    CTarnComponents components{image};
    CTarnLogs logs{image};
    TarnSubComponentTable& table = image.m_tarnComponents;
};

// At the queue, without the wire: the walk's fixed pauses cost no real time.
class TarnWalkAtQueueTest : public ::testing::Test
{
protected:
    TarnWalkAtQueueTest() : scope(clock)
    {
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app));
        // There is no wire in this fixture, so the probe simply answers that the link is up.
        side->Queue().SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(side->Queue(), dome);
        // The clock gets a raw pointer and does not own the pump, so the destructor has to detach
        // it before the pump goes.
        clock.Attach(pump.get());
        // No identification runs here, so the connected dome's type 3 and its model are put into
        // the session by hand.
        testsupport::SetConnectedIdentity(side->Session(), 3, "Tn_26DN");
    }
    // Takes the setup down in reverse: the clock lets go of the pump before the pump is destroyed,
    // and the pump goes before the side whose queue it was built on. The probe is removed while
    // that queue still exists.
    ~TarnWalkAtQueueTest() override
    {
        clock.Attach(nullptr);
        pump.reset();
        side->Queue().SetLinkProbe(nullptr);
        side.reset();
    }

    // The order of these members matters, as C++ constructs them in the order they are declared
    // and destroys them in reverse: clock must exist before scope refers to it, and app must
    // outlive the side that was given its options.
    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    sim::TarnDevice dome;
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<sim::ResponderPump> pump;
};

TEST_F(TarnWalkAtQueueTest, ADomeThatAcceptsEveryNumberIsWalkedOnlyToTheTableEnd)
{
    // With 25 boards for a table of 20 entries, a refused number cannot be what ends the walk.
    // Board n gets code 1000 + n and lands in entry n - 1, so the last entry, 19, holds number 20
    // and code 1020.
    for (int n = 1; n <= 25; ++n)
        dome.AddSubComponent(n, Component(1000 + n, 0x01000000, "Board"));
    CConfigImage& image = side->Image();
    CTarnComponents components(image);
    ASSERT_TRUE(components.ReadTarnSubComponents());
    EXPECT_EQ(image.m_tarnComponents.Count, 20);
    EXPECT_EQ(image.m_tarnComponents.States[19].Number, 20);
    EXPECT_EQ(image.m_tarnComponents.States[19].Code, 1020);

    // The second walk starts from a table that is already full. A count still at 20 shows that it
    // refills the entries instead of adding to them.
    EXPECT_TRUE(components.ReadTarnSubComponentVersions());
    EXPECT_EQ(image.m_tarnComponents.Count, 20);
    EXPECT_EQ(dome.SelectedComponent(), 0);
}

TEST_F(TarnWalkAtQueueTest, TheWorkerWalkEndsWithTheMainControllerSelected)
{
    dome.AddSubComponent(1, Component(888, 0x01000000, "IP-Panel"));
    dome.AddSubComponent(2, Component(801, 0x01000000, "Analytics"));
    {
        // The inner block ends the worker's life before the checks below look at the image and the
        // dome.
        CWorkerThread worker(&side->Session(), &side->Image());
        worker.OnOperation(WPARAM(12), LPARAM(1));
        // The status lines and the result it posted are handled, so what they carry is freed.
        while (app.PumpPending()) {
        }
    }
    EXPECT_EQ(side->Image().m_tarnComponents.Count, 2);
    // The selection register answers the main controller, so a later identity or log read is the
    // dome's own and not the analytics board's.
    EXPECT_EQ(dome.SelectedComponent(), 0);
    // Starts at -1 so that a read which left the variable untouched could not pass for the main
    // controller's 0.
    int selected = -1;
    // Asks the dome through the adapter, so the selection is confirmed by a register answer as
    // well as by the simulator's own state.
    ASSERT_TRUE(side->Session().GetTarnAdapter()->ReadRegister(0x187, 0x20, &selected));
    EXPECT_EQ(selected, 0);
    CString version;
    ASSERT_TRUE(side->Session().GetTarnAdapter()->GetFirmwareVersion(version));
    EXPECT_STREQ(version.c_str(), "01.02.03.04") << "the main controller's own version";
}

TEST_F(TarnWalkAtQueueTest, TheServicePackWalkRecordsEverySubComponentWithItsStatusLines)
{
    // The digits are picked to tell two readings apart: byte 0x12 must print as 12, where its
    // ordinary value would print as 18. The next board's 0x01020304 looks the same either way,
    // since each of its bytes is below 10.
    dome.AddSubComponent(1, Component(888, 0x12340506, "IP-Panel"));
    dome.AddSubComponent(2, Component(801, 0x01020304, "ip-panel"));
    auto failing = Component(785, 0x02000001, "Lens");
    failing.refused = {0x188, 0x120};  // no name, no parameter
    dome.AddSubComponent(3, failing);
    TarnSubComponentTable& table = side->Image().m_tarnComponents;
    std::vector<CString> lines;
    // The sink has to be in place before the queue of posted lines is pumped below. It writes into
    // the local vector by reference.
    app.SetStatusSink([&](const CString& line) { lines.push_back(line); });

    ASSERT_TRUE(CTarnComponents(side->Image()).ReadTarnSubComponents());
    ASSERT_EQ(table.Count, 3);
    // Status lines are posted rather than delivered at once, so they must be pumped through before
    // they can be counted.
    while (app.PumpPending()) {
    }
    EXPECT_EQ(CountContaining(lines, "Checking  For  SubComponent :"), 3);
    // Three here as well: the board that refuses its name and its parameter still counts as
    // recovered, and takes the substitute name "Sub Component - 3".
    EXPECT_EQ(CountContaining(lines, "Recovered :"), 3);

    // "IP-Panel" exactly: the hexadecimal digits of each byte read as a decimal number.
    EXPECT_STREQ(table.States[0].Version, "12.34.05.06");
    EXPECT_STREQ(table.States[1].Version, "01.02.03.04");
    EXPECT_STREQ(table.States[2].Name, "Sub Component - 3");
    EXPECT_EQ(table.States[2].Code, 785);
    EXPECT_EQ(table.States[2].Number, 3);
    EXPECT_EQ(table.States[0].Number, 1);
    // No service pack has been compared in this test, and the entry's choice stands at
    // TarnSameVersion after the walk.
    EXPECT_EQ(table.Choices[0].Result, TarnSameVersion);
}

TEST_F(TarnComponentsTest, IdentificationFindsBoardVersionsAndCorruptedComponents)
{
    struct Case
    {
        const char* name;
        int code;
        std::uint32_t firmware;
        bool corrupted;
        int boardKind;
    };
    // Each row replaces sub-component 1 and walks again on the same image, so the order of the
    // rows tests the reset too: the second row raises the corrupted flag and the third expects it
    // lowered. A version of zero raises it, except under the name "Lang. Table".
    const Case cases[] = {
        {"Lang. Table", 4000, 0, false, 0},  // a language table without a version is normal
        {"Panel", 4000, 0, true, 0},
        {"Board", 888, 0x03010000, false, 2},
        {"Board", 6000, 0x01000000, false, 6},
        {"Board", 7024, 0x01000000, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.code));
        dome.AddSubComponent(1, Component(c.code, c.firmware, c.name));
        // A corrupted component is a finding, not a failed read, so the walk returns true for that
        // row as well.
        EXPECT_TRUE(components.ReadTarnSubComponentVersions());
        EXPECT_EQ(image.m_bTarnComponentCorrupted != 0, c.corrupted);
        EXPECT_EQ(image.m_nTarnBoardKind, c.boardKind);
        EXPECT_EQ(session.GetTarnBoardKind(), c.boardKind);
        EXPECT_EQ(dome.SelectedComponent(), 0);
    }
    EXPECT_EQ(image.m_tarnBoardVersion[0], CString("03.01.00.00"));

    // The last row's board stays as number 1, so the table now counts two. The version of the
    // board with code 801 is handed to the session as the bootloader version.
    dome.AddSubComponent(2, Component(801, 0x02050000, "VCA"));
    EXPECT_TRUE(components.ReadTarnSubComponentVersions());
    EXPECT_EQ(session.GetBootloaderVersion(), CString("02.05.00.00"));
    EXPECT_EQ(table.Count, 2);
}

TEST_F(TarnComponentsTest, AFailedSubComponentReadKeepsNoTextOfTheOneBefore)
{
    dome.AddSubComponent(1, Component(888, 0x01020304, "First"));
    auto second = Component(785, 0x05060708, "Second");
    // This board answers its code but neither its version nor its name, so whatever stands in
    // those two fields afterwards did not come from it.
    second.refused = {0x110, 0x188};
    dome.AddSubComponent(2, second);
    auto third = Component(889, 0, "Third");
    third.refused = {0x100};  // its code cannot be read: it keeps its place, empty
    dome.AddSubComponent(3, third);

    EXPECT_TRUE(components.ReadTarnSubComponentVersions());
    // A code that cannot be read does not end the walk or shorten the table, so entry i keeps
    // standing for sub-component i + 1.
    EXPECT_EQ(table.Count, 3);
    EXPECT_STREQ(table.States[0].Name, "First");
    EXPECT_STREQ(table.States[1].Version, "");
    // The name stays empty here, unlike in ReadTarnSubComponents, which fills in a numbered
    // substitute when the name is refused.
    EXPECT_STREQ(table.States[1].Name, "");
    EXPECT_STREQ(table.States[2].Name, "");
    // A failed read is not a version of zero: neither the second board, whose version was refused,
    // nor the third, whose code was refused, raises the flag.
    EXPECT_EQ(image.m_bTarnComponentCorrupted, 0);
    EXPECT_EQ(image.m_tarnBoardVersion[1], CString(""));
}

TEST_F(TarnComponentsTest, TheSearchByCodeLeavesTheFoundSubComponentSelectedOrReturnsToTheMain)
{
    dome.AddSubComponent(1, Component(888, 0x01000000, "A"));
    dome.AddSubComponent(2, Component(801, 0x01000000, "B"));
    // On success the found board stays selected, so the caller can go on talking to it and has to
    // return to the main controller itself. A failed search has already gone back to 0.
    EXPECT_TRUE(components.SelectTarnSubComponentByCode(801));
    EXPECT_EQ(dome.SelectedComponent(), 2);
    EXPECT_FALSE(components.SelectTarnSubComponentByCode(5665));
    EXPECT_EQ(dome.SelectedComponent(), 0);
    int code = -1;
    EXPECT_TRUE(components.ReadTarnSubComponentCode(1, &code));
    EXPECT_EQ(code, 888);
    // The failed read overwrites the 888 left by the call before with 0, so a caller cannot
    // mistake an old code for an answer.
    EXPECT_FALSE(components.ReadTarnSubComponentCode(7, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(components.SelectTarnMainComponent());

    // The data dump copies no more than the caller's buffer holds.
    dome.SetVCAAnswer(sim::Bytes(40, 0x5A));
    // The dome answers with 40 bytes for a buffer of 8. The reported length is the number copied,
    // 8, and not the number received.
    BYTE reply[8] = {};
    int length = -1;
    const BYTE request[4] = {1, 2, 3, 4};
    ASSERT_TRUE(components.ExchangeTarnDataDump(request, 4, reply, int(sizeof reply), &length));
    EXPECT_EQ(length, 8);
}

// ---- Logs and readings ----------------------------------------------------------------------------

class TarnLogsTest : public TarnComponentsTest
{
protected:
    // Sets the register groups the connected dome is taken to serve. The download decides by this
    // list whether it reads the analytics log. The vector lasts only until this method returns.
    void ServeGroups(std::initializer_list<int> list)
    {
        std::vector<int> groups(list);
        session.SetServerList(true, groups.data(), int(groups.size()));
    }
    // The main controller's log, counters and readings.
    void FillMain(int highest, int lowest)
    {
        auto main = Component(0x0311, 0x01020304, "System");
        // A log record is 16 bytes: the entry's number comes first, high byte first (0x00, 0x07
        // gives 7), the minutes are the eighth byte (30 here, 10 in the next record), and the text
        // follows, padded with zeros.
        main.log = {{0x00, 0x07, 1, 2, 0x00, 0x01, 0x02, 30, 'H', 'o', 'm', 'e', 0, 0, 0, 0},
                    {0x00, 0x08, 3, 4, 0x00, 0x00, 0x05, 10, 'P', 'o', 'w', 'e', 'r', 0, 0, 0}};
        // Each value carries its own index, so a test can tell which counter ended up where: 116
        // can only be counter 16.
        for (int k = 0; k < 17; ++k)
            main.counters[std::size_t(k)] = 100 + k;
        // Number 0 is the main controller. Adding it again under the same number replaces it,
        // which a test below uses to make its reads fail.
        dome.AddSubComponent(0, main);
        // Registers carry 16 bits, so a negative reading is sent in two's complement: -5 becomes
        // 0xFFFB, and the reader must restore the sign.
        dome.SetValue(0x20, 0x252, highest & 0xFFFF);
        dome.SetValue(0x20, 0x253, lowest & 0xFFFF);
        dome.SetValue(0x20, 0x2D0, 45);
    }
};

TEST_F(TarnLogsTest, TheDownloadFillsEntriesReadingsAndCountersWithoutAnAnalyticsLog)
{
    FillMain(-5, -5);
    // The analytics board has a log to offer, but the groups served below leave out 0x80, so the
    // download must pass it by.
    auto vca = Component(801, 0x01000000, "VCA");
    vca.log = {{0, 1, 0, 0, 0, 0, 1, 0, 'V', 0, 0, 0, 0, 0, 0, 0}};
    dome.AddSubComponent(1, vca);
    ServeGroups({0x20, 0x40, 0x60});
    // A walk left another sub-component selected: the system controller's log is still read.
    ASSERT_TRUE(adapter.SelectSubComponent(1));
    // Drops the lines posted so far, so that the counts at the end cover the download alone.
    TakeLines();

    ASSERT_TRUE(logs.DownloadTarnLogs());
    const TarnLogData& d = image.m_tarnLogs;
    ASSERT_EQ(d.Events.size(), 2u);
    EXPECT_EQ(d.Length, 2);
    EXPECT_EQ(d.Events[0].Number, 7);
    EXPECT_EQ(d.Events[0].Hours, 0x0102u);
    EXPECT_EQ(d.Events[1].Minutes, 10u);
    EXPECT_FLOAT_EQ(d.HighestTemperature, -0.5f);
    // The same raw -5 gives two results: -0.5 for the highest, but 0 for the lowest, because
    // dividing by ten in whole numbers cuts toward zero.
    EXPECT_FLOAT_EQ(d.LowestTemperature, 0.0f);
    EXPECT_EQ(d.HighestTemperatureValid, 1);
    EXPECT_EQ(d.LowestTemperatureValid, 1);
    EXPECT_EQ(d.Humidity, 45);
    EXPECT_EQ(d.Counters[0], 100);
    EXPECT_EQ(d.Counters[9], 109);
    EXPECT_EQ(d.Counters[10], 116);  // counter 16
    // Eleven entries are filled, counters 0 to 9 and then 16. The entry after them stays 0.
    EXPECT_EQ(d.Counters[11], 0);
    EXPECT_EQ(d.CounterValid[10], 1);
    EXPECT_FALSE(d.Date.IsEmpty());
    EXPECT_EQ(d.Time.GetLength(), 8);
    EXPECT_TRUE(d.VcaEvents.empty());
    // The flag has to be down again once the download returns.
    EXPECT_EQ(image.m_bBulkTransferRunning, 0);

    const auto lines = TakeLines();
    EXPECT_EQ(CountContaining(lines, "VCA"), 0);
    EXPECT_EQ(CountContaining(lines, "Logs Counter(0) is downloaded."), 1);
    EXPECT_EQ(CountContaining(lines, "Logs Entry(1) is downloaded."), 1);
    EXPECT_EQ(CountContaining(lines, "System Controller Logs is downloaded."), 1);
}

TEST_F(TarnLogsTest, TemperaturesKeepTenthsForTheHighestAndWholeDegreesForTheLowest)
{
    // Both registers hold 235, so the difference between 23.5 and 23.0 comes from the conversion
    // and not from the data.
    FillMain(235, 235);
    ServeGroups({0x20});
    ASSERT_TRUE(logs.DownloadTarnLogs());
    EXPECT_FLOAT_EQ(image.m_tarnLogs.HighestTemperature, 23.5f);
    EXPECT_FLOAT_EQ(image.m_tarnLogs.LowestTemperature, 23.0f);
}

TEST_F(TarnLogsTest, TheAnalyticsLogIsReadWhenTheDomeServesItsGroupAndTheMainIsSelectedAfter)
{
    FillMain(10, 10);
    auto vca = Component(5665, 0x01000000, "VCA");
    vca.log = {{0, 1, 0, 0, 0, 0, 1, 0, 'V', 0, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 1, 0, 'W', 0, 0, 0, 0, 0, 0, 0}};
    dome.AddSubComponent(1, vca);
    SetDome(22, "Fenn_600_36X_E");
    // Group 0x80 is what the earlier download lacked. With it the analytics board is searched for,
    // here found under code 5665, and its log read.
    ServeGroups({0x20, 0x80});

    ASSERT_TRUE(logs.DownloadTarnLogs());
    ASSERT_EQ(image.m_tarnLogs.VcaEvents.size(), 2u);
    EXPECT_EQ(image.m_tarnLogs.VcaLength, 2);
    EXPECT_EQ(image.m_tarnLogs.VcaEvents[1].Number, 2);
    EXPECT_EQ(dome.SelectedComponent(), 0);

    // The clear reaches the analytics sub-component too.
    TakeLines();
    EXPECT_TRUE(logs.ClearTarnLogs());
    const auto lines = TakeLines();
    EXPECT_EQ(CountContaining(lines, "Cleared System Controller Logs"), 1);
    EXPECT_EQ(CountContaining(lines, "Cleared VCA Logs"), 1);
    // An empty log is a successful download. The entries of the first download are gone, so the
    // lists are replaced rather than extended.
    EXPECT_TRUE(logs.DownloadTarnLogs());
    EXPECT_TRUE(image.m_tarnLogs.Events.empty());
    EXPECT_TRUE(image.m_tarnLogs.VcaEvents.empty());
}

TEST_F(TarnLogsTest, HolmDomesSkipTheHomingCountersAndCounterSixteen)
{
    FillMain(10, 10);
    SetDome(23, "Holm_Z17_36X_E_320");
    ServeGroups({0x20});
    ASSERT_TRUE(logs.DownloadTarnLogs());
    const TarnLogData& d = image.m_tarnLogs;
    EXPECT_EQ(d.CounterValid[3], 1);
    // Entries 4 and 5 are marked invalid and left at 0, although the simulated dome would have
    // answered 104 and 105.
    EXPECT_EQ(d.CounterValid[4], 0);
    EXPECT_EQ(d.CounterValid[5], 0);
    EXPECT_EQ(d.CounterValid[10], 0);
    EXPECT_EQ(d.Counters[4], 0);
    // Counter 16 must not even be asked for, which is stricter than dropping its answer. The
    // counter's number is in message bytes 3 and 4, high byte first; a message too short to hold
    // it yields -1 and passes.
    for (const auto& r : RequestsTo(0x20, 0x223))
        EXPECT_NE(r.message.size() >= 5 ? (r.message[3] << 8 | r.message[4]) : -1, 16);
}

TEST_F(TarnLogsTest, FailedReadsAndClearsAreReportedAsFailures)
{
    FillMain(10, 10);
    ServeGroups({0x20});
    // Replaces the controller FillMain made with one that refuses these three registers. The
    // temperatures were set on the dome separately and can still be read.
    auto main = Component(0x0311, 0x01020304, "System");
    main.refused = {0x221, 0x223, 0x220};
    dome.AddSubComponent(0, main);
    TakeLines();

    EXPECT_FALSE(logs.DownloadTarnLogs());
    auto lines = TakeLines();
    EXPECT_EQ(CountContaining(lines, "System Controller Logs download failed."), 1);
    // Readings that were read still count as read.
    EXPECT_EQ(image.m_tarnLogs.HighestTemperatureValid, 1);

    EXPECT_FALSE(logs.ClearTarnLogs());
    lines = TakeLines();
    EXPECT_EQ(CountContaining(lines, "Clearing System Controller Logs failed"), 1);
}

TEST_F(TarnLogsTest, AProgramThatIsEndingStopsTheDownloadAndSaysSoInsteadOfAFailure)
{
    FillMain(10, 10);
    ServeGroups({0x20});
    TakeLines();
    // The program refuses every request once it ends: the download stops after the read-failure
    // limit, at once, and says it was stopped.
    app.m_bShuttingDown = true;
    EXPECT_FALSE(logs.DownloadTarnLogs());
    // Lowered again before the lines are collected and the fixture is taken down.
    app.m_bShuttingDown = false;
    const auto lines = TakeLines();
    EXPECT_EQ(CountContaining(lines, "System Controller Logs download stopped."), 1);
    EXPECT_EQ(CountContaining(lines, "Failed to download device settings!"), 0);
}

TEST_F(TarnLogsTest, TheFactoryDefaultsCommandCountsOnlyWhenTheDomeAnswers)
{
    EXPECT_TRUE(logs.RestoreTarnFactoryDefaults());
    // The refused register is the one thing that changes between the two calls, so the result
    // hangs on the dome's answer to it.
    dome.RefuseRegister(0x20, 0x170);
    EXPECT_FALSE(logs.RestoreTarnFactoryDefaults());
}

TEST_F(TarnLogsTest, TheWorkerRunsTheLogDownloadAndTheSubComponentWalk)
{
    // Checks the wiring only: operations 11 and 12 are registered and family 3 has a sub-component
    // reader. Nothing is downloaded or walked here.
    const CDeviceRegistry& registry = side.Image().Registry();
    EXPECT_TRUE(registry.IsOperationAvailable(11));
    EXPECT_TRUE(registry.IsOperationAvailable(12));
    const CConfigImage::FamilyOps* ops = registry.FamilyFor(3);
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(ops, nullptr);
    EXPECT_NE(ops->readSubComponents, nullptr);
}

// ---- Model groups ---------------------------------------------------------------------------------

TEST(TarnModelGroups, EachModelCodeListsItsGroupsInOrder)
{
    CConfigImage image;
    struct Case
    {
        const char* model;
        std::vector<int> groups;
    };
    // The groups are given in the order they must be stored, which is not always ascending: 0x60
    // comes after 0xA0 for several models. Rows that differ from the usual letter case show where
    // case is ignored and where it counts.
    const Case cases[] = {
        {"dez_26dn", {0x20, 0x40, 0x80, 0xA0, 0x60}},
        {"TNB_18COLOR", {0x20, 0x40, 0x60}},
        {"Tn_500_FIXED_DN", {0x20, 0x40, 0xA0, 0x80}},
        {"tnorvin_dn", {}},        // must match letter for letter
        {"TnORVIN_DN", {0x20, 0x40}},
        {"fenn_600_28x_e", {}},
        {"fenn_600_36x_e", {0x20, 0x40, 0x80, 0xA0, 0x60}},
        // The Holm Z41 Tessel by the name identification writes, and by its older name.
        {"Holm_Z41_Tessel_36X_E", {0x20, 0x40, 0xA0, 0x60}},
        {"Holm_Z41_Tessel_28X_E", {0x20, 0x40, 0xA0, 0x60}},
        {"Holm_Z41_Vezodod_28X_E", {0x20, 0x40, 0xA0, 0x60}},
        {"Tn_Lumo_IP_H8", {0x20, 0x40, 0xA0, 0x60}},
        {"Unknown", {}},
    };
    // One image serves all rows, so each call must replace the list of the model before: "Unknown"
    // follows a model with four groups and must leave none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        image.SetTarnGroupsForModel(c.model);
        std::vector<int> listed;
        for (int g : {0x20, 0x40, 0x60, 0x80, 0xA0})
            if (image.IsServerListed(g, false))
                listed.push_back(g);
        // The loop above collects groups in ascending order, so the expected list is sorted for
        // this comparison. The stored order is checked separately below.
        std::vector<int> expected = c.groups;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
        // The count also catches a group listed twice or one outside the five that were probed.
        EXPECT_EQ(image.m_serverLists[1].Count, int(c.groups.size()));
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            EXPECT_EQ(image.m_serverLists[1].Ids[i], c.groups[i]);
    }
    // The last row left the list empty, so of the eight groups offered here five are kept and the
    // other three are dropped.
    for (int i = 0; i < 8; ++i)
        image.AddTarnGroup(0x100 + i);
    EXPECT_EQ(image.m_serverLists[1].Count, 5);
}

} // namespace

namespace {

// The program's own path: a connection identifies the dome and its sub-components.
TEST_F(TarnComponentsTest, AConnectionReadsTheSubComponentVersions)
{
    dome.AddSubComponent(1, Component(888, 0x04010000, "IP-Panel"));
    dome.AddSubComponent(2, Component(4000, 0, "Panel"));
    // Starts as true so that the expectation below proves IdentifyDevice wrote to it.
    bool boot = true;
    ASSERT_TRUE(image.IdentifyDevice(boot));
    EXPECT_FALSE(boot);
    // Kind 2 comes from the board with code 888. The panel after it, which gives kind 0 when it is
    // alone, does not reset it, but its version of zero raises the corrupted flag.
    EXPECT_EQ(session.GetTarnBoardKind(), 2);
    EXPECT_TRUE(session.IsTarnComponentCorrupted());
    EXPECT_EQ(image.m_tarnBoardVersion[0], CString("04.01.00.00"));
    EXPECT_EQ(dome.SelectedComponent(), 0);
}

} // namespace
