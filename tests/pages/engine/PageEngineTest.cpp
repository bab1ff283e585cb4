// The page engine: pages of the other families (test pages of one or two rows on their own small
// policies) reaching their family's field, Select flag and step under their write rule; real key
// events in a value box; showing a page changes nothing; no page write while the worker transfers;
// the alarm contact of a new device; a binder that misses its control.
#include "pages/engine/SettingsPage.h"
#include "pages/fixed/CameraALCDlg.h"
#include "pages/fixed/CameraAlarmDlg.h"
#include "pages/fixed/CameraCableCompDlg.h"
#include "pages/fixed/CameraRuxDlg.h"
#include "binding/tarn/TarnSteps.h"
#include "binding/zephra/DomeSteps.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>

using namespace pagerig;
using namespace pagetests;

namespace {

// Every test page stands on the ALC page's template: a slider with caption and Select box, and a
// list with caption and Select box.
constexpr UINT kTemplate = CCameraALCDlg::kTemplate;
constexpr UINT kSliderCaption = IDC_FIXED_ALC_LEVEL_CAPTION, kSlider = IDC_FIXED_ALC_LEVEL,
               kSliderSelect = IDC_FIXED_ALC_LEVEL_SELECT;
constexpr UINT kListCaption = IDC_FIXED_ALC_SPEED_CAPTION, kList = IDC_FIXED_ALC_SPEED,
               kListSelect = IDC_FIXED_ALC_SPEED_SELECT;

// What the test policies' steps saw: the step's name and the value; what they answer.
struct StepLog
{
    std::vector<std::pair<std::string, int>> calls;
    bool answer = true;
};
StepLog g_steps;

// ---- Camera platform: the fixed-camera binding (65 flags a mode) on types 9 and 10, the Calyx
// binding (54 flags a mode, value first) on type 8; a re-read selects the camera mode.
struct PlatformSetting : PageSetting
{
    std::int32_t CAMERA_MODE_STRUCT::*camera;
    int cameraFlag;
    std::int32_t PlexaModeRecord::*plexa;
    int plexaFlag;
    bool (CCameraSteps::*cameraUp)(int, int);
    bool (CCalyxSteps::*calyxUp)(int, int);
};
class PlatformPolicy : public CFamilyPolicy<PlatformSetting>
{
public:
    constexpr PlatformPolicy() : CFamilyPolicy({.rule = WriteRule::WriteThenStore, .rereadsOnShow = true}) {}
    int IndexOfName(const std::string& name) const override { return CFixedCameraPage::ModeIndexOfName(name); }
    static bool calyx(CSettingsPage& p) { return p.View() && !p.Caps().quarnVantor; }
    std::int32_t* FieldOf(CSettingsPage& p, const PlatformSetting& d) const override
    {
        if (calyx(p))
            return &(p.SettingsArea()->CalyxFamily.Plexa.Mode[p.Index()].*d.plexa);
        return &(p.SettingsArea()->Camera.Mode[p.Index()].*d.camera);
    }
    BYTE* SelectFlagOf(CSettingsPage& p, const PlatformSetting& d) const override
    {
        return &p.SelectFlags()[calyx(p) ? PlexaSelect::ModeFlag(p.Index(), d.plexaFlag)
                                         : CameraSelect::ModeFlag(p.Index(), d.cameraFlag)];
    }
    bool UploadOf(CSettingsPage& p, const PlatformSetting& d, int value) const override
    {
        const bool viaCalyx = calyx(p);
        EXPECT_TRUE(viaCalyx ? d.calyxUp == &CCalyxSteps::UploadCalyxALCLevel
                             : d.cameraUp == &CCameraSteps::UploadCameraALCLevel);
        g_steps.calls.emplace_back(viaCalyx ? "UploadCalyxALCLevel" : "UploadCameraALCLevel", value);
        return g_steps.answer;
    }
    bool DownloadOf(CSettingsPage&, const PlatformSetting&, int&) const override { return true; }
};
const PlatformPolicy kPlatform;
const PlatformSetting kPlatformLevel = [] {
    PlatformSetting s{};
    s.camera = &CAMERA_MODE_STRUCT::ALCLevel;
    s.cameraFlag = CameraSelect::ALCLevel;
    s.plexa = &PlexaModeRecord::ALCLevel;
    s.plexaFlag = PlexaSelect::ALCLevel;
    s.cameraUp = &CCameraSteps::UploadCameraALCLevel;
    s.calyxUp = &CCalyxSteps::UploadCalyxALCLevel;
    return s;
}();

// ---- Dome (Zephra): one value per setting, Select flags by element, store then write, the
// previous value back when the dome refuses; no re-read on showing.
struct DomeSetting : PageSetting
{
    std::int32_t DOME_SETTINGS_STRUCT::*field;
    int element;
    bool (CDomeSteps::*up)(int);
};
class DomePolicy : public CFamilyPolicy<DomeSetting>
{
public:
    constexpr DomePolicy() : CFamilyPolicy({.rule = WriteRule::StoreThenWriteRestoring}) {}
    std::int32_t* FieldOf(CSettingsPage& p, const DomeSetting& s) const override { return &(p.SettingsArea()->Dome.*s.field); }
    BYTE* SelectFlagOf(CSettingsPage& p, const DomeSetting& s) const override
    {
        return &p.SelectFlags()[s.element];
    }
    bool UploadOf(CSettingsPage&, const DomeSetting& s, int value) const override
    {
        EXPECT_TRUE(s.up == &CDomeSteps::UploadDomeWhiteBalance);
        g_steps.calls.emplace_back("UploadDomeWhiteBalance", value);
        return g_steps.answer;
    }
    bool DownloadOf(CSettingsPage&, const DomeSetting&, int&) const override { return true; }
};
const DomePolicy kDome;
const DomeSetting kDomeWhiteBalance = [] {
    DomeSetting s{};
    s.field = &DOME_SETTINGS_STRUCT::WhiteBalance;
    s.element = dome::ElWhiteBalance;
    s.up = &CDomeSteps::UploadDomeWhiteBalance;
    return s;
}();

// ---- Tarn: the Tarn block and flag numbers, store then write, the value kept whatever the
// device answers.
struct TarnSetting : PageSetting
{
    std::int32_t TARN_SETTINGS_STRUCT::*field;
    int flag;
    bool (CTarnSteps::*up)(int);
};
class TarnPolicy : public CFamilyPolicy<TarnSetting>
{
public:
    constexpr TarnPolicy() : CFamilyPolicy({.rule = WriteRule::StoreThenWrite}) {}
    std::int32_t* FieldOf(CSettingsPage& p, const TarnSetting& s) const override { return &(p.SettingsArea()->Tarn.*s.field); }
    BYTE* SelectFlagOf(CSettingsPage& p, const TarnSetting& s) const override
    {
        return &p.SelectFlags()[s.flag];
    }
    bool UploadOf(CSettingsPage&, const TarnSetting& s, int value) const override
    {
        EXPECT_TRUE(s.up == &CTarnSteps::UploadTarnWhiteBalance);
        g_steps.calls.emplace_back("UploadTarnWhiteBalance", value);
        return g_steps.answer;
    }
    bool DownloadOf(CSettingsPage&, const TarnSetting&, int&) const override { return true; }
};
const TarnPolicy kTarn;
const TarnSetting kTarnWhiteBalance = [] {
    TarnSetting s{};
    s.field = &TARN_SETTINGS_STRUCT::WhiteBalance;
    s.flag = TarnFlag::WhiteBalance;
    s.up = &CTarnSteps::UploadTarnWhiteBalance;
    return s;
}();

// ---- Calyx (type 4): its own block and flags, value first with mode 0, written first and kept
// only when the camera took it; every showing re-reads.
struct CalyxSetting : PageSetting
{
    std::int32_t CALYX_SETTINGS_STRUCT::*field;
    int flag;
    bool (CCalyxSteps::*up)(int, int);
};
class CalyxPolicy : public CFamilyPolicy<CalyxSetting>
{
public:
    constexpr CalyxPolicy() : CFamilyPolicy({.rule = WriteRule::WriteThenStore, .rereadsOnShow = true}) {}
    std::int32_t* FieldOf(CSettingsPage& p, const CalyxSetting& s) const override { return &(p.SettingsArea()->CalyxFamily.Calyx.*s.field); }
    BYTE* SelectFlagOf(CSettingsPage& p, const CalyxSetting& s) const override
    {
        return &p.SelectFlags()[s.flag];
    }
    bool UploadOf(CSettingsPage&, const CalyxSetting& s, int value) const override
    {
        EXPECT_TRUE(s.up == &CCalyxSteps::UploadCalyxWhiteBalance);
        g_steps.calls.emplace_back("UploadCalyxWhiteBalance", value);
        return g_steps.answer;
    }
    bool DownloadOf(CSettingsPage&, const CalyxSetting&, int&) const override { return true; }
};
const CalyxPolicy kCalyx;
const CalyxSetting kCalyxWhiteBalance = [] {
    CalyxSetting s{};
    s.field = &CALYX_SETTINGS_STRUCT::WhiteBalance;
    s.flag = CalyxSelect::WhiteBalance;
    s.up = &CCalyxSteps::UploadCalyxWhiteBalance;
    return s;
}();

// A test page: the family's policy and its table (a new page of any family is this much).
class TestPage : public CSettingsPage
{
public:
    TestPage(CWnd* parent, const CPagePolicy& policy, std::span<const PageRow> rows, const std::string& name)
        : CSettingsPage(parent, name, kTemplate, policy)
    {
        SetRows(rows);
    }
    UINT ReportTitle() const override { return 136; }
};

const PageRow kPlatformRows[] = {
    {.setting = "ALCLevel", .caption = {kSliderCaption, 401}, .kind = PageControl::Slider, .control = kSlider,
     .range = {-15, 15}, .select = kSliderSelect, .at = &kPlatformLevel},
};
const PageRow kDomeRows[] = {
    {.setting = "WhiteBalance", .caption = {kListCaption, 481}, .kind = PageControl::List, .control = kList,
     .choices = {{0, 482}, {1, 483}, {2, 484}}, .select = kListSelect, .at = &kDomeWhiteBalance,
     .report = ReportAs::Choice},
};
const PageRow kTarnRows[] = {
    {.setting = "WhiteBalance", .caption = {kListCaption, 481}, .kind = PageControl::List, .control = kList,
     .choices = {{0, 482}, {1, 483}, {2, 484}}, .select = kListSelect, .at = &kTarnWhiteBalance,
     .report = ReportAs::Choice},
};
const PageRow kCalyxRows[] = {
    {.setting = "WhiteBalance", .caption = {kListCaption, 481}, .kind = PageControl::List, .control = kList,
     .choices = {{0, 482}, {1, 483}, {2, 484}}, .select = kListSelect, .at = &kCalyxWhiteBalance,
     .report = ReportAs::Choice},
};

class FamilyPages : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        g_steps = {};
    }
    // The online view of a connected device of the type (no device behind it: the steps are the
    // test policies').
    void GoOnline(int deviceType, const char* model)
    {
        session.Identity(true).deviceType = deviceType;
        session.Identity(true).model = model;
        session.SetCurrentViewOnline(true);
    }
};

