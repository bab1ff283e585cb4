/*
 * Sets up two camera pages as row tables, cable compensation and camera identification. The first
 * adds two steps of its own: AfterChange brings the level to 0 when the type goes to Off, and
 * MeasureCable, reached through the Auto Setup command, has the cable measured and stores the
 * level found. Both work on the settings image, which may be null, and treat online and offline
 * pages differently. The second page passes its text through callbacks for the field, the upload
 * and the download.
 */
#include "pages/fixed/CameraCableCompDlg.h"

#include "adapters/DeviceControl.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"

namespace {
const PageDescriptor kCablePage{.title = IDS_CABLE_COMPENSATION, .opensColumns = false};
const PageDescriptor kIdPage{.title = IDS_CAMERA_ID, .group = IDS_INSTALLER_OPTIONS};
// The command row takes a plain function on CSettingsPage. The cast holds because only the table
// of CCameraCableCompDlg names this function.
void measureCable(CSettingsPage& page) { static_cast<CCameraCableCompDlg&>(page).MeasureCable(); }
} // namespace

CCameraCableCompDlg::CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kCablePage);
    static const PageRow kRows[] = {
        // Off, and the cable types.
        {.setting = "CableCompType", .caption = {IDC_FIXED_TYPE_CAPTION, IDS_CABLE_COMP_TYPE},
         .kind = PageControl::List, .control = IDC_FIXED_TYPE,
         .choices = {{0, IDS_OFF_6}, {1, IDS_DEFAULT}, {2, IDS_RG59}, {3, IDS_COAX_12}, {4, IDS_COAX_6}},
         .select = IDC_FIXED_TYPE_SELECT, .at = CAMERA_SETTING(CableCompType), .report = ReportAs::Choice},
        // Without compensation the level rests (showing the page leaves it as stored) and is not reported.
        {.setting = "CableCompLevel", .caption = {IDC_FIXED_CABLE_COMP_LEVEL_CAPTION, IDS_CABLE_COMP_LEVEL},
         .kind = PageControl::Slider, .control = IDC_FIXED_CABLE_COMP_LEVEL, .range = {0, 15},
         .select = IDC_FIXED_CABLE_COMP_LEVEL_SELECT, .at = CAMERA_SETTING(CableCompLevel),
         .enabledWhen = {"CableCompType", {0}, true}, .reportedWhen = {"CableCompType", {0}, true}},
        // The measurement needs the line.
        {.kind = PageControl::Command, .control = IDC_FIXED_AUTO_SETUP, .report = ReportAs::Nothing,
         .command = {.text = IDS_AUTO_SETUP, .send = measureCable, .busyWatched = true,
                     .question = IDS_ARE_YOU_SURE_TO_OVERWRITE_THE, .questionTag = kAutoSetupTag,
                     .offlineNotice = IDS_THERE_IS_NO_COMPATIBLE_DEVICE}},
    };
    SetRows(kRows);
}

void CCameraCableCompDlg::AfterChange(const PageRow& row, int value)
{
    if (row.control != IDC_FIXED_TYPE)
        return;
    // A level that is already 0 causes no write. With a stored level of 7, choosing Off offline
    // sets the image to 0; online the 7 is replaced only after the camera has accepted the 0, so
    // image and camera do not drift apart.
    if (value == 0 && Settings() && Settings()->CableCompLevel != 0) {
        // The user's "Off" means level 0: offline the configuration takes it, online the camera
        // gets it too (when it refuses, the stored level stays).
        if (!Online())
            Settings()->CableCompLevel = 0;
        else if (Camera().UploadCameraCableCompLevel(0))
            Settings()->CableCompLevel = 0;
    }
}

void CCameraCableCompDlg::MeasureCable()
{
    if (!View() || !Settings())
        return;
    // The cable type of the list's current entry, whatever the image holds.
    int type = Settings()->CableCompType;
    // The list index is used directly as the type, which is right only while the choices carry the
    // values 0 to 4 in that order. With nothing selected GetCurSel is negative, and the stored
    // type is used.
    if (CComboWrapper* list = List(IDC_FIXED_TYPE))
        if (list->GetCurSel() >= 0)
            type = list->GetCurSel();
    // A local copy goes into the measurement, so a failed one leaves the stored level untouched
    // whatever it wrote there.
    int level = Settings()->CableCompLevel;
    const bool ok = View()->Control().MeasureCableCompensation(type, &level);
    if (ok) {
        // Only the level is stored here; the type taken from the list is not written to the image.
        Settings()->CableCompLevel = level;
        // Offline the new level is a change to the configuration and is marked as such; online no
        // mark is set.
        if (!Online())
            MarkModified();
        View()->PostStatusLine(LoadStringById(IDS_CABLE_COMPENSATION_IS_SUCCESSFULLY), false);
        // Comes after the level is stored, so the layout is worked out with the new value already
        // in place.
        UpdateControlLayout();
    } else {
        View()->PostStatusLine(LoadStringById(IDS_FAILED_TO_SET_CABLE_COMPENSATION), false);
    }
}

// ---- Camera identification ---------------------------------------------------------------------------

CCameraCameraIDDlg::CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kIdPage);
    static const PageRow kRows[] = {
        // The text, blanks after a shorter one; the report gives it first, as stored.
        {.setting = "CameraId", .caption = {IDC_FIXED_ID_CAPTION, IDS_CAMERA_ID_2}, .control = IDC_FIXED_ID,
         .select = IDC_FIXED_ID_SELECT, .at = CAMERA_SETTING(CameraId),
         .text = {.field = [](CSettingsPage& p, int) {
                      // sizeof gives the full buffer size only because CameraId is an array inside
                      // the settings structure; for a pointer member it would give the pointer's
                      // size. Without settings an empty field is returned.
                      CAMERA_SETTINGS_STRUCT* s = static_cast<CFixedCameraPage&>(p).Settings();
                      return s ? PageTextField{s->CameraId, sizeof s->CameraId} : PageTextField{};
                  },
                  .length = camtables::kCameraIdLength,
                  .upload = [](CSettingsPage& p, int, const char* text) {
                      return static_cast<CFixedCameraPage&>(p).Camera().UploadCameraCameraId(text);
                  },
                  .download = [](CSettingsPage& p, int, char* buffer, int size) {
                      // The caller owns the buffer and passes its size on to the camera call. The
                      // index argument is ignored in all three callbacks, as the page has a single
                      // text.
                      return static_cast<CFixedCameraPage&>(p).Camera().DownloadCameraCameraId(buffer, size);
                  }}},
        // Off, and the positions.
        {.setting = "CameraIdPosition", .caption = {IDC_FIXED_POSITION_CAPTION, IDS_ID_POSITION},
         .kind = PageControl::List,
         .control = IDC_FIXED_POSITION, .choices = {{0, IDS_OFF_19}, {1, IDS_TOP}, {2, IDS_BOTTOM}},
         .select = IDC_FIXED_POSITION_SELECT, .at = CAMERA_SETTING(CameraIdPosition), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCameraCableCompDlg);
REGISTER_PAGE_CLASS(CCameraCameraIDDlg);
