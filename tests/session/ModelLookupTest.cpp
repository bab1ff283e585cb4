// The model lookup and the configuration-entry lookup of the device session over a small model
// database: firmware shortening, quoted values, case-insensitive keys, rebinding, errors, and the
// hand-over of database work from another thread to the application thread.
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "session/DeviceSession.h"
#include "tests/support/ModelDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const char* const kSchema = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('A', 'Vantor', 'KRM0335', '4.5', 'T45', 0, 1);
INSERT INTO Model VALUES ('B', 'Vantor', 'KRM0335', '4.51', 'T451', 0, 1);
INSERT INTO Model VALUES ('C', 'Dome', 'KRM093X', '', 'TDome', 0, 1);
INSERT INTO Model VALUES ('D', 'Dome', 'O''Neil', '', 'TQuote', 0, 1);
INSERT INTO Model VALUES ('E', 'Dome', 'KRM092X', '', 'TMissing', 0, 1);
INSERT INTO Model VALUES ('F', 'Dome', 'SQBX', '', 'T45; DROP TABLE Model', 0, 1);
CREATE TABLE T45 (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO T45 VALUES ('ALCLevel', 10, 1, 20, 0), ('WhiteBalance', 1, 0, 3, 0);
CREATE TABLE T451 (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO T451 VALUES ('ALCLevel', 11, 1, 21, -5);
CREATE TABLE TDome (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TDome VALUES ('Shutter', 60, 1, 255, 0), ('It''s', 7, 1, 9, 1);
CREATE TABLE TQuote (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";

class ModelLookup : public ::testing::Test
{
protected:
    ModelLookup() : scope(clock)
    {
        path = testsupport::WriteModelDatabase(dir, kSchema);
        session.SetDatabasePath(path);
    }
    ~ModelLookup() override { Pump(); }

    void Bind(int type, const char* model, const char* firmware, bool online = false)
    {
        session.Identity(online).deviceType = type;
        session.Identity(online).model = model;
        session.Identity(online).firmware = firmware;
        session.FindModel(online);
    }
    // Runs what is queued for the application thread; returns the status lines it showed.
    std::vector<CString> Pump()
    {
        std::vector<CString> lines;
        app.SetStatusSink([&](const CString& line) { lines.push_back(line); });
        while (app.PumpPending()) {
        }
        app.SetStatusSink(nullptr);
        return lines;
    }

    platform::TestClock clock;
    platform::ScopedClock scope;
    QTemporaryDir dir;
    CString path;
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
};

} // namespace

TEST_F(ModelLookup, FirmwareIsShortenedUntilARowMatches)
{
    struct Case
    {
        int type;
        const char* model;
        const char* firmware;
        const char* table;
    };
    const Case cases[] = {
        {2, "KRM0335", "4.51.0002", "T451"}, // longest matching prefix
        {2, "KRM0335", "4.5", "T45"},
        {2, "KRM0335", "4.59", "T45"},       // one shortening
        {2, "KRM0335", "5.0", "T45"},        // no firmware row: the first row of the model
        {2, "KRM0335", "", "T45"},
        {1, "KRM093X", "9.9", "TDome"},
        {1, "krm093x", "", "TDome"},         // texts compare without regard to case
        {1, "O'Neil", "1.0", "TQuote"},      // a quote in the model code is a plain character
        {1, "KRM093X' OR '1'='1", "", ""},   // ... and cannot widen the query
        {1, "NOPE", "1.2", ""},              // no row: unbound
        {1, "KRM093X", "", "TDome"},
        {6, "KRM093X", "", "TDome"},         // no product for the type: the binding stays
        {0, "NOPE", "", "TDome"},
    };
    for (const Case& c : cases) {
        Bind(c.type, c.model, c.firmware);
        EXPECT_EQ(session.GetConfigTableName(), c.table) << c.type << " " << c.model << " " << c.firmware;
    }
    EXPECT_TRUE(Pump().empty()) << "no lookup above is an error";
}

TEST_F(ModelLookup, ConfigEntriesComeFromTheBoundTableAndFollowRebinding)
{
    ConfigEntry entry;
    entry.DefaultValue = 99;
    EXPECT_FALSE(session.GetConfigEntry("ALCLevel", entry)) << "no table bound yet";
    EXPECT_EQ(entry.DefaultValue, 99);

    Bind(2, "KRM0335", "4.5");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 10);
    EXPECT_EQ(entry.State, 1);
    EXPECT_EQ(entry.MaximumValue, 20);
    ASSERT_TRUE(session.GetConfigEntry("whitebalance", entry));
    EXPECT_EQ(entry.State, 0);
    EXPECT_FALSE(session.GetConfigEntry("NoSuchSetting", entry));
    EXPECT_FALSE(session.GetConfigEntry("ALCLevel' OR '1'='1", entry));

    // A new model lookup reopens the configuration recordset on the table bound then.
    Bind(2, "KRM0335", "4.51");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 11);
    EXPECT_EQ(entry.MinimumValue, -5);

    Bind(1, "KRM093X", "");
    ASSERT_TRUE(session.GetConfigEntry("It's", entry));
    EXPECT_EQ(entry.DefaultValue, 7);

    // No row for the model: every lookup answers false (the setting counts as present).
    Bind(1, "NOPE", "");
    EXPECT_FALSE(session.GetConfigEntry("Shutter", entry));
    EXPECT_TRUE(Pump().empty());
}

// A model lookup that binds the table bound before keeps its recordset open: the next setting
// lookup still reads the table afresh, as the database holds it now.
TEST_F(ModelLookup, TheSameTableBoundAgainIsReadAfresh)
{
    ConfigEntry entry;
    Bind(2, "KRM0335", "4.5");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 10);

    std::string error;
    EXPECT_TRUE(testsupport::RunModelSql(path, "UPDATE T45 SET DefaultValue = 12 WHERE ConfigName = 'ALCLevel';"
                                               "INSERT INTO T45 VALUES ('Iris', 3, 1, 9, 0);",
                                         &error))
        << error;

    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 10) << "the rows read stand until the next model lookup";
    Bind(2, "KRM0335", "4.5");
    ASSERT_EQ(session.GetConfigTableName(), "T45");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 12);
    ASSERT_TRUE(session.GetConfigEntry("Iris", entry));
    EXPECT_EQ(entry.MaximumValue, 9);

    // Another database: the lookup reads that one.
    QTemporaryDir otherDir;
    const std::string otherSql = std::string(kSchema) + "UPDATE T45 SET DefaultValue = 13 WHERE ConfigName = 'ALCLevel';";
    const CString other = testsupport::WriteModelDatabase(otherDir, otherSql.c_str());
    session.SetDatabasePath(other);
    Bind(2, "KRM0335", "4.5");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 13);
    EXPECT_TRUE(Pump().empty());
}

