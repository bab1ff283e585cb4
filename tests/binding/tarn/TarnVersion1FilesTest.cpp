// Version-1 Tarn dome files with a custom tour, loaded and uploaded end to end over RS-232 onto the
// simulated dome. The files are written here byte by byte from the rows of each version-1 layout,
// not by the program's writer. A tour's slots make a file as long as one of another layout (a 1B
// file with c slots is as long as a 1C file with c - 1, a 1A file with n slots as a 1B file with
// n - 4), and where the other layout's count field falls on a slot that holds that count, the file
// reads whole in both. Such a file is read in its own layout or refused: its settings never reach
// the dome shifted into their neighbours' fields.
#include "TarnDomeRig.h"
#include "TarnVersion1File.h"

#include "binding/tarn/TarnFileBlock.h"
#include "binding/tarn/TarnTransfers.h"
#include "session/ConfigFile.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using tarnrig::TarnDomeRig;
using Layout = TarnVersion1Layout;


std::vector<unsigned char> Version1File(const TARN_SETTINGS_STRUCT& b, Layout layout, const std::vector<std::int32_t>& tour)
{
    return tarnfiles::Version1File(b, layout, "Tn_26DN", 3, 1, tour);
}

// A setting the upload writes and its register on the dome.
struct Setting
{
    const char* name;
    std::int32_t TARN_SETTINGS_STRUCT::*field;
    const RegisterInfo& row;
};

#define TARN_FILE_SETTING(Name) Setting{#Name, &TARN_SETTINGS_STRUCT::Name, TarnRow(#Name)}

// Settings before and after the rows the layouts differ in: shifted by a wrong layout, each would
// take its neighbour's value.
const Setting kShifted[] = {
    TARN_FILE_SETTING(Shutter),      TARN_FILE_SETTING(NightMode),        TARN_FILE_SETTING(NightModeThreshold),
    TARN_FILE_SETTING(BackLightComp), TARN_FILE_SETTING(AutoFocus),       TARN_FILE_SETTING(AutoIrisLevel),
    TARN_FILE_SETTING(AutoPanSpeed), TARN_FILE_SETTING(InactivityPeriod), TARN_FILE_SETTING(CameraHeight),
    TARN_FILE_SETTING(TitleOSD),     TARN_FILE_SETTING(Language),         TARN_FILE_SETTING(CustomTourPeriod),
};
const Setting kShutterMode = TARN_FILE_SETTING(ShutterMode);
const Setting kWhiteBalance = TARN_FILE_SETTING(WhiteBalance);

class TarnVersion1Files : public TarnDomeRig
{
protected:
    // The dome answers every request (TarnDomeRig::Pacing).
    TarnVersion1Files() : TarnDomeRig(Pacing::AnsweringDome) {}

    void SetUp() override
    {
        TarnDomeRig::SetUp();
        const int groups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};
        session.SetServerList(true, groups, 5);
    }
};

} // namespace

