// The image-enhancement page of one camera mode, the one page both camera platforms share: the
// Vireo dynamic-range mode, sharpness and QMXR (peak white invert) for every model; contrast
// enhancement and 3D and 2D noise reduction for the Rux 5085 family; auto black, black level and
// dynamic noise reduction for the other models. The two row sets stand in the same place.
//
// The Vireo list depends on the device type, the family and the alarm contact; the page stores
// the value the list item stands for (a type-10 camera knows the third choice as 3: its step
// translates on the wire, the page never does).
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {

constexpr UINT kOff = IDS_OFF_2, kQj = IDS_QJ_DYNAMIC, kTwoX = IDS_2X_DYNAMIC, kSmartBlc = IDS_SMARTBLC,
    kTwoXSmartBlc = IDS_2X_DYN_SMARTBLC, kHdr = IDS_HDR;

const std::vector<PageChoice> kType10 = {{0, kOff}, {1, kQj}, {2, kSmartBlc}};
const std::vector<PageChoice> kType10Contact = {{0, kOff}, {1, kQj}, {2, kTwoXSmartBlc}};
// The Rux 5085 family has no "2X Dynamic": its third and fourth items stand for 3 and 4.
const std::vector<PageChoice> kRux = {{0, kOff}, {1, kQj}, {3, kSmartBlc}, {4, kHdr}};
const std::vector<PageChoice> kOther = {{0, kOff}, {1, kQj}, {2, kTwoX}, {3, kSmartBlc}};
const std::vector<PageChoice> kOtherContact = {{0, kOff}, {1, kQj}, {2, kTwoX}, {3, kTwoXSmartBlc}};
const std::vector<PageChoice> kNone;

// The Vireo list by the device type, the family and the alarm contact.
const std::vector<PageChoice>& vireoChoices(const CSettingsPage& page)
{
    const int type = page.DeviceType();
    auto contact = [&] { return page.View() && page.View()->HasAlarmContact(page.Online()); };
    if (type == 10)
        return contact() ? kType10Contact : kType10;
    if (type != 8 && type != 9)
        return kNone;
    if (page.Caps().rux)
        return kRux;
    return type == 9 && contact() ? kOtherContact : kOther;
}

// A device type without a Vireo list has no Vireo line.
const PageRule kVireoList{.test = [](const CSettingsPage& page) {
    return page.DeviceType() == 8 || page.DeviceType() == 9 || page.DeviceType() == 10;
}};
// The re-read: the Vireo mode, the family's own rows, then sharpness, noise and QMXR.
const PageDescriptor kPage{.title = IDS_ENHANCE_3, .closesColumns = true,
                          .readOrder = {IDC_PLATFORM_VIREO, IDC_PLATFORM_CONTRAST, IDC_PLATFORM_NOISE3_D,
                          IDC_PLATFORM_NOISE2_D, IDC_PLATFORM_AUTO_BLACK_ON, IDC_PLATFORM_BLACK_LEVEL,
                          IDC_PLATFORM_SHARPNESS, IDC_PLATFORM_NOISE_AUTO, IDC_PLATFORM_QMXR_ON}};
const PageRule kRuxRow{.test = RuxModel};
const PageRule kOtherRow{.test = NotRuxModel};
// In report order.
const PageRow kRows[] = {
    {.setting = "Vireo", .caption = {IDC_PLATFORM_VIREO_CAPTION, IDS_VIREO}, .kind = PageControl::List,
     .control = IDC_PLATFORM_VIREO, .select = IDC_PLATFORM_VIREO_SELECT, .at = PLATFORM_MODE(WDRBLCMode),
     .report = ReportAs::Choice, .reportedWhen = kVireoList, .choicesOf = vireoChoices},
    {.setting = "EnhanceContrast", .caption = {IDC_PLATFORM_QUARN_ENHANCE_CONTRAST_CAPTION, IDS_CONTRAST_ENHANCE},
     .kind = PageControl::List, .control = IDC_PLATFORM_CONTRAST,
     .choices = {{0, IDS_LOW_2}, {1, IDS_MEDIUM}, {2, IDS_HIGH_2}},
     .select = IDC_PLATFORM_QUARN_ENHANCE_CONTRAST_SELECT, .at = PLATFORM_CAMERA(EnhanceContrast),
     .report = ReportAs::Choice, .appliesWhen = kRuxRow},
    {.setting = "3DNR", .caption = {IDC_PLATFORM_NOISE3_D_CAPTION, IDS_3D_NOISE_REDUCTION},
     .kind = PageControl::List, .control = IDC_PLATFORM_NOISE3_D,
     .choices = {{0, IDS_OFF_5}, {1, IDS_LOW_2}, {2, IDS_MEDIUM}, {3, IDS_HIGH_2}},
     .select = IDC_PLATFORM_NOISE3_D_SELECT,
     .at = PLATFORM_CAMERA(NoiseReduction3D),
     .report = ReportAs::Choice, .appliesWhen = kRuxRow},
    {.setting = "2DNR", .caption = {IDC_PLATFORM_NOISE2_D_CAPTION, IDS_2D_NOISE_REDUCTION},
     .kind = PageControl::List, .control = IDC_PLATFORM_NOISE2_D,
     .choices = {{0, IDS_OFF_5}, {1, IDS_LOW_2}, {2, IDS_MEDIUM}, {3, IDS_HIGH_2}},
     .select = IDC_PLATFORM_NOISE2_D_SELECT,
     .at = PLATFORM_CAMERA(NoiseReduction2D),
     .report = ReportAs::Choice, .appliesWhen = kRuxRow},
    {.setting = "AutoBlack", .caption = {IDC_PLATFORM_AUTO_BLACK_CAPTION, IDS_AUTO_BLACK},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_AUTO_BLACK_ON, .control2 = IDC_PLATFORM_AUTO_BLACK_OFF,
     .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_PLATFORM_AUTO_BLACK_SELECT,
     .at = PLATFORM_MODE(AutoBlack), .report = ReportAs::Choice, .appliesWhen = kOtherRow},
    {.setting = "BlackLevel", .caption = {IDC_PLATFORM_BLACK_LEVEL_CAPTION, IDS_BLACK_LEVEL},
     .kind = PageControl::Slider, .control = IDC_PLATFORM_BLACK_LEVEL, .range = {-50, 50},
     .select = IDC_PLATFORM_BLACK_LEVEL_SELECT, .at = PLATFORM_MODE(BlackLevel), .appliesWhen = kOtherRow},
    {.setting = "DynamicNoiseReduction", .caption = {IDC_PLATFORM_NOISE_CAPTION, IDS_DYNAMIC_NOISE_REDUCTION},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_NOISE_AUTO, .control2 = IDC_PLATFORM_NOISE_OFF,
     .choices = {{1, IDS_AUTO_7}, {0, kOffTextId}}, .select = IDC_PLATFORM_NOISE_SELECT,
     .at = PLATFORM_MODE(DynamicNoiseReduction), .report = ReportAs::Choice, .appliesWhen = kOtherRow},
    // The Rux 5085 family sets its sharpness with the slider alone.
    {.setting = "Contour", .caption = {IDC_PLATFORM_SHARPNESS_CAPTION, IDS_SHARPNESS}, .kind = PageControl::Slider,
     .control = IDC_PLATFORM_SHARPNESS, .range = {-15, 15}, .select = IDC_PLATFORM_SHARPNESS_SELECT,
     .at = PLATFORM_MODE(ContourLevel), .reportCaption = IDS_SHARPNESS_LEVEL, .dragOnlyWhen = kRuxRow},
    {.setting = "QMXR", .caption = {IDC_PLATFORM_QMXR_CAPTION, IDS_QMXR}, .kind = PageControl::Pair,
     .control = IDC_PLATFORM_QMXR_ON, .control2 = IDC_PLATFORM_QMXR_OFF,
     .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_PLATFORM_QMXR_SELECT, .at = PLATFORM_MODE(QMXR),
     .report = ReportAs::Choice},
};
} // namespace

REGISTER_TABLE_PAGE(CCameraQuarnEnhance, CPlatformPage, IDD_PLATFORM_MODE_PAGES_423, kPage, kRows);
