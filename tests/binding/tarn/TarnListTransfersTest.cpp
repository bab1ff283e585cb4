// The Tarn position and mask lists end to end: prepositions, recorded tours, auto-pan limits,
// sectors, masks and regions of interest against the simulated dome over a pseudo-terminal.
#include "TarnDomeRig.h"

#include "binding/tarn/TarnListTransfers.h"
#include "binding/tarn/TarnLogs.h"
#include "binding/tarn/TarnMigration.h"
#include "session/WorkerThread.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <set>

namespace {

using tarnrig::TarnDomeRig;

// Models whose tables name list sizes: 20 prepositions; more prepositions, masks and regions
// than the block holds; 8 privacy masks.
const char* const kListModels = R"(
INSERT INTO Model VALUES ('top', 'Tarn', 'DeZ_26DN', '', 'TTop', 0, 1);
INSERT INTO Model VALUES ('twenty', 'Tarn', 'DeZ_18DN', '', 'TTwenty', 0, 1);
INSERT INTO Model VALUES ('huge', 'Tarn', 'DeZ_36DN', '', 'THuge', 0, 1);
INSERT INTO Model VALUES ('fenn', 'Fenn', 'Fenn_600_36X_E', '', 'TTop', 0, 1);
INSERT INTO Model VALUES ('lumo', 'Tarn Lumo', 'Tn_Lumo', '', 'TTop', 0, 1);
CREATE TABLE TTop (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TTop VALUES ('whitebalance', 0, 1, 10, 0);
CREATE TABLE TTwenty (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TTwenty VALUES ('Prepositions', 0, 1, 20, 0);
INSERT INTO TTwenty VALUES ('PrivacyMasks', 0, 1, 8, 0);
INSERT INTO TTwenty VALUES ('PrivacyMaskData', 0, 0, 0, 0);
CREATE TABLE THuge (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO THuge VALUES ('Prepositions', 0, 1, 200, 0);
INSERT INTO THuge VALUES ('PrivacyMasks', 0, 1, 99, 0);
INSERT INTO THuge VALUES ('VirtualMasks', 0, 1, 30, 0);
INSERT INTO THuge VALUES ('ROI', 0, 1, 12, 0);
)";

int Reg(const sim::VexolDevice::Request& r) { return r.message.size() >= 2 ? (r.message[0] << 8) | r.message[1] : -1; }
int Type(const sim::VexolDevice::Request& r) { return r.message.size() >= 3 ? r.message[2] : -1; }

int CountEndingWith(const std::vector<CString>& lines, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return int(std::count_if(lines.begin(), lines.end(), [&](const CString& l) {
        std::string s = l.c_str();
        // Lines may end in blanks.
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
    }));
}

sim::Bytes Record(int size, int seed)
{
    sim::Bytes b(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k)
        b[std::size_t(k)] = std::uint8_t(seed * 7 + k);
    return b;
}

// The dome takes every frame, also where a record's answer comes late, is lost or refused: the
// clock goes on at once once the link has settled (a silent dome is leapt through as well).
class TarnListsTest : public TarnDomeRig
{
protected:
    TarnListsTest() : TarnDomeRig(Pacing::AnsweringDome) {}

    void SetUp() override
    {
        TarnDomeRig::SetUp();
        testsupport::WriteModelDatabase(dir, kListModels);
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) { progress.emplace_back(int(code), int(value)); });
        UseDome(3, "DeZ_26DN");
        ServeGroups({0x20, 0x40, 0x60, 0x80, 0xA0});
    }

    void UseDome(int type, const char* model)
    {
        SetDome(type, model);
        image.SetDefaults(false);
        image.SetDefaults(true);
        image.PointCurrentAt(true);
        std::memset(image.SelectFlags(true), 0, kConfigSelectFlagCount);
        device.ClearRecords();
        Reset();
    }

    void ServeGroups(std::initializer_list<int> groups)
    {
        std::vector<int> list(groups);
        session.SetServerList(true, list.data(), int(list.size()));
    }

    void Reset()
    {
        TakeLines();
        progress.clear();
    }

    void Select(int flag, int count)
    {
        for (int i = 0; i < count; ++i)
            image.SelectFlags(true)[flag + i] = 1;
    }

    int ProgressSteps()
    {
        Pump();
        return int(std::count_if(progress.begin(), progress.end(), [](const auto& p) { return p.first == ProgressStep; }));
    }

    // The element numbers (base + 16 x index) of a group's register the dome executed, by type.
    std::set<int> Indexes(int group, int base, int type)
    {
        std::set<int> out;
        for (const auto& r : device.Executed())
            if (r.group == group && Type(r) == type && Reg(r) >= base && (Reg(r) - base) % 16 == 0 &&
                Reg(r) - base < 16 * 128)
                out.insert((Reg(r) - base) / 16);
        return out;
    }

    static std::set<int> Range(int from, int to)
    {
        std::set<int> out;
        for (int i = from; i < to; ++i)
            out.insert(i);
        return out;
    }

    TARN_SETTINGS_STRUCT& Current() { return image.CurrentSettings()->Tarn; }

    // The requests of one group the dome executed (the link's own polls go to group 0x20).
    std::vector<sim::VexolDevice::Request> ExecutedIn(int group) const
    {
        std::vector<sim::VexolDevice::Request> out;
        for (const auto& r : device.Executed())
            if (r.group == group)
                out.push_back(r);
        return out;
    }

    CTarnListTransfers lists{image};
    std::vector<std::pair<int, int>> progress;

    // Saves the image's tours to a migration file, loads it back, and checks that it holds the
    // dome's tours whole and in place.
    void ExpectMigrationFileHolds(const std::vector<sim::Bytes> (&tours)[2], const char* name)
    {
        const CString cpath((dir.path() + "/" + name).toUtf8().constData());
        ASSERT_TRUE(session.ConfigFile().SaveMigration(cpath, true)) << session.ConfigFile().LastError().c_str();
        image.ClearBlobListA();
        image.ClearBlobListB();
        ASSERT_TRUE(session.ConfigFile().LoadMigration(cpath)) << session.ConfigFile().LastError().c_str();
        for (int t = 0; t < 2; ++t) {
            const std::vector<BYTE*>& list = t == 0 ? image.BlobListA() : image.BlobListB();
            ASSERT_EQ(list.size(), tours[t].size()) << "tour " << t;
            for (std::size_t k = 0; k < list.size(); ++k)
                EXPECT_EQ(std::memcmp(list[k], tours[t][k].data(), 16), 0) << "tour " << t << " record " << k + 1;
        }
    }
};

// --- Prepositions -----------------------------------------------------------------------------------

TEST_F(TarnListsTest, ThePrepositionCountFollowsTheModelAndNeverPassesTheBlock)
{
    struct Case
    {
        int type;
        const char* model;
        int expected;
    } cases[] = {
        {3, "DeZ_26DN", 99},   // no row
        {3, "DeZ_18DN", 20},   // "Prepositions" 20
        {3, "DeZ_36DN", 99},   // 200 in the table: clamped to the block's 99
        {27, "Holm_Z41_Vezodod", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        UseDome(c.type, c.model);
        Select(TarnFlag::ScenePanPosition, tarn::kScenes);
        for (int i = 0; i < tarn::kScenes; ++i)
            dome.SetValue(0x60, 0x2003 + 16 * i, 1000 + i);
        EXPECT_TRUE(lists.DownloadTarnPrepositions(false));
        EXPECT_EQ(Indexes(0x60, 0x2003, 1), Range(0, c.expected));
        EXPECT_EQ(ProgressSteps(), c.expected);
        EXPECT_EQ(Current().ScenePanPosition[c.expected - 1], 1000 + c.expected - 1);
        EXPECT_FALSE(image.m_bBulkTransferRunning);
    }
}

TEST_F(TarnListsTest, AnalyticsModeAndRegionMoveFromPreposition91OnTheTopSeriesOnly)
{
    struct Case
    {
        int type;
        const char* model;
        bool analytics;
    } cases[] = {
        {3, "DeZ_26DN", true},
        {22, "Fenn_600_36X_E", true},
        {3, "Tn_26DN", false},
        {13, "Tn_Lumo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        UseDome(c.type, c.model);
        Select(TarnFlag::SceneVCAMode, tarn::kScenes);
        Select(TarnFlag::SceneROI, tarn::kScenes);
        for (int i = 0; i < tarn::kScenes; ++i) {
            Current().SceneVCAMode[i] = 1;
            Current().SceneROI[i] = 2;
        }
        EXPECT_TRUE(lists.UploadTarnPrepositions(false));
        const std::set<int> expected = c.analytics ? Range(90, 99) : std::set<int>{};
        EXPECT_EQ(Indexes(0x60, 0x200C, 2), expected);
        EXPECT_EQ(Indexes(0x60, 0x200D, 2), expected);
        EXPECT_EQ(ProgressSteps(), tarn::kScenes);
        if (c.analytics) {
            EXPECT_EQ(dome.Value(0x60, 0x200D + 16 * 98), 2);
            const std::vector<CString> posted = TakeLines();
            EXPECT_EQ(CountEndingWith(posted, "ROI(91) is uploaded."), 1);
            EXPECT_EQ(CountEndingWith(posted, "VCA Mode(99) is uploaded."), 1);
        }
    }
}

TEST_F(TarnListsTest, APrepositionMovesEveryMemberInTheDomesOrder)
{
    TARN_SETTINGS_STRUCT& b = Current();
    std::strcpy(b.SceneTitle[4], "Gate");
    b.ScenePanPosition[4] = 1200;
    b.SceneTiltPosition[4] = 300;
    b.SceneZoomPosition[4] = 40;
    b.SceneIrisPosition[4] = 7;
    b.SceneStored[4] = 1;
    // Only preposition 5 is selected, every member of it.
    for (int flag : {TarnFlag::SceneTitle, TarnFlag::SceneInTour, TarnFlag::SceneStored, TarnFlag::ScenePanPosition,
                     TarnFlag::SceneTiltPosition, TarnFlag::SceneZoomPosition, TarnFlag::SceneGainSetting,
                     TarnFlag::SceneBLC, TarnFlag::SceneManualFocus, TarnFlag::SceneFocusPosition,
                     TarnFlag::SceneIrisPosition})
        image.SelectFlags(true)[flag + 4] = 1;
    EXPECT_TRUE(lists.UploadTarnPrepositions(false));
    std::vector<int> order;
    for (const auto& r : device.Executed())
        if (r.group == 0x60 && Reg(r) >= 0x2002 + 64 && Reg(r) <= 0x200F + 64)
            order.push_back(Reg(r) - 64);
    EXPECT_EQ(order, (std::vector<int>{0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2008, 0x2009, 0x200E, 0x2007, 0x200B,
                                       0x200F}));
    EXPECT_EQ(dome.Value(0x60, 0x2003 + 64), 1200);
    EXPECT_EQ(dome.Value(0x60, 0x2007 + 64), 0) << "stored, in the dome's sense";
    EXPECT_EQ(Online().SceneStored[4], 1);
    EXPECT_EQ(Online().ScenePanPosition[4], 1200);
    EXPECT_STREQ(Online().SceneTitle[4], "Gate") << "the title uploaded from the online copy is kept there";
    EXPECT_EQ(ProgressSteps(), tarn::kScenes) << "every preposition takes its step, selected or not";

    // Back from the dome: the stored flag first, with the dome's inverted sense.
    device.ClearRecords();
    dome.SetValue(0x60, 0x2003 + 64, 1500);
    dome.SetValue(0x60, 0x2007 + 64, 0);
    b.SceneStored[4] = 0;
    EXPECT_TRUE(lists.DownloadTarnPrepositions(false));
    EXPECT_EQ(b.ScenePanPosition[4], 1500);
    EXPECT_EQ(b.SceneStored[4], 1);
    ASSERT_FALSE(ExecutedIn(0x60).empty());
    EXPECT_EQ(Reg(ExecutedIn(0x60).front()), 0x2007 + 64);
}

TEST_F(TarnListsTest, TheSceneListRoundTripsThroughADownloadAndAnUpload)
{
    // What the dome holds, after download, upload and download again, is what it held.
    for (int i = 0; i < 6; ++i)
        dome.SetValue(0x60, 0x2007 + 16 * i, i % 2);
    auto domeWords = [&] {
        std::vector<int> words;
        for (int i = 0; i < 6; ++i)
            words.push_back(dome.Value(0x60, 0x2007 + 16 * i));
        return words;
    };
    const std::vector<int> before = domeWords();
    ASSERT_TRUE(lists.DownloadTarnPrepositions(true));
    std::vector<int> first(Current().SceneStored, Current().SceneStored + 6);
    EXPECT_EQ(first, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    ASSERT_TRUE(lists.UploadTarnPrepositions(true));
    EXPECT_EQ(domeWords(), before);
    ASSERT_TRUE(lists.DownloadTarnPrepositions(true));
    EXPECT_EQ(std::vector<int>(Current().SceneStored, Current().SceneStored + 6), first);
}

TEST_F(TarnListsTest, ADeviceWithoutThePositionGroupSucceedsWithoutARequest)
{
    ServeGroups({0x20, 0x40, 0x80});
    EXPECT_TRUE(lists.UploadTarnPrepositions(true));
    EXPECT_TRUE(lists.DownloadTarnPrepositions(true));
    EXPECT_TRUE(lists.DownloadTarnTourA());
    EXPECT_TRUE(lists.UploadTarnAutoPanLimits(true));
    EXPECT_TRUE(lists.DownloadTarnPrivacyMasks(true));
    EXPECT_TRUE(ExecutedIn(0x60).empty());
    EXPECT_TRUE(ExecutedIn(0x80).empty());
    EXPECT_FALSE(image.m_bBulkTransferRunning);
}

// --- Tours ------------------------------------------------------------------------------------------

TEST_F(TarnListsTest, ATourComesBackWholeAndGoesOutFramedByBeginAndEnd)
{
    std::vector<sim::Bytes> tour;
    for (int k = 0; k < 250; ++k)
        tour.push_back(Record(16, k));
    dome.SetTour(0, tour);
    dome.SetData(0x60, 0x162, Record(32, 99));

    EXPECT_TRUE(lists.DownloadTarnTourA());
    ASSERT_EQ(image.BlobListA().size(), 250u);
    EXPECT_EQ(std::memcmp(image.BlobListA()[249], tour[249].data(), 16), 0);
    EXPECT_EQ(Current().TourASize, 250);
    EXPECT_EQ(std::memcmp(Current().TourAStartingPosition, Record(32, 99).data(), 32), 0);
    EXPECT_EQ(ProgressSteps(), 3) << "after records 100 and 200, and at the end";
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "TourA(250) is downloaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, "TourA(251) is downloaded."), 0);
    // A second download replaces the list instead of adding to it.
    EXPECT_TRUE(lists.DownloadTarnTourA());
    EXPECT_EQ(image.BlobListA().size(), 250u);

    dome.SetTour(0, {});
    // The end of the second read has reached the dome before its records are cleared.
    ASSERT_TRUE(device.WaitUntil([&] {
        const auto frame = RequestsTo(0x60, 0x160);
        return std::count_if(frame.begin(), frame.end(), [](const auto& r) { return Type(r) == 0x86; }) == 2;
    }));
    device.ClearRecords();
    Reset();
    EXPECT_TRUE(lists.UploadTarnTourA());
    ASSERT_TRUE(device.WaitUntil([&] { return dome.Tour(0).size() == 250u && device.ExecutedCount(0x60, 0x160) == 252; }));
    EXPECT_EQ(dome.Tour(0), tour);
    const std::vector<sim::VexolDevice::Request> frame = RequestsTo(0x60, 0x160);
    ASSERT_EQ(frame.size(), 252u);
    EXPECT_EQ(Type(frame.front()), 0x84);
    EXPECT_EQ(Type(frame.back()), 0x86);
    EXPECT_TRUE(std::all_of(frame.begin() + 1, frame.end() - 1, [](const auto& r) { return Type(r) == 2; }));
    EXPECT_TRUE(image.BlobListA().empty()) << "the records went to the dome";
    EXPECT_EQ(ProgressSteps(), 4) << "after records 1, 101 and 201, and at the end";
    EXPECT_EQ(CountEndingWith(TakeLines(), "TourA(250) is uploaded."), 1);
}

TEST_F(TarnListsTest, ADomeThatKeepsAnsweringCannotGrowTheTourBeyondItsCount)
{
    std::vector<sim::Bytes> tour;
    for (int k = 0; k < 400; ++k)
        tour.push_back(Record(16, k));
    dome.SetTour(1, tour);
    // The dome tells 250 records but answers for 400.
    device.SetResponder([this, inner = dome.AsResponder()](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const bool answered = inner(group, message, length, reply);
        if (answered && group == 0x60 && length >= 3 && message[0] == 0x01 && message[1] == 0x71 && message[2] == 1 &&
            reply.size() >= 4) {
            const std::uint32_t told = 250;
            for (int k = 0; k < 4; ++k)
                reply[reply.size() - 1 - std::size_t(k)] = std::uint8_t(told >> (8 * k));
        }
        return answered;
    });
    EXPECT_TRUE(lists.DownloadTarnTourB());
    EXPECT_EQ(Current().TourBSize, 250);
    EXPECT_EQ(image.BlobListB().size(), 250u);
    EXPECT_TRUE(device.WaitUntil([&] {
        const auto frame = RequestsTo(0x60, 0x170);
        return !frame.empty() && Type(frame.back()) == 0x86;
    })) << "the read is still ended";
}

TEST_F(TarnListsTest, ATourTheDomeDidNotTakeIsKeptForTheNextUpload)
{
    for (int k = 0; k < 5; ++k) {
        BYTE* record = new BYTE[16];
        std::memcpy(record, Record(16, k).data(), 16);
        image.BlobListA().push_back(record);
    }
    // The queue refuses every request.
    app.m_bShuttingDown = true;
    EXPECT_FALSE(lists.UploadTarnTourA());
    app.m_bShuttingDown = false;
    EXPECT_EQ(image.BlobListA().size(), 5u);
    EXPECT_TRUE(lists.UploadTarnTourA());
    // The frame's end is not awaited: it has reached the dome (beginning, five records, end)
    // before the records are cleared, or it would count as part of the next upload.
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x60, 0x160) == 7; }));
    EXPECT_EQ(dome.Tour(0).size(), 5u);
    EXPECT_TRUE(image.BlobListA().empty());
    // Nothing left to send: the frame alone.
    device.ClearRecords();
    EXPECT_TRUE(lists.UploadTarnTourA());
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x60, 0x160) == 2; }));
}

