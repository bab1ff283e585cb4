#include "pages/camplatform/CameraQuarnEnhance.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kOff = 2551, kQj = 2552, kTwoX = 2553, kSmartBlc = 2554, kTwoXSmartBlc = 2604, kHdr = 2703;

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
using P = CCameraQuarnEnhance;
const PageDescriptor kPage{.title = 2549,
                           .closesColumns = true,
                           .readOrder = {P::kVireo, P::kContrast, P::kNoise3D, P::kNoise2D, P::kAutoBlackOn,
                                         P::kBlackLevel, P::kSharpness, P::kNoiseAuto, P::kQmxrOn}};
const PageRule kRuxRow{.test = RuxModel};
const PageRule kOtherRow{.test = NotRuxModel};
} // namespace

CCameraQuarnEnhance::CCameraQuarnEnhance(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In report order.
    static const PageRow kRows[] = {
        {.setting = "Vireo", .caption = {kVireoCaption, 2550}, .kind = PageControl::List, .control = kVireo,
         .select = kVireoSelect, .at = PLATFORM_MODE(WDRBLCMode), .report = ReportAs::Choice,
         .reportedWhen = kVireoList, .choicesOf = vireoChoices},
        {.setting = "EnhanceContrast", .caption = {kContrastCaption, 2477}, .kind = PageControl::List,
         .control = kContrast, .choices = {{0, 462}, {1, 463}, {2, 464}},
         .select = kContrastSelect, .at = PLATFORM_CAMERA_MODE(EnhanceContrast),
         .report = ReportAs::Choice, .appliesWhen = kRuxRow},
        {.setting = "3DNR", .caption = {kNoise3DCaption, 2709}, .kind = PageControl::List, .control = kNoise3D,
         .choices = {{0, 461}, {1, 462}, {2, 463}, {3, 464}}, .select = kNoise3DSelect,
         .at = PLATFORM_CAMERA_MODE_AT(NoiseReduction3D, NoiseReduction3D, 3DNoiseReduction), .report = ReportAs::Choice,
         .appliesWhen = kRuxRow},
        {.setting = "2DNR", .caption = {kNoise2DCaption, 2710}, .kind = PageControl::List, .control = kNoise2D,
         .choices = {{0, 461}, {1, 462}, {2, 463}, {3, 464}}, .select = kNoise2DSelect,
         .at = PLATFORM_CAMERA_MODE_AT(NoiseReduction2D, NoiseReduction2D, 2DNoiseReduction), .report = ReportAs::Choice,
         .appliesWhen = kRuxRow},
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 451}, .kind = PageControl::Pair,
         .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kAutoBlackSelect, .at = PLATFORM_MODE(AutoBlack), .report = ReportAs::Choice, .appliesWhen = kOtherRow},
        {.setting = "BlackLevel", .caption = {kBlackLevelCaption, 452}, .kind = PageControl::Slider,
         .control = kBlackLevel, .range = {-50, 50}, .select = kBlackLevelSelect, .at = PLATFORM_MODE(BlackLevel),
         .appliesWhen = kOtherRow},
        {.setting = "DynamicNoiseReduction", .caption = {kNoiseCaption, 457}, .kind = PageControl::Pair,
         .control = kNoiseAuto, .control2 = kNoiseOff, .choices = {{1, 2353}, {0, kOffTextId}}, 
         .select = kNoiseSelect, .at = PLATFORM_MODE(DynamicNoiseReduction), .report = ReportAs::Choice,
         .appliesWhen = kOtherRow},
        {.setting = "Contour", .caption = {kSharpnessCaption, 219}, .kind = PageControl::Slider, .control = kSharpness,
         .range = {-15, 15}, .select = kSharpnessSelect, .at = PLATFORM_MODE(ContourLevel), .reportCaption = 456,
         .dragOnlyWhen = kRuxRow},  // the Rux 5085 family sets its sharpness with the slider alone
        {.setting = "QMXR", .caption = {kQmxrCaption, 2479}, .kind = PageControl::Pair, .control = kQmxrOn,
         .control2 = kQmxrOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kQmxrSelect,
         .at = PLATFORM_MODE(QMXR), .report = ReportAs::Choice},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CCameraQuarnEnhance);