TEST_F(FamilyPages, PlatformPagesReachTheirModeFieldAndFlagByBinding)
{
    struct Case
    {
        int type;
        const char* model;
        int flag;
        bool calyx;
    };
    for (const Case c : {Case{9, "KRM0495", CameraSelect::ModeFlag(3, CameraSelect::ALCLevel), false},
                         Case{8, "KRM0600", PlexaSelect::ModeFlag(3, PlexaSelect::ALCLevel), true}}) {
        SCOPED_TRACE(c.type);
        SetOffline(c.type, c.model);
        CONFIG_SETTINGS_AREA& area = image.SettingsArea(false);
        std::int32_t& field = c.calyx ? area.CalyxFamily.Plexa.Mode[3].ALCLevel : area.Camera.Mode[3].ALCLevel;
        field = -4;
        image.SelectFlags(false)[c.flag] = 0;
        TestPage page(&host, kPlatform, kPlatformRows, "Mode 3 (AGC)");
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(SliderPos(page, kSlider), -4);
        MoveSlider(page, kSlider, 6);
        EXPECT_EQ(field, 6);
        EXPECT_TRUE(session.IsOfflineModified());
        PressButton(page, kSliderSelect);
        EXPECT_EQ(image.SelectFlags(false)[c.flag], 1);
        EXPECT_TRUE(g_steps.calls.empty()) << "offline nothing is sent";
    }

    // Online the step of the binding chosen now; a refusal keeps the stored value and re-reads.
    GoOnline(8, "KRM0600");
    image.SettingsArea(true).CalyxFamily.Plexa.Mode[0].ALCLevel = 2;
    TestPage page(&host, kPlatform, kPlatformRows, "Mode 0 (AGC)");
    ASSERT_TRUE(Show(page, kTemplate, host));
    g_steps.answer = false;
    MoveSlider(page, kSlider, 9);
    ASSERT_EQ(g_steps.calls.size(), 1u);
    EXPECT_EQ(g_steps.calls[0], std::make_pair(std::string("UploadCalyxALCLevel"), 9));
    EXPECT_EQ(image.SettingsArea(true).CalyxFamily.Plexa.Mode[0].ALCLevel, 2);
}