// A migration download reads both tours whole or fails: the dome moves to its next record with
// each read, so a record whose read failed before the dome's count is gone from the tour, and a
// migration file without it would put another tour on the replacement dome. The main dialog saves
// a migration file only when the download succeeded.
TEST_F(TarnListsTest, AMigrationDownloadReadsEveryTourRecordOrFails)
{
    using Fault = sim::TarnDevice::ReadFault;
    std::vector<sim::Bytes> tours[2];
    for (int k = 0; k < 100; ++k)
        tours[0].push_back(Record(16, k));
    for (int k = 0; k < 60; ++k)
        tours[1].push_back(Record(16, 1000 + k));
    struct Case
    {
        const char* what;
        int tour;
        int record;  // from 1; 0: no fault
        Fault fault;
        int value;
    };
    const Case cases[] = {
        {"every record answered", 0, 0, Fault::LostAnswer, 0},
        {"record 40 of tour A answered 7 s late", 0, 40, Fault::LateAnswer, 7000},
        {"the read of record 40 of tour A lost", 0, 40, Fault::LostRequest, 0},
        {"the answer to record 40 of tour A lost", 0, 40, Fault::LostAnswer, 0},
        {"record 40 of tour A refused", 0, 40, Fault::Refused, sim::TarnDevice::kErrorUnknownRegister},
        {"the first record of tour B lost", 1, 1, Fault::LostAnswer, 0},
        {"the last record of tour B refused", 1, 60, Fault::Refused, sim::TarnDevice::kErrorUnknownRegister},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDome(3, "DeZ_26DN");
        dome.SetTour(0, tours[0]);
        dome.SetTour(1, tours[1]);
        // What the image held before: a tour of another dome.
        image.ClearBlobListA();
        image.ClearBlobListB();
        for (int k = 0; k < 3; ++k) {
            BYTE* record = new BYTE[16];
            std::memcpy(record, Record(16, 500 + k).data(), 16);
            image.BlobListA().push_back(record);
        }
        if (c.record > 0)
            dome.FaultTourRecordRead(c.tour, c.record, c.fault, c.value);

        const bool downloaded = RunTarnMigration(image, session, false, true);
        const std::vector<CString> posted = TakeLines();
        if (c.record > 0) {
            EXPECT_FALSE(downloaded) << "a tour without one of its records passed for the dome's";
            char line[32];
            std::snprintf(line, sizeof line, "%s(%d) download failed.", c.tour == 0 ? "TourA" : "TourB", c.record);
            EXPECT_EQ(CountEndingWith(posted, line), 1) << "the status log names the record";
            // The tour's list was not cut short: it holds what it held before.
            if (c.tour == 0) {
                ASSERT_EQ(image.BlobListA().size(), 3u);
                EXPECT_EQ(std::memcmp(image.BlobListA()[0], Record(16, 500).data(), 16), 0);
            } else {
                EXPECT_TRUE(image.BlobListB().empty());
            }
            // The read was still ended on the dome.
            EXPECT_TRUE(device.WaitUntil([&] {
                const auto frame = RequestsTo(0x60, c.tour == 0 ? 0x160 : 0x170);
                return !frame.empty() && Type(frame.back()) == 0x86;
            }));
            continue;
        }
        ASSERT_TRUE(downloaded);
        ExpectMigrationFileHolds(tours, "tours.qvm");
    }
}