TEST_F(TarnVersion1Files, AFileThatTwoLayoutsReadWholeIsReadInItsOwnOrRefused)
{
    struct Case
    {
        const char* what;
        Layout layout;                      // the layout the file was written in
        std::vector<std::int32_t> tour;
        bool loads;                         // false: refused
        int autoPanSpeed = 25;              // 99: a value no dome holds
        const char* refusal = "matches more than one layout of an older version";
    };
    const char* const outside = "read as layout";
    const Case cases[] = {
        // A 1B file whose first slot is its slot count minus one reads whole as 1C too.
        {"1B, three slots, the first 2", Layout::B, {2, 5, 7}, true},
        {"1B, five slots, the first 4", Layout::B, {4, 1, 9, 2, 3}, true},
        // A 1A file of n >= 4 slots whose third slot is n - 4 reads whole as 1B too.
        {"1A, six slots, the third 2", Layout::A, {5, 9, 2, 11, 3, 4}, true},
        {"1A, seven slots, the third 3", Layout::A, {8, 1, 3, 2, 6, 4, 9}, true},
        // The same files with a value that lies within no range in either layout: refused,
        // naming the setting.
        {"1B, three slots, the first 2, an auto-pan speed of 99", Layout::B, {2, 5, 7}, false, 99, outside},
        {"1A, six slots, the third 2, an auto-pan speed of 99", Layout::A, {5, 9, 2, 11, 3, 4}, false, 99, outside},
        // Files only their own layout reads whole load as before.
        {"1B, slots 1 2 3", Layout::B, {1, 2, 3}, true},
        {"1A, four slots", Layout::A, {5, 9, 12, 40}, true},
        {"1C, two slots", Layout::C, {1, 2}, true},
        {"1D, three slots", Layout::D, {3, 1, 2}, true},
        {"1A, no slots", Layout::A, {}, true},
        // ... unless that one reading holds a value no dome holds: refused, naming the setting.
        {"1B, slots 1 2 3, an auto-pan speed of 99", Layout::B, {1, 2, 3}, false, 99, "Auto Pan Speed 99"},
    };
    const QString path = dir.path() + "/v1.qv";
    const CString cpath(path.toUtf8().constData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto values = tarnfiles::PageValues();
        values->AutoPanSpeed = c.autoPanSpeed;
        const std::vector<unsigned char> bytes = Version1File(*values, c.layout, c.tour);
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
        }

        // The dome holds other values than the file; the offline configuration is the dome's.
        for (const Setting& s : kShifted)
            dome.SetValue(s.row.group, s.row.reg, (*values).*s.field + 1);
        for (const Setting& s : {kShutterMode, kWhiteBalance})
            dome.SetValue(s.row.group, s.row.reg, 0);
        dome.SetCustomTourSlots({42, 43});
        session.SetCurrentViewOnline(true);
        image.SetDefaults(false);
        const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(image.Offline());
        TakeLines();

        const bool loaded = session.ConfigFile().Load(cpath);
        if (!c.loads) {
            EXPECT_FALSE(loaded) << "read in a layout that is not the file's own";
            const CString error = session.ConfigFile().LastError();
            EXPECT_GE(error.Find(cpath), 0) << error.c_str();
            EXPECT_GE(error.Find(c.refusal), 0) << error.c_str();
            bool logged = false;
            for (const CString& line : TakeLines())
                logged = logged || line.Find(error) >= 0;
            EXPECT_TRUE(logged) << "the status log names the file and why";
            EXPECT_EQ(std::memcmp(before.get(), &image.Offline(), sizeof *before), 0) << "nothing was loaded";
            continue;
        }
        ASSERT_TRUE(loaded) << session.ConfigFile().LastError().c_str();
        session.SetCurrentViewOnline(false);  // a loaded file is shown offline
        const TARN_SETTINGS_STRUCT& b = image.SettingsArea(false).Tarn;
        EXPECT_EQ(b.CustomTourCount, int(c.tour.size()));
        EXPECT_EQ(std::vector<std::int32_t>(b.CustomTourSlot, b.CustomTourSlot + c.tour.size()), c.tour);
        EXPECT_EQ(std::string(b.SectorTitle[15]), "Sector 16");

        // Select All, Upload: the dome holds the file's values, each in its own setting.
        image.SetAllSelectFlags(true);
        device.ClearRecords();
        ASSERT_TRUE(image.UploadAll(false));
        for (const Setting& s : kShifted)
            EXPECT_EQ(dome.Value(s.row.group, s.row.reg), (*values).*s.field) << s.name;
        EXPECT_EQ(dome.Value(kWhiteBalance.row.group, kWhiteBalance.row.reg), values->WhiteBalance);
        const bool hasShutterMode = c.layout == Layout::C || c.layout == Layout::D;
        EXPECT_EQ(dome.Value(kShutterMode.row.group, kShutterMode.row.reg), hasShutterMode ? values->ShutterMode : 0)
            << "a layout without the shutter mode leaves the dome's";
        // The custom tour goes on its own (the custom tour page's upload).
        ASSERT_TRUE(CTarnTransfers(image).UploadTarnCustomTour(false, false));
        EXPECT_EQ(dome.CustomTourSlots(), std::vector<int>(c.tour.begin(), c.tour.end()));
    }
}

