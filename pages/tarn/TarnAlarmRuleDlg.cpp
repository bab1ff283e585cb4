#include "pages/tarn/TarnAlarmRuleDlg.h"

#include "binding/tarn/TarnTransfers.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>
#include <functional>

using namespace tarnalarm;

namespace {
constexpr int kTitleLength = 20;

// The model's keys are the dome steps' own, so that the page, its report and the step agree on
// whether a setting is there.
constexpr const char* kEnabledKey = "AlarmRuleEnabled";
constexpr const char* kInputsKey = "AlarmRuleInputs";
constexpr const char* kOutputsKey = "AlarmRuleOutputs";
constexpr const char* kPeriodKey = "AlarmRuleOutputPeriod";

using Page = CTarnAlarmAlarmRuleDlg;
// The Select box of the four periods: one flag of the rule's.
const TarnSetting kPeriodFlag = [] {
    TarnSetting s;
    s.flag = TarnFlag::AlarmRuleOutputPeriod;
    s.flagPerIndex = true;
    return s;
}();
enum RowIndex { kEnabledRow, kInputsRow, kOutputsRow, kPeriodRow };
// 12 to 14 name no entry: they show as "None".
int slotPosition(const CSettingsPage& page, const PageRow& row, int value)
{
    return page.ChoiceIndex(row, NamesEntry(value) ? value : kNone);
}
// The periods are stored and written by the page itself (one of four by the output slot shown).
const PageRow kRows[] = {
    {.setting = kEnabledKey, .caption = {IDC_TARN_ENABLED_CAPTION, IDS_ENABLED}, .kind = PageControl::Pair,
     .control = IDC_TARN_YES, .control2 = IDC_TARN_NO, .choices = {{1, IDS_YES}, {0, IDS_NO}},
     .select = IDC_TARN_ENABLED_SELECT, .at = TARN_INDEXED(AlarmRuleEnabled), .report = ReportAs::Nothing,
     // The dome runs a rule whose switch holds 1: any other value is off, on the page and in the report.
     .positionOfValue = [](const CSettingsPage&, int value) { return value == 1 ? 0 : 1; }},
    {.setting = kInputsKey, .caption = {IDC_TARN_INPUTS_CAPTION, IDS_INPUT_OPTIONS}, .kind = PageControl::List,
     .control = IDC_TARN_INPUT, .select = IDC_TARN_INPUT_SELECT, .at = TARN_INDEXED(AlarmRuleInputs),
     .report = ReportAs::Nothing,
     .positionOfValue = [](const CSettingsPage& p, int v) { return slotPosition(p, kRows[kInputsRow], v); },
     .extras = {IDC_TARN_INPUT_SLOT}, .slot = {IDC_TARN_INPUT_SLOT, kSlot.bits}, .valuesAsItemData = true},
    // The output slot slider stays usable: it also shows the periods.
    {.setting = kOutputsKey, .caption = {IDC_TARN_OUTPUTS_CAPTION, IDS_OUTPUT_OPTIONS}, .kind = PageControl::List,
     .control = IDC_TARN_OUTPUT, .select = IDC_TARN_OUTPUT_SELECT, .at = TARN_INDEXED(AlarmRuleOutputs),
     .report = ReportAs::Nothing,
     .positionOfValue = [](const CSettingsPage& p, int v) { return slotPosition(p, kRows[kOutputsRow], v); },
     .slot = {IDC_TARN_OUTPUT_SLOT, kSlot.bits}, .valuesAsItemData = true},
    {.setting = kPeriodKey, .select = IDC_TARN_ALARM_ALARM_RULE_PERIOD_SELECT, .at = &kPeriodFlag,
     .report = ReportAs::Nothing, .extras = {IDC_TARN_ALARM_ALARM_RULE_PERIOD}},
    // The title belongs to the dome, not to the configuration: its controls stay hidden.
    {.select = IDC_TARN_ALARM_ALARM_RULE_TITLE_SELECT, .report = ReportAs::Nothing,
     .extras = {IDC_TARN_TITLE_LABEL, IDC_TARN_ALARM_ALARM_RULE_TITLE},
     .appliesWhen = {.test = [](const CSettingsPage&) { return false; }}},
};
// The first rule opens the report's group of rules; each rule's lines end its own columns.
const PageDescriptor kPage = {.group = IDS_ALARM_RULES, .head = ReportHead::FolderItem, .tail = ReportTail::None,
                              .titleText = [](const CSettingsPage& p) { return Page::RuleCaption(p.Index() + 1); }};

// A slot list's items and, before "None", each entry a slot of the rule names that no item stands
// for (an entry set up as nothing), worded as the report words it. Entries may share a text (two
// auxiliary options of one number): items, not texts, count.
void fill(Choices& choices, std::vector<Item> items, std::int32_t word,
          const std::function<CString(int value)>& text)
{
    for (int s = 1; s <= kSlots; ++s) {
        const int value = GetOptionSlot(word, s);
        if (NamesEntry(value) && std::none_of(items.begin(), items.end(), [&](const Item& i) { return i.data == value; }))
            items.push_back({value, text(value)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.data < b.data; });
    choices.Clear();
    for (const Item& item : items)
        choices.Add(item.data, item.text);
}
} // namespace

CTarnAlarmAlarmRuleDlg::CTarnAlarmAlarmRuleDlg(CWnd* parent, const std::string& name, int resourceId)
    : CSettingsPage(parent, name, resourceId, CTarnPolicy::Options())
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

CString CTarnAlarmAlarmRuleDlg::RuleCaption(int n)
{
    return n >= 1 && n <= tarn::kAlarmRules ? LoadStringById(IDS_ALARM_RULE_1 + UINT(n - 1)) : CString();
}

const std::vector<PageChoice>& CTarnAlarmAlarmRuleDlg::ChoicesOf(const PageRow& row) const
{
    if (&row == &kRows[kInputsRow])
        return m_inputs.items;
    if (&row == &kRows[kOutputsRow])
        return m_outputs.items;
    return CSettingsPage::ChoicesOf(row);
}

// ---- Window ----------------------------------------------------------------------------------------

BOOL CTarnAlarmAlarmRuleDlg::OnInitDialog()
{
    // The lists are those of the block and the device as the window opens.
    m_inputs.Clear();
    m_outputs.Clear();
    if (const TARN_SETTINGS_STRUCT* b = Block(*this)) {
        const Layout l = PageLayout(*this);
        fill(m_inputs, InputItems(*b, l), b->AlarmRuleInputs[Rule()], [&](int v) { return InputText(*b, l, v); });
        fill(m_outputs, OutputItems(*b, l), b->AlarmRuleOutputs[Rule()], [&](int v) { return OutputText(*b, l, v); });
    }
    CSettingsPage::OnInitDialog();
    // Online, the periods the dome holds now replace those of the block once the window is up.
    SetTimer(kReadPeriodsTimer, 0);
    return TRUE;
}

void CTarnAlarmAlarmRuleDlg::BindOtherControls()
{
    static constexpr struct
    {
        UINT id;
        UINT text;
    } kLabels[] = {{IDC_TARN_TITLE_LABEL, IDS_TITLE},
                   {IDC_TARN_INPUT_SLOT_LABEL, IDS_INPUT_2},
                   {IDC_TARN_INPUT_LABEL, IDS_INPUT_OPTION},
                   {IDC_TARN_OUTPUT_SLOT_LABEL, IDS_OUTPUT_3},
                   {IDC_TARN_OUTPUT_LABEL, IDS_OUTPUT_OPTION},
                   {IDC_TARN_PERIOD_LABEL, IDS_OUTPUT_PERIOD_2}};
    for (const auto& label : kLabels)
        AddBoldLabel(label.id, label.text);
    CEditWrapper& title = AddEdit(IDC_TARN_ALARM_ALARM_RULE_TITLE);
    if (title.Ctrl()) {
        title.Ctrl()->SetMaxLength(kTitleLength);
        title.Ctrl()->SetAlignment(2);
    }
    for (UINT id : {IDC_TARN_INPUT_SLOT, IDC_TARN_OUTPUT_SLOT})
        if (CSliderEditWrapper& w = AddSlider(id, 1, kSlots); w.Ctrl())
            w.Ctrl()->SetPos(1);
    // The period list's unique texts keep "Not Applicable" from appearing twice.
    CComboWrapper& periods = AddList(IDC_TARN_ALARM_ALARM_RULE_PERIOD, {});
    if (periods.Ctrl()) {
        periods.Ctrl()->SetUniqueTexts(TRUE);
        for (int code : PeriodCodes())
            periods.Ctrl()->AddItem(PeriodText(code).c_str(), LPARAM(code));
    }
}

void CTarnAlarmAlarmRuleDlg::ArrangeGroups()
{
    updateOutputPeriod();
    updateYes();
}

// ---- Showing ----------------------------------------------------------------------------------------

int CTarnAlarmAlarmRuleDlg::shownPeriod(int slot) const
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || slot < 1 || slot > kSlots)
        return kPeriodNotApplicable;
    const int stored = b->AlarmRuleOutputPeriod[Rule()][slot - 1];
    if (Online())
        return stored;
    const int output = GetOptionSlot(b->AlarmRuleOutputs[Rule()], slot);
    if (!OutputHasPeriod(*b, PageLayout(*this), output))
        return kPeriodNotApplicable;
    return stored == kPeriodNotApplicable ? kPeriodFollow : stored;
}