TEST_F(ModelLookup, TablesThatDoNotExistAreReportedNotQueried)
{
    ConfigEntry entry;
    Bind(1, "KRM092X", "");
    EXPECT_EQ(session.GetConfigTableName(), "TMissing");
    EXPECT_FALSE(session.GetConfigEntry("Shutter", entry));
    Bind(1, "SQBX", "");
    EXPECT_FALSE(session.GetConfigEntry("Shutter", entry));
    const std::vector<CString> lines = Pump();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GE(lines[0].Find("TMissing"), 0);
    EXPECT_GE(lines[1].Find("DROP TABLE"), 0);
    // The model table is still there.
    Bind(1, "KRM093X", "");
    EXPECT_EQ(session.GetConfigTableName(), "TDome");
}

TEST_F(ModelLookup, AMissingDatabaseIsReportedOnceAndEverySettingCountsAsPresent)
{
    session.SetDatabasePath(CString(dir.path() + "/absent/Vimco.mdb"));
    ConfigEntry entry;
    for (int i = 0; i < 3; ++i) {
        Bind(1, "KRM093X", "1.0");
        EXPECT_TRUE(session.GetConfigTableName().IsEmpty());
        EXPECT_FALSE(session.GetConfigEntry("Shutter", entry));
    }
    const std::vector<CString> lines = Pump();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(lines[0].Find("Vimco.mdb"), 0);
    EXPECT_EQ(lines[0].Find("["), 0) << "time-stamped";
}

TEST_F(ModelLookup, LookupsFromAnotherThreadAreServedOnTheApplicationThread)
{
    Bind(2, "KRM0335", "4.5"); // opens the model recordset here
    std::atomic<bool> done{false};
    ConfigEntry entry;
    bool found = false;
    CString table;
    std::thread worker([&] {
        session.Identity(false).firmware = "4.51.7";
        session.FindModel(false);
        table = session.GetConfigTableName();
        found = session.GetConfigEntry("ALCLevel", entry);
        done = true;
    });
    // The worker cannot finish before the application thread serves its request.
    MSG msg;
    while (!PeekMessage(&msg, PM_NOREMOVE))
        std::this_thread::yield();
    EXPECT_EQ(msg.message, WM_APP_RECORDSET);
    EXPECT_FALSE(done);
    while (!done)
        app.PumpPending();
    worker.join();
    EXPECT_EQ(table, "T451");
    ASSERT_TRUE(found);
    EXPECT_EQ(entry.DefaultValue, 11);
    Pump();
}

