#include "pages/tarn/TarnAlarmOptionDlgs.h"

#include "binding/tarn/TarnComponents.h"
#include "binding/tarn/TarnTransfers.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/DeviceText.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTComboBox.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace tarnalarm;

namespace {
constexpr int kGroupPtz = 0x60, kGroupAnalytics = 0x80;
constexpr UINT kTypeText = 2068, kNoneText = 2072, kAlarmInputText = 2073, kAlarmOutputText = 2281,
               kAlarmRelayText = 2280, kAuxText = 2070, kShotText = 2071, kThresholdText = 2688, kNoText = 2079,
               kNcText = 2080, kNosText = 2081, kNcsText = 2082, kSceneText = 308, kNoSceneText = 2468,
               kInputOptionsText = 2053, kOutputOptionsText = 2054, kFirstInputCaption = 2056,
               kFirstOutputCaption = 2083;
// Contact modes of a physical line; a Lumo's first two inputs use their own codes.
constexpr int kNormallyOpen = 1, kNormallyClosed = 2, kClosedSupervised = 3, kOpenSupervised = 4, kLumoOpen = 5,
              kLumoClosed = 6;
constexpr int kLowPressureAlarm = 3;  // LowPressure: the dome watches its pressure
constexpr int kLowPressureOption = 7;
// The model's entries of an option's type and data: the keys the type and data steps look up, so
// a row the model switches off is never written and has no report line.
constexpr const char* kTypeEntry = "AlarmType";
constexpr const char* kDataEntry = "AlarmData";
// The step captions of the status log ("InputOption Type" ...).
constexpr UINT kInputTypeStep = 2100, kInputDataStep = 2101, kOutputTypeStep = 2102, kOutputDataStep = 2103;

CString numbered(UINT textId, int number)
{
    CString s;
    s.Format("%s %d", LoadStringById(textId).c_str(), number);
    return s;
}

bool oneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}
} // namespace

// ---- Tables -----------------------------------------------------------------------------------------

namespace tarnoption {

std::vector<int> ThresholdDegrees(int lowest, int highest)
{
    std::vector<int> degrees;
    // A limit the sensor cannot measure is a fault of the reply, not a list of thousands of items.
    if (lowest == kNoThreshold || highest == kNoThreshold || lowest < kThermalLowest || highest > kThermalHighest
        || lowest > highest)
        return degrees;
    for (int d = lowest; d <= highest; ++d)
        degrees.push_back(d);
    return degrees;
}

std::vector<int> OutputAuxNumbers(const AuxDevice& device, bool auxOff)
{
    std::vector<int> numbers;
    const int t = device.deviceType;
    if (t == 17 || t == 23 || t == 27) {
        numbers = {1, 2, 7, 8, 18, 20, 24, 26, 43, 50, 51, 52, 53, 54, 55, 57, 60, 67, 80, 86, 87, 90, 97, 99};
        std::erase_if(numbers, [&](int n) {
            return (n == 54 && device.illuminatorSetup == 1) || (n == 97 && t != 23)
                || (t == 27 && oneOf(n, {24, 86, 87})) || (n == 99 && auxOff);
        });
    } else if (device.fixedCamera) {
        numbers = {20, 24, 42, 43, 55, 57, 60, 90};
        std::erase_if(numbers, [&](int n) { return n == 24 && !device.analyticsGroup; });
    } else {
        numbers = {1, 2, 7, 8, 18, 20, 24, 42, 43, 50, 51, 52, 53, 55, 57, 60, 80, 86, 87, 90, 99};
        std::erase_if(numbers, [&](int n) {
            return (n == 24 && !device.analyticsGroup) || (t == 13 && oneOf(n, {7, 57})) || (n == 99 && auxOff);
        });
    }
    return numbers;
}

} // namespace tarnoption

// ---- The shared base ----------------------------------------------------------------------------

