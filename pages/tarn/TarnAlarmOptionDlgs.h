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
//   when both lie within the sensor's range; offline, where no dome tells them, it holds the
//   threshold the configuration holds (a fresh configuration's 0 as 0 degrees);
// - the report words the type and the data from the lists the page shows for the stored values
//   (a value no item stands for prints as its number, as the list shows it); the thresholds and a
//   relay's contact mode have no report line.
#pragma once

#include "pages/tarn/TarnAlarmOptions.h"
#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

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
// the option's caption), the rows (type first, data second, the output's tracking pair third), the
// status log's captions of their steps ("InputOption Type"), the caption of option 1, the rule
// words that name options of the side, the side's type codes of the auxiliary, shot and tracking
// options and their texts, and the types the dome holds no data for (no re-read of the data after
// a change to one).
struct TarnOptionSide
{
    bool input = true;
    PageDescriptor page;
    std::span<const PageRow> rows;
    UINT typeStep = 0, dataStep = 0;
    UINT firstCaption = 0;
    std::int32_t (TARN_SETTINGS_STRUCT::*ruleWords)[tarn::kAlarmRules] = nullptr;
    int auxOn = 0, auxOff = 0, shot = 0, tracking = 0;
    const std::vector<PageChoice>& types;  // the types besides "None" and the physical lines
    std::vector<int> typesWithoutData;
};

// The page of one option of either side.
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
    // Whether the stored type of an input option has a data list (its data row is shown and
    // enabled only then).
    static bool InputHasDataList(const CSettingsPage& page);

protected:
    // A row whose entry the model switches off is not written (see above).
    bool UploadRow(const PageRow& row, int value) override;
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;

private:
    using Choices = tarnalarm::Choices;
    const PageRow& typeRow() const { return m_side.rows[0]; }
    const PageRow& dataRow() const { return m_side.rows[1]; }
    int storedType() const;
    // The device's physical lines of the side: the type codes 1 to n.
    int lines() const;
    // Whether the model has the row's setting (its entry as looked up when the page opened).
    bool rowOn(const PageRow& row) const;
    // Whether an alarm rule names this option.
    bool ruleLocked() const;
    // The caption of the data row for a type (0: none of its own).
    UINT dataCaption(int type) const;
    void buildTypes(Choices& types);
    void buildData(int type, Choices& data);
    void addPrepositions(Choices& data);
    void addThresholds(Choices& data);
    // Rebuilds the data items for a type and refills the data list of an open window.
    void rebuildData(int type);
    void refill(UINT control, const std::vector<PageChoice>& items);

    const TarnOptionSide& m_side;
    Choices m_types;
    Choices m_data;
    // A thermal meter's limits as the dome reported them, read once per showing and after a type
    // change (nullopt: not read yet).
    std::optional<std::pair<int, int>> m_thermalLimits;
};

// The two sides' pages: each is the option page on its side's data.
#define TARN_OPTION_PAGE(Class, Template)                                                          \
    class Class : public CTarnAlarmOptionPage                                                       \
    {                                                                                               \
    public:                                                                                         \
        static constexpr int kTemplate = Template;                                                  \
        Class(CWnd* parent, const std::string& name, int resourceId = kTemplate);                   \
        static CString CaptionText(int option);                                                     \
    }
TARN_OPTION_PAGE(CTarnAlarmInputOptionDlg, IDD_TARN_PTZ_OPTION_PAGES_323);
TARN_OPTION_PAGE(CTarnAlarmOutputOptionDlg, IDD_TARN_PTZ_OPTION_PAGES_324);
