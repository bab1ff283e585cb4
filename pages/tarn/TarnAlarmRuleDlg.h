// One of the twelve alarm rules of a Tarn-family device ("AlarmRule 1" to "AlarmRule 12"): the rule
// switched on or off, the input option in each of its four input slots, and the output option and
// output period of each of its four output slots. The sliders choose which slot the lists show;
// the lists hold slot values (entry indexes, 15 "None") and period codes as item data.
//
// What this page does beyond the engine's rows (the switch and the two slot lists: a slot choice
// changes only its own 4 bits of the rule's options word, and the whole word is stored and
// written; a refused write puts the previous word back):
// - online, the four output periods are read from the dome once the window is up (quiet), and the
//   shown slot's period again after every output choice;
// - an output that takes no period shows "Not Applicable", disabled; the stored period of a slot is
//   made to fit its output only when the user changes that slot, never by showing the page;
// - Yes is enabled while the rule names an input option and an output option that are set up
//   (a type other than "None") and the model has the rule switch;
// - the report lists the four slots of each side with the lists' own texts.
#pragma once

#include "pages/tarn/TarnAlarmOptions.h"
#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <string>

class CTarnAlarmAlarmRuleDlg : public CSettingsPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ALARM_PAGES_326;
    // The reads of the output periods: all four when the window is up, the shown one after a choice.
    static constexpr UINT_PTR kReadPeriodsTimer = kPageLiveTimer;
    static constexpr UINT_PTR kReadShownPeriodTimer = 11;

    CTarnAlarmAlarmRuleDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The rule index (0 to 11) from the page name, and the caption of rule n (1 to 12).
    int Rule() const { return Index(); }
    static CString RuleCaption(int n);

    BOOL OnInitDialog() override;
    // The slot lists: the entries of the page's device, "None" last.
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    // A re-read reads nothing: the periods have reads of their own, the rule's words are the block's.
    void ReadFromDevice() override {}
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnOtherTimer(UINT_PTR timerId) override;
    void WriteReportLines(ReportContext& context) override;

private:
    // The slot the output slider shows (1 to 4).
    int outputSlotShown() { return SlotShown(*RowOf(IDC_TARN_OUTPUT)); }
    // The period a slot (1 to 4) shows: online what the block holds; offline 16 for an output
    // without a period, and "Follow" for one that takes a period but holds 16.
    int shownPeriod(int slot) const;
    void updateOutputPeriod();
    // Yes follows the options the rule names (an input and an output that are set up) and the
    // model's entry of the rule switch.
    void updateYes();
    void choosePeriod(int code);
    void readPeriods(bool all);

    tarnalarm::Choices m_inputs, m_outputs;
};
