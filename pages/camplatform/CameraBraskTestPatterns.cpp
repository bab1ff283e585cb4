#include "pages/camplatform/CameraBraskTestPatterns.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kColorBar = IDS_COLOR_BAR_100;

// Pattern codes of the camera and their texts, the other models' in code order.
const std::vector<PageChoice> kOtherPatterns = {{0, kColorBar}, {1, IDS_UV_PLANE}, {2, IDS_HOR_SAWTOOTH},
    {3, IDS_GREYSCALE_11_STEP}, {4, IDS_CROSS_HATCH}, {5, IDS_CHECKER_BOARD}};
const std::vector<PageChoice> kRuxPatterns = {{0, kColorBar}, {6, IDS_RASTER}, {7, IDS_IMPULSE}, {8, IDS_CROSS_IMPULSE},
    {4, IDS_CROSS_HATCH}};
const std::vector<PageChoice>& patterns(const CSettingsPage& page) { return page.Caps().rux ? kRuxPatterns : kOtherPatterns; }

const PageDescriptor kPage{.title = IDS_TEST_SIGNALS};
} // namespace

CCameraBraskTestPatterns::CCameraBraskTestPatterns(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformCommonPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // On (1), Off (0).
        {.setting = "ShowCameraID", .caption = {IDC_PLATFORM_SHOW_ID_CAPTION, IDS_SHOW_CAMERA_ID},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_SHOW_ID_ON, .control2 = IDC_PLATFORM_SHOW_ID_OFF,
         .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_PLATFORM_SHOW_ID_SELECT,
         .at = PLATFORM_SHARED(ShowCameraID), .report = ReportAs::Choice},
        // The pattern list follows the model.
        {.setting = "TPGPattern", .caption = {IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN_CAPTION, IDS_SHOW_TEST_PATTERNS},
         .kind = PageControl::List, .control = IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN,
         .select = IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN_SELECT, .at = PLATFORM_SHARED(TPGPattern),
         .report = ReportAs::Choice, .choicesOf = patterns},
        // The generator is switched by its button (a command), never reported; the button follows the
        // setting's configuration entry.
        {.setting = "TPGActivate", .caption = {IDC_PLATFORM_ACTIVATE_CAPTION, IDS_ACTIVATE},
         .select = IDC_PLATFORM_ACTIVATE_SELECT, .at = PLATFORM_SHARED(TPGActivate), .report = ReportAs::Nothing},
        {.setting = "TPGActivate", .kind = PageControl::Command, .control = IDC_PLATFORM_ACTIVATE,
         .report = ReportAs::Nothing,
         .command = {.text = kOnTextId, .send = [](CSettingsPage& page) {
                         static_cast<CCameraBraskTestPatterns&>(page).Switch(); }}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraBraskTestPatterns::ArrangeGroups()
{
    const int active = ValueOf(*RowOfSetting("TPGActivate"));
    // A value other than 0 and 1 leaves the caption and the enabling as they were.
    if (active != 0 && active != 1)
        return;
    if (CWrapperBase* w = Wrapper(IDC_PLATFORM_ACTIVATE))
        static_cast<CButtonWrapper*>(w)->SetText(active == 0 ? kOnTextId : kOffTextId);
    // While the generator runs the picture is the pattern's: the identification and the pattern
    // wait until it is switched off.
    // Their Select boxes stay as the configuration entries set them. A setting the model switches
    // off stays off.
    for (const char* setting : {"ShowCameraID", "TPGPattern"}) {
        const PageRow& row = *RowOfSetting(setting);
        const bool enable = active == 0 && State(row) != 0;
        EnableControl(row.control, enable);
        EnableControl(row.control2, enable);
    }
}

void CCameraBraskTestPatterns::Switch()
{
    const PageRow& row = *RowOfSetting("TPGActivate");
    std::int32_t* field = FieldOf(row);
    if (!field)
        return;
    // The button stops a running generator and starts a stopped one; a value the camera should
    // not report (neither 0 nor 1) counts as running, so the click stops it.
    const int previous = *field;
    int value = previous == 0 ? 1 : 0;
    const bool refused = Online() && !UploadRow(row, value);
    if (refused)
        value = previous;
    *field = value;
    UpdateControlLayout();
    if (refused)
        StartReload();
}

REGISTER_PAGE_CLASS(CCameraBraskTestPatterns);
