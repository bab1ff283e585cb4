#include "pages/camplatform/CameraBraskTestPatterns.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kColorBar = 2505;

// Pattern codes of the camera and their texts, the other models' in code order.
const std::vector<PageChoice> kOtherPatterns = {{0, kColorBar}, {1, 2556}, {2, 2509}, {3, 2506}, {4, 2511}, {5, 2555}};
const std::vector<PageChoice> kRuxPatterns = {{0, kColorBar}, {6, 2700}, {7, 2701}, {8, 2702}, {4, 2511}};
const std::vector<PageChoice>& patterns(const CSettingsPage& page) { return page.Caps().rux ? kRuxPatterns : kOtherPatterns; }

const PageDescriptor kPage{.title = 2495};
} // namespace

CCameraBraskTestPatterns::CCameraBraskTestPatterns(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformCommonPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // On (1), Off (0).
        {.setting = "ShowCameraID", .caption = {kShowIdCaption, 2499}, .kind = PageControl::Pair, .control = kShowIdOn,
         .control2 = kShowIdOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kShowIdSelect,
         .at = PLATFORM_BOTH_COMMON(ShowCameraID), .report = ReportAs::Choice},
        // The pattern list follows the model.
        {.setting = "TPGPattern", .caption = {kPatternCaption, 2500}, .kind = PageControl::List, .control = kPattern,
         .select = kPatternSelect, .at = PLATFORM_BOTH_COMMON(TPGPattern), .report = ReportAs::Choice,
         .choicesOf = patterns},
        // The generator is switched by its button (a command), never reported.
        {.setting = "TPGActivate", .caption = {kActivateCaption, 2501}, .select = kActivateSelect,
         .at = PLATFORM_BOTH_COMMON(TPGActivate), .report = ReportAs::Nothing, .extras = {kActivate}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraBraskTestPatterns::BindOtherControls() { AddPushButton(kActivate, kOnTextId); }

void CCameraBraskTestPatterns::ArrangeGroups()
{
    const int active = ValueOf(*RowOfSetting("TPGActivate"));
    // A value other than 0 and 1 leaves the caption and the enabling as they were.
    if (active != 0 && active != 1)
        return;
    if (CWrapperBase* w = Wrapper(kActivate))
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

bool CCameraBraskTestPatterns::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId != kActivate)
        return false;
    const PageRow& row = *RowOfSetting("TPGActivate");
    std::int32_t* field = FieldOf(row);
    if (!field)
        return true;
    // The button stops a running generator and starts a stopped one; a value the camera should
    // not report (neither 0 nor 1) counts as running, so the click stops it.
    const int previous = *field;
    int value = previous == 0 ? 1 : 0;
    if (Online() && !UploadRow(row, value)) {
        failed = true;
        value = previous;
    }
    *field = value;
    UpdateControlLayout();
    return true;
}

REGISTER_PAGE_CLASS(CCameraBraskTestPatterns);