void CTarnAlarmAlarmRuleDlg::updateOutputPeriod()
{
    CComboWrapper* w = List(IDC_TARN_ALARM_ALARM_RULE_PERIOD);
    if (!w || !w->Ctrl())
        return;
    CKLTComboBox& list = *w->Ctrl();
    const int code = shownPeriod(outputSlotShown());
    const bool applies = code != kPeriodNotApplicable;
    if (applies) {
        list.DeleteItemByData(kPeriodNotApplicable);
        list.SelectByItemData(code);
    } else {
        // The list's unique texts keep the item from appearing twice.
        list.AddItem(PeriodText(kPeriodNotApplicable).c_str(), kPeriodNotApplicable);
        list.SelectByItemData(kPeriodNotApplicable);
    }
    // A period the model switched off stays disabled whatever the output.
    const bool enable = applies && State(kRows[kPeriodRow]) != 0;
    EnableControl(IDC_TARN_ALARM_ALARM_RULE_PERIOD, enable);
    EnableControl(IDC_TARN_ALARM_ALARM_RULE_PERIOD_SELECT, enable);
}

void CTarnAlarmAlarmRuleDlg::updateYes()
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b)
        return;
    // A rule can be switched on once it names an input option and an output option that are set
    // up (of a type other than "None"). Whether an option carries data says nothing of that: an
    // alarm input, tracking or an on-screen output hold 0 as well and are whole options.
    auto namesSetUp = [](std::int32_t word, const std::int32_t* types) {
        for (int s = 1; s <= kSlots; ++s)
            if (const int entry = GetOptionSlot(word, s); NamesEntry(entry) && types[entry] != 0)
                return true;
        return false;
    };
    const bool usable = namesSetUp(b->AlarmRuleInputs[Rule()], b->InputAlarmType)
                        && namesSetUp(b->AlarmRuleOutputs[Rule()], b->OutputAlarmType);
    EnableControl(IDC_TARN_YES, State(kRows[kEnabledRow]) != 0 && usable);
}