// Files of real domes, which hold values no page offers (the built-in language 0, language 1, a
// maximum zoom speed of 0, an auto slow shutter of 2), as long as a file of another layout: each
// loads in its own layout, or is refused where both readings hold values a dome holds. Damaged
// copies of them (4 bytes cut or added, the tour's count one off) that another layout reads whole
// are refused, naming a setting that reading holds outside what a dome holds; nothing is loaded.
TEST_F(TarnVersion1Files, RealDomeFilesLoadInTheirOwnLayoutAndDamagedCopiesAreRefused)
{
    struct Case
    {
        const char* what;
        Layout layout;
        std::vector<std::int32_t> tour;
        int language;
        int maxZoomSpeed;
        int slowShutter;
        bool loads;  // false: refused, as both readings are sound
    };
    const Case cases[] = {
        {"1B, three slots, the first 2, language 0", Layout::B, {2, 5, 7}, 0, 0, 2, true},
        {"1B, three slots, the first 2, language 1", Layout::B, {2, 5, 7}, 1, 0, 2, true},
        {"1B, five slots, the first 4, language 1", Layout::B, {4, 1, 9, 2, 3}, 1, 0, 2, true},
        {"1A, six slots, the third 2, language 0", Layout::A, {5, 9, 2, 11, 3, 4}, 0, 0, 2, true},
        {"1A, seven slots, the third 3, language 1", Layout::A, {8, 1, 3, 2, 6, 4, 9}, 1, 0, 2, true},
        {"1C, two slots, language 0", Layout::C, {1, 2}, 0, 0, 2, true},
        {"1D, three slots, language 1", Layout::D, {3, 1, 2}, 1, 0, 2, true},
    };
    const QString path = dir.path() + "/v1.qv";
    const CString cpath(path.toUtf8().constData());
    auto write = [&](const std::vector<unsigned char>& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    };
    int damagedReadWhole = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto values = tarnfiles::PageValues();
        values->Language = c.language;
        values->MaxZoomSpeed = c.maxZoomSpeed;
        values->AutoSlowShutterMin = c.slowShutter;
        const std::vector<unsigned char> bytes = Version1File(*values, c.layout, c.tour);
        write(bytes);
        image.SetDefaults(false);
        const bool loaded = session.ConfigFile().Load(cpath);
        EXPECT_EQ(loaded, c.loads) << session.ConfigFile().LastError().c_str();
        if (loaded) {
            const TARN_SETTINGS_STRUCT& b = image.SettingsArea(false).Tarn;
            EXPECT_EQ(b.Language, c.language);
            EXPECT_EQ(b.MaxZoomSpeed, c.maxZoomSpeed);
            EXPECT_EQ(b.AutoSlowShutterMin, c.slowShutter);
            EXPECT_EQ(b.Shutter, values->Shutter);
            EXPECT_EQ(b.NightMode, values->NightMode);
            EXPECT_EQ(b.AutoPanSpeed, values->AutoPanSpeed);
            EXPECT_EQ(std::vector<std::int32_t>(b.CustomTourSlot, b.CustomTourSlot + b.CustomTourCount), c.tour);
        } else {
            EXPECT_GE(session.ConfigFile().LastError().Find("matches more than one layout"), 0)
                << session.ConfigFile().LastError().c_str();
        }

        // The damaged copies: the tour's count field lies 4 bytes per slot before the alarm rows.
        const std::size_t countAt = bytes.size() - 4 * (12 * 7 + 12 * 4 + 4) - 4 * c.tour.size() - 4 -
                                    (c.layout != Layout::A ? 4 : 0) - (c.layout == Layout::D ? 8 : 0);
        std::int32_t count = 0;
        std::memcpy(&count, &bytes[countAt], 4);
        ASSERT_EQ(count, std::int32_t(c.tour.size())) << "the count field found";
        struct Damage
        {
            const char* what;
            std::vector<unsigned char> bytes;
        };
        std::vector<Damage> damaged;
        damaged.push_back({"4 bytes cut", std::vector<unsigned char>(bytes.begin(), bytes.end() - 4)});
        damaged.push_back({"4 bytes added", bytes});
        damaged.back().bytes.insert(damaged.back().bytes.end(), 4, 0);
        for (int off : {-1, 1}) {
            damaged.push_back({off < 0 ? "the count one less" : "the count one more", bytes});
            const std::int32_t wrong = count + off;
            std::memcpy(&damaged.back().bytes[countAt], &wrong, 4);
        }
        for (const Damage& d : damaged) {
            SCOPED_TRACE(d.what);
            write(d.bytes);
            image.SetDefaults(false);
            const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(image.Offline());
            EXPECT_FALSE(session.ConfigFile().Load(cpath)) << "a damaged file loaded";
            const CString error = session.ConfigFile().LastError();
            if (error.Find("read as layout") >= 0) {
                ++damagedReadWhole;
                EXPECT_GE(error.Find("holds a value no dome holds"), 0) << error.c_str();
            }
            EXPECT_EQ(std::memcmp(before.get(), &image.Offline(), sizeof *before), 0) << "nothing was loaded";
        }
    }
    EXPECT_GT(damagedReadWhole, 4) << "damaged copies another layout reads whole";
}

