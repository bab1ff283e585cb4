/*
 * Edits the shutter and gain settings of one camera mode and shows the shutter and gain the camera
 * is using at the moment. Two mode settings steer the page: the shutter mode decides between the
 * default and the fixed shutter list, the gain mode between the maximum and the fixed gain slider,
 * and the two controls of a couple share one place. A change is stored first, then the value that
 * depends on it is read back, then the page is laid out again. The live values run beside the
 * rows: readLiveValues keeps them in two members and showLiveValues puts those into read-only
 * boxes.
 */
#include "pages/platform/CameraQuarnShutter.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"


CCameraQuarnShutter::CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // Each choice pairs a stored value with its text, so the value need not equal the list
    // position: the boost list's first item stands for 1, and a Gain of 0 belongs to the second
    // button. The two speed lists carry no choices here because ChoicesOf supplies them.
    static const PageRow kRows[] = {
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {kShutterCaption, 224}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 423}, {1, 422}, {2, 424}}, .select = kShutterSelect,
         .at = PLATFORM_MODE(Shutter), .report = ReportAs::Choice, .reportCaption = 421},
        // The speeds follow the view's video standard (ChoicesOf).
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 425}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = PLATFORM_MODE(DefaultShutter), .report = ReportAs::Choice},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 426}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = PLATFORM_MODE(FixedShutter), .report = ReportAs::Choice},
        {.setting = "SensitivityUp", .caption = {kBoostCaption, 2548}, .kind = PageControl::List, .control = kBoost,
         .choices = {{1, 428}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kBoostSelect, .at = PLATFORM_MODE(SensitivityUp), .report = ReportAs::Choice, .reportCaption = 427},
        // AGC (1), Fixed (0).
        {.setting = "Gain", .caption = {kGainCaption, 217}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 430}, {0, 423}}, .select = kGainSelect, .at = PLATFORM_MODE(Gain),
         .report = ReportAs::Choice, .reportCaption = 429},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 2474}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 30}, .select = kMaxGainSelect, .at = PLATFORM_MODE(MaxGain), .reportCaption = 432},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 433}, .kind = PageControl::Slider, .control = kFixedGain,
         .range = {0, 30}, .select = kFixedGainSelect, .at = PLATFORM_MODE(FixedGain)},
    };
    SetRows(kRows);
    UseLivePoll("ActualShutterAGCDelay", kPollDefaultMs, kPollMinimumMs);
}

// The two speed lists share one table, picked by video standard on each call, so a changed
// standard needs no change to the rows. Every other row uses its own fixed choices.
const std::vector<PageChoice>& CCameraQuarnShutter::ChoicesOf(const PageRow& r) const
{
    if (r.control == kDefault || r.control == kFixed)
        return shuttertimes::Choices(videoType());
    return r.choices;
}

// Without a session the answer is 1, so the speed lists still get a table. Otherwise the standard
// comes from the same side, online or offline, that the page shows.
int CCameraQuarnShutter::videoType() const
{
    if (!Session())
        return 1;
    return Online() ? Session()->GetOnlineVideoType() : Session()->GetOfflineVideoType();
}

void CCameraQuarnShutter::BindOtherControls()
{
    AddCaption(kSelectCaption, kSelectTextId);
    // The template's 1179 is the live shutter's heading here, not the Select column's.
    if (CLineWrapper* heading = Caption(kActualShutterCaption))
        heading->SetText(2473);
    else
        AddCaption(kActualShutterCaption, 2473);
    AddCaption(kActualAgcCaption, 2475);
    // Read-only rather than disabled: the boxes only display what showLiveValues writes, and no
    // row stores their content.
    for (UINT id : {UINT(kActualShutter), UINT(kActualAgc)}) {
        CEditWrapper& edit = AddEdit(id);
        if (edit.Ctrl())
            edit.Ctrl()->SetReadOnly(TRUE);
    }
}

// The mode lives in a different settings block for each binding, so the binding must be asked
// before the block is touched. Without a settings area the result is 0, which arrangeShutter
// treats as no restriction on the automatic shutter.
int CCameraQuarnShutter::wdrBlcMode()
{
    if (!SettingsArea())
        return 0;
    return CalyxBinding() ? Plexa()->Mode[ModeIndex()].WDRBLCMode : Camera()->Mode[ModeIndex()].WDRBLCMode;
}