CTarnAlarmOptionPage::CTarnAlarmOptionPage(CWnd* parent, const std::string& name, int resourceId,
                                           const TarnOptionSide& side)
    : CTarnPage(parent, name, resourceId, CTarnPolicy::Options()), m_side(side)
{
    SetRows(side.rows);
    SetDescriptor(side.page);
}

CString CTarnAlarmOptionPage::CaptionOf(const TarnOptionSide& side, int option)
{
    return option >= 0 && option < tarn::kAlarmInputs ? LoadStringById(side.firstCaption + UINT(option)) : CString();
}

const std::vector<PageChoice>& CTarnAlarmOptionPage::ChoicesOf(const PageRow& row) const
{
    if (&row == &TypeRow())
        return m_types.items;
    if (&row == &DataRow())
        return m_data.items;
    return row.choices;
}

TARN_SETTINGS_STRUCT* CTarnAlarmOptionPage::Block() const { return SettingsArea() ? &SettingsArea()->Tarn : nullptr; }

int CTarnAlarmOptionPage::StoredType() const
{
    const std::int32_t* f = const_cast<CTarnAlarmOptionPage*>(this)->FieldOf(TypeRow());
    return f ? *f : 0;
}

int CTarnAlarmOptionPage::StoredData() const
{
    const std::int32_t* f = const_cast<CTarnAlarmOptionPage*>(this)->FieldOf(DataRow());
    return f ? *f : 0;
}

tarnalarm::Layout CTarnAlarmOptionPage::LayoutNow() const
{
    const TARN_SETTINGS_STRUCT* b = Block();
    if (!Session() || !b)
        return Layout{};
    return LayoutOf(*Session(), Online(), DeviceType(), *b);
}

bool CTarnAlarmOptionPage::Serves(int group) const { return Session() && Session()->IsServerAvailable(group, Online()); }

bool CTarnAlarmOptionPage::RuleLocked() const
{
    if (!Block())
        return false;
    const std::int32_t* words = Block()->*m_side.ruleWords;
    for (int r = 0; r < tarn::kAlarmRules; ++r) {
        // A word of 0 holds option 1 in every slot: no rule is made that way, it is a rule never
        // set (a blank file), and it must not lock option 1 for good.
        if ((words[r] & 0xFFFF) == 0)
            continue;
        for (int s = 1; s <= kSlots; ++s)
            if (GetOptionSlot(words[r], s) == Option())
                return true;
    }
    return false;
}

void CTarnAlarmOptionPage::AddPrepositions(Choices& data)
{
    const TARN_SETTINGS_STRUCT* b = Block();
    if (b && b->ScenesRead == 1) {
        const int count = Session() && Session()->IsHolmZ41Type27() ? tarn::kVezododScenes : tarn::kScenes;
        for (const Item& scene : StoredScenes(*b, count))
            data.Add(scene.data, scene.text);
    } else if (const int d = StoredData(); d > 0) {
        data.Add(d, numbered(kSceneText, d));
    }
    if (data.items.empty())
        data.Add(0, kNoSceneText);
}

void CTarnAlarmOptionPage::Refill(UINT control, const std::vector<PageChoice>& items)
{
    CComboWrapper* w = List(control);
    if (!w || !w->Ctrl())
        return;
    // Texts may repeat (a Lumo's outputs, preposition titles): positions, not texts, tell items apart.
    w->Ctrl()->SetUniqueTexts(FALSE);
    w->ResetContent();
    for (const PageChoice& c : items)
        w->AddString(c.textId ? LoadStringById(c.textId).c_str() : (c.text ? c.text : ""));
}

void CTarnAlarmOptionPage::WithStoredLists(bool withData, const std::function<void()>& words)
{
    // The lists are built afresh from the block (an open window keeps the lists it shows); the
    // deques keep their texts in place through the swaps.
    Choices types, data;
    BuildTypes(types);
    if (withData)
        BuildData(StoredType(), data);
    std::swap(m_types, types);
    std::swap(m_data, data);
    words();
    std::swap(m_types, types);
    std::swap(m_data, data);
}

