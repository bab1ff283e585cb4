#include "pages/fixed/CameraRuxDlg.h"

#include "pages/PageFactory.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>
#include <string>

namespace {
const PageDescriptor kExposurePage{.title = 137};
const PageRule kOnline{.test = [](const CSettingsPage& p) { return p.Online(); }};
const PageDescriptor kZoomPage{.title = 2723, .head = ReportHead::TitleOnly};
} // namespace

CCameraRuxExposure::CCameraRuxExposure(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kExposurePage);
    SetLivePoll("ActualShutterAGCDelay", 1000, 500);
    // The page writes its own report (WriteReport).
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 401}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(ALCLevel)},
        {.setting = "ALCSpeed", .caption = {kSpeedCaption, 403}, .kind = PageControl::List, .control = kSpeed,
         .choices = camtables::kALCSpeeds, .select = kSpeedSelect, .at = CAMERA_SETTING(ALCSpeed)},
        {.setting = "Shutter", .caption = {kShutterCaption, 224}, .kind = PageControl::List, .control = kShutter,
         .choices = camtables::kShutterModes, .select = kShutterSelect, .at = CAMERA_SETTING(Shutter)},
        // The shutter time lists follow the shutter mode (ChoicesOf); the fixed time takes the
        // default's place under Fixed.
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 425}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = CAMERA_SETTING(DefaultShutter), .shownWhen = {"Shutter", {0}, true}},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 426}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = CAMERA_SETTING(FixedShutter), .shownWhen = {"Shutter", {0}},
         .sharesPlaceWith = kDefault},
        // Online, the shutter time and the gain in use (polled); offline the rows below move up.
        {.caption = {kActualShutterCaption, 2473}, .report = ReportAs::Nothing, .extras = {kActualShutter},
         .shownWhen = kOnline},
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2548}, .kind = PageControl::List, .control = kSens,
         .choices = camtables::kSensitivityUp, .select = kSensSelect, .at = CAMERA_SETTING(SensitivityUp),
         .enabledWhen = {"Shutter", {1}}},
        {.setting = "Gain", .caption = {kGainCaption, 217}, .kind = PageControl::Pair, .control = kAgc,
         .control2 = kFixedGainButton, .choices = {{1, 430}, {0, 423}}, .select = kGainSelect, .at = CAMERA_SETTING(Gain)},
        {.setting = "MaxGain", .caption = {kMaxCaption, 2474}, .kind = PageControl::Slider, .control = kMax,
         .range = {0, 40}, .select = kMaxSelect, .at = CAMERA_SETTING(MaxGain), .shownWhen = {"Gain", {0}, true}},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 433}, .kind = PageControl::Slider, .control = kFixedGain,
         .range = {0, 40}, .select = kFixedGainSelect, .at = CAMERA_SETTING(FixedGain), .shownWhen = {"Gain", {0}},
         .sharesPlaceWith = kMax},
        {.caption = {kActualAgcCaption, 2475}, .report = ReportAs::Nothing, .extras = {kActualAgc}, .shownWhen = kOnline},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraRuxExposure::ChoicesOf(const PageRow& row) const
{
    if (row.control != kDefault && row.control != kFixed)
        return row.choices;
    // The default shutter lists the flickerless times under FL; the fixed shutter never.
    const int slot = row.control == kFixed ? 1 : 0;
    const bool flickerless = slot == 0 && Settings() && Mode().Shutter == 2;
    const int standard = VideoStandard();
    const int key = (flickerless ? 2 : 0) + (standard == 0 ? 0 : 1);
    if (m_shutterKey[slot] != key) {
        m_shutterKey[slot] = key;
        std::vector<PageChoice>& choices = m_shutterChoices[slot];
        choices.clear();
        m_shutterTexts[slot].clear();
        for (int v : camtables::ShutterList(flickerless, standard))
            m_shutterTexts[slot].push_back(camtables::ShutterText(v).str());
        size_t i = 0;
        for (int v : camtables::ShutterList(flickerless, standard))
            choices.push_back({v, 0, m_shutterTexts[slot][i++].c_str()});
    }
    return m_shutterChoices[slot];
}

void CCameraRuxExposure::BindOtherControls()
{
    // Caption 1179 is this page's "Actual Shutter" (a row's); its Select column has caption 1185.
    AddCaption(kSelectCaption, kSelectTextId);
    AddEdit(kActualShutter);
    AddEdit(kActualAgc);
    if (Caps().rux)
        for (UINT id : {UINT(kLevel), UINT(kMax), UINT(kFixedGain)})
            if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
                w->Ctrl()->SetEditBoxEnabled(FALSE);
    for (UINT id : {UINT(kAgc), UINT(kFixedGainButton)})
        if (CRadioButtonWrapper* b = Button(id); b && b->Ctrl())
            b->Ctrl()->SetBackColor(kPageDialogColour);
}

void CCameraRuxExposure::ResetShutterValue(int shutterMode)
{
    if (!Settings())
        return;
    int value = 0;
    if (!camtables::ShutterDefault(shutterMode, VideoStandard(), ModeIndex(), value))
        return;
    std::int32_t& field = shutterMode == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
    if (field == value)
        return;
    // The user's change of the shutter mode brings the time with it: offline it counts as a
    // change, online the camera gets it (when it refuses, the stored time stays).
    if (Online()) {
        const bool ok = shutterMode == 0 ? Camera().UploadCameraFixedShutter(ModeIndex(), value)
                                         : Camera().UploadCameraDefaultShutter(ModeIndex(), value);
        if (!ok)
            return;
    } else {
        MarkModified();
    }
    field = value;
}