// ---- Changes ----------------------------------------------------------------------------------------

void CTarnAlarmAlarmRuleDlg::AfterChange(const PageRow& row, int)
{
    if (TARN_SETTINGS_STRUCT* b = Block(*this); b && &row == &kRows[kOutputsRow]) {
        const int slot = outputSlotShown();
        if (!Online())
            b->AlarmRuleOutputPeriod[Rule()][slot - 1] = shownPeriod(slot);  // the slot's period now fits its output
        // The dome decides the period of the new output: read it back once this handler is done.
        SetTimer(kReadShownPeriodTimer, 0);
    }
    updateYes();
}

bool CTarnAlarmAlarmRuleDlg::OnOtherControl(UINT controlId, LPARAM value, bool&)
{
    switch (controlId) {
    case IDC_TARN_ALARM_ALARM_RULE_PERIOD: choosePeriod(int(value)); return true;
    case IDC_TARN_INPUT_SLOT: return true;  // the engine shows the slot
    case IDC_TARN_OUTPUT_SLOT: updateOutputPeriod(); return true;
    default: return false;  // the hidden title and its box
    }
}

void CTarnAlarmAlarmRuleDlg::choosePeriod(int code)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || code < kPeriodFollow || code > kPeriodNotApplicable)
        return;
    const int slot = outputSlotShown();
    std::int32_t& period = b->AlarmRuleOutputPeriod[Rule()][slot - 1];
    const std::int32_t previous = period;
    period = code;
    if (Online() && View() && !CTarnTransfers(Image()).UploadTarnAlarmRuleOutputPeriod(Rule(), slot - 1, code)) {
        period = previous;  // the dome did not take it: the page shows what it still holds
        updateOutputPeriod();
    }
}

