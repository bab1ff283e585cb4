// Factory defaults of the Tarn settings block through the configuration image, the model
// database's defaults, the alarm layouts, the shipped model database's Tarn names and the
// sub-component record.
#include "adapters/TarnAdapter.h"
#include "tests/support/TestServices.h"
#include "binding/tarn/TarnBinding.h"
#include "binding/tarn/TarnSteps.h"
#include "adapters/TarnSubComponentInfo.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "tests/support/ModelDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A dome, a fixed-camera model and a Holm Z41 Vezodod; the dome's and the fixed camera's tables
// carry a few telling defaults (letter case as a maker's table may have it).
const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('dome', 'Tarn', 'Tn_26DN', '', 'TDome', 0, 1);
INSERT INTO Model VALUES ('fixed', 'Tarn', 'Tn_500_FIXED_DN', '', 'TFixed', 0, 1);
INSERT INTO Model VALUES ('empty', 'Tarn', 'Tn_18DN', '', 'TEmpty', 0, 1);
INSERT INTO Model VALUES ('vez', 'HolmZ41 Tessel', 'Holm_Z41_Vezodod_36X_E', '', 'TEmpty', 0, 1);
CREATE TABLE TDome (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TDome VALUES ('Sharpness', 9, 1, 15, 0);
INSERT INTO TDome VALUES ('whitebalance', 2, 1, 10, 0);
INSERT INTO TDome VALUES ('SeekroTimeOut', 7, 1, 10, 0);
INSERT INTO TDome VALUES ('Pre-Comp', 0, 1, 1, 0);
INSERT INTO TDome VALUES ('Shutter', 120, 0, 255, 0);
INSERT INTO TDome VALUES ('Illuminator Setup', 5, 1, 255, 0);
CREATE TABLE TFixed (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TFixed VALUES ('Sharpness', 11, 1, 15, 0);
CREATE TABLE TEmpty (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";

// Runs the defaults through the real image, session and adapter against a small model database
// written for each test. SetModel chooses the identity, then Defaults fills one image and returns
// its Tarn block.
class TarnDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database is written and its path set first, because the defaults are looked up in it
        // by model.
        const CString path = testsupport::WriteModelDatabase(dir, kModels);
        session.SetDatabasePath(path);
        RegisterTarnBinding(image.Registry());
        image.SetHost(&host);
        // Of the adapters only the Tarn one is supplied; the other places stay null, so these
        // tests must keep to Tarn device types.
        image.SetAdapters(nullptr, nullptr, nullptr, &adapter, nullptr);
    }

    // Both identities of one model; the current view is the connected device.
    void SetModel(int deviceType, const char* model, int offlineVideoType = 1)
    {
        // Both identities are set because the alarm layout depends on the two together, not just
        // on the image being filled.
        for (bool online : {true, false}) {
            session.Identity(online).deviceType = deviceType;
            session.Identity(online).model = model;
        }
        session.SetOfflineVideoType(offlineVideoType);
        // The online standard is made to differ from the offline one: offline 0 gives online 1,
        // offline 1 or 2 gives online 0. Code that read the wrong one would then produce the wrong
        // shutter.
        session.SetOnlineVideoType(offlineVideoType == 0 ? 1 : 0);  // never the one that counts
        session.SetCurrentViewOnline(true);
        // The image keeps its own copies of the type and the standard beside the session's
        // identity, so they are brought into line here.
        image.Online().Identity.DeviceType = deviceType;
        image.Offline().Header.DeviceType = deviceType;
        image.Offline().Header.VideoStandard = offlineVideoType;
    }

    // Fills the chosen image with its defaults as the session does, over a block full of marks.
    TARN_SETTINGS_STRUCT& Defaults(bool online)
    {
        // A member that SetDefaults does not write keeps the pattern 0x5A, so a 0 found afterwards
        // was really put there. The result refers to the image's own memory, and a later call for
        // the same image overwrites it.
        std::memset(&image.SettingsArea(online), 0x5A, sizeof(CONFIG_SETTINGS_AREA));
        image.SetDefaults(online);
        return image.SettingsArea(online).Tarn;
    }

    // Each member is built from those above it: the session from app, the host and the image from
    // the session, the adapter from the session's queue. The directory comes first, so the
    // database file outlives the session that uses it.
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    CSessionImageHost host{session};
    CConfigImage image{&session};
    CTarnAdapter adapter{session.GetMessageQueue(), &session};
};

TEST_F(TarnDefaults, ShutterAndSlowShutterFollowTheOfflineVideoStandardForEitherImage)
{
    struct Case
    {
        int videoType;
        int shutter;
        int slowShutterMin;
    };
    // Tn_18DN has an empty table, so these are the built-in values. Standard 2 has no shutter
    // value of its own and gets 0, with the same slow-shutter limit as standard 1.
    const Case cases[] = {{0, 60, 4}, {1, 50, 3}, {2, 0, 3}};
    for (const Case& c : cases) {
        for (bool online : {false, true}) {
            SCOPED_TRACE(testing::Message() << "video type " << c.videoType << (online ? " online" : " offline"));
            SetModel(3, "Tn_18DN", c.videoType);
            const TARN_SETTINGS_STRUCT& b = Defaults(online);
            EXPECT_EQ(b.Shutter, c.shutter);
            EXPECT_EQ(b.AutoSlowShutterMin, c.slowShutterMin);
            EXPECT_EQ(b.MaxGainLevel, 6);
            EXPECT_EQ(b.Sharpness, 6);
            EXPECT_EQ(b.CameraSharpness, 0);
        }
    }
}

TEST_F(TarnDefaults, TheShippedDatabaseGivesEachVideoStandardItsOwnDefaults)
{
    // Replaces the small database from SetUp with the shipped one. The expected numbers are the
    // same as the built-in ones, so its rows have to agree with them for both standards.
    session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
    const struct { int video; int shutter; int slowest; } cases[] = {{0, 60, 4}, {1, 50, 3}};
    for (const auto& c : cases) {
        SetModel(3, "DeZ_36DN", c.video);
        for (bool online : {false, true}) {
            const TARN_SETTINGS_STRUCT& b = Defaults(online);
            // On a failure the two streamed values read as one pair: "01" means video standard 0,
            // online image.
            EXPECT_EQ(b.Shutter, c.shutter) << c.video << online;
            EXPECT_EQ(b.AutoSlowShutterMin, c.slowest) << c.video << online;
        }
    }
}

TEST_F(TarnDefaults, BuiltInValuesWithoutAnyDatabaseRow)
{
    // A model with an empty table and a model missing from the database must give the same block:
    // neither case is an error, and the built-in values stand.
    for (const char* model : {"Tn_18DN", "no such model"}) {
        SCOPED_TRACE(model);
        SetModel(3, model, 1);
        const TARN_SETTINGS_STRUCT& b = Defaults(false);
        EXPECT_EQ(b.WhiteBalance, 0);
        EXPECT_EQ(b.GainControl, 1);
        EXPECT_EQ(b.SyncMode, 1);
        EXPECT_EQ(b.NightMode, 2);
        EXPECT_EQ(b.NightModeThreshold, 30);
        EXPECT_EQ(b.IlluminatorSetup, 1);
        EXPECT_EQ(b.AutoFocus, 2);
        EXPECT_EQ(b.AutoIrisLevel, 8);
        EXPECT_EQ(b.AutoPanSpeed, 30);
        EXPECT_EQ(b.InactivityPeriod, 11);
        EXPECT_EQ(b.CameraHeight, 12);
        EXPECT_EQ(b.SeekroTimeout, 0);
        EXPECT_EQ(b.SeekroTimeoutPeriod, 5);
        EXPECT_EQ(b.TitleOSD, 2);
        EXPECT_EQ(b.PreComp, 1);
        EXPECT_EQ(b.AlarmInputOutputNumber, 2050);
        EXPECT_EQ(b.NoiseReductionMode, 1);
        EXPECT_EQ(b.NoiseReductionLevel, 3);
        // The rules are not simply cleared: they are off, but their inputs, outputs and periods
        // start at values other than zero, so clearing the block alone would not be enough.
        for (int rule = 0; rule < tarn::kAlarmRules; ++rule) {
            EXPECT_EQ(b.AlarmRuleEnabled[rule], 0);
            EXPECT_EQ(b.AlarmRuleInputs[rule], 65535);
            EXPECT_EQ(b.AlarmRuleOutputs[rule], 65535);
            for (int k = 0; k < tarn::kRuleOutputPeriods; ++k)
                EXPECT_EQ(b.AlarmRuleOutputPeriod[rule][k], 16);
        }
        // Everything else is cleared.
        EXPECT_EQ(b.SceneTitle[98][0], '\0');
        EXPECT_EQ(b.ScenePanPosition[50], 0);
        // Like most of the samples here, this is the last element of its array, so a clear that
        // stopped short would leave the 0x5A marks in it.
        EXPECT_EQ(b.PrivacyMaskData[23][47], 0);
        EXPECT_EQ(b.CustomLanguageName[0], '\0');
        EXPECT_EQ(b.AutoPanLeftLimit[31], 0);
        EXPECT_EQ(b.AlarmRuleState[11], 0);
        EXPECT_EQ(b.CustomTourRead, 0);
    }
}

TEST_F(TarnDefaults, DatabaseRowsReplaceOnlyTheirOwnMember)
{
    // NTSC: the table's plain "Shutter" row was written for it.
    SetModel(3, "Tn_26DN", 0);
    // Tn_26DN is listed with table TDome, which gives six names a default. What it does not name
    // keeps its built-in value, like GainControl at the end.
    const TARN_SETTINGS_STRUCT& b = Defaults(false);
    EXPECT_EQ(b.WhiteBalance, 2) << "looked up without regard to letter case";
    EXPECT_EQ(b.Sharpness, 9);
    EXPECT_EQ(b.CameraSharpness, 0);
    EXPECT_EQ(b.SeekroTimeout, 7);
    // The name "SeekroTimeOut" fills the timeout alone; the period beside it keeps the built-in 5.
    EXPECT_EQ(b.SeekroTimeoutPeriod, 5);
    // The row's 0 replaces the built-in 1, so a default of zero counts as a value and not as a
    // missing row.
    EXPECT_EQ(b.PreComp, 0);
    // A default counts whatever the row's State says.
    EXPECT_EQ(b.Shutter, 120);
    // "Illuminator Setup" has a built-in value only.
    EXPECT_EQ(b.IlluminatorSetup, 1);
    EXPECT_EQ(b.GainControl, 1);
}

TEST_F(TarnDefaults, AFixedCameraModelTakesItsSharpnessIntoTheCameraMember)
{
    SetModel(3, "Tn_500_FIXED_DN", 1);
    const TARN_SETTINGS_STRUCT& b = Defaults(false);
    // The fixed camera's table has no row for the gain level, so 20 is built in for this model,
    // where Tn_18DN gets 6.
    EXPECT_EQ(b.MaxGainLevel, 20);
    // The same row name, "Sharpness", lands in another member here: 11 goes to CameraSharpness,
    // while Sharpness keeps the built-in 6. On the dome above it was the other way round.
    EXPECT_EQ(b.CameraSharpness, 11);
    EXPECT_EQ(b.Sharpness, 6);
}

TEST_F(TarnDefaults, AlarmTypesFollowTheFamiliesOfBothIdentities)
{
    struct Case
    {
        int onlineType;
        int offlineType;
        std::vector<int> inputs;   // the first option types; the rest are 0
        std::vector<int> outputs;
    };
    // Either identity is enough to choose a reduced layout: with a 3 on one side, a 13 on the
    // other still gives two inputs and one output, and a 17 or 23 gives one input and no output.
    // The full layout needs both sides free of those types.
    const Case cases[] = {
        {13, 13, {1, 2}, {1}},
        {3, 13, {1, 2}, {1}},    // a Lumo on either side
        {17, 3, {1}, {}},        // Holm
        {3, 23, {1}, {}},
        {27, 27, {1}, {}},
        {3, 3, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}},
        {22, 0, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onlineType << "/" << c.offlineType);
        SetModel(c.onlineType, "Tn_18DN", 1);
        // SetModel gave both sides the online type, so the offline one is changed afterwards, and
        // in the session only. The image's own header keeps the online type, so the layout has to
        // follow the session's identities.
        session.Identity(false).deviceType = c.offlineType;
        const TARN_SETTINGS_STRUCT& b = Defaults(true);
        for (int i = 0; i < tarn::kAlarmInputs; ++i) {
            // Places past the end of the listed types must be 0 and not the 0x5A marks, so the
            // whole array is written whatever the family.
            EXPECT_EQ(b.InputAlarmType[i], i < int(c.inputs.size()) ? c.inputs[i] : 0) << "input " << i;
            EXPECT_EQ(b.InputAlarmData[i], 0);
        }
        for (int i = 0; i < tarn::kAlarmOutputs; ++i) {
            EXPECT_EQ(b.OutputAlarmType[i], i < int(c.outputs.size()) ? c.outputs[i] : 0) << "output " << i;
            EXPECT_EQ(b.OutputAlarmData[i], 0);
        }
    }
}