// A tour's read begins with a command sent without waiting: the dome may answer it at once, late
// (after the tour size's answer would have come, holding back what it answers after it), or not at
// all. Its answer is never taken for a record: the migration file holds every record of both tours,
// whole and in place.
TEST_F(TarnListsTest, ATourBeginAnsweredLateOrNotAtAllLeavesEveryRecordInPlace)
{
    std::vector<sim::Bytes> tours[2];
    for (int k = 0; k < 20; ++k)
        tours[0].push_back(Record(16, k));
    for (int k = 0; k < 12; ++k)
        tours[1].push_back(Record(16, 1000 + k));
    struct Case
    {
        const char* what;
        const char* fault;
        int value;
    };
    const Case cases[] = {
        {"the begin answered 1.5 s late", "delay-next-command", 1500},
        {"the begin answered 5 s late", "delay-next-command", 5000},
        {"the begin never answered", "silent-command-type", 0x85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDome(3, "DeZ_26DN");
        dome.SetTour(0, tours[0]);
        dome.SetTour(1, tours[1]);
        ASSERT_TRUE(device.InjectFault(c.fault, c.value));
        const bool downloaded = RunTarnMigration(image, session, false, true);
        device.InjectFault(c.fault, 0);
        ASSERT_TRUE(downloaded);
        ExpectMigrationFileHolds(tours, "begin.qvm");
    }
}

// The log download names every entry the dome did not answer; the entries it did answer are kept
// in their order.
TEST_F(TarnListsTest, ALogEntryWithoutAnAnswerIsNamedInTheStatusLog)
{
    using Fault = sim::TarnDevice::ReadFault;
    sim::TarnDevice::SubComponent main;
    main.hardwareCode = 1;
    for (int k = 0; k < 8; ++k) {
        std::array<std::uint8_t, 16> entry{};
        entry[0] = std::uint8_t(k + 1);
        main.log.push_back(entry);
    }
    main.counters.assign(17, 3);
    dome.AddSubComponent(0, main);
    dome.FaultLogEntryRead(2, Fault::LostAnswer);
    dome.FaultLogEntryRead(5, Fault::LostRequest);
    EXPECT_TRUE(CTarnLogs(image).DownloadTarnSystemControllerLogs());
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "(3) download failed."), 1) << "entry 3 (index 2)";
    EXPECT_EQ(CountEndingWith(posted, "(6) download failed."), 1) << "entry 6 (index 5)";
    EXPECT_EQ(image.m_tarnLogs.Events.size(), 6u);
}

