// What a loaded Tarn file lacked, end to end over RS-232 against the simulated Tarn dome: a save
// never turns it into values (the user takes the model's factory defaults or nothing is saved; a
// layout without a field for it saves as it is), an upload never sends it, and a setting the user
// sets on the offline page is the user's and goes to the dome like any other.
#include "pages/tarn/TarnPages.h"
#include "session/ConfigFile.h"
#include "tests/binding/tarn/TarnVersion1File.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

using namespace pagerig;
using namespace tarnpagerig;

namespace {

constexpr int kCamera = 0x40, kPtz = 0x60, kTracking = 0x80;

// The rig's models, with factory defaults of their own for what a version-1C file lacks: each
// differs from zero and from what the dome holds.
const char* const kModelsWithDefaults = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('dome', 'Tarn', 'Tn_26DN', '', 'TDome', 0, 1);
INSERT INTO Model VALUES ('fixed', 'Tarn', 'Tn_500_FIXED_DN', '', 'TFixed', 0, 1);
CREATE TABLE TDome (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TDome VALUES ('RGain', 7, 1, 255, -255);
INSERT INTO TDome VALUES ('BGain', 9, 1, 255, -255);
INSERT INTO TDome VALUES ('WideDynamicRange', 1, 1, 1, 0);
INSERT INTO TDome VALUES ('SeekroSensitivity', 3, 1, 10, 0);
INSERT INTO TDome VALUES ('SeekroTimeOut', 1, 1, 1, 0);
INSERT INTO TDome VALUES ('SeekroTimeOutPeriod', 6, 1, 60, 0);
CREATE TABLE TFixed (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TFixed VALUES ('WideDynamicRange', 1, 1, 1, 0);
INSERT INTO TFixed VALUES ('SeekroSensitivity', 3, 1, 10, 0);
)";

// A setting the file lacks: its register, its name in the status log, what the dome holds and the
// model's factory default.
struct Lacked
{
    int group;
    int reg;
    const char* name;
    int onDome;
    int factoryDefault;
};
const Lacked kRGain{kCamera, 0x193, "R-Gain", 5, 7}, kBGain{kCamera, 0x194, "B-Gain", -4, 9},
    kWdr{kCamera, 0x260, "Wide Dynamic Range", 0, 1}, kSeekro{kTracking, 0x261, "Seekro Sensitivity", 1, 3},
    kTimeout{kPtz, 0xA05, "Seekro Timeout", 0, 1}, kPeriod{kPtz, 0xA06, "Seekro Timeout Period", 4, 6};

// The names a status line or a question lists after its lead ("not in the file: A, B.").
std::vector<std::string> NamesIn(const std::string& text, const std::string& lead = std::string())
{
    std::vector<std::string> names;
    std::string list = lead.empty() ? text : text.substr(text.find(lead) + lead.size());
    while (!list.empty() && (list.back() == '.' || list.back() == ' '))
        list.pop_back();
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = list.find(", ", at);
        names.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            break;
        at = comma + 2;
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), std::string(name)) != names.end();
}

class TarnFileGaps : public OnlineTarn
{
protected:
    void SetUp() override
    {
        OnlineTarn::SetUp();
        session.SetDatabasePath(testsupport::WriteModelDatabase(modelDir, kModelsWithDefaults));
    }

