// One alarm input option and one alarm output option of a Tarn-family device ("InputOption 1" to
// "InputOption 12", "OutputOption 1" to "OutputOption 12"; both Tarn trees, when the device serves
// the alarm group 0xA0). An option is a type code and a data value whose meaning follows the type;
// the alarm rules name options by their index. The rows take the page's option as their index
// (CTarnPolicy::Options()); the type codes and their texts are those of TarnAlarmOptions.h, which
// the rule page shares.
//
// What these pages do beyond the engine's rows:
// - the type list offers what the device has (physical lines below its count, prepositions and
//   tracking only on a dome serving the PTZ group, ...); the data list, its caption and which
//   controls are shown follow the stored type;
// - the type list is locked for a physical line, for input option 8 while the dome reports low
//   pressure, and for an option that an alarm rule names (a rule word of 0 is an unset rule and
//   names nothing);
// - after a type change the page reads the option's data back from the dome (timer 10, online);
// - like every page, an offline change marks the configuration modified, so loading or
//   downloading another configuration asks first;
// - offline, a type change to one with a data list stores a value of the new list (its first item,
//   or 0 for an empty one), never an item of the old type's list;
// - type and data follow the model's entries "AlarmType" and "AlarmData", the keys their steps
//   look up: a row the model switches off (State 0) is disabled, has no report line, and a change
//   of it is not sent, said so in the status log, and not kept;
// - a thermal meter's threshold list holds the degrees between the limits the dome reports, only
//   when both lie within the sensor's range;
// - the report words the type and the data from the lists the page shows for the stored values
//   (a value no item stands for prints as its number, as the list shows it); the thresholds and a
//   relay's contact mode have no report line.
#pragma once

#include "pages/tarn/TarnAlarmOptions.h"
#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarnoption {
// The thermal sensor's range in degrees Celsius: limits outside it are refused.
constexpr int kThermalLowest = -40;
constexpr int kThermalHighest = 550;
// The threshold "None" and what the limit reads start from.
constexpr int kNoThreshold = -4096;
// The degrees of a threshold list from the dome's limits; empty when the limits are refused.
std::vector<int> ThresholdDegrees(int lowest, int highest);
// The auxiliary numbers of an "Aux On" (auxOff false) or "Aux Off" output.
struct AuxDevice
{
    int deviceType = 3;
    bool fixedCamera = false;
    bool analyticsGroup = true;  // the device serves group 0x80
    int illuminatorSetup = 0;
};
std::vector<int> OutputAuxNumbers(const AuxDevice& device, bool auxOff);
} // namespace tarnoption

// What differs between the two sides: the report's head (the side's group, opened by option 1, and
// the option's caption), the rows (type first, data second), the status log's captions of their
// steps ("InputOption Type"), the caption of option 1, the rule words that name options of the
// side, and the types the dome holds no data for (no re-read of the data after a change to one).
struct TarnOptionSide
{
    PageDescriptor page;
    std::span<const PageRow> rows;
    UINT typeStep = 0, dataStep = 0;
    UINT firstCaption = 0;
    std::int32_t (TARN_SETTINGS_STRUCT::*ruleWords)[tarn::kAlarmRules] = nullptr;
    std::vector<int> typesWithoutData;
};

// What the two option pages share.
class CTarnAlarmOptionPage : public CTarnPage
{
public:
    CTarnAlarmOptionPage(CWnd* parent, const std::string& name, int resourceId, const TarnOptionSide& side);

    int Option() const { return Index(); }
    // "Input Option n" ("Output Option n") for option index 0 to 11; empty for any other.
    static CString CaptionOf(const TarnOptionSide& side, int option);
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;

protected:
    struct Choices
    {
        std::deque<std::string> texts;  // stable storage of the literal texts
        std::vector<PageChoice> items;
        void Clear() { texts.clear(); items.clear(); }
        void Add(int value, UINT textId) { items.push_back({value, textId, nullptr}); }
        void Add(int value, const CString& text)
        {
            texts.push_back(text.str());
            items.push_back({value, 0, texts.back().c_str()});
        }
    };
    const PageRow& TypeRow() const { return m_side.rows[0]; }
    const PageRow& DataRow() const { return m_side.rows[1]; }
    virtual void BuildTypes(Choices& types) = 0;
    virtual void BuildData(int type, Choices& data) = 0;

    // A row whose entry the model switches off is not written (see above).
    bool UploadRow(const PageRow& row, int value) override;
    // Whether the model has the row's setting (its entry as looked up when the page opened).
    bool RowOn(const PageRow& row) const;
    void BindOtherControls() override;
    void ReadFromDevice() override;
    TARN_SETTINGS_STRUCT* Block() const;
    int StoredType() const;
    int StoredData() const;
    tarnalarm::Layout LayoutNow() const;
    bool Serves(int group) const;
    // Whether an alarm rule names this option.
    bool RuleLocked() const;
    // The preposition items of a "Shot" option (data: preposition number, 0 none).
    void AddPrepositions(Choices& data);
    // Rebuilds the data items for a type and refills the data list of an open window.
    void RebuildData(int type);
    void Refill(UINT control, const std::vector<PageChoice>& items);
    // The report words the values the block holds from the lists the page shows for them: words
    // runs with the type list and, withData, the data list of the stored type in place.
    void WithStoredLists(bool withData, const std::function<void()>& words);
    // "caption<tab>text" of a data value, the text from the row's choices.
    void PrintData(ReportContext& context, UINT caption, const PageRow& row, int value);

    const TarnOptionSide& m_side;
    Choices m_types;
    Choices m_data;
    // A thermal meter's limits as the dome reported them, read once per showing and after a type
    // change (nullopt: not read yet).
    std::optional<std::pair<int, int>> m_thermalLimits;
};

class CTarnAlarmInputOptionDlg : public CTarnAlarmOptionPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PTZ_OPTION_PAGES_323;
    enum : UINT {
        kTypeCaption = 1563, kDataCaption = 1564, kType = 1005, kData = 1565, kTypeSelect = 1601, kDataSelect = 1602,
    };

    CTarnAlarmInputOptionDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // "Input Option n" for option index 0 to 11; empty for any other.
    static CString CaptionText(int option);
    // Whether the stored type has a data list (the data row is shown and enabled only then).
    static bool HasDataList(const CSettingsPage& page);

protected:
    void BuildTypes(Choices& types) override;
    void BuildData(int type, Choices& data) override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    void WriteReportLines(ReportContext& context) override;

private:
    int inputs() const;
    // The data row's caption for a type (0: the type has no data list).
    UINT dataCaption(int type) const;
    bool videoAnalysis();
    void thermalItems(Choices& data);
};

class CTarnAlarmOutputOptionDlg : public CTarnAlarmOptionPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PTZ_OPTION_PAGES_324;
    enum : UINT {
        kTypeCaption = 1568, kType = 1569, kDataCaption = 1570, kData = 1005, kTrackingCaption = 1577,
        kTrackingOff = 1578, kTrackingOn = 1579, kTypeSelect = 1604, kDataSelect = 1605, kTrackingSelect = 1609,
    };

    CTarnAlarmOutputOptionDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // "Output Option n" for option index 0 to 11; empty for any other.
    static CString CaptionText(int option);

protected:
    void BuildTypes(Choices& types) override;
    void BuildData(int type, Choices& data) override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    void WriteReportLines(ReportContext& context) override;

private:
    int outputs() const;
};