void CTarnAlarmOptionPage::PrintData(ReportContext& context, UINT caption, const PageRow& row, int value)
{
    Print(context, "%s$t%s$n", EscapeMarkup(LoadStringById(caption)).c_str(), ChoiceMarkup(row, value).c_str());
}

void CTarnAlarmOptionPage::RebuildData(int type)
{
    m_data.Clear();
    BuildData(type, m_data);
    Refill(DataRow().control, m_data.items);
}

BOOL CTarnAlarmOptionPage::OnInitDialog()
{
    m_thermalLimits.reset();
    m_types.Clear();
    BuildTypes(m_types);
    m_data.Clear();
    BuildData(StoredType(), m_data);
    return CTarnPage::OnInitDialog();
}

void CTarnAlarmOptionPage::BindOtherControls()
{
    Refill(TypeRow().control, m_types.items);
    Refill(DataRow().control, m_data.items);
}

void CTarnAlarmOptionPage::UpdateControlLayout()
{
    // The data list follows the type the block holds, before the values are shown.
    RebuildData(StoredType());
    CTarnPage::UpdateControlLayout();
}

void CTarnAlarmOptionPage::ReadFromDevice()
{
    m_thermalLimits.reset();
    // The dome decides the data of a new type: read it back.
    const std::vector<int>& none = m_side.typesWithoutData;
    if (Online() && std::find(none.begin(), none.end(), StoredType()) == none.end())
        DownloadRow(DataRow());
}

bool CTarnAlarmOptionPage::RowOn(const PageRow& row) const { return !(Found(row) && State(row) == 0); }

bool CTarnAlarmOptionPage::UploadRow(const PageRow& row, int value)
{
    // The step of a setting the model switches off sends nothing and answers success: the change
    // would stay stored as if the device held it. It is refused here, said so in the status log,
    // and the page and the report keep the value the configuration holds.
    if (Session() && row.setting && !Available(row.setting)) {
        CString text;
        text.Format("%s(%d) is not sent: the model does not have this setting.",
                    LoadStringById(&row == &TypeRow() ? m_side.typeStep : m_side.dataStep).c_str(), Option() + 1);
        Image().ReportText(text);
        return false;
    }
    return CTarnPage::UploadRow(row, value);
}

// ---- Input option ------------------------------------------------------------------------------

namespace {
using In = CTarnAlarmInputOptionDlg;
// The rows name the entries their steps look up (kTypeEntry, kDataEntry).
const PageRow kInputRows[] = {
    {.setting = kTypeEntry, .caption = {In::kTypeCaption, kTypeText}, .kind = PageControl::List, .control = In::kType,
     .select = In::kTypeSelect, .at = TARN_INDEXED(InputAlarmType), .report = ReportAs::Nothing},
    {.setting = kDataEntry, .caption = {In::kDataCaption, kAlarmInputText}, .kind = PageControl::List, .control = In::kData,
     .select = In::kDataSelect, .at = TARN_INDEXED(InputAlarmData), .report = ReportAs::Nothing,
     .shownWhen = {.test = In::HasDataList}, .enabledWhen = {.test = In::HasDataList}},
};

bool inputTypeHasList(int type, int inputs)
{
    using namespace inputtype;
    return oneOf(type, {kAuxOn, kAuxOff, kShot, kHighTemp, kLowTemp}) || (type >= 1 && type <= inputs);
}
} // namespace

const TarnOptionSide kInputSide = {
    .page = {.group = kInputOptionsText, .closesColumns = true, .head = ReportHead::FolderItemGroupStops,
             .titleText = [](const CSettingsPage& p) { return In::CaptionText(p.Index()); }},
    .rows = kInputRows, .typeStep = kInputTypeStep, .dataStep = kInputDataStep,
    .firstCaption = kFirstInputCaption, .ruleWords = &TARN_SETTINGS_STRUCT::AlarmRuleInputs,
    .typesWithoutData = {inputtype::kNoType, inputtype::kTracking, inputtype::kMotion}};