// ---- Reads ------------------------------------------------------------------------------------------

void CTarnAlarmAlarmRuleDlg::readPeriods(bool all)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    // While the worker transfers, its own reads fill the block; the page shows what it holds.
    if (!Online() || !View() || !b || DeviceBusy())
        return;
    CTarnTransfers steps(Image());
    if (all) {
        // No status lines for the reads of a page being opened.
        Image().m_bQuiet = 1;
        for (int s = 0; s < kSlots; ++s)
            steps.DownloadTarnAlarmRuleOutputPeriod(Rule(), s, &b->AlarmRuleOutputPeriod[Rule()][s]);
        Image().m_bQuiet = 0;
    } else {
        const int s = outputSlotShown() - 1;
        steps.DownloadTarnAlarmRuleOutputPeriod(Rule(), s, &b->AlarmRuleOutputPeriod[Rule()][s]);
    }
}

void CTarnAlarmAlarmRuleDlg::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kReadPeriodsTimer && timerId != kReadShownPeriodTimer)
        return;
    KillTimer(timerId);  // each read runs once
    readPeriods(timerId == kReadPeriodsTimer);
    updateOutputPeriod();
}

// ---- Report -----------------------------------------------------------------------------------------

void CTarnAlarmAlarmRuleDlg::WriteReportLines(ReportContext& context)
{
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b)
        return;
    const int r = Rule();
    const Layout l = PageLayout(*this);
    if (LineRule(kEnabledKey))
        PrintChoice(context, IDS_ENABLED, kRows[kEnabledRow], b->AlarmRuleEnabled[r]);
    if (LineRule(kInputsKey)) {
        PrintTableHead(context, IDS_INPUT_OPTIONS, IDS_INPUT_2, IDS_INPUT_OPTION);
        for (int s = 1; s <= kSlots; ++s)
            Print(context, "%d$t%s$n", s, EscapeMarkup(InputText(*b, l, GetOptionSlot(b->AlarmRuleInputs[r], s))).c_str());
    }
    Print(context, "$k");
    Print(context, "$K(2)");
    Print(context, "$T(100, 540, 550)");
    if (LineRule(kOutputsKey)) {
        PrintTableHead(context, IDS_OUTPUT_OPTIONS, IDS_OUTPUT_3, IDS_OUTPUT_OPTION, IDS_OUTPUT_PERIOD_2);
        for (int s = 1; s <= kSlots; ++s)
            Print(context, "%d$t%s$t%s$n", s,
                  EscapeMarkup(OutputText(*b, l, GetOptionSlot(b->AlarmRuleOutputs[r], s))).c_str(),
                  EscapeMarkup(PeriodText(shownPeriod(s))).c_str());
    }
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CTarnAlarmAlarmRuleDlg);
