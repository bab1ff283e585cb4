// The camera identification page of the ordinary Calyx set, first page of its "Installer Options"
// group: the text the camera shows in its picture (17 characters of the device code page, always
// stored and sent blank-padded to 17) and where it shows it.
#include "pages/calyx/CalyxPage.h"

#include "pages/engine/TablePage.h"

namespace {
const PageDescriptor kPage{.title = IDS_CAMERA_ID_4, .group = IDS_INSTALLER_OPTIONS_2,
                           .readOrder = {IDC_CALYX_POSITION, IDC_CALYX_ID}};

CCalyxSteps steps(CSettingsPage& page) { return CCalyxSteps(page.Image()); }

const PageRow kRows[] = {
    // The camera ID has a Select flag and a State but no number field.
    {.setting = "CameraId", .caption = {IDC_CALYX_ID_CAPTION, IDS_CAMERA_ID_3}, .control = IDC_CALYX_ID,
     .select = IDC_CALYX_ID_SELECT, .at = &calyxsetting::kFlag<CalyxSelect::CameraId>,
     .text = {.field = [](CSettingsPage& page, int) {
                  CALYX_SETTINGS_STRUCT* c = static_cast<CCalyxPage&>(page).Calyx();
                  return c ? PageTextField{c->CameraId, sizeof c->CameraId} : PageTextField{};
              },
              .length = 17,
              .upload = [](CSettingsPage& page, int, const char* text) { return steps(page).UploadCalyxCameraId(text); },
              .download = [](CSettingsPage& page, int, char* buffer, int size) {
                  return steps(page).DownloadCalyxCameraId(buffer, size);
              }}},
    // Off, Top, Bottom.
    {.setting = "CameraIdPosition", .caption = {IDC_CALYX_POSITION_CAPTION, IDS_ID_POSITION_2},
     .kind = PageControl::List,
     .control = IDC_CALYX_POSITION, .choices = {{0, IDS_OFF_20}, {1, IDS_TOP_2}, {2, IDS_BOTTOM_2}},
     .select = IDC_CALYX_POSITION_SELECT, .at = CALYX_COMMON(CameraIdPosition), .report = ReportAs::Choice},
};
} // namespace

REGISTER_TABLE_PAGE(CCalyxCameraIDDlg, CCalyxPage, IDD_CALYX_ID_DAY_NIGHT_PAGES_382, kPage, kRows);