void CCameraQuarnShutter::ArrangeGroups()
{
    ShowControl(kSelectCaption, !Online());
    // The live values are the connected camera's: online only.
    for (UINT id : {UINT(kActualShutterCaption), UINT(kActualShutter), UINT(kActualAgcCaption), UINT(kActualAgc)})
        ShowControl(id, Online());
    // This shows the members as last read and asks the camera nothing, so laying out the page
    // again costs no transfer for them.
    if (Online())
        showLiveValues();
    arrangeShutter(ValueOfControl(kShutter));
    arrangeGain(ValueOfControl(kGainAGC));
}

// The default shutter's controls never move; they only hide and show. Their rectangles therefore
// stay a valid target for the fixed shutter's controls however often this runs, and mode 0 can be
// entered repeatedly without drift. Modes 1 and 2 both show the default list and differ only in
// what is enabled.
void CCameraQuarnShutter::arrangeShutter(int mode)
{
    if (mode == 0) {
        // The fixed shutter takes the default shutter's place.
        const CRect caption = ControlRect(kDefaultCaption);
        const CRect list = ControlRect(kDefault);
        const CRect box = ControlRect(kDefaultSelect);
        ShowControl(kDefaultCaption, false);
        ShowControl(kDefault, false);
        ShowControl(kDefaultSelect, false);
        MoveControl(kFixedCaption, caption);
        MoveControl(kFixed, list);
        MoveControl(kFixedSelect, box);
        ShowControl(kFixedCaption, true);
        ShowControl(kFixed, true);
        ShowControl(kFixedSelect, !Online());
    } else {
        ShowControl(kDefaultCaption, true);
        ShowControl(kDefault, true);
        ShowControl(kDefaultSelect, !Online());
        ShowControl(kFixedCaption, false);
        ShowControl(kFixed, false);
        ShowControl(kFixedSelect, false);
    }
    // Wide dynamic range or backlight compensation (2, 3) fixes the automatic shutter, except on a
    // type-10 Quarn camera; the flickerless mode fixes it too.
    const int wdr = wdrBlcMode();
    // True means that the wide dynamic range setting leaves the default shutter free. With mode 1
    // and a setting of 2, a Calyx camera gives false and the list is disabled, while a type 10
    // camera outside the Calyx binding gives true and keeps it enabled. With mode 2 the list is
    // disabled whatever this says.
    const bool byWdr = !(wdr == 2 || wdr == 3) || (!CalyxBinding() && DeviceType() == 10);
    EnableByRule(row(kDefault), mode != 2 && byWdr);
    EnableByRule(row(kBoost), mode == 1);
}

// Works like arrangeShutter, with the maximum gain slider as the fixed anchor and the fixed gain
// slider moved onto it. A gain mode other than 0 or 1 matches neither branch and leaves the
// sliders as they are.
void CCameraQuarnShutter::arrangeGain(int gain)
{
    if (gain == 0) {
        const CRect caption = ControlRect(kMaxGainCaption);
        const CRect slider = ControlRect(kMaxGain);
        const CRect box = ControlRect(kMaxGainSelect);
        ShowControl(kMaxGainCaption, false);
        ShowControl(kMaxGain, false);
        ShowControl(kMaxGainSelect, false);
        MoveControl(kFixedGainCaption, caption);
        MoveControl(kFixedGain, slider);
        MoveControl(kFixedGainSelect, box);
        ShowControl(kFixedGainCaption, true);
        ShowControl(kFixedGain, true);
        ShowControl(kFixedGainSelect, !Online());
    } else if (gain == 1) {
        ShowControl(kMaxGainCaption, true);
        ShowControl(kMaxGain, true);
        ShowControl(kMaxGainSelect, !Online());
        ShowControl(kFixedGainCaption, false);
        ShowControl(kFixedGain, false);
        ShowControl(kFixedGainSelect, false);
    }
}