TEST_F(FamilyPages, DomeTarnAndCalyxPagesReachTheirFieldFlagAndStepByTheirWriteRule)
{
    struct Case
    {
        const char* name;
        int type;
        const char* model;
        std::span<const PageRow> rows;
        const CPagePolicy& policy;
        std::int32_t& (*field)(CONFIG_SETTINGS_AREA&);
        int flag;
        const char* step;
        int afterRefusal;  // the value stored after a refused write of 2 over 1
    };
    const Case cases[] = {
        {"dome", 1, "Zephra", kDomeRows, kDome, [](CONFIG_SETTINGS_AREA& a) -> std::int32_t& { return a.Dome.WhiteBalance; },
         dome::ElWhiteBalance, "UploadDomeWhiteBalance", 1},
        {"tarn", 3, "Tarn", kTarnRows, kTarn, [](CONFIG_SETTINGS_AREA& a) -> std::int32_t& { return a.Tarn.WhiteBalance; },
         TarnFlag::WhiteBalance, "UploadTarnWhiteBalance", 2},
        {"calyx", 4, "KRM0600", kCalyxRows, kCalyx,
         [](CONFIG_SETTINGS_AREA& a) -> std::int32_t& { return a.CalyxFamily.Calyx.WhiteBalance; },
         CalyxSelect::WhiteBalance, "UploadCalyxWhiteBalance", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_steps = {};
        SetOffline(c.type, c.model);
        c.field(image.SettingsArea(false)) = 1;
        image.SelectFlags(false)[c.flag] = 0;
        {
            TestPage page(&host, c.policy, c.rows, "Page");
            ASSERT_TRUE(Show(page, kTemplate, host));
            EXPECT_EQ(ListPosition(page, kList), 1);
            ChooseListItem(page, kList, 2);
            EXPECT_EQ(c.field(image.SettingsArea(false)), 2);
            EXPECT_TRUE(session.IsOfflineModified());
            PressButton(page, kListSelect);
            EXPECT_EQ(image.SelectFlags(false)[c.flag], 1);
            EXPECT_TRUE(g_steps.calls.empty());
            CKLTRichViewWnd view;
            page.WriteReport(MakeContext(view));
            EXPECT_NE(Markup(view).find("$r(481)$t$r(484)$n"), std::string::npos) << Markup(view);
        }

        GoOnline(c.type, c.model);
        c.field(image.SettingsArea(true)) = 1;
        TestPage page(&host, c.policy, c.rows, "Page");
        ASSERT_TRUE(Show(page, kTemplate, host));
        g_steps.answer = false;
        ChooseListItem(page, kList, 2);
        ASSERT_EQ(g_steps.calls.size(), 1u);
        EXPECT_EQ(g_steps.calls[0], std::make_pair(std::string(c.step), 2));
        EXPECT_EQ(c.field(image.SettingsArea(true)), c.afterRefusal);
        session.SetCurrentViewOnline(false);
    }
}

TEST_F(FamilyPages, ABinderThatMissesItsControlSaysSo)
{
    static std::vector<UINT> missing;
    missing.clear();
    SetMissingControlHandler([](const char*, UINT id) { missing.push_back(id); });
    static const PageRow rows[] = {{.setting = "Nothing", .caption = {4711, 401}, .select = kSliderSelect}};
    TestPage page(&host, kTarn, rows, "Page");
    ASSERT_TRUE(Show(page, kTemplate, host));
    SetMissingControlHandler(nullptr);
    EXPECT_EQ(missing, std::vector<UINT>{4711});
}

// A bold label the page binds besides its rows: the engine owns it, shows its text in the headings'
// look, says so when the template lacks it, and a page that goes with its window open takes the
// window down before the label.
TEST_F(FamilyPages, ABoldLabelIsThePagesOwnAndGoesAfterTheWindow)
{
    class LabelPage : public TestPage
    {
    public:
        using TestPage::TestPage;
        using CSettingsPage::Wrapper;
        void BindOtherControls() override
        {
            AddBoldLabel(kListCaption, 481);
            AddBoldLabel(4712, 482);
        }
    };
    static std::vector<UINT> missing;
    missing.clear();
    SetMissingControlHandler([](const char*, UINT id) { missing.push_back(id); });
    static const PageRow rows[] = {{.setting = "Nothing", .caption = {kSliderCaption, 401},
                                    .kind = PageControl::Slider, .control = kSlider, .range = {0, 9},
                                    .select = kSliderSelect}};
    auto page = std::make_unique<LabelPage>(&host, kTarn, rows, "Page");
    ASSERT_TRUE(Show(*page, kTemplate, host));
    SetMissingControlHandler(nullptr);
    EXPECT_EQ(missing, std::vector<UINT>{4712});
    auto* label = dynamic_cast<CLabelWhiteBold*>(page->Wrapper(kListCaption));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabelText(), LoadStringById(481));
    ASSERT_TRUE(page->m_hWnd);
    page.reset();
}