    // The dome or fixed camera connected, offline and online, with the groups it serves.
    void Connect(const char* model, bool fixed)
    {
        SetDome(3, model);
        const int groups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};
        const int fixedGroups[] = {0x20, 0x40, 0x80, 0xA0};
        session.SetServerList(true, fixed ? fixedGroups : groups, fixed ? 4 : 5);
    }

    // A file of the model as another dome's configuration: a version-1C dome file written from
    // the layout, or the fixed camera's file as the program writes it.
    void WriteFile(const CString& path, const char* model, bool fixed)
    {
        ASSERT_TRUE(image.SetDefaults(false));
        TARN_SETTINGS_STRUCT& b = image.SettingsArea(false).Tarn;
        b.WhiteBalance = 2;
        if (fixed) {
            ASSERT_TRUE(session.ConfigFile().Save(path, false)) << session.ConfigFile().LastError().c_str();
            return;
        }
        const std::vector<unsigned char> bytes = tarnfiles::Version1File(b, TarnVersion1Layout::C, model);
        ASSERT_EQ(TarnVersion1LayoutFor(bytes.size()), TarnVersion1Layout::C);
        QFile out(path.ToQString());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    }

    // Select All and Upload; the names of the "not in the file" line (none: no line).
    std::vector<std::string> UploadEverything()
    {
        image.SetAllSelectFlags(true);
        device.ClearRecords();
        TakeLines();
        EXPECT_TRUE(image.UploadAll(false));
        std::vector<std::string> named;
        int lines = 0;
        for (const CString& line : TakeLines()) {
            EXPECT_LT(line.Find("failed"), 0) << line.c_str();
            if (line.Find("not in the file: ") >= 0) {
                named = NamesIn(line.str(), "not in the file: ");
                ++lines;
            }
        }
        EXPECT_LE(lines, 1) << "one line names what the file lacked";
        return named;
    }

    bool Written(const Lacked& r)
    {
        for (const auto& request : device.Executed())
            if (request.group == r.group && request.message.size() >= 3 && request.message[2] == 0x02 &&
                ((request.message[0] << 8) | request.message[1]) == r.reg)
                return true;
        return false;
    }

    QTemporaryDir modelDir;
};

// Load a file that lacks settings, Save it, Load the saved file, Select All, Upload onto a dome that
// holds other values. A layout with fields for them asks first: No saves nothing (the dome keeps its
// values when the loaded configuration is uploaded), Yes saves the model's factory defaults, which
// the dome then holds. The Tarn fixed camera's layout has no field for them: it saves without a
// question, and the dome keeps its values after the saved file is loaded and uploaded.
TEST_F(TarnFileGaps, ASavedFileHoldsTheUsersChoiceNeverZerosForWhatTheLoadedFileLacked)
{
    enum class Answer { NotAsked, No, FactoryDefaults };
    struct Case
    {
        const char* what;
        const char* model;
        bool fixed;
        Answer answer;
        std::vector<Lacked> lacked;
    };
    const Case cases[] = {
        {"version 1C, No", "Tn_26DN", false, Answer::No, {kRGain, kBGain, kWdr, kSeekro, kTimeout, kPeriod}},
        {"version 1C, factory defaults", "Tn_26DN", false, Answer::FactoryDefaults,
         {kRGain, kBGain, kWdr, kSeekro, kTimeout, kPeriod}},
        {"fixed camera", "Tn_500_FIXED_DN", true, Answer::NotAsked, {kWdr, kSeekro}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const CString first(dir.filePath(QString("loaded%1.qv").arg(n)));
        const CString saved(dir.filePath(QString("saved%1.qv").arg(n)));
        Connect(c.model, c.fixed);
        WriteFile(first, c.model, c.fixed);
        for (const Lacked& r : c.lacked)
            dome.SetValue(r.group, r.reg, r.onDome);
        dome.SetValue(kCamera, 0x191, 0);  // the white balance, which the file holds

        ASSERT_TRUE(session.ConfigFile().Load(first)) << session.ConfigFile().LastError().c_str();
        session.SetCurrentViewOnline(false);
        const std::vector<ConfigFileGap> unheld = session.ConfigFile().UnheldSettings(false);
        if (c.answer == Answer::NotAsked) {
            EXPECT_TRUE(unheld.empty()) << "the layout has no field for them: "
                                        << CConfigFile::NamesOf(unheld).c_str();
        } else {
            const std::vector<std::string> asked = NamesIn(CConfigFile::NamesOf(unheld).str());
            for (const Lacked& r : c.lacked)
                EXPECT_TRUE(Has(asked, r.name)) << r.name << " is named before the file is written";
            EXPECT_FALSE(session.ConfigFile().Save(saved, false)) << "no answer, no file";
            EXPECT_FALSE(QFile::exists(saved.ToQString()));
        }
        TakeLines();
        const bool ok = session.ConfigFile().Save(
            saved, false,
            c.answer == Answer::FactoryDefaults ? CConfigFile::Unheld::FactoryDefaults : CConfigFile::Unheld::Refuse);
        if (c.answer == Answer::No) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(QFile::exists(saved.ToQString())) << "No saves nothing";
        } else {
            ASSERT_TRUE(ok) << session.ConfigFile().LastError().c_str();
            ASSERT_TRUE(session.ConfigFile().Load(saved)) << session.ConfigFile().LastError().c_str();
        }
        bool defaultsLine = false;
        for (const CString& line : TakeLines())
            if (line.Find("factory defaults") >= 0) {
                defaultsLine = true;
                const std::vector<std::string> names = NamesIn(line.str(), "does not hold: ");
                for (const Lacked& r : c.lacked)
                    EXPECT_TRUE(Has(names, r.name)) << r.name << " " << line.c_str();
            }
        EXPECT_EQ(defaultsLine, c.answer == Answer::FactoryDefaults) << "the status log names the defaults saved";

        const std::vector<std::string> named = UploadEverything();
        for (const Lacked& r : c.lacked) {
            SCOPED_TRACE(r.name);
            if (c.answer == Answer::FactoryDefaults) {
                EXPECT_EQ(dome.Value(r.group, r.reg), r.factoryDefault) << "the factory default was saved";
                EXPECT_FALSE(Has(named, r.name));
            } else {
                EXPECT_EQ(dome.Value(r.group, r.reg), r.onDome) << "the dome keeps its value";
                EXPECT_FALSE(Written(r));
                EXPECT_TRUE(Has(named, r.name)) << "named as not in the file: " << ::testing::PrintToString(named);
            }
        }
        EXPECT_EQ(dome.Value(kCamera, 0x191), 2) << "what the file holds goes to the dome";
        session.SetCurrentViewOnline(true);
    }
}

