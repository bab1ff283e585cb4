#include "pages/camplatform/CameraQuarnCameraID.h"

#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <cstring>

namespace {
// The text's Select flags (camera block, Plexa); the text itself is written by the page.
const PlatformSetting& kIdSelectFlag =
    platformsetting::kSetting<-1, -1, PlexaSelect::CameraId, false, nullptr, CameraSelect::CameraIdQuarn>;

bool notRux(const CSettingsPage& page) { return !static_cast<const CPlatformPage&>(page).Rux(); }

const std::vector<PageChoice> kPositions = {{0, IDS_OFF_21}, {1, IDS_TOP_LEFT}, {2, IDS_TOP_RIGHT},
    {3, IDS_BOTTOM_LEFT}, {4, IDS_BOTTOM_RIGHT}};
const std::vector<PageChoice> kOnOff = {{1, IDS_ON}, {0, IDS_OFF}};

constexpr std::size_t kIdBuffer = CCameraQuarnCameraID::kIdLength + 1;
static_assert(sizeof(CAMERA_SETTINGS_STRUCT::CameraIdQuarn) >= kIdBuffer);
static_assert(sizeof(PlexaCommon::CameraId) >= kIdBuffer);

// 17 blanks with the text's bytes over their start, then the zero.
void padded(const std::string& bytes, char (&buffer)[kIdBuffer])
{
    devicetext::Store(buffer, sizeof buffer, bytes, std::size_t(CCameraQuarnCameraID::kIdLength), ' ');
    buffer[CCameraQuarnCameraID::kIdLength] = '\0';
}

const PageDescriptor kPage{.title = IDS_CAMERA_ID, .closesColumns = true};
} // namespace