TEST_F(TarnDefaults, TheOnlineBlockCarriesTheAlarmRuleStatesOfTheDomesEvents)
{
    SetModel(3, "Tn_18DN", 1);
    Defaults(true);
    // Compares addresses, not contents: the adapter works directly on the array in the online
    // block, so a state stored through one is seen through the other. Moving that block would
    // leave the adapter with a stale pointer.
    EXPECT_EQ(adapter.GetAlarmRuleStates(), image.SettingsArea(true).Tarn.AlarmRuleState);
}

TEST(TarnDefaultsBlock, PrepositionsAndSectorsAreEmptiedOverTheModelsCount)
{
    for (bool vezodod : {false, true}) {
        TARN_SETTINGS_STRUCT b;
        std::memset(&b, 0x5A, sizeof b);
        ClearTarnScenesAndSectors(b, vezodod);
        // The last entry in use is number 63 on a Vezodod and 98 on the others. Checking that one
        // proves the loop reached the end of the model's range.
        const int used = vezodod ? 64 : 99;
        EXPECT_EQ(b.SceneTitle[used - 1][0], '\0');
        EXPECT_EQ(b.SceneInTour[used - 1], 0);
        EXPECT_EQ(b.SceneStored[0], 0);
        if (vezodod) {
            EXPECT_EQ(b.SceneStored[64], 0x5A5A5A5A) << "the Vezodod's unused entries are left alone";
        }
        // The sixteen sectors are emptied for both kinds of model; only the number of prepositions
        // differs.
        EXPECT_EQ(b.SectorTitle[15][20], '\0');
        EXPECT_EQ(b.SectorBlanking[15], 0);
        EXPECT_EQ(b.ScenePanPosition[0], 0x5A5A5A5A) << "positions are not prepositions' titles or flags";
    }
}

