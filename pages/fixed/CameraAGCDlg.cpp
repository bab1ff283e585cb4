#include "pages/fixed/CameraAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"
#include "pages/ShutterTimes.h"

#include "platform/res/Resources.h"
#include "session/DeviceSession.h"

CCameraAGCDlg::CCameraAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Shutter", .caption = {kShutterCaption, 421}, .kind = PageControl::List, .control = kShutter,
         .choices = camtables::kShutterModes, .select = kShutterSelect,
         .at = CAMERA_MODE(Shutter), .report = ReportAs::Choice},
        // The speeds follow the video standard (ChoicesOf).
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 425}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = CAMERA_MODE(DefaultShutter), .report = ReportAs::Choice},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 426}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = CAMERA_MODE(FixedShutter), .report = ReportAs::Choice},
        {.setting = "SensitivityUp", .caption = {kBoostCaption, 427}, .kind = PageControl::List, .control = kBoost,
         .choices = camtables::kSensitivityUp,
         .select = kBoostSelect, .at = CAMERA_MODE(SensitivityUp), .report = ReportAs::Choice},
        // AGC, Fixed.
        {.setting = "Gain", .caption = {kGainCaption, 429}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 430}, {0, 431}}, .select = kGainSelect,
         .at = CAMERA_MODE(Gain), .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 432}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 28}, .select = kMaxGainSelect, .at = CAMERA_MODE(MaxGain)},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 433}, .kind = PageControl::Slider, .control = kFixedGain,
         .range = {0, 28}, .select = kFixedGainSelect, .at = CAMERA_MODE(FixedGain)},
        {.setting = "Lunex", .caption = {kLunexCaption, 434}, .kind = PageControl::List, .control = kLunex,
         .choices = camtables::kLunexModes, .select = kLunexSelect,
         .at = CAMERA_MODE(Lunex), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraAGCDlg::ChoicesOf(const PageRow& row) const
{
    if (row.control == kDefault || row.control == kFixed)
        return shuttertimes::Choices(videoType());
    return row.choices;
}

int CCameraAGCDlg::videoType() const
{
    if (!Session())
        return 1;
    return Online() ? Session()->GetOnlineVideoType() : Session()->GetOfflineVideoType();
}

BOOL CCameraAGCDlg::OnInitDialog()
{
    m_bLunexAvailable = true;
    return CFixedCameraPage::OnInitDialog();
}

void CCameraAGCDlg::OnLookup(const PageRow& row)
{
    if (row.control == kLunex && Found(row))
        m_bLunexAvailable = State(row) != 0;
}

bool CCameraAGCDlg::lunexHiddenByFamily() const
{
    if (!Session())
        return false;
    if (DeviceType() == 5)
        return Session()->IsKpx2D10Family(Online());
    return Session()->IsPlatformCamera(Online());
}

bool CCameraAGCDlg::RowApplies(const PageRow& row) const
{
    if (row.control == kLunex)
        return !lunexHiddenByFamily();
    return true;
}

// The default and the fixed shutter group share one place in the template, as do the maximum and
// the fixed gain group: only one of each pair shows.
void CCameraAGCDlg::arrangeShutterGroups(int mode)
{
    if (mode != 0) {
        ShowControl(kDefaultCaption, true);
        ShowControl(kDefault, true);
        ShowControl(kDefaultSelect, !Online());
        ShowControl(kFixedCaption, false);
        ShowControl(kFixed, false);
        ShowControl(kFixedSelect, false);
    } else {
        ShowControl(kDefaultCaption, false);
        ShowControl(kDefault, false);
        ShowControl(kDefaultSelect, false);
        ShowControl(kFixedCaption, true);
        ShowControl(kFixed, true);
        ShowControl(kFixedSelect, !Online());
    }
    EnableControl(kBoost, mode == 1);
    EnableControl(kBoostSelect, mode == 1);
    EnableControl(kDefault, mode != 2);
    EnableControl(kDefaultSelect, mode != 2);
}

void CCameraAGCDlg::arrangeGainGroups(int gain)
{
    if (gain != 0) {
        ShowControl(kMaxGainCaption, true);
        ShowControl(kMaxGain, true);
        ShowControl(kMaxGainSelect, !Online());
        ShowControl(kFixedGainCaption, false);
        ShowControl(kFixedGain, false);
        ShowControl(kFixedGainSelect, false);
    } else {
        ShowControl(kMaxGainCaption, false);
        ShowControl(kMaxGain, false);
        ShowControl(kMaxGainSelect, false);
        ShowControl(kFixedGainCaption, true);
        ShowControl(kFixedGain, true);
        ShowControl(kFixedGainSelect, !Online());
    }
    EnableControl(kLunex, gain == 1);
}

void CCameraAGCDlg::ArrangeGroups()
{
    if (!Settings())
        return;
    arrangeShutterGroups(Mode().Shutter);
    arrangeGainGroups(Mode().Gain);
    const bool lunexShown = m_bLunexAvailable && !lunexHiddenByFamily();
    ShowControl(kLunexCaption, lunexShown);
    ShowControl(kLunex, lunexShown);
    ShowControl(kLunexSelect, lunexShown && !Online());
}

void CCameraAGCDlg::AfterChange(const PageRow& row, int value)
{
    if (row.control == kShutter)
        arrangeShutterGroups(value);
    else if (row.control == kGainAGC)
        arrangeGainGroups(value);
}

bool CCameraAGCDlg::ReportLineApplies(const PageRow& row)
{
    const CAMERA_MODE_STRUCT& m = Mode();
    switch (row.control) {
    case kFixed: return m.Shutter == 0;
    case kDefault:
    case kBoost: return m.Shutter == 1;
    case kFixedGain: return m.Gain == 0;
    case kMaxGain: return m.Gain != 0;
    default: return true;
    }
}

REGISTER_PAGE_CLASS(CCameraAGCDlg);