// --- Auto-pan limits and sectors --------------------------------------------------------------------

TEST_F(TarnListsTest, AutoPanLimitsMoveOnlyWhenSelected)
{
    dome.SetData(0x60, 0x103, Record(32, 3));
    dome.SetData(0x60, 0x104, Record(32, 4));
    image.SelectFlags(true)[TarnFlag::AutoPanLeftLimit] = 1;
    EXPECT_TRUE(lists.DownloadTarnAutoPanLimits(false));
    EXPECT_EQ(std::memcmp(Current().AutoPanLeftLimit, Record(32, 4).data(), 32), 0);
    EXPECT_EQ(device.ExecutedCount(0x60, 0x103), 0);
    EXPECT_EQ(ProgressSteps(), 2);

    std::memcpy(Current().AutoPanRightLimit, Record(32, 8).data(), 32);
    EXPECT_TRUE(lists.UploadTarnAutoPanLimits(true));
    ASSERT_TRUE(device.WaitUntil([&] { return dome.Data(0x60, 0x103) == Record(32, 8); }));
    EXPECT_EQ(CountEndingWith(TakeLines(), "Pan Right Limit is uploaded."), 1);
}

TEST_F(TarnListsTest, SectorListsFollowTheDeviceType)
{
    // A Holm Z41 Vezodod keeps sector titles only.
    UseDome(27, "Holm_Z41_Vezodod");
    EXPECT_TRUE(lists.DownloadTarnSixteenSectors(true));
    EXPECT_EQ(Indexes(0x60, 0x3002, 1).size(), 16u);
    EXPECT_TRUE(Indexes(0x60, 0x3001, 1).empty());
    EXPECT_EQ(ProgressSteps(), 16);
    for (const auto& p : progress)
        EXPECT_NE(p.first, int(ProgressSetRange)) << "the larger transfer sizes the bar";

    // Worker operation 16 on a Tarn Lumo: eight titles and blankings, with a bar of its own.
    UseDome(13, "Tn_Lumo");
    dome.SetText(0x60, 0x3002 + 16 * 7, "East");
    CWorkerThread worker(&session, &image);
    worker.OnOperation(16, 1);
    EXPECT_EQ(Indexes(0x60, 0x3002, 1), Range(0, 8));
    EXPECT_EQ(Indexes(0x60, 0x3001, 1), Range(0, 8));
    EXPECT_STREQ(image.SettingsArea(true).Tarn.SectorTitle[7], "East");
    Pump();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(int(ProgressSetRange), 8));
    EXPECT_EQ(ProgressSteps(), 8);
}