// ---- Showing changes nothing ------------------------------------------------------------------------------

// A device is connected, but the view is the offline configuration: nothing may reach the wire.
class OfflineWithDevice : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        session.SetCurrentViewOnline(false);
        session.SetOfflineModified(false);
    }
};

TEST_F(OfflineWithDevice, ShowingCableCompensationOffAndTheRuxExposureChangesNothingAndSendsNothing)
{
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.CableCompType = 0;
    s.CableCompLevel = 7;
    const auto before = device.Executed().size();
    {
        CCameraCableCompDlg page(&host, "Cable Compensation");
        ASSERT_TRUE(Show(page, CCameraCableCompDlg::kTemplate, host));
        EXPECT_EQ(SliderPos(page, IDC_FIXED_CABLE_COMP_LEVEL), 7) << "shown as stored";
        EXPECT_FALSE(SliderEnabled(page, IDC_FIXED_CABLE_COMP_LEVEL));
    }
    EXPECT_EQ(s.CableCompLevel, 7);
    EXPECT_FALSE(session.IsOfflineModified());

    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "RUX-5085";
    session.Identity(false).videoType = 1;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[2];
    m.Shutter = 1;
    m.DefaultShutter = 333;  // a time the list lacks
    {
        CCameraRuxExposure page(&host, "Mode 2 (Exposure)");
        ASSERT_TRUE(Show(page, CCameraRuxExposure::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_FIXED_RUX_EXPOSURE_DEFAULT), "333 (not a choice)") << "shown as stored";
    }
    EXPECT_EQ(m.DefaultShutter, 333);
    EXPECT_FALSE(session.IsOfflineModified());
    Pump();
    EXPECT_EQ(device.Executed().size(), before) << "nothing went to the camera";
}

