#include "pages/tarn/TarnPages.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"
#include "session/ConfigImage.h"

namespace {
// Only the 320 sensor has the spot meter; "Red Hot" and "Green Hot", the last two palettes, are not
// on it.
bool thermal320(const CSettingsPage& page) { return static_cast<const CHolmZ17Camera5Dlg&>(page).Thermal320(); }
bool not320(const CSettingsPage& page) { return !thermal320(page); }
} // namespace

// ---- Thermal setting group 1 ---------------------------------------------------------------------------

namespace {
const PageRow kRows[] = {
    {.caption = {IDC_TARN_IMAGE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_IMAGE,
     .choices = {{0, IDS_WHITE_HOT}, {1, IDS_BLACK_HOT}, {2, IDS_FUSION}, {3, IDS_RAINBOW}, {4, IDS_GLOBOW},
                 {5, IDS_IRONBOW_1}, {6, IDS_IRONBOW_2}, {7, IDS_SEPIA}, {8, IDS_COLOR_1}, {9, IDS_COLOR_2_2},
                 {10, IDS_ICE_FIRE}, {11, IDS_RAIN}, {12, IDS_RED_HOT, nullptr, not320},
                 {13, IDS_GREEN_HOT, nullptr, not320}}, .select = IDC_TARN_IMAGE_SELECT,
     .at = TARN_SETTING(ThermalImage), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_SPOT_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SPOT,
     .choices = {{0, IDS_OFF_22}, {1, IDS_DEGREE_F}, {2, IDS_DEGREE_C}}, .select = IDC_TARN_SPOT_SELECT,
     .at = TARN_SETTING(SpotMeterDisplay), .report = ReportAs::Choice, .enabledWhen = {.test = thermal320}},
    {.caption = {IDC_TARN_PATTERN_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_PATTERN_OFF,
     .control2 = IDC_TARN_PATTERN_BARS, .choices = {{0, kOffTextId}, {1, IDS_COLOR_BARS}},
     .select = IDC_TARN_PATTERN_SELECT, .at = TARN_SETTING(DisplayTestPattern), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_AGC_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_AGC,
     .choices = {{0, IDS_OUTDOOR}, {1, IDS_INDOOR}, {2, IDS_LOW_CONTRAST}}, .select = IDC_TARN_AGC_SELECT,
     .at = TARN_SETTING(AGCType), .report = ReportAs::Choice},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_1_10, .group = IDS_THERMAL_CAMERA,
    .closesColumns = true};
} // namespace

CHolmZ17Camera5Dlg::CHolmZ17Camera5Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

bool CHolmZ17Camera5Dlg::Thermal320() const { return Caps().holmZ17ThermalKind == 1; }

bool CHolmZ17Camera5Dlg::correctionAvailable() const { return Available("PerformFFC"); }

void CHolmZ17Camera5Dlg::BindOtherControls()
{
    AddCaption(IDC_TARN_FFC_CAPTION, IDS_FLAT_FIELD_CORRECTION);
    CButtonWrapper& button = AddPushButton(IDC_TARN_FFC, IDS_PERFORM_FFC);
    if (button.Ctrl()) {
        button.Ctrl()->SetUseAmbientBackColor(FALSE);
        button.Ctrl()->SetBackColor(kPageDialogColour);
    }
    // A command to the dome: not while the worker holds the line.
    WatchBusy(IDC_TARN_FFC);
}

void CHolmZ17Camera5Dlg::ArrangeGroups()
{
    EnableControl(IDC_TARN_FFC, Online() && !BusyDisabled() && correctionAvailable());
}

void CHolmZ17Camera5Dlg::OnOtherTimer(UINT_PTR timerId)
{
    // The worker watch enables its buttons again when the worker is done; the correction button
    // stays a command of the connected dome only.
    if (timerId == kPageWorkerTimer)
        ArrangeGroups();
}

bool CHolmZ17Camera5Dlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    if (controlId != IDC_TARN_FFC)
        return false;
    // The step posts the status line ("Flat Field Correction"); nothing is stored.
    if (Online() && View() && View()->IsCurrentViewOnline() && correctionAvailable())
        CTarnSteps(Image()).UploadTarnPerformFFC();
    return true;
}

REGISTER_PAGE_CLASS(CHolmZ17Camera5Dlg);

// ---- Thermal setting group 2 ---------------------------------------------------------------------------

namespace {
const PageRow kThermal2Rows[] = {
    {.caption = {IDC_TARN_CHANNEL_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_CHANNEL,
     .choices = {{0, IDS_THERMAL}, {1, IDS_VISIBLE}}, .select = IDC_TARN_CHANNEL_SELECT,
     .at = TARN_SETTING(SecondaryVideoChannel), .report = ReportAs::Choice},
};
// The second page of the folder: its title only.
const PageDescriptor kThermal2 = {.title = IDS_SETTING_GROUP_2_10, .head = ReportHead::TitleOnly,
                                  .tail = ReportTail::DetailClosed};
} // namespace

REGISTER_TABLE_PAGE(CHolmZ17Thermal2Dlg, CTarnPage, IDD_HOLM_PAGES_448, kThermal2, kThermal2Rows);