// The Save question of a configuration loaded from a version-1 file names exactly the settings the
// file lacked that an upload of the saved file writes: the file saved with the factory defaults
// for them, loaded again and uploaded whole, writes the registers of the named settings and of no
// other setting the first file lacked.
TEST_F(TarnVersion1Files, TheSaveQuestionNamesWhatTheUploadOfTheSavedFileWrites)
{
    testsupport::WriteModelDatabase(
        dir, "INSERT INTO Model VALUES ('z17', 'Holm Z17', 'Holm_Z17_36X_E_320', '', 'TDome', 0, 1);");
    struct Case
    {
        const char* what;
        int deviceType;
        const char* model;
        Layout layout;
        int board;  // the board kind of the dome identified last: Pre-Comp on 1, Varrel/audio on 2
    };
    const Case cases[] = {
        {"Tarn 26, 1C", 3, "Tn_26DN", Layout::C, 0},
        {"Tarn 26, 1A, board 1", 3, "Tn_26DN", Layout::A, 1},
        {"Tarn 26, 1A, board 2", 3, "Tn_26DN", Layout::A, 2},
        {"Holm Z17, 1C", 23, "Holm_Z17_36X_E_320", Layout::C, 0},
        {"Holm Z17, 1D", 23, "Holm_Z17_36X_E_320", Layout::D, 1},
    };
    const QString first = dir.path() + "/old.qv";
    const QString saved = dir.path() + "/saved.qv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDome(c.deviceType, c.model);
        image.m_nTarnBoardKind = c.board;
        const std::vector<unsigned char> bytes = tarnfiles::Version1File(*tarnfiles::PageValues(), c.layout, c.model, c.deviceType, 1, {3, 1, 2});
        {
            QFile out(first);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
        }
        session.SetCurrentViewOnline(true);
        image.SetDefaults(false);
        ASSERT_TRUE(session.ConfigFile().Load(CString(first.toUtf8().constData())))
            << session.ConfigFile().LastError().c_str();
        session.SetCurrentViewOnline(false);
        const std::vector<ConfigFileGap> lacked = image.FileGaps();
        std::set<std::string> asked;
        for (const ConfigFileGap& g : session.ConfigFile().UnheldSettings(false)) {
            CString name = g.name;
            name.Trim();
            asked.insert(name.str());
        }
        ASSERT_FALSE(asked.empty());

        ASSERT_TRUE(session.ConfigFile().Save(CString(saved.toUtf8().constData()), false, CConfigFile::Unheld::FactoryDefaults))
            << session.ConfigFile().LastError().c_str();
        ASSERT_TRUE(session.ConfigFile().Load(CString(saved.toUtf8().constData())))
            << session.ConfigFile().LastError().c_str();
        image.SetAllSelectFlags(true);
        device.ClearRecords();
        ASSERT_TRUE(image.UploadAll(false));

        // The settings the first file lacked whose registers the upload wrote.
        std::set<std::pair<int, int>> writes;
        for (const auto& r : device.Executed())
            if (r.message.size() >= 3 && r.message[2] == 2)
                writes.insert({r.group, (r.message[0] << 8) | r.message[1]});
        std::set<std::string> written, unwritten;
        for (const ConfigFileGap& g : lacked) {
            bool wrote = false;
            for (const TarnRecord& rec : tarn::kSettings)
                if (rec.select == g.flag && writes.count({rec.reg.group, rec.reg.reg}))
                    wrote = true;
            CString name = g.name;
            name.Trim();
            (wrote ? written : unwritten).insert(name.str());
        }
        EXPECT_EQ(asked, written) << "not written: " << ::testing::PrintToString(unwritten);
        // The alarm section's own settings are written by every dome model's upload.
        EXPECT_EQ(asked.count("Illuminator Setup"), 1u);
        EXPECT_EQ(asked.count("Multi alarm"), 1u);
    }
}
