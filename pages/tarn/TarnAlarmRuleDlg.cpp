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

using namespace tarnalarm;

namespace {
constexpr int kTitleLength = 20;

// The rule pages of a device: the index comes from "AlarmRule n", kept within the twelve rules.
const CDomePolicy& rulePolicy()
{
    static const CDomePolicy policy(tarn::kAlarmRules);
    return policy;
}

// The model's keys are the dome steps' own, so that the page, its report and the step agree on
// whether a setting is there.
constexpr const char* kEnabledKey = "AlarmRuleEnabled";
constexpr const char* kInputsKey = "AlarmRuleInputs";
constexpr const char* kOutputsKey = "AlarmRuleOutputs";
constexpr const char* kPeriodKey = "AlarmRuleOutputPeriod";

using Page = CTarnAlarmAlarmRuleDlg;
// Every value of the page is stored and written by the page itself (slot words, periods); the
// rows carry the lookups, the enabling, the Select boxes and the Yes/No pair.
const PageRow kRows[] = {
    {.setting = kEnabledKey, .caption = {IDC_TARN_ENABLED_CAPTION, IDS_ENABLED}, .kind = PageControl::Pair,
     .control = IDC_TARN_YES, .control2 = IDC_TARN_NO, .choices = {{1, IDS_YES}, {0, IDS_NO}},
     .select = IDC_TARN_ENABLED_SELECT, .report = ReportAs::Nothing,
     // The dome runs a rule whose switch holds 1: any other value is off, on the page and in the report.
     .positionOfValue = [](const CSettingsPage&, int value) { return value == 1 ? 0 : 1; }},
    {.setting = kInputsKey, .caption = {IDC_TARN_INPUTS_CAPTION, IDS_INPUT_OPTIONS}, .select = IDC_TARN_INPUT_SELECT,
     .report = ReportAs::Nothing, .extras = {IDC_TARN_INPUT_SLOT, IDC_TARN_INPUT}},
    // The output slot slider stays usable: it also shows the periods.
    {.setting = kOutputsKey, .caption = {IDC_TARN_OUTPUTS_CAPTION, IDS_OUTPUT_OPTIONS}, .select = IDC_TARN_OUTPUT_SELECT,
     .report = ReportAs::Nothing, .extras = {IDC_TARN_OUTPUT}},
    {.setting = kPeriodKey, .select = IDC_TARN_ALARM_ALARM_RULE_PERIOD_SELECT, .report = ReportAs::Nothing,
     .extras = {IDC_TARN_ALARM_ALARM_RULE_PERIOD}},
    // The title belongs to the dome, not to the configuration: its controls stay hidden.
    {.select = IDC_TARN_ALARM_ALARM_RULE_TITLE_SELECT, .report = ReportAs::Nothing,
     .extras = {IDC_TARN_TITLE_LABEL, IDC_TARN_ALARM_ALARM_RULE_TITLE},
     .appliesWhen = {.test = [](const CSettingsPage&) { return false; }}},
};
enum RowIndex { kEnabledRow, kInputsRow, kOutputsRow, kPeriodRow };
// The first rule opens the report's group of rules; each rule's lines end its own columns.
const PageDescriptor kPage = {.group = IDS_ALARM_RULES, .head = ReportHead::FolderItem, .tail = ReportTail::None,
                              .titleText = [](const CSettingsPage& p) { return Page::RuleCaption(p.Index() + 1); }};
} // namespace

CTarnAlarmAlarmRuleDlg::CTarnAlarmAlarmRuleDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId, rulePolicy())
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

CString CTarnAlarmAlarmRuleDlg::RuleCaption(int n)
{
    return n >= 1 && n <= tarn::kAlarmRules ? LoadStringById(IDS_ALARM_RULE_1 + UINT(n - 1)) : CString();
}

std::int32_t* CTarnAlarmAlarmRuleDlg::FieldOf(const PageRow& row)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || &row != &kRows[kEnabledRow])
        return nullptr;
    return &b->AlarmRuleEnabled[Rule()];
}

BYTE* CTarnAlarmAlarmRuleDlg::SelectByteOf(const PageRow& row)
{
    // The rows' flags in row order, each the first of twelve; one flag for the four periods.
    static constexpr int kFlags[] = {TarnFlag::AlarmRuleEnabled, TarnFlag::AlarmRuleInputs, TarnFlag::AlarmRuleOutputs,
                                     TarnFlag::AlarmRuleOutputPeriod};
    const auto index = size_t(&row - kRows);
    return SelectFlags() && index < std::size(kFlags) ? SelectFlags() + kFlags[index] + Rule() : nullptr;
}

int CTarnAlarmAlarmRuleDlg::slotShown(UINT slider)
{
    CSliderEditWrapper* w = Slider(slider);
    return w ? std::clamp(w->GetPos(), 1, kSlots) : 1;
}

// ---- Window ----------------------------------------------------------------------------------------

void CTarnAlarmAlarmRuleDlg::addList(UINT id, const std::vector<Item>& items, bool uniqueTexts)
{
    CComboWrapper& w = AddList(id, {});
    if (!w.Ctrl())
        return;
    w.Ctrl()->SetUniqueTexts(uniqueTexts);
    for (const Item& item : items)
        w.Ctrl()->AddItem(item.text.c_str(), LPARAM(item.data));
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

    // Entries may share a text (two auxiliary options of one number): items, not texts, count.
    const TARN_SETTINGS_STRUCT* b = Block(*this);
    const Layout l = PageLayout(*this);
    AddSlider(IDC_TARN_INPUT_SLOT, 1, kSlots);
    addList(IDC_TARN_INPUT, b ? InputItems(*b, l) : std::vector<Item>{}, false);
    AddSlider(IDC_TARN_OUTPUT_SLOT, 1, kSlots);
    addList(IDC_TARN_OUTPUT, b ? OutputItems(*b, l) : std::vector<Item>{}, false);
    std::vector<Item> periods;
    for (int code : PeriodCodes())
        periods.push_back({code, PeriodText(code)});
    // The period list's unique texts keep "Not Applicable" from appearing twice.
    addList(IDC_TARN_ALARM_ALARM_RULE_PERIOD, periods, true);
    for (UINT id : {IDC_TARN_INPUT_SLOT, IDC_TARN_OUTPUT_SLOT})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetPos(1);
}