// --- Masks ------------------------------------------------------------------------------------------

TEST_F(TarnListsTest, MaskRecordsGoOutInTwoPartsWithTheDomesPauses)
{
    for (int i = 0; i < tarn::kPrivacyMasks; ++i) {
        std::memcpy(Current().PrivacyMaskData[i], Record(48, i).data(), 48);
        Current().PrivacyMaskStored[i] = 1;
        Current().PrivacyMaskStyle[i] = i % 3;
    }
    const auto realStart = std::chrono::steady_clock::now();
    const DWORD start = ::GetTickCount();
    EXPECT_TRUE(lists.UploadTarnPrivacyMasks(true));
    const DWORD elapsed = ::GetTickCount() - start;
    // Three pauses of 500 ms per mask, and 400 ms between the two parts of its record.
    EXPECT_GE(elapsed, DWORD(24 * (3 * 500 + 400)));
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(20));
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x60, 0x3801 + 16 * 23) == 1; }));
    for (int i = 0; i < tarn::kPrivacyMasks; ++i) {
        const std::vector<sim::VexolDevice::Request> parts = RequestsTo(0x60, 0x3809 + 16 * i);
        ASSERT_EQ(parts.size(), 2u) << i;
        EXPECT_EQ(Type(parts[0]), 0x81);
        EXPECT_EQ(parts[0].message.size(), 3u + 40u);
        EXPECT_EQ(Type(parts[1]), 0x83);
        EXPECT_EQ(parts[1].message.size(), 3u + 8u);
        EXPECT_EQ(dome.Data(0x60, 0x3809 + 16 * i), Record(48, i));
    }
    EXPECT_EQ(std::memcmp(Online().PrivacyMaskData[4], Record(48, 4).data(), 48), 0);
    EXPECT_EQ(ProgressSteps(), tarn::kPrivacyMasks);
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "Privacy Mask Data is uploaded."), 24) << "no mask number";
    EXPECT_EQ(CountEndingWith(posted, "Privacy Mask Enabled(24) is uploaded."), 1);

    // Nothing selected: nothing is sent, but every mask still pauses and steps.
    device.ClearRecords();
    Reset();
    const DWORD quietStart = ::GetTickCount();
    EXPECT_TRUE(lists.UploadTarnVirtualMasks(false));
    EXPECT_GE(::GetTickCount() - quietStart, DWORD(24 * 2 * 300));
    EXPECT_TRUE(ExecutedIn(0x80).empty());
    EXPECT_EQ(ProgressSteps(), tarn::kVirtualMasks);
}