CTarnAlarmInputOptionDlg::CTarnAlarmInputOptionDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAlarmOptionPage(parent, name, resourceId, kInputSide)
{
}

CString CTarnAlarmInputOptionDlg::CaptionText(int option) { return CaptionOf(kInputSide, option); }

bool CTarnAlarmInputOptionDlg::HasDataList(const CSettingsPage& page)
{
    const auto& self = static_cast<const CTarnAlarmInputOptionDlg&>(page);
    return inputTypeHasList(self.StoredType(), self.inputs());
}

int CTarnAlarmInputOptionDlg::inputs() const { return LayoutNow().inputs; }

UINT CTarnAlarmInputOptionDlg::dataCaption(int type) const
{
    using namespace inputtype;
    if (type == kAuxOn || type == kAuxOff)
        return kAuxText;
    if (type == kShot)
        return kShotText;
    if (type == kHighTemp || type == kLowTemp)
        return kThresholdText;
    return type >= 1 && type <= inputs() ? kAlarmInputText : 0;
}

bool CTarnAlarmInputOptionDlg::videoAnalysis()
{
    CDeviceSession* s = Session();
    if (!s || FixedCamera() || !(s->IsTarnBSeries() || s->IsTarnMidSeries() || s->IsTarnISeries()))
        return false;
    CConfigImage& image = Image();
    if (s->GetTarnBoardKind() == 2 && image.m_tarnBoardVersion[0] == CTarnComponents::kNoVersion && Online())
        CTarnComponents(image).RefreshTarnBoardVersions();
    std::string second = image.m_tarnBoardVersion[1].str();
    std::erase(second, '.');
    const long long a = std::strtoll(second.c_str(), nullptr, 10);
    const long long b = std::strtoll(image.m_tarnBoardVersion[0].str().substr(0, 2).c_str(), nullptr, 10);
    return a > 1100001 && b > 3;
}

void CTarnAlarmInputOptionDlg::BuildTypes(Choices& types)
{
    using namespace inputtype;
    const TARN_SETTINGS_STRUCT* b = Block();
    const int n = inputs();
    const bool fixed = FixedCamera();
    types.Add(kNoType, kNoneText);
    if (Option() < n)
        for (int k = 1; k <= n; ++k)
            types.Add(k, numbered(kAlarmInputText, k));
    types.Add(kAuxOn, InputTypeTextId(kAuxOn));
    types.Add(kAuxOff, InputTypeTextId(kAuxOff));
    if (Serves(kGroupPtz) && !fixed)
        types.Add(kShot, InputTypeTextId(kShot));
    if (Serves(kGroupAnalytics) && Serves(kGroupPtz) && !fixed)
        types.Add(kTracking, InputTypeTextId(kTracking));
    if (Serves(kGroupAnalytics))
        types.Add(kMotion, InputTypeTextId(kMotion));
    if (Option() == kLowPressureOption && b && b->LowPressure == kLowPressureAlarm)
        types.Add(kLowPressure, InputTypeTextId(kLowPressure));
    if (videoAnalysis())
        types.Add(kVideoAnalysis, InputTypeTextId(kVideoAnalysis));
    if (Session() && Session()->IsHolmZ17(Online()) && Session()->IsHolmZ17Thermal320(Online()) == 1) {
        types.Add(kHighTemp, InputTypeTextId(kHighTemp));
        types.Add(kLowTemp, InputTypeTextId(kLowTemp));
    }
}