// A setting the loaded file lacked, set by the user on the offline page, is the configuration's
// from then on: Select All ticks it, the upload sends the user's value, the "not in the file" line
// no longer names it, and a save no longer asks for it. What the user did not set stays out.
TEST_F(TarnFileGaps, ASettingTheFileLackedThatTheUserSetsOfflineIsUploaded)
{
    Connect("Tn_26DN", false);
    const CString path(dir.filePath("old.qv"));
    WriteFile(path, "Tn_26DN", false);
    for (const Lacked& r : {kRGain, kWdr})
        dome.SetValue(r.group, r.reg, r.onDome);
    ASSERT_TRUE(session.ConfigFile().Load(path)) << session.ConfigFile().LastError().c_str();
    ASSERT_TRUE(image.IsFileGap(TarnFlag::WideDynamicRange));
    session.SetCurrentViewOnline(false);
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        PressButton(page, IDC_TARN_WDR_ON);
        EXPECT_EQ(image.SettingsArea(false).Tarn.WideDynamicRange, 1);
    }
    EXPECT_FALSE(image.IsFileGap(TarnFlag::WideDynamicRange));
    const std::vector<std::string> asked = NamesIn(CConfigFile::NamesOf(session.ConfigFile().UnheldSettings(false)).str());
    EXPECT_FALSE(Has(asked, kWdr.name)) << "a save holds the user's value";
    EXPECT_TRUE(Has(asked, kRGain.name));

    const std::vector<std::string> named = UploadEverything();
    EXPECT_EQ(image.SelectFlags(false)[TarnFlag::WideDynamicRange], 1) << "Select All ticks it";
    EXPECT_EQ(dome.Value(kWdr.group, kWdr.reg), 1) << "the user's value goes to the dome";
    EXPECT_FALSE(Has(named, kWdr.name));
    EXPECT_EQ(dome.Value(kRGain.group, kRGain.reg), kRGain.onDome) << "what the user did not set stays out";
    EXPECT_FALSE(Written(kRGain));
    EXPECT_TRUE(Has(named, kRGain.name));
}

} // namespace
