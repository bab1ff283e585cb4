/*
 * Builds the camera identification page from a table of rows that tie controls and Select flags to
 * stored settings, and leaves most of the work to the shared page code. The text row is the
 * exception: its field, upload and download come from callbacks, which choose between the Plexa
 * block and the camera block by the page's current binding. A re-read does not follow the table
 * but an order of its own in ReadFromDevice. The MAC address is no setting, so it is a plain label
 * outside the table.
 */
#include "pages/camplatform/CameraQuarnCameraID.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
// The text's Select flags (camera block, Plexa); its field is the text row's.
const PlatformSetting& kIdSelectFlag =
    platformsetting::kSetting<-1, -1, PlexaSelect::CameraId, false, nullptr, CameraSelect::CameraIdQuarn>;

// The downcast is unchecked. It holds because the rules using it sit in rows that only
// CCameraQuarnCameraID installs, and that class derives from CPlatformPage.
bool rux(const CSettingsPage& page) { return static_cast<const CPlatformPage&>(page).Rux(); }
bool notRux(const CSettingsPage& page) { return !rux(page); }

// Shared by the rows for the text's position and the mode name's position, so a change of codes or
// order here reaches both lists.
const std::vector<PageChoice> kPositions = {{0, IDS_OFF_21}, {1, IDS_TOP_LEFT}, {2, IDS_TOP_RIGHT},
    {3, IDS_BOTTOM_LEFT}, {4, IDS_BOTTOM_RIGHT}};
// On stands first because the pairs below name their On button as the first control and Off as the
// second; the stored values stay 1 and 0.
const std::vector<PageChoice> kOnOff = {{1, IDS_ON}, {0, IDS_OFF}};

CPlatformPage& platform(CSettingsPage& page) { return static_cast<CPlatformPage&>(page); }

// The text field of the binding chosen now (20 bytes).
PageTextField idField(CSettingsPage& page, int)
{
    // Without a settings area there is no block to point into, so an empty field goes back before
    // Plexa() or Camera() is dereferenced.
    CPlatformPage& p = platform(page);
    if (!p.SettingsArea())
        return {};
    // The binding is asked on each call, so a pointer obtained earlier must not be kept across a
    // change of binding.
    char* field = p.CalyxBinding() ? p.Plexa()->Common.CameraId : p.Camera()->CameraIdQuarn;
    return {field, sizeof(PlexaCommon::CameraId)};
}
// idField gives the Plexa size for both blocks. Should one array change its length alone, the
// build stops here instead of the page running past the shorter one.
static_assert(sizeof(CAMERA_SETTINGS_STRUCT::CameraIdQuarn) == sizeof(PlexaCommon::CameraId));

// The camera's 17 bytes, always padded with blanks; the Rux 5085 family takes only digits, capital
// letters and blanks.
const PageText kId{
    .field = idField,
    .length = 17,
    .pattern = "[0-9A-Z ]*",
    .patternWhen = {.test = rux},
    .upload = [](CSettingsPage& page, int, const char* text) {
        // The same binding test as in idField, so the text is sent through the steps that belong
        // to the block it is stored in.
        return platform(page).CalyxBinding() ? CCalyxSteps(page.Image()).UploadCalyxCameraId(text)
                                             : CCameraSteps(page.Image()).UploadCameraCameraId(text);
    },
    .download = [](CSettingsPage& page, int, char* buffer, int size) {
        return platform(page).CalyxBinding() ? CCalyxSteps(page.Image()).DownloadCalyxCameraId(buffer, size)
                                             : CCameraSteps(page.Image()).DownloadCameraCameraId(buffer, size);
    },
};

const PageDescriptor kPage{.title = IDS_CAMERA_ID, .closesColumns = true};
} // namespace

CCameraQuarnCameraID::CCameraQuarnCameraID(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order.
    static const PageRow kRows[] = {
        {.setting = "CameraId", .caption = {IDC_PLATFORM_ID_CAPTION, IDS_CAMERA_ID}, .control = IDC_PLATFORM_ID,
         .select = IDC_PLATFORM_ID_SELECT, .at = &kIdSelectFlag, .text = kId},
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
    // The table is static: it is built once and serves every page of this class. Anything that
    // differs between cameras therefore has to be a rule or callback that takes the page, as
    // notRux does, and not a value computed here.
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraQuarnCameraID::BindOtherControls()
{
    // Creates the label that ArrangeGroups later looks up by its id; without it the lookup finds
    // no label and no address is shown.
    AddCaption(IDC_PLATFORM_MAC_CAPTION, IDS_MAC_ADDRESS);
    AddLabel(IDC_PLATFORM_MAC);
}

void CCameraQuarnCameraID::ArrangeGroups()
{
    // The connected camera's address, in both views; nothing when no camera is connected.
    if (CLabelWrapper* mac = dynamic_cast<CLabelWrapper*>(Wrapper(IDC_PLATFORM_MAC)))
        mac->SetText(View() && View()->IsOnline() ? View()->GetOnlineMacAddress() : CString(), FALSE);
}

void CCameraQuarnCameraID::ReadFromDevice()
{
    // The camera's order: the text, positions, ticker bar, feedback (not on the Rux 5085 family),
    // border.
    for (UINT id : {UINT(IDC_PLATFORM_ID), UINT(IDC_PLATFORM_POSITION), UINT(IDC_PLATFORM_MODE_ID),
        UINT(IDC_PLATFORM_QUARN_CAMERA_ID_TICKER_ON), UINT(IDC_PLATFORM_FEEDBACK_ON), UINT(IDC_PLATFORM_BORDER_ON)}) {
        // The feedback read is left out only when the camera block is bound. With the Calyx
        // binding it is read for the Rux family too, although the row is hidden there.
        if (id == IDC_PLATFORM_FEEDBACK_ON && !CalyxBinding() && Rux())
            continue;
        // Pairs are looked up by their first control, so the ids listed above must be the On
        // buttons.
        if (const PageRow* row = RowOf(id))
            DownloadRow(*row);
    }
}

REGISTER_PAGE_CLASS(CCameraQuarnCameraID);