// ---- Real keys in a value box ---------------------------------------------------------------------------------

class Keys : public OnlineRig
{
protected:
    // Writes of the ALC level (register 0x100 of group 0x40) the camera executed.
    std::vector<int> LevelWrites()
    {
        std::vector<int> values;
        for (const auto& r : device.Executed())
            if (r.group == 0x40 && r.message.size() >= 5 && r.message[0] == 0x01 && r.message[1] == 0x00 &&
                r.message[2] == 0x02)
                values.push_back((r.message[r.message.size() - 2] << 8) | r.message.back());
        return values;
    }
    QLineEdit* Box(CDialog& page)
    {
        auto* slider = Control<CKLTSliderEdit>(page, IDC_FIXED_ALC_LEVEL);
        return slider ? static_cast<QLineEdit*>(slider->EditBox().GetWidget()) : nullptr;
    }
    void Type(QLineEdit* box, const char* text)
    {
        // The keys go where the user's would: to the focus widget of the active window.
        box->window()->activateWindow();
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(Keys, ATypedLevelIsWrittenOnceOnReturnAndReturnAndEscapeKeepThePage)
{
    camera.SetValue(0x40, 0x100, 3, 0);
    CCameraALCDlg page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    QLineEdit* box = Box(page);
    ASSERT_NE(box, nullptr);

    Type(box, "12");
    EXPECT_TRUE(LevelWrites().empty()) << "nothing is written while the entry goes on";
    QTest::keyClick(box, Qt::Key_Return);
    Pump();
    EXPECT_EQ(LevelWrites(), std::vector<int>{12});
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 12);
    EXPECT_TRUE(::IsWindow(page.m_hWnd) && ::IsWindowVisible(page.m_hWnd)) << "Return keeps the page";
    ::SetFocus(host.m_hWnd);  // the focus leaves the finished entry: no second write
    Pump();
    EXPECT_EQ(LevelWrites().size(), 1u);

    Type(box, "-5");
    QTest::keyClick(box, Qt::Key_Return);
    Pump();
    EXPECT_EQ(LevelWrites().back(), 0xFFFB) << "-5 as the camera's 16-bit word";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, -5);