CCameraQuarnCameraID::CCameraQuarnCameraID(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order.
    static const PageRow kRows[] = {
        {.setting = "CameraId", .caption = {IDC_PLATFORM_ID_CAPTION, IDS_CAMERA_ID}, .select = IDC_PLATFORM_ID_SELECT,
         .at = &kIdSelectFlag, .report = ReportAs::Nothing, .extras = {IDC_PLATFORM_ID}},
        {.setting = "CameraIdPosition", .caption = {IDC_PLATFORM_POSITION_CAPTION, IDS_CAMERA_ID_POSITION},
         .kind = PageControl::List, .control = IDC_PLATFORM_POSITION, .choices = kPositions,
         .select = IDC_PLATFORM_POSITION_SELECT,
         .at = PLATFORM_SHARED_COPY(CameraIdPositionQuarn, CameraIdPosition), .report = ReportAs::Choice},
        {.setting = "DisplayModeID", .caption = {IDC_PLATFORM_MODE_ID_CAPTION, IDS_MODE_ID_POSITION},
         .kind = PageControl::List, .control = IDC_PLATFORM_MODE_ID, .choices = kPositions,
         .select = IDC_PLATFORM_MODE_ID_SELECT,
         .at = PLATFORM_SHARED(DisplayModeID),
         .report = ReportAs::Choice},
        {.setting = "CameraIDBorder", .caption = {IDC_PLATFORM_BORDER_CAPTION, IDS_ID_BORDER},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_BORDER_ON, .control2 = IDC_PLATFORM_BORDER_OFF,
         .choices = kOnOff, .select = IDC_PLATFORM_BORDER_SELECT,
         .at = PLATFORM_SHARED(CameraIDBorder),
         .report = ReportAs::Choice},
        {.setting = "TickerBar", .caption = {IDC_PLATFORM_TICKER_CAPTION, IDS_TICKER_BAR}, .kind = PageControl::Pair,
         .control = IDC_PLATFORM_QUARN_CAMERA_ID_TICKER_ON, .control2 = IDC_PLATFORM_QUARN_CAMERA_ID_TICKER_OFF,
         .choices = kOnOff, .select = IDC_PLATFORM_TICKER_SELECT,
         .at = PLATFORM_SHARED(TickerBar), .report = ReportAs::Choice},
        // Hidden for the Rux 5085 family, but reported for it too when the model has it.
        {.setting = "OSDFeedback", .caption = {IDC_PLATFORM_FEEDBACK_CAPTION, IDS_OSD_FEEDBACK},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_FEEDBACK_ON, .control2 = IDC_PLATFORM_FEEDBACK_OFF,
         .choices = kOnOff, .select = IDC_PLATFORM_FEEDBACK_SELECT,
         .at = PLATFORM_SHARED_COPY(OSDFeedbackQuarn, OSDFeedback),
         .report = ReportAs::Choice, .shownWhen = {.test = notRux}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

char* CCameraQuarnCameraID::idField()
{
    if (!SettingsArea())
        return nullptr;
    return CalyxBinding() ? Plexa()->Common.CameraId : Camera()->CameraIdQuarn;
}

CString CCameraQuarnCameraID::StoredId()
{
    const char* field = idField();
    return field ? devicetext::Show(field, std::size_t(kIdLength)) : CString();
}

void CCameraQuarnCameraID::BindOtherControls()
{
    CEditWrapper& edit = AddEdit(IDC_PLATFORM_ID);
    if (CKLTEditBox* box = edit.Ctrl()) {
        box->SetMaxLength(kIdLength);  // bytes: one a character in the code page
        box->SetAlignment(0);
        if (Rux())
            box->SetValidationPattern("[0-9A-Z ]*");
    }
    AddCaption(IDC_PLATFORM_MAC_CAPTION, IDS_MAC_ADDRESS);
    AddLabel(IDC_PLATFORM_MAC);
}

void CCameraQuarnCameraID::ArrangeGroups()
{
    // The text exactly as stored, its blanks included.
    CEditWrapper* edit = Edit(IDC_PLATFORM_ID);
    if (edit && edit->Ctrl() && idField())
        edit->Ctrl()->SetText(StoredId().c_str());
    // The connected camera's address, in both views; nothing when no camera is connected.
    if (CLabelWrapper* mac = dynamic_cast<CLabelWrapper*>(Wrapper(IDC_PLATFORM_MAC)))
        mac->SetText(View() && View()->IsOnline() ? View()->GetOnlineMacAddress() : CString(), FALSE);
}

bool CCameraQuarnCameraID::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    char* field = idField();
    if (controlId != IDC_PLATFORM_ID || !field)
        return false;
    CString typed;
    if (CEditWrapper* edit = Edit(IDC_PLATFORM_ID))
        edit->GetEditText(typed);
    std::string bytes;
    if (!devicetext::FromTyped(typed, bytes))
        return failed = true;  // a character the camera cannot hold: nothing is written
    char buffer[kIdBuffer];
    padded(bytes, buffer);
    if (Online()) {
        const bool ok = CalyxBinding() ? CCalyxSteps(Image()).UploadCalyxCameraId(buffer)
                                       : CCameraSteps(Image()).UploadCameraCameraId(buffer);
        if (!ok) {
            // The camera refused: the stored text stays and the re-read shows the camera's.
            padded(devicetext::FieldBytes(field, std::size_t(kIdLength)), buffer);
            failed = true;
        }
    }
    std::memcpy(field, buffer, sizeof buffer);
    return true;
}

void CCameraQuarnCameraID::ReadFromDevice()
{
    if (char* field = idField()) {
        char buffer[kIdBuffer + 2] = {};
        const bool ok = CalyxBinding() ? CCalyxSteps(Image()).DownloadCalyxCameraId(buffer, int(kIdBuffer))
                                       : CCameraSteps(Image()).DownloadCameraCameraId(buffer, int(kIdBuffer));
        if (ok) {
            buffer[kIdLength] = '\0';
            devicetext::Terminate(buffer, kIdBuffer);
            std::memset(field, 0, kIdBuffer);
            std::memcpy(field, buffer, kIdBuffer);
        }
    }
    // The camera's order: positions, ticker bar, feedback (not on the Rux 5085 family), border.
    for (UINT id : {UINT(IDC_PLATFORM_POSITION), UINT(IDC_PLATFORM_MODE_ID),
        UINT(IDC_PLATFORM_QUARN_CAMERA_ID_TICKER_ON), UINT(IDC_PLATFORM_FEEDBACK_ON), UINT(IDC_PLATFORM_BORDER_ON)}) {
        if (id == IDC_PLATFORM_FEEDBACK_ON && !CalyxBinding() && Rux())
            continue;
        if (const PageRow* row = RowOf(id))
            DownloadRow(*row);
    }
}

void CCameraQuarnCameraID::WriteReportLines(ReportContext& context)
{
    // The text as stored, trailing blanks included; a "$" in it is the camera's, not a code.
    if (idField() && LineRule("CameraId"))
        Print(context, "%r$t%s$n", IDS_CAMERA_ID, EscapeMarkup(StoredId()).c_str());
    CPlatformPage::WriteReportLines(context);
}

REGISTER_PAGE_CLASS(CCameraQuarnCameraID);