BOOL CTarnAlarmAlarmRuleDlg::OnInitDialog()
{
    CDomePage::OnInitDialog();
    // Online, the periods the dome holds now replace those of the block once the window is up.
    SetTimer(kReadPeriodsTimer, 0);
    return TRUE;
}

void CTarnAlarmAlarmRuleDlg::ArrangeGroups()
{
    showInputSlot();
    showOutputSlot();
    updateYes();
}

// ---- Showing ----------------------------------------------------------------------------------------

void CTarnAlarmAlarmRuleDlg::showSlot(UINT list, std::int32_t word, int slot)
{
    // 12 to 14 name no entry: they show as "None".
    if (CComboWrapper* w = List(list); w && w->Ctrl())
        w->Ctrl()->SelectByItemData(NamesEntry(GetOptionSlot(word, slot)) ? GetOptionSlot(word, slot) : kNone);
}

void CTarnAlarmAlarmRuleDlg::showInputSlot()
{
    if (const TARN_SETTINGS_STRUCT* b = Block(*this))
        showSlot(IDC_TARN_INPUT, b->AlarmRuleInputs[Rule()], slotShown(IDC_TARN_INPUT_SLOT));
}

void CTarnAlarmAlarmRuleDlg::showOutputSlot()
{
    if (const TARN_SETTINGS_STRUCT* b = Block(*this))
        showSlot(IDC_TARN_OUTPUT, b->AlarmRuleOutputs[Rule()], slotShown(IDC_TARN_OUTPUT_SLOT));
    updateOutputPeriod();
}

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
    const int code = shownPeriod(slotShown(IDC_TARN_OUTPUT_SLOT));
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

bool CTarnAlarmAlarmRuleDlg::UploadRow(const PageRow& row, int value)
{
    if (&row != &kRows[kEnabledRow] || !View())
        return true;
    return CTarnTransfers(Image()).UploadTarnAlarmRuleEnabled(Rule(), value);
}

bool CTarnAlarmAlarmRuleDlg::OnOtherControl(UINT controlId, LPARAM value, bool&)
{
    switch (controlId) {
    case IDC_TARN_INPUT: chooseInput(int(value)); return true;
    case IDC_TARN_OUTPUT: chooseOutput(int(value)); return true;
    case IDC_TARN_ALARM_ALARM_RULE_PERIOD: choosePeriod(int(value)); return true;
    case IDC_TARN_INPUT_SLOT: showInputSlot(); return true;
    case IDC_TARN_OUTPUT_SLOT: showOutputSlot(); return true;
    default: return false;  // the hidden title and its box
    }
}

template <class Write>
bool CTarnAlarmAlarmRuleDlg::keep(std::int32_t& field, std::int32_t value, Write write)
{
    const std::int32_t previous = field;
    field = value;
    if (!Online() || !View())
        return true;
    CTarnTransfers steps(Image());
    if (write(steps))
        return true;
    field = previous;  // the dome did not take it: the page shows what it still holds
    return false;
}

void CTarnAlarmAlarmRuleDlg::chooseInput(int value)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || value < 0 || value > kNone)
        return;
    std::int32_t& word = b->AlarmRuleInputs[Rule()];
    if (!keep(word, SetOptionSlot(word, slotShown(IDC_TARN_INPUT_SLOT), value),
              [&](CTarnTransfers& steps) { return steps.UploadTarnAlarmRuleInputs(Rule(), word); }))
        showInputSlot();
    updateYes();
}

void CTarnAlarmAlarmRuleDlg::chooseOutput(int value)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || value < 0 || value > kNone)
        return;
    const int slot = slotShown(IDC_TARN_OUTPUT_SLOT);
    std::int32_t& word = b->AlarmRuleOutputs[Rule()];
    if (!keep(word, SetOptionSlot(word, slot, value),
              [&](CTarnTransfers& steps) { return steps.UploadTarnAlarmRuleOutputs(Rule(), word); }))
        showOutputSlot();
    else if (!Online())
        b->AlarmRuleOutputPeriod[Rule()][slot - 1] = shownPeriod(slot);  // the slot's period now fits its output
    updateYes();
    // The dome decides the period of the new output: read it back once this handler is done.
    SetTimer(kReadShownPeriodTimer, 0);
}

void CTarnAlarmAlarmRuleDlg::choosePeriod(int code)
{
    TARN_SETTINGS_STRUCT* b = Block(*this);
    if (!b || code < kPeriodFollow || code > kPeriodNotApplicable)
        return;
    const int slot = slotShown(IDC_TARN_OUTPUT_SLOT);
    if (!keep(b->AlarmRuleOutputPeriod[Rule()][slot - 1], code,
              [&](CTarnTransfers& steps) { return steps.UploadTarnAlarmRuleOutputPeriod(Rule(), slot - 1, code); }))
        updateOutputPeriod();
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
        const int s = slotShown(IDC_TARN_OUTPUT_SLOT) - 1;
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
