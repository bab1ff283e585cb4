#include "pages/tarn/TarnAlarmOptionDlgs.h"

#include "binding/tarn/TarnTransfers.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"

#include <algorithm>

using namespace tarnalarm;

namespace {
// Contact modes of a physical line; a Lumo's first two inputs use their own codes.
constexpr int kNormallyOpen = 1, kNormallyClosed = 2, kClosedSupervised = 3, kOpenSupervised = 4, kLumoOpen = 5,
              kLumoClosed = 6;
// The model's entries of an option's type and data: the keys the type and data steps look up, so
// a row the model switches off is never written and has no report line.
constexpr const char* kTypeEntry = "AlarmType";
constexpr const char* kDataEntry = "AlarmData";

bool oneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool inputTypeHasList(int type, int inputs)
{
    using namespace inputtype;
    return oneOf(type, {kAuxOn, kAuxOff, kShot, kHighTemp, kLowTemp}) || (type >= 1 && type <= inputs);
}

// The rows name the entries their steps look up (kTypeEntry, kDataEntry).
const PageRow kInputRows[] = {
    {.setting = kTypeEntry, .caption = {IDC_TARN_ALARM_INPUT_OPTION_TYPE_CAPTION, IDS_TYPE}, .kind = PageControl::List,
     .control = IDC_TARN_ALARM_INPUT_OPTION_TYPE, .select = IDC_TARN_ALARM_INPUT_OPTION_TYPE_SELECT,
     .at = TARN_INDEXED(InputAlarmType), .report = ReportAs::Nothing},
    {.setting = kDataEntry, .caption = {IDC_TARN_ALARM_INPUT_OPTION_DATA_CAPTION, IDS_ALARM_INPUT},
     .kind = PageControl::List, .control = IDC_TARN_ALARM_INPUT_OPTION_DATA,
     .select = IDC_TARN_ALARM_INPUT_OPTION_DATA_SELECT, .at = TARN_INDEXED(InputAlarmData), .report = ReportAs::Nothing,
     .shownWhen = {.test = CTarnAlarmOptionPage::InputHasDataList},
     .enabledWhen = {.test = CTarnAlarmOptionPage::InputHasDataList}},
};

// The tracking pair shares the data's field and Select flag: "On" is 7, "Off" 8; any other value
// checks neither button and reports its number.
const PageRow kOutputRows[] = {
    {.setting = kTypeEntry, .caption = {IDC_TARN_ALARM_OUTPUT_OPTION_TYPE_CAPTION, IDS_TYPE},
     .kind = PageControl::List, .control = IDC_TARN_ALARM_OUTPUT_OPTION_TYPE,
     .select = IDC_TARN_ALARM_OUTPUT_OPTION_TYPE_SELECT, .at = TARN_INDEXED(OutputAlarmType),
     .report = ReportAs::Nothing},
    {.setting = kDataEntry, .caption = {IDC_TARN_ALARM_OUTPUT_OPTION_DATA_CAPTION, IDS_ALARM_OUTPUT},
     .kind = PageControl::List, .control = IDC_TARN_ALARM_OUTPUT_OPTION_DATA,
     .select = IDC_TARN_ALARM_OUTPUT_OPTION_DATA_SELECT, .at = TARN_INDEXED(OutputAlarmData),
     .report = ReportAs::Nothing,
     .shownWhen = {.setting = kTypeEntry, .values = {outputtype::kNoType, outputtype::kOsd, outputtype::kTransmit},
                   .negate = true}},
    {.setting = kDataEntry, .caption = {IDC_TARN_TRACKING_CAPTION, IDS_TRACKING}, .kind = PageControl::Pair,
     .control = IDC_TARN_TRACKING_ON, .control2 = IDC_TARN_TRACKING_OFF,
     .choices = {{outputtype::kTrackingOn, kOnTextId}, {outputtype::kTrackingOff, kOffTextId}},
     .select = IDC_TARN_TRACKING_SELECT, .at = TARN_INDEXED(OutputAlarmData), .report = ReportAs::Nothing,
     .shownWhen = {.setting = kTypeEntry, .values = {outputtype::kTracking}}},
};

const TarnOptionSide kInputSide = {
    .input = true,
    .page = {.group = IDS_INPUT_OPTIONS_2, .closesColumns = true, .head = ReportHead::FolderItemGroupStops,
             .titleText = [](const CSettingsPage& p) { return CTarnAlarmInputOptionDlg::CaptionText(p.Index()); }},
    .rows = kInputRows, .typeStep = IDS_INPUTOPTION_TYPE, .dataStep = IDS_INPUTOPTION_DATA,
    .firstCaption = IDS_INPUT_OPTION_1, .ruleWords = &TARN_SETTINGS_STRUCT::AlarmRuleInputs,
    .auxOn = inputtype::kAuxOn, .auxOff = inputtype::kAuxOff, .shot = inputtype::kShot,
    .tracking = inputtype::kTracking, .types = InputTypes(),
    .typesWithoutData = {inputtype::kNoType, inputtype::kTracking, inputtype::kMotion}};

const TarnOptionSide kOutputSide = {
    .input = false,
    .page = {.group = IDS_OUTPUT_OPTIONS_2, .closesColumns = true, .head = ReportHead::FolderItem,
             .titleText = [](const CSettingsPage& p) { return CTarnAlarmOutputOptionDlg::CaptionText(p.Index()); }},
    .rows = kOutputRows, .typeStep = IDS_OUTPUTOPTION_TYPE, .dataStep = IDS_OUTPUTOPTION_DATA,
    .firstCaption = IDS_OUTPUT_OPTION_1, .ruleWords = &TARN_SETTINGS_STRUCT::AlarmRuleOutputs,
    .auxOn = outputtype::kAuxOn, .auxOff = outputtype::kAuxOff, .shot = outputtype::kShot,
    .tracking = outputtype::kTracking, .types = OutputTypes(),
    .typesWithoutData = {outputtype::kNoType, outputtype::kOsd, outputtype::kTransmit}};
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

// ---- The page -------------------------------------------------------------------------------------

CTarnAlarmOptionPage::CTarnAlarmOptionPage(CWnd* parent, const std::string& name, int resourceId,
                                           const TarnOptionSide& side)
    : CTarnPage(parent, name, resourceId, side.rows, side.page, CTarnPolicy::Options()), m_side(side)
{
}

CTarnAlarmInputOptionDlg::CTarnAlarmInputOptionDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAlarmOptionPage(parent, name, resourceId, kInputSide)
{
}

CTarnAlarmOutputOptionDlg::CTarnAlarmOutputOptionDlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAlarmOptionPage(parent, name, resourceId, kOutputSide)
{
}

CString CTarnAlarmInputOptionDlg::CaptionText(int option) { return CaptionOf(kInputSide, option); }
CString CTarnAlarmOutputOptionDlg::CaptionText(int option) { return CaptionOf(kOutputSide, option); }

CString CTarnAlarmOptionPage::CaptionOf(const TarnOptionSide& side, int option)
{
    return option >= 0 && option < tarn::kAlarmInputs ? LoadStringById(side.firstCaption + UINT(option)) : CString();
}

bool CTarnAlarmOptionPage::InputHasDataList(const CSettingsPage& page)
{
    const auto& self = static_cast<const CTarnAlarmOptionPage&>(page);
    return inputTypeHasList(self.storedType(), self.lines());
}

const std::vector<PageChoice>& CTarnAlarmOptionPage::ChoicesOf(const PageRow& row) const
{
    if (&row == &typeRow())
        return m_types.items;
    if (&row == &dataRow())
        return m_data.items;
    return row.choices;
}

int CTarnAlarmOptionPage::storedType() const { return const_cast<CTarnAlarmOptionPage*>(this)->ValueOf(typeRow()); }

int CTarnAlarmOptionPage::lines() const
{
    const Layout layout = PageLayout(*this);
    return m_side.input ? layout.inputs : layout.outputs;
}

bool CTarnAlarmOptionPage::rowOn(const PageRow& row) const { return !(Found(row) && State(row) == 0); }

bool CTarnAlarmOptionPage::ruleLocked() const
{
    if (!Block(*this))
        return false;
    const std::int32_t* words = Block(*this)->*m_side.ruleWords;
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

UINT CTarnAlarmOptionPage::dataCaption(int type) const
{
    using namespace inputtype;
    if (type == m_side.auxOn || type == m_side.auxOff)
        return IDS_AUX;
    if (type == m_side.shot)
        return IDS_SHOT;
    if (m_side.input && (type == kHighTemp || type == kLowTemp))
        return IDS_TEMPERATURE_THRESHOLD;
    // A tracking output's direction is the pair's: its data list keeps the output's caption.
    if (m_side.input)
        return type >= 1 && type <= lines() ? IDS_ALARM_INPUT : 0;
    return (type >= 1 && type <= lines()) || type == m_side.tracking ? IDS_ALARM_OUTPUT : 0;
}

// ---- The lists ----------------------------------------------------------------------------------------

void CTarnAlarmOptionPage::buildTypes(Choices& types)
{
    types.Add(inputtype::kNoType, IDS_NONE_2);
    if (Option() < lines()) {
        if (m_side.input) {
            for (int k = 1; k <= lines(); ++k)
                types.Add(k, Numbered(IDS_ALARM_INPUT, k));
        } else {
            const bool lumo = View() && Caps().tarnLumo;
            for (int k = 1; k <= 3; ++k) {
                if (lumo)
                    types.Add(k, IDS_ALARM_OUTPUT);
                else
                    types.Add(k, Numbered(IDS_ALARM_OUTPUT, k));
            }
            types.Add(outputtype::kRelay, LoadStringById(IDS_ALARM_RELAY));
        }
    }
    for (const PageChoice& type : m_side.types)
        if (!type.offered || type.offered(*this))
            types.Add(type.value, type.textId);
}

void CTarnAlarmOptionPage::buildData(int type, Choices& data)
{
    if (type == m_side.auxOn || type == m_side.auxOff) {
        std::vector<int> numbers;
        if (m_side.input) {
            for (int k = 1; k <= 99; ++k)
                numbers.push_back(k);
        } else {
            const tarnoption::AuxDevice device{.deviceType = DeviceType(), .fixedCamera = FixedCamera(),
                                               .analyticsGroup = ServesAnalytics(*this),
                                               .illuminatorSetup = Block(*this) ? Block(*this)->IlluminatorSetup : 0};
            numbers = tarnoption::OutputAuxNumbers(device, type == m_side.auxOff);
        }
        for (int k : numbers)
            data.Add(k, CString(std::to_string(k).c_str()));
    } else if (type == m_side.shot) {
        addPrepositions(data);
    } else if (!m_side.input) {
        using namespace outputtype;
        if (!oneOf(type, {kNoType, kOsd, kTransmit, kTracking})) {
            // The data 0 of a fresh configuration is a normally open contact, as the report words it.
            data.Add(kNormallyOpen, IDS_N_O_2, 0);
            data.Add(kNormallyClosed, IDS_N_C_2);
        }
    } else if (type == inputtype::kHighTemp || type == inputtype::kLowTemp) {
        addThresholds(data);
    } else if (type >= 1 && type <= inputtype::kLowPressure) {
        const bool firstTwo = type == 1 || type == 2;
        // The input report prints the contact texts themselves (the output report their ids).
        // The data 0 of a fresh configuration is a normally open contact, as the report words it.
        auto add = [&data](int value, UINT text, std::optional<int> alsoShows = {}) {
            data.Add(value, LoadStringById(text), alsoShows);
        };
        if (firstTwo && View() && Caps().tarnLumo) {
            add(kLumoOpen, IDS_N_O_2, 0);
            add(kLumoClosed, IDS_N_C_2);
            return;
        }
        add(kNormallyOpen, IDS_N_O_2, 0);
        add(kNormallyClosed, IDS_N_C_2);
        if (firstTwo && !(View() && (Caps().holmZ41 || Caps().holmZ17))) {
            add(kClosedSupervised, IDS_N_C_S);
            add(kOpenSupervised, IDS_N_O_S);
        }
    }
}

void CTarnAlarmOptionPage::addPrepositions(Choices& data)
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    if (b && b->ScenesRead == 1) {
        const int count = Caps().holmZ41Tessel ? tarn::kVezododScenes : tarn::kScenes;
        for (const Item& scene : StoredScenes(*b, count))
            data.Add(scene.data, scene.text);
    } else if (const int d = ValueOf(dataRow()); d > 0) {
        data.Add(d, Numbered(IDS_SCENE, d));
    }
    if (data.items.empty())
        data.Add(0, IDS_0_NONE);
}

void CTarnAlarmOptionPage::addThresholds(Choices& data)
{
    data.Add(tarnoption::kNoThreshold, IDS_NONE_2);
    if (!m_thermalLimits) {
        // Only a connected dome can say; an offline configuration keeps its stored threshold.
        int lowest = tarnoption::kNoThreshold, highest = tarnoption::kNoThreshold;
        if (Online() && View() && !DeviceBusy()) {
            CTarnTransfers steps(Image());
            steps.GetTarnInputOptionDataLimit(Option(), &lowest);
            steps.GetTarnInputOptionDataMax(Option(), &highest);
        }
        m_thermalLimits = std::pair{lowest, highest};
    }
    std::vector<int> degrees = tarnoption::ThresholdDegrees(m_thermalLimits->first, m_thermalLimits->second);
    if (!Online()) {
        // No dome tells the limits offline: the list words the threshold the configuration holds
        // in degrees (a fresh configuration's 0 as 0 degrees), as the shot list words its stored
        // shot. A value no sensor measures stays a number.
        const int stored = ValueOf(dataRow());
        if (stored >= tarnoption::kThermalLowest && stored <= tarnoption::kThermalHighest)
            degrees = {stored};
    }
    for (int d : degrees) {
        CString text;
        text.Format("%d \xC2\xB0" "C", d);
        data.Add(d, text);
    }
}

void CTarnAlarmOptionPage::refill(UINT control, const std::vector<PageChoice>& items)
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

void CTarnAlarmOptionPage::rebuildData(int type)
{
    m_data.Clear();
    buildData(type, m_data);
    refill(dataRow().control, m_data.items);
}

// ---- Window ---------------------------------------------------------------------------------------

BOOL CTarnAlarmOptionPage::OnInitDialog()
{
    m_thermalLimits.reset();
    m_types.Clear();
    buildTypes(m_types);
    m_data.Clear();
    buildData(storedType(), m_data);
    return CTarnPage::OnInitDialog();
}

void CTarnAlarmOptionPage::BindOtherControls()
{
    refill(typeRow().control, m_types.items);
    refill(dataRow().control, m_data.items);
}

void CTarnAlarmOptionPage::UpdateControlLayout()
{
    // The data list follows the type the block holds, before the values are shown.
    rebuildData(storedType());
    CTarnPage::UpdateControlLayout();
}

void CTarnAlarmOptionPage::ArrangeGroups()
{
    const int t = storedType();
    const bool physical = t >= 1 && t <= lines();
    const UINT captionId = dataRow().caption.control;
    if (CLineWrapper* caption = Caption(captionId); caption && dataCaption(t))
        caption->SetText(dataCaption(t));
    if (!m_side.input) {
        if (t == m_side.auxOn || t == m_side.auxOff || t == m_side.shot) {
            EnableByRule(dataRow(), true);
            EnableControl(captionId, true);
        } else if (t == m_side.tracking) {
            // The direction is the pair's; the empty data list stays, disabled.
            EnableRow(dataRow(), false);
            EnableControl(captionId, false);
        } else if (physical) {
            EnableControl(captionId, true);
            // The relay's contact mode is shown, not edited.
            const bool dataOn = rowOn(dataRow());
            EnableControl(dataRow().control, dataOn && t != outputtype::kRelay);
            EnableControl(dataRow().select, dataOn);
        }
    }
    const bool ruleLock = ruleLocked();
    const bool typeOn = rowOn(typeRow());
    // Input option 8 is low pressure while the dome watches its pressure.
    const bool lowPressure = m_side.input && LowPressureWatched(*this);
    EnableControl(typeRow().control, typeOn && !(physical || lowPressure || ruleLock));
    EnableControl(typeRow().select, typeOn && !((m_side.input && physical) || ruleLock));
}

// ---- Changes --------------------------------------------------------------------------------------

bool CTarnAlarmOptionPage::UploadRow(const PageRow& row, int value)
{
    // The step of a setting the model switches off sends nothing and answers success: the change
    // would stay stored as if the device held it. It is refused here, said so in the status log,
    // and the page and the report keep the value the configuration holds.
    if (View() && row.setting && !Available(row.setting)) {
        CString text;
        text.Format("%s(%d) is not sent: the model does not have this setting.",
                    LoadStringById(&row == &typeRow() ? m_side.typeStep : m_side.dataStep).c_str(), Option() + 1);
        Image().ReportText(text);
        return false;
    }
    return CTarnPage::UploadRow(row, value);
}

void CTarnAlarmOptionPage::AfterChange(const PageRow& row, int value)
{
    if (&row != &typeRow())
        return;
    if (!Online()) {
        std::int32_t* data = FieldOf(dataRow());
        if (data && oneOf(value, {m_side.auxOn, m_side.auxOff, m_side.shot})) {
            *data = 0;
            if (!m_side.input) {
                // The old type's data means nothing to the new type: a value of the new list.
                rebuildData(value);
                *data = m_data.items.empty() ? 0 : m_data.items.front().value;
            }
        } else if (data && !m_side.input && value == m_side.tracking && *data != outputtype::kTrackingOn
                   && *data != outputtype::kTrackingOff) {
            *data = outputtype::kTrackingOn;
        }
        // An input type without data carries none: its data is left out of the transfers.
        if (BYTE* flag = SelectByteOf(dataRow()); flag && m_side.input && !inputTypeHasList(value, lines()))
            *flag = 0;
    }
    m_thermalLimits.reset();
    UpdateControlLayout();
    StartReload();
}

void CTarnAlarmOptionPage::ReadFromDevice()
{
    m_thermalLimits.reset();
    // The dome decides the data of a new type: read it back.
    const std::vector<int>& none = m_side.typesWithoutData;
    if (Online() && std::find(none.begin(), none.end(), storedType()) == none.end())
        DownloadRow(dataRow());
}

// ---- Report ---------------------------------------------------------------------------------------

void CTarnAlarmOptionPage::WriteReportLines(ReportContext& context)
{
    if (!Block(*this))
        return;
    const int t = storedType();
    const int d = ValueOf(dataRow());
    // The thresholds write no data line (their texts come from limits only the dome can tell), nor
    // does a relay's contact mode (shown, not edited).
    const bool contact = m_side.input ? t >= 1 && t <= lines() : t >= 1 && t <= 3;
    const bool dataLine = contact || t == m_side.auxOn || t == m_side.auxOff || t == m_side.shot;
    // The lines word the values from the lists the page shows for them, built afresh from the block
    // (an open window keeps the lists it shows); the deques keep their texts in place through the
    // swaps.
    Choices types, data;
    buildTypes(types);
    if (dataLine)
        buildData(t, data);
    std::swap(m_types, types);
    std::swap(m_data, data);
    if (LineRuleOf(typeRow()))
        PrintChoice(context, IDS_TYPE, typeRow(), t);
    auto printData = [&](UINT caption, const PageRow& row) {
        Print(context, "%s$t%s$n", EscapeMarkup(LoadStringById(caption)).c_str(), ChoiceMarkup(row, d).c_str());
    };
    if (LineRuleOf(dataRow())) {
        if (dataLine)
            printData(contact ? dataRow().caption.text : t == m_side.shot ? IDS_SHOT : IDS_AUX, dataRow());
        else if (!m_side.input && t == m_side.tracking)
            printData(IDS_TRACKING, m_side.rows[2]);
    }
    std::swap(m_types, types);
    std::swap(m_data, data);
}

REGISTER_PAGE_CLASS(CTarnAlarmInputOptionDlg);
REGISTER_PAGE_CLASS(CTarnAlarmOutputOptionDlg);