// The base class handles the change first, so the layout that follows works from the stored value
// and not from the one just clicked. Both gain buttons are tested because the id is that of the
// button, while AfterChange gets the row and needs only its first control.
LRESULT CCameraQuarnShutter::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPage::OnSettingChanged(controlId, value);
    // A refused shutter or gain mode shows the stored one at once, with its layout.
    if (m_hWnd && (controlId == kShutter || controlId == kGainAGC || controlId == kGainFixed))
        UpdateControlLayout();
    return result;
}

void CCameraQuarnShutter::AfterChange(const PageRow& r, int value)
{
    // The download has to come before the layout, so that the control about to appear already
    // holds the camera's value. Mode 2 has no dependent shutter to read and goes straight to the
    // layout.
    if (r.control == kShutter) {
        if (Online() && Session()) {
            // The camera answers a new shutter mode with its dependent shutter: read it back quietly.
            Image().m_bQuiet = 1;
            if (value == 0)
                DownloadRow(row(kFixed));
            else if (value == 1)
                DownloadRow(row(kDefault));
            // The quiet flag belongs to the image and not to this call, so it must be cleared here
            // or later transfers would stay quiet too.
            Image().m_bQuiet = 0;
        }
        UpdateControlLayout();
    } else if (r.control == kGainAGC) {
        if (Online() && Session()) {
            // The dependent gain is read back with its status line.
            if (value == 1)
                DownloadRow(row(kMaxGain));
            else if (value == 0)
                DownloadRow(row(kFixedGain));
        }
        UpdateControlLayout();
    }
}

// The rows are read first, then the live values, which have no row and would otherwise be left out
// of a full read.
void CCameraQuarnShutter::ReadFromDevice()
{
    CPlatformPage::ReadFromDevice();
    readLiveValues();
}

void CCameraQuarnShutter::readLiveValues()
{
    if (!Session() || !SettingsArea())
        return;
    // A failed read leaves the value as it was.
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        // The variable starts with the present value and is copied back only on success, so a
        // failed download cannot leave a half-written result in the member. The Calyx values are
        // asked for by mode and kept in the members alone.
        int v = m_nActualShutter;
        if (steps.DownloadCalyxActualShutter(&v, ModeIndex()))
            m_nActualShutter = v;
        v = m_nActualAGC;
        if (steps.DownloadCalyxActualAGC(&v, ModeIndex()))
            m_nActualAGC = v;
        return;
    }
    CCameraSteps steps(Image());
    CAMERA_SETTINGS_STRUCT& camera = *Camera();
    int v = camera.ActualShutter;
    if (steps.DownloadCameraActualShutter(v))
        camera.ActualShutter = v;
    v = camera.ActualAGC;
    if (steps.DownloadCameraActualAGC(v))
        camera.ActualAGC = v;
    // On this binding the settings block holds the live values, and the members are copies for
    // display. They are copied even after a failed read, so the boxes then show what the block
    // last held.
    m_nActualShutter = camera.ActualShutter;
    m_nActualAGC = camera.ActualAGC;
}

void CCameraQuarnShutter::showLiveValues()
{
    if (CEditWrapper* e = Edit(kActualShutter))
        e->SetInt(m_nActualShutter);
    if (CEditWrapper* e = Edit(kActualAgc))
        e->SetInt(m_nActualAGC);
}

// Touches only the two boxes and not the layout, so a refresh neither moves controls nor disturbs
// a setting being edited.
void CCameraQuarnShutter::PollLiveValues()
{
    readLiveValues();
    showLiveValues();
}

// The report follows the same modes as the layout, with one difference: in shutter mode 2 the
// default list is visible but disabled, and its line is left out, as are the fixed shutter's and
// the boost's. Mode 1 with gain 0, for example, reports default shutter, boost and fixed gain.
bool CCameraQuarnShutter::ReportLineApplies(const PageRow& r)
{
    // The shutter time and the gain the mode uses; the boost only with the automatic shutter.
    switch (r.control) {
    case kFixed: return ValueOfControl(kShutter) == 0;
    case kDefault:
    case kBoost: return ValueOfControl(kShutter) == 1;
    case kMaxGain: return ValueOfControl(kGainAGC) == 1;
    case kFixedGain: return ValueOfControl(kGainAGC) == 0;
    default: return true;
    }
}

REGISTER_PAGE_CLASS(CCameraQuarnShutter);