TEST(TarnDefaultsBlock, TheBlockFitsTheSettingsAreaWithItsOwnStateAtTheEnd)
{
    // The Tarn block lies inside the shared settings area, so a block that outgrew it would run
    // past the area's end.
    EXPECT_LE(sizeof(TARN_SETTINGS_STRUCT), sizeof(CONFIG_SETTINGS_AREA));
    // The two members holding state come after the settings, the rule states first and the tour
    // flag after them. A member moved ahead of the noise-reduction level would be caught here.
    EXPECT_GT(offsetof(TARN_SETTINGS_STRUCT, AlarmRuleState), offsetof(TARN_SETTINGS_STRUCT, NoiseReductionLevel));
    EXPECT_GT(offsetof(TARN_SETTINGS_STRUCT, CustomTourRead), offsetof(TARN_SETTINGS_STRUCT, AlarmRuleState));
}

// Every name the Tarn binding looks up has a row in every Tarn table of the database we ship.
TEST(TarnShippedDatabase, HoldsEveryNameTheTarnBindingLooksUp)
{
    sqlite3* db = nullptr;
    // Opened read-only, so the test cannot change the shipped file. A failed open ends the test
    // here, as nothing below could run.
    ASSERT_EQ(sqlite3_open_v2(VIMCO_TEST_MODEL_DB, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    // Several models may share one table, as two do in the small database above, so DISTINCT keeps
    // a table from being checked twice.
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT TableName FROM Model WHERE Product IN ('Tarn', 'Tarn Lumo', 'Fenn', 'HolmZ41', "
                       "'HolmZ17', 'HolmZ41 Tessel')",
                       -1, &st, nullptr);
    // The text SQLite returns is valid only until the next step or the finalize, so each name is
    // copied into a string straight away.
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // Without this a query that found no tables would skip the loop below and let the test pass
    // having checked nothing.
    ASSERT_GE(tables.size(), 6u);

    // The names come from two places, the steps that read and write settings and the list of
    // database defaults, so a name added to either is covered without touching this test.
    std::vector<const char*> names = CTarnSteps::SettingNames();
    for (int i = 0; i < TarnDatabaseDefaultCount(); ++i)
        names.push_back(TarnDatabaseDefaultName(i));
    for (const std::string& table : tables) {
        // A table name cannot be a bound parameter, so it is joined into the text in double
        // quotes, while the setting's name is bound. NOCASE matches names as the lookup does,
        // without regard to letter case.
        const std::string sql = "SELECT COUNT(*) FROM \"" + table + "\" WHERE ConfigName = ?1 COLLATE NOCASE";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << table;
        for (const char* name : names) {
            // A statement that has been stepped must be reset before a new value can be bound;
            // without this the second name would not be taken.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
            // COUNT(*) yields one row even when nothing matches, so anything other than a row is
            // an error and not a missing name.
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_GE(sqlite3_column_int(st, 0), 1) << table << " lacks \"" << name << "\"";
        }
        sqlite3_finalize(st);
    }
    // The statements are finalized by now, which sqlite3_close needs: it refuses to close a
    // connection that still has some open.
    sqlite3_close(db);
}

TEST(TarnSubComponentInfoRecord, ACopyOwnsItsTextAndTakesEveryNumber)
{
    CTarnSubComponentInfo a;
    EXPECT_TRUE(a.Path.IsEmpty());
    EXPECT_EQ(a.Codes[8], 0);
    EXPECT_EQ(a.Version[0], '\0');

    a.Path = "/packs/dome.img";
    // Every code gets its own value, so a copy that missed or shifted one would show: index 8 must
    // read 0x308.
    for (int i = 0; i < CTarnSubComponentInfo::kCodes; ++i)
        a.Codes[i] = 0x300 + i;
    std::strcpy(a.Version, "01.02.03.04");
    a.Order = 3;
    a.LoadAddress = 4096;
    a.FirstSector = 2;
    a.LastSector = 9;
    a.HeaderSize = 0x4000;

    CTarnSubComponentInfo b;
    // Assigns to a record that already exists, so it is the assignment operator that is tested and
    // not the copy constructor.
    b = a;
    // The source is changed after the copy. If the two shared their text, b would now show
    // "changed" and a version starting with x.
    a.Path = "changed";
    a.Version[0] = 'x';
    EXPECT_EQ(b.Path, CString("/packs/dome.img"));
    EXPECT_STREQ(b.Version, "01.02.03.04");
    EXPECT_EQ(b.Codes[8], 0x308);
    EXPECT_EQ(b.Order, 3);
    EXPECT_EQ(b.LoadAddress, 4096);
    EXPECT_EQ(b.FirstSector, 2);
    EXPECT_EQ(b.LastSector, 9);
    EXPECT_EQ(b.HeaderSize, 0x4000);
}

} // namespace