TEST_F(TarnListsTest, MaskCountsFromTheModelStayWithinTheirArrays)
{
    UseDome(3, "DeZ_36DN");  // 99 privacy masks, 30 virtual masks, 12 regions in the table
    for (int i = 0; i < tarn::kRegions; ++i)
        dome.SetData(0x80, 0x4802 + 16 * i, Record(46, i));
    std::memset(Current().TourAStartingPosition, 0x5A, 32);
    EXPECT_TRUE(lists.DownloadTarnROIs(true));
    EXPECT_EQ(Indexes(0x80, 0x4801, 1), Range(0, 10));
    EXPECT_EQ(Indexes(0x80, 0x4802, 0x80), Range(0, 10));
    EXPECT_EQ(std::memcmp(Current().ROIData[9], Record(46, 9).data(), 46), 0);
    for (int k = 0; k < 32; ++k)
        ASSERT_EQ(Current().TourAStartingPosition[k], 0x5A) << "nothing was written past the regions";
    device.ClearRecords();
    EXPECT_TRUE(lists.DownloadTarnVirtualMasks(true));
    EXPECT_EQ(Indexes(0x80, 0x3801, 1), Range(0, 24));
    device.ClearRecords();
    EXPECT_TRUE(lists.DownloadTarnPrivacyMasks(true));
    EXPECT_EQ(Indexes(0x60, 0x3801, 1), Range(0, 24));

    // 8 privacy masks whose records the table switches off: flags and styles only.
    UseDome(3, "DeZ_18DN");
    EXPECT_TRUE(lists.DownloadTarnPrivacyMasks(true));
    EXPECT_EQ(Indexes(0x60, 0x3801, 1), Range(0, 8));
    EXPECT_EQ(Indexes(0x60, 0x380A, 1), Range(0, 8));
    EXPECT_TRUE(Indexes(0x60, 0x3809, 0x80).empty());
    EXPECT_EQ(ProgressSteps(), 8);

    // Without the analytics group the virtual masks and regions succeed without a request.
    ServeGroups({0x20, 0x40, 0x60});
    device.ClearRecords();
    EXPECT_TRUE(lists.DownloadTarnVirtualMasks(true));
    EXPECT_TRUE(lists.DownloadTarnROIs(true));
    EXPECT_TRUE(ExecutedIn(0x80).empty());
}