int CCameraRuxExposure::FindShutterIndex(int shutterTime)
{
    if (!Settings())
        return -1;
    const int mode = Mode().Shutter;
    return camtables::ShutterIndex(camtables::ShutterList(mode == 2, VideoStandard()), shutterTime);
}

void CCameraRuxExposure::showActualValues()
{
    if (!Settings())
        return;
    const int values[2] = {camtables::ShutterDisplayNumber(Settings()->ActualShutter), Settings()->ActualAGC};
    const UINT boxes[2] = {kActualShutter, kActualAgc};
    for (int i = 0; i < 2; ++i)
        if (CEditWrapper* box = dynamic_cast<CEditWrapper*>(Wrapper(boxes[i])); box && box->Ctrl()) {
            box->Ctrl()->SetText(std::to_string(values[i]).c_str());
            box->Ctrl()->SetReadOnly(TRUE);
        }
}

void CCameraRuxExposure::ArrangeGroups()
{
    ShowControl(kSelectCaption, !Online());
    showActualValues();
}

void CCameraRuxExposure::AfterChange(const PageRow& r, int value)
{
    if (!Settings())
        return;
    if (r.control == kShutter) {
        // The new shutter mode's time: the camera's online; offline the mode's default where the
        // list lacks the stored time.
        std::int32_t& field = value == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
        if (Online()) {
            int time = field;
            if (value == 0 ? Camera().DownloadCameraFixedShutter(ModeIndex(), time)
                           : Camera().DownloadCameraDefaultShutter(ModeIndex(), time))
                field = time;
        } else if (FindShutterIndex(field) < 0) {
            ResetShutterValue(value);
        }
    } else if (r.control == kAgc && Online()) {
        int limit = value == 1 ? Mode().MaxGain : Mode().FixedGain;
        if (value == 1 ? Camera().DownloadCameraMaxGain(ModeIndex(), limit)
                       : Camera().DownloadCameraFixedGain(ModeIndex(), limit))
            (value == 1 ? Mode().MaxGain : Mode().FixedGain) = limit;
    }
}

void CCameraRuxExposure::readActualValues()
{
    if (!Settings())
        return;
    int shutter = Settings()->ActualShutter, agc = Settings()->ActualAGC;
    if (Camera().DownloadCameraActualShutter(shutter))
        Settings()->ActualShutter = shutter;
    if (Camera().DownloadCameraActualAGC(agc))
        Settings()->ActualAGC = agc;
}

void CCameraRuxExposure::ReadFromDevice()
{
    CFixedCameraPage::ReadFromDevice();
    readActualValues();
}

void CCameraRuxExposure::PollLive()
{
    readActualValues();
    showActualValues();
}

void CCameraRuxExposure::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    const CAMERA_MODE_STRUCT& m = Settings()->Mode[GetModeIndex()];
    Print(context, "$K(2)");
    // The ALC lines come before the title, under the tab stops of the section before.
    if (LineRule("ALCLevel"))
        Print(context, "%r$t%d$n", 401, m.ALCLevel);
    if (LineRule("ALCSpeed"))
        PrintChoice(context, 403, *RowOf(kSpeed), m.ALCSpeed);
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 137, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    // The texts the page shows, from its rows' choices.
    if (LineRule("Shutter"))
        PrintChoice(context, 421, *RowOf(kShutter), m.Shutter);
    if (m.Shutter == 0 && LineRule("FixedShutter"))
        PrintChoice(context, 426, *RowOf(kFixed), m.FixedShutter);
    if (m.Shutter == 1) {
        if (LineRule("DefaultShutter"))
            PrintChoice(context, 425, *RowOf(kDefault), m.DefaultShutter);
        if (LineRule("SensitivityUp"))
            PrintChoice(context, 427, *RowOf(kSens), m.SensitivityUp);
    }
    if (LineRule("Gain"))
        PrintChoice(context, 429, *RowOf(kAgc), m.Gain);
    if (m.Gain == 0 && LineRule("FixedGain"))
        Print(context, "%r$t%d$n", 433, m.FixedGain);
    if (m.Gain == 1 && LineRule("MaxGain"))
        Print(context, "%r$t%d$n", 432, m.MaxGain);
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$k");
}

// ---- Digital zoom ----------------------------------------------------------------------------------

CDigitalZoomDlg::CDigitalZoomDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kZoomPage);
    // The report lists the stabilisation first. While the image is stabilised the zoom rate stays
    // as it is.
    static const PageRow kRows[] = {
        {.setting = "ZoomStabilization", .caption = {kDisCaption, 2834}, .kind = PageControl::Pair, .control = kDisOn,
         .control2 = kDisOff, .choices = camtables::kOnOff, .select = kDisSelect, .at = CAMERA_SETTING(ZoomStabilization),
         .report = ReportAs::Choice},
        {.setting = "DigitalRate", .caption = {kZoomCaption, 265}, .kind = PageControl::List, .control = kRate,
         .choices = camtables::kDigitalRates, .select = kRateSelect, .at = CAMERA_SETTING(DigitalRate),
         .report = ReportAs::Choice, .enabledWhen = {"ZoomStabilization", {1}, true}},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCameraRuxExposure);
REGISTER_PAGE_CLASS(CDigitalZoomDlg);