    Type(box, "40");
    QTest::keyClick(box, Qt::Key_Return);
    Pump();
    EXPECT_EQ(LevelWrites().size(), 2u) << "40 is outside -15 to 15";
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), -5);
    EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "-5");
    EXPECT_EQ(Control<CKLTSliderEdit>(page, IDC_FIXED_ALC_LEVEL)->RefusalText(), CString("-15 ... 15"));
    EXPECT_TRUE(AnyLineContains("ALC Level: -15 ... 15")) << "the range is shown";

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(::IsWindow(page.m_hWnd) && ::IsWindowVisible(page.m_hWnd)) << "Escape keeps the page";
    EXPECT_TRUE(::IsWindow(host.m_hWnd));
}

// A minus typed over a selected value starts a negative number: "-3" is written as -3, the
// camera's word 0xFFFD, whatever the selected value was.
TEST_F(Keys, MinusThreeTypedOverASelectedValueIsWrittenAsMinusThree)
{
    for (int shown : {3, 0, -5, 12}) {
        SCOPED_TRACE(shown);
        camera.SetValue(0x40, 0x100, shown & 0xFFFF, 0);
        CCameraALCDlg page(&host, "Mode 0 (ALC)");
        ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
        FireTimer(page, kPageReloadTimer);
        ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), shown);
        QLineEdit* box = Box(page);
        ASSERT_NE(box, nullptr);
        const auto before = LevelWrites().size();
        Type(box, "-3");
        EXPECT_EQ(box->text().toStdString(), "-3");
        QTest::keyClick(box, Qt::Key_Return);
        Pump();
        ASSERT_EQ(LevelWrites().size(), before + 1);
        EXPECT_EQ(LevelWrites().back(), 0xFFFD);
        EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, -3);
        EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), -3);
    }
}

// Escape drops the entry in hand: the box and the slider show what the configuration holds again
// and nothing is written, not even when the focus leaves afterwards.
TEST_F(Keys, EscapeShowsWhatTheConfigurationHoldsAndWritesNothing)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    CCameraALCDlg page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    QLineEdit* box = Box(page);
    ASSERT_NE(box, nullptr);
    for (const char* typed : {"9", "-3", "40"}) {
        SCOPED_TRACE(typed);
        Type(box, typed);
        QTest::keyClick(box, Qt::Key_Escape);
        Pump();
        EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "4");
        EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
        EXPECT_EQ(box->text().toStdString(), "4");
    }
    ::SetFocus(host.m_hWnd);
    Pump();
    EXPECT_TRUE(LevelWrites().empty());
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
}

// ---- The worker's transfer and the page ------------------------------------------------------------------------