TEST_F(TarnListsTest, ASilentDomeStopsAMaskDownloadAfterTheSixthFailedRead)
{
    ASSERT_TRUE(device.InjectFault("silence-after", 0));
    EXPECT_FALSE(lists.DownloadTarnPrivacyMasks(true));
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "Failed to download device settings!"), 1);
    // Three reads per mask: the stop comes after the second mask.
    EXPECT_EQ(CountEndingWith(posted, "Privacy Mask Style(2) download failed."), 1);
    EXPECT_EQ(CountEndingWith(posted, "Privacy Mask Enabled(3) download failed."), 0);
    EXPECT_FALSE(image.m_bBulkTransferRunning);
}

// --- The complete transfers reach the lists ---------------------------------------------------------

TEST_F(TarnListsTest, TheCompleteTransfersReachEveryListItem)
{
    // A Lumo: prepositions, privacy masks, tours, auto-pan limits, eight sectors, settings.
    UseDome(13, "Tn_Lumo");
    std::vector<sim::Bytes> tour = {Record(16, 1), Record(16, 2)};
    dome.SetTour(0, tour);
    EXPECT_TRUE(RunTarnMigration(image, session, false, true)) << "every item succeeded";
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "not available."), 0);
    EXPECT_EQ(image.BlobListA().size(), 2u);
    EXPECT_EQ(Indexes(0x60, 0x2003, 1).size(), 99u);
    EXPECT_EQ(Indexes(0x60, 0x3809, 0x80).size(), 24u);
    EXPECT_EQ(Indexes(0x60, 0x3002, 1), Range(0, 8));
    EXPECT_GT(device.ExecutedCount(0x60, 0x104), 0);
}

} // namespace