void CTarnAlarmInputOptionDlg::thermalItems(Choices& data)
{
    data.Add(tarnoption::kNoThreshold, kNoneText);
    if (!m_thermalLimits) {
        // Only a connected dome can say; an offline configuration keeps its stored threshold.
        int lowest = tarnoption::kNoThreshold, highest = tarnoption::kNoThreshold;
        if (Online() && Session() && !DeviceBusy()) {
            CTarnTransfers steps(Image());
            steps.GetTarnInputOptionDataLimit(Option(), &lowest);
            steps.GetTarnInputOptionDataMax(Option(), &highest);
        }
        m_thermalLimits = std::pair{lowest, highest};
    }
    for (int d : tarnoption::ThresholdDegrees(m_thermalLimits->first, m_thermalLimits->second)) {
        CString text;
        text.Format("%d \xC2\xB0" "C", d);
        data.Add(d, text);
    }
}

void CTarnAlarmInputOptionDlg::BuildData(int type, Choices& data)
{
    using namespace inputtype;
    if (type == kAuxOn || type == kAuxOff) {
        for (int k = 1; k <= 99; ++k)
            data.Add(k, CString(std::to_string(k).c_str()));
    } else if (type == kShot) {
        AddPrepositions(data);
    } else if (type == kHighTemp || type == kLowTemp) {
        thermalItems(data);
    } else if (type >= 1 && type <= kLowPressure) {
        const bool firstTwo = type == 1 || type == 2;
        const bool lumo = Session() && Session()->IsTarnLumo();
        // The input report prints the contact texts themselves (the output report their ids).
        auto add = [&data](int value, UINT text) { data.Add(value, LoadStringById(text)); };
        if (firstTwo && lumo) {
            add(kLumoOpen, kNoText);
            add(kLumoClosed, kNcText);
            return;
        }
        add(kNormallyOpen, kNoText);
        add(kNormallyClosed, kNcText);
        const bool holm = Session() && (Session()->IsHolmZ41(Online()) || Session()->IsHolmZ17(Online()));
        if (firstTwo && !holm) {
            add(kClosedSupervised, kNcsText);
            add(kOpenSupervised, kNosText);
        }
    }
}

void CTarnAlarmInputOptionDlg::ArrangeGroups()
{
    using namespace inputtype;
    const int t = StoredType();
    const int n = inputs();
    const bool physical = t >= 1 && t <= n;
    if (CLineWrapper* caption = Caption(kDataCaption); caption && dataCaption(t))
        caption->SetText(dataCaption(t));
    const TARN_SETTINGS_STRUCT* b = Block();
    const bool lowPressureLock = Option() == kLowPressureOption && b && b->LowPressure == kLowPressureAlarm;
    const bool ruleLock = RuleLocked();
    const bool typeOn = RowOn(TypeRow());
    EnableControl(kType, typeOn && !(physical || lowPressureLock || ruleLock));
    EnableControl(kTypeSelect, typeOn && !(physical || ruleLock));
}

void CTarnAlarmInputOptionDlg::AfterChange(const PageRow& row, int value)
{
    if (&row != &TypeRow())
        return;
    if (!Online()) {
        using namespace inputtype;
        if (std::int32_t* data = FieldOf(DataRow()); data && oneOf(value, {kAuxOn, kAuxOff, kShot}))
            *data = 0;
        // A type without data carries none: its data is left out of the transfers.
        if (BYTE* flag = SelectByteOf(DataRow()); flag && !inputTypeHasList(value, inputs()))
            *flag = 0;
    }
    m_thermalLimits.reset();
    UpdateControlLayout();
    StartReload();
}

void CTarnAlarmInputOptionDlg::WriteReportLines(ReportContext& context)
{
    if (!Block())
        return;
    using namespace inputtype;
    const int t = StoredType();
    // The thresholds write no data line: their texts come from limits only the dome can tell.
    const bool dataLine = oneOf(t, {kAuxOn, kAuxOff, kShot}) || (t >= 1 && t <= inputs());
    WithStoredLists(dataLine, [&] {
        if (LineRuleOf(TypeRow()))
            PrintChoice(context, kTypeText, TypeRow(), t);
        if (dataLine && LineRuleOf(DataRow()))
            PrintData(context, dataCaption(t), DataRow(), StoredData());
    });
}