class WorkerAndPage : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        s_gate = std::make_unique<std::promise<void>>();
        s_started = false;
        image.Registry().RegisterOperation(kDownloadLevel, heldDownload);
        worker = new CWorkerThread(&session, &image);
        worker->m_bAutoDelete = FALSE;
        ASSERT_TRUE(worker->CreateThread());
        session.SetWorker(worker);
    }
    void TearDown() override
    {
        release();
        if (worker) {
            worker->PostThreadMessage(WM_QUIT, 0, 0);
            EXPECT_EQ(WaitForSingleObject(worker->m_hThread, 2000), WAIT_OBJECT_0);
            delete worker;
        }
        image.Registry().RegisterOperation(kDownloadLevel, nullptr);
        session.SetWorker(nullptr);
        OnlineRig::TearDown();
    }
    void release()
    {
        if (s_gate && !released) {
            released = true;
            s_gate->set_value();
        }
    }
    // A download on the worker: it starts, waits for the test's word, then reads the level into the
    // online image.
    static constexpr int kDownloadLevel = 13;
    static inline std::unique_ptr<std::promise<void>> s_gate;
    static inline std::atomic<bool> s_started{false};
    static bool heldDownload(const CWorkerThread::Context& c)
    {
        s_started = true;
        s_gate->get_future().wait();
        int value = 0;
        const bool ok = CCameraSteps(*c.image).DownloadCameraALCLevel(0, value);
        if (ok)
            c.image->CameraBlock(true).Mode[0].ALCLevel = value;
        return ok;
    }
    CWorkerThread* worker = nullptr;
    bool released = false;
};

TEST_F(WorkerAndPage, AChangeDuringADownloadWaitsAndThePageShowsTheDownloadedValue)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    CCameraALCDlg page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);

    camera.SetValue(0x40, 0x100, 11, 0);
    const auto before = device.Executed().size();
    session.RequestWorkerOperation(kDownloadLevel, 0);
    const auto start = std::chrono::steady_clock::now();
    while (!s_started && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        WaitForThreadMessage(10);
    ASSERT_TRUE(session.IsWorkerBusy());

    MoveSlider(page, IDC_FIXED_ALC_LEVEL, -7);  // the user's change while the worker has the line
    EXPECT_EQ(device.Executed().size(), before) << "the page sent nothing during the transfer";
    release();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (session.IsWorkerBusy() && std::chrono::steady_clock::now() < end) {
        WaitForThreadMessage(10);
        Pump();
    }
    ASSERT_FALSE(session.IsWorkerBusy());

    // The wire saw the worker's requests and no write of the level (the page's change).
    const auto executed = device.Executed();
    for (size_t i = before; i < executed.size(); ++i) {
        const auto& m = executed[i].message;
        EXPECT_FALSE(executed[i].group == 0x40 && m.size() > 2 && m[0] == 0x01 && m[1] == 0x00 && m[2] == 0x02)
            << "a level write at request " << i;
    }
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 11);

    FireTimer(page, kPageWorkerTimer);  // the page sees the worker done and re-reads
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 11) << "the downloaded value";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 11);
}

// ---- The alarm contact belongs to the device ---------------------------------------------------------------

TEST_F(OfflineRig, ANewDeviceOfAnotherModelShowsNoAlarmContactItems)
{
    using Page = CCameraAlarmOutDlg;
    // The camera before answered its contact register.
    session.SetAlarmContactPresent(true);
    SetOffline(2, "KRM0495");  // a model without the contact
    {
        Page page(&host, "Alarm Out");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        EXPECT_FALSE(IsShown(page, IDC_FIXED_ALARM_OUT_CONTACT)) << "offline the model decides";
    }

    // Online, the next device starts without the flag until it answers the register itself.
    session.Identity(true).deviceType = 2;
    session.Identity(true).model = "KRM0495";
    session.SetCurrentViewOnline(true);
    EXPECT_FALSE(session.Connect()) << "no device behind this rig";
    EXPECT_FALSE(session.IsAlarmContactPresent());
    session.SetCurrentViewOnline(true);
    Page page(&host, "Alarm Out");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ALARM_OUT_CONTACT));
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view).find("$r(2598)"), std::string::npos) << Markup(view);
}

} // namespace
