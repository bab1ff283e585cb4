// The camera identification page of the ordinary Calyx set, first page of its "Installer Options"
// group: the text the camera shows in its picture (17 characters of the device code page, always
// stored and sent blank-padded to 17) and where it shows it.
#include "pages/calyx/CalyxPage.h"

#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/DeviceText.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <algorithm>
#include <cstring>

class CCalyxCameraIDDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ID_DAY_NIGHT_PAGES_382;
    static constexpr int kIdLength = 17;

    CCalyxCameraIDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;

private:
    bool writeId();
};

CCalyxCameraIDDlg::CCalyxCameraIDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = IDS_CAMERA_ID_4, .group = IDS_INSTALLER_OPTIONS_2};
    static const PageRow kRows[] = {
        // The camera ID has a Select flag and a State but no number field: the page moves its text.
        {.setting = "CameraId", .caption = {IDC_CALYX_ID_CAPTION, IDS_CAMERA_ID_3}, .kind = PageControl::None,
         .select = IDC_CALYX_ID_SELECT,
         .at = &calyxsetting::kFlag<CalyxSelect::CameraId>, .report = ReportAs::Nothing, .extras = {IDC_CALYX_ID}},
        // Off, Top, Bottom.
        {.setting = "CameraIdPosition", .caption = {IDC_CALYX_POSITION_CAPTION, IDS_ID_POSITION_2},
         .kind = PageControl::List,
         .control = IDC_CALYX_POSITION, .choices = {{0, IDS_OFF_20}, {1, IDS_TOP_2}, {2, IDS_BOTTOM_2}},
         .select = IDC_CALYX_POSITION_SELECT, .at = CALYX_COMMON(CameraIdPosition), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

void CCalyxCameraIDDlg::BindOtherControls()
{
    CCalyxPage::BindOtherControls();
    CEditWrapper& edit = AddEdit(IDC_CALYX_ID);
    if (edit.Ctrl()) {
        edit->SetMaxLength(kIdLength);
        edit->SetAlignment(0);
    }
}

void CCalyxCameraIDDlg::ArrangeGroups()
{
    // The stored 17 characters as they are, trailing blanks included.
    CEditWrapper* edit = Edit(IDC_CALYX_ID);
    if (Calyx() && edit && edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(Calyx()->CameraId, kIdLength));
}

bool CCalyxCameraIDDlg::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId != IDC_CALYX_ID)
        return false;
    failed = !writeId();
    return true;
}

bool CCalyxCameraIDDlg::writeId()
{
    CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!c)
        return true;
    CString typed;
    if (CEditWrapper* edit = Edit(IDC_CALYX_ID))
        edit->GetEditText(typed);
    std::string bytes;  // the code-page bytes; the box refuses what the code page lacks
    if (!devicetext::FromTyped(typed, bytes))
        return false;
    // Seventeen characters: the text, then blanks; the terminator after the seventeenth.
    char buffer[kIdLength + 1];
    std::memset(buffer, ' ', kIdLength);
    buffer[kIdLength] = 0;
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), std::size_t(kIdLength)));
    if (Online() && !CCalyxSteps(Image()).UploadCalyxCameraId(buffer))
        return false;  // the field keeps the camera's text; the re-read shows it
    std::memcpy(c->CameraId, buffer, sizeof buffer);
    return true;
}

void CCalyxCameraIDDlg::ReadFromDevice()
{
    CCalyxPage::ReadFromDevice();
    CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!c)
        return;
    // A step the model switches off reads nothing and writes nothing: the text starts as stored.
    char text[sizeof c->CameraId];
    std::memcpy(text, c->CameraId, sizeof text);
    if (CCalyxSteps(Image()).DownloadCalyxCameraId(text, CCalyxSteps::kCameraIdBuffer)) {
        std::memcpy(c->CameraId, text, sizeof text);
        devicetext::Terminate(c->CameraId);
    }
}

void CCalyxCameraIDDlg::WriteReportLines(ReportContext& context)
{
    // The text goes in with every "$" doubled, so the markup shows it as it is.
    if (CALYX_SETTINGS_STRUCT* c = Calyx(); c && LineRule("CameraId"))
        Print(context, "%r$t%s$n", IDS_CAMERA_ID_3, EscapeMarkup(devicetext::Show(c->CameraId, kIdLength)).c_str());
    CCalyxPage::WriteReportLines(context);
}

REGISTER_PAGE_CLASS(CCalyxCameraIDDlg);