// ---- Output option ------------------------------------------------------------------------------

namespace {
using Out = CTarnAlarmOutputOptionDlg;
// The tracking pair shares the data's field and Select flag: "On" is 7, "Off" 8; any other value
// checks neither button and reports its number.
const PageRow kOutputRows[] = {
    {.setting = kTypeEntry, .caption = {Out::kTypeCaption, kTypeText}, .kind = PageControl::List, .control = Out::kType,
     .select = Out::kTypeSelect, .at = TARN_INDEXED(OutputAlarmType), .report = ReportAs::Nothing},
    {.setting = kDataEntry, .caption = {Out::kDataCaption, kAlarmOutputText}, .kind = PageControl::List, .control = Out::kData,
     .select = Out::kDataSelect, .at = TARN_INDEXED(OutputAlarmData), .report = ReportAs::Nothing,
     .shownWhen = {.setting = kTypeEntry, .values = {outputtype::kNoType, outputtype::kOsd, outputtype::kTransmit},
                   .negate = true}},
    {.setting = kDataEntry, .caption = {Out::kTrackingCaption, 2077}, .kind = PageControl::Pair, .control = Out::kTrackingOn,
     .control2 = Out::kTrackingOff, .choices = {{outputtype::kTrackingOn, kOnTextId}, {outputtype::kTrackingOff, kOffTextId}},
     .select = Out::kTrackingSelect, .at = TARN_INDEXED(OutputAlarmData), .report = ReportAs::Nothing,
     .shownWhen = {.setting = kTypeEntry, .values = {outputtype::kTracking}}},
};
} // namespace

const TarnOptionSide kOutputSide = {
    .page = {.group = kOutputOptionsText, .closesColumns = true, .head = ReportHead::FolderItem,
             .titleText = [](const CSettingsPage& p) { return Out::CaptionText(p.Index()); }},
    .rows = kOutputRows, .typeStep = kOutputTypeStep, .dataStep = kOutputDataStep,
    .firstCaption = kFirstOutputCaption, .ruleWords = &TARN_SETTINGS_STRUCT::AlarmRuleOutputs,
    .typesWithoutData = {outputtype::kNoType, outputtype::kOsd, outputtype::kTransmit}};

CTarnAlarmOutputOptionDlg::CTarnAlarmOutputOptionDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAlarmOptionPage(parent, name, resourceId, kOutputSide)
{
}

CString CTarnAlarmOutputOptionDlg::CaptionText(int option) { return CaptionOf(kOutputSide, option); }

int CTarnAlarmOutputOptionDlg::outputs() const { return LayoutNow().outputs; }

void CTarnAlarmOutputOptionDlg::BuildTypes(Choices& types)
{
    using namespace outputtype;
    const bool fixed = FixedCamera();
    types.Add(kNoType, kNoneText);
    if (Option() < outputs()) {
        const bool lumo = Session() && Session()->IsTarnLumo();
        for (int k = 1; k <= 3; ++k) {
            if (lumo)
                types.Add(k, kAlarmOutputText);
            else
                types.Add(k, numbered(kAlarmOutputText, k));
        }
        types.Add(kRelay, LoadStringById(kAlarmRelayText));
    }
    types.Add(kAuxOn, OutputTypeTextId(kAuxOn));
    types.Add(kAuxOff, OutputTypeTextId(kAuxOff));
    if (Serves(kGroupPtz) && !fixed)
        types.Add(kShot, OutputTypeTextId(kShot));
    types.Add(kOsd, OutputTypeTextId(kOsd));
    types.Add(kTransmit, OutputTypeTextId(kTransmit));
    if (Serves(kGroupAnalytics) && Serves(kGroupPtz) && !fixed)
        types.Add(kTracking, OutputTypeTextId(kTracking));
}