TEST_F(ModelLookup, ARequeryRequestForAClosedRecordsetIsIgnored)
{
    // No recordset open at all.
    session.ServiceRecordsetRequest(1, 1);
    session.ServiceRecordsetRequest(1, 0);

    Bind(2, "KRM0335", "4.5");
    std::atomic<bool> done{false};
    ConfigEntry entry;
    bool found = false;
    std::thread worker([&] {
        found = session.GetConfigEntry("ALCLevel", entry);
        done = true;
    });
    MSG msg;
    while (!PeekMessage(&msg, PM_NOREMOVE))
        std::this_thread::yield();
    // A left-over requery reaches the closed configuration recordset before the worker's open:
    // ignored, and the worker keeps waiting for its open.
    session.ServiceRecordsetRequest(1, 1);
    EXPECT_FALSE(done);
    while (!done)
        app.PumpPending();
    worker.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(entry.DefaultValue, 10);
    Pump();
}

TEST_F(ModelLookup, AModelRequeryNotServedWithinTwoSecondsReturnsToItsCaller)
{
    Bind(2, "KRM0335", "4.5");
    ASSERT_EQ(session.GetConfigTableName(), "T45");
    ConfigEntry entry;
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry)); // configuration recordset open
    const unsigned long long slept = clock.Slept();
    // Nobody serves the application thread meanwhile: the worker gives up after 200 polls and
    // goes on with the rows the recordset holds (the model row found before).
    std::thread worker([&] {
        session.Identity(false).deviceType = 1;
        session.Identity(false).model = "KRM093X";
        session.Identity(false).firmware = "";
        session.FindModel(false);
    });
    worker.join();
    EXPECT_GE(clock.Slept() - slept, 2000u);
    EXPECT_EQ(session.GetConfigTableName(), "T45");
    // The late request finds nobody waiting: it neither requeries nor closes anything.
    Pump();
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 10);
}

TEST_F(ModelLookup, AfterTheFirstLookupTheWorkerNeedsNoTripToTheApplicationThread)
{
    Bind(2, "KRM0335", "4.5");
    // The first lookup from another thread reads the table through the application thread.
    ConfigEntry entry;
    std::atomic<bool> done{false};
    std::thread first([&] {
        session.GetConfigEntry("ALCLevel", entry);
        done = true;
    });
    while (!done)
        app.PumpPending();
    first.join();
    EXPECT_EQ(entry.DefaultValue, 10);
    // While its open waited, the first lookup asked again on every poll nobody answered: what of
    // that is still queued is requeries of the recordset it opened, which find nobody waiting.
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE)) {
        ASSERT_EQ(msg.message, WM_APP_RECORDSET);
        ASSERT_EQ(std::pair(msg.wParam, msg.lParam), std::pair(WPARAM(1), LPARAM(1))) << "only requeries are left";
        app.DispatchThreadMessage(msg);
    }

    // Later lookups are answered at once, with nobody serving the application thread.
    std::promise<std::vector<bool>> answers;
    auto result = answers.get_future();
    std::thread later([&] {
        ConfigEntry e;
        std::vector<bool> found;
        found.push_back(session.GetConfigEntry("whitebalance", e) && e.State == 0);
        found.push_back(session.GetConfigEntry("ALCLEVEL", e) && e.MaximumValue == 20);
        found.push_back(session.GetConfigEntry("NoSuchSetting", e));
        answers.set_value(found);
    });
    const bool answered = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (!answered && later.joinable() && result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        app.PumpPending();  // release the thread so the test can end
    later.join();
    ASSERT_TRUE(answered) << "a later lookup waited for the application thread";
    EXPECT_EQ(result.get(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(PeekMessage(&msg, PM_NOREMOVE)) << "no request was posted";

    // A new model lookup reads the table afresh.
    Bind(2, "KRM0335", "4.51");
    ASSERT_TRUE(session.GetConfigEntry("ALCLevel", entry));
    EXPECT_EQ(entry.DefaultValue, 11);
    EXPECT_FALSE(session.GetConfigEntry("WhiteBalance", entry));
}