void CTarnAlarmOutputOptionDlg::BuildData(int type, Choices& data)
{
    using namespace outputtype;
    if (type == kAuxOn || type == kAuxOff) {
        tarnoption::AuxDevice device;
        device.deviceType = DeviceType();
        device.fixedCamera = FixedCamera();
        device.analyticsGroup = Serves(kGroupAnalytics);
        device.illuminatorSetup = Block() ? Block()->IlluminatorSetup : 0;
        for (int k : tarnoption::OutputAuxNumbers(device, type == kAuxOff))
            data.Add(k, CString(std::to_string(k).c_str()));
    } else if (type == kShot) {
        AddPrepositions(data);
    } else if (!oneOf(type, {kNoType, kOsd, kTransmit, kTracking})) {
        data.Add(kNormallyOpen, kNoText);
        data.Add(kNormallyClosed, kNcText);
    }
}

void CTarnAlarmOutputOptionDlg::ArrangeGroups()
{
    using namespace outputtype;
    const int t = StoredType();
    const bool physical = t >= 1 && t <= outputs();
    CLineWrapper* caption = Caption(kDataCaption);
    if (t == kAuxOn || t == kAuxOff || t == kShot) {
        if (caption)
            caption->SetText(t == kShot ? kShotText : kAuxText);
        EnableByRule(DataRow(), true);
        EnableControl(kDataCaption, true);
    } else if (t == kTracking) {
        // The direction is the pair's; the empty data list stays, disabled.
        if (caption)
            caption->SetText(kAlarmOutputText);
        EnableRow(DataRow(), false);
        EnableControl(kDataCaption, false);
    } else if (physical) {
        if (caption)
            caption->SetText(kAlarmOutputText);
        EnableControl(kDataCaption, true);
        // The relay's contact mode is shown, not edited.
        const bool dataOn = RowOn(DataRow());
        EnableControl(kData, dataOn && t != kRelay);
        EnableControl(kDataSelect, dataOn);
    }
    const bool ruleLock = RuleLocked();
    const bool typeOn = RowOn(TypeRow());
    EnableControl(kType, typeOn && !(physical || ruleLock));
    EnableControl(kTypeSelect, typeOn && !ruleLock);
}

void CTarnAlarmOutputOptionDlg::AfterChange(const PageRow& row, int value)
{
    if (&row != &TypeRow())
        return;
    if (!Online()) {
        using namespace outputtype;
        std::int32_t* data = FieldOf(DataRow());
        if (data && (value == kAuxOn || value == kAuxOff || value == kShot)) {
            // The old type's data means nothing to the new type: a value of the new list.
            *data = 0;
            RebuildData(value);
            *data = m_data.items.empty() ? 0 : m_data.items.front().value;
        } else if (data && value == kTracking && *data != outputtype::kTrackingOn && *data != outputtype::kTrackingOff) {
            *data = outputtype::kTrackingOn;
        }
    }
    UpdateControlLayout();
    StartReload();
}

void CTarnAlarmOutputOptionDlg::WriteReportLines(ReportContext& context)
{
    using namespace outputtype;
    if (!Block())
        return;
    const int t = StoredType();
    const int d = StoredData();
    // The relay's contact mode is shown, not edited, and not reported.
    const bool contact = t >= 1 && t <= 3;
    const bool dataLine = contact || t == kAuxOn || t == kAuxOff || t == kShot;
    WithStoredLists(dataLine, [&] {
        if (LineRuleOf(TypeRow()))
            PrintChoice(context, kTypeText, TypeRow(), t);
        if (!LineRuleOf(DataRow()))
            return;
        if (dataLine)
            PrintData(context, contact ? kAlarmOutputText : t == kShot ? kShotText : kAuxText, DataRow(), d);
        else if (t == kTracking)
            PrintData(context, OutputTypeTextId(kTracking), kOutputRows[2], d);
    });
}

REGISTER_PAGE_CLASS(CTarnAlarmInputOptionDlg);
REGISTER_PAGE_CLASS(CTarnAlarmOutputOptionDlg);
