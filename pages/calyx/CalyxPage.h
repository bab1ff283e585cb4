// The Calyx compact domes (device type 4) on the page engine: the family's setting descriptor, its
// policy and the base of its pages. Both sets of Calyx pages (the ordinary set and the Plexa set of
// the first-series models) edit the type-4 block CALYX_SETTINGS_STRUCT of the page's view and its
// Select flags (CalyxSelect::); a page is a static table of rows on CCalyxPage.
//
// What every Calyx page does (the policy and the engine together):
// - the values block and the Select flags are those of the session's current view when the page
//   object is made (the online or the offline block), for the object's life;
// - offline a change is stored in the field and marks the configuration modified; a Select tick
//   sets the setting's flag to 1, an empty box to 0; no device traffic;
// - online a change is written first, with camera mode 0 (the live mode) for a per-mode setting; the
//   field takes the value only when the camera took it. A refused write keeps the old value and
//   re-reads the page (timer 10, period 0), so the controls show what the camera holds. The Calyx
//   step raises the failure notice itself: its text follows the device's error code (33: the OSD
//   menu is open; 32: monochrome mode for a colour setting, not synchronised for a phase setting);
// - online every showing re-reads the page's settings (timer 10), the reads silent;
// - the "Select" heading and the Select boxes show offline only.
//
// A row names its setting with one of the macros below:
//     .at = CALYX_MODE(ALCLevel)        a per-mode setting: steps (value, mode) with mode 0
//     .at = CALYX_COMMON(Synchronization) a setting without a mode: steps (value)
//     .at = CALYX_AREA(VMDAreaState)    a setting of a motion area: the page's index is the area
//                                       (CSettingsPage::SetIndex), steps (area, value, mode 0)
// Each macro takes the field and the Select flag of the same name (CALYX_SETTINGS_STRUCT::Name,
// CalyxSelect::Name) and the steps CCalyxSteps::UploadCalyx<Name> / DownloadCalyx<Name>.
//
// The model's configuration entry of a setting decides: with State 0 the value control and the
// Select box are disabled (the box shows a dimmed tick), no page rule enables them again (a step of
// such a setting sends nothing, so a change would be stored as the camera's without reaching it),
// and the report leaves the setting out. An optional setting (MarkOptional) with State 0 is hidden
// altogether. A setting without an entry is enabled and reported.
//
// A page with a rule of its own hangs it on the engine's hooks (ArrangeGroups, AfterChange,
// ReportLineApplies, ...) and enables controls only through EnableByRule / EnableValueByRule.
// Report lines that depend on the model family test the identity of the page's own view
// (ViewIsWdrModel, ViewIsFirstSeries, ViewIsNewGeneration).
//
// The report section is the engine's: "$K(2)" (ReportOpensColumns; false on the pages that do not
// open the two columns), the group heading when the page opens the "Installer Options" group
// (ReportGroup returns CalyxPageText::InstallerOptions), the title (ReportTitle: the page's caption
// in the navigator), the tab stops, one line per row by the row's report wording, and "$k" at the
// end where ReportClosesColumns says so.
//
// A page, in short:
//     class CCalyxEnhanceDlg : public CCalyxPage
//     {
//     public:
//         static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_378; // named here only
//         CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate)
//             : CCalyxPage(parent, name, resourceId)
//         {
//             static const PageRow kRows[] = {
//                 {.setting = "ContourLevel", .caption = {1926, 2189}, .kind = PageControl::Slider,
//                  .control = 1927, .range = {-15, 15}, .select = 1928, .at = CALYX_MODE(ContourLevel)},
//             };
//             SetRows(kRows);
//         }
//     protected:
//         UINT ReportTitle() const override { return 2344; }
//     };
//     REGISTER_PAGE_CLASS(CCalyxEnhanceDlg);  // in its .cpp
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CalyxSettings.h"

#include <cstdint>
#include <string>
#include <vector>

struct CalyxSetting : PageSetting
{
    enum class Kind { Mode, Common, Area };
    Kind kind = Kind::Mode;
    // The field of the type-4 block (Mode, Common) or the array of the motion areas (Area).
    std::int32_t CALYX_SETTINGS_STRUCT::*field = nullptr;
    std::int32_t (CALYX_SETTINGS_STRUCT::*areas)[kCalyxMotionAreas] = nullptr;
    // The Select flag (of area 0 for an area setting).
    int select = -1;
    bool (CCalyxSteps::*modeUp)(int value, int mode) = nullptr;
    bool (CCalyxSteps::*modeDown)(int* value, int mode) = nullptr;
    bool (CCalyxSteps::*commonUp)(int value) = nullptr;
    bool (CCalyxSteps::*commonDown)(int* value) = nullptr;
    bool (CCalyxSteps::*areaUp)(int area, int value, int mode) = nullptr;
    bool (CCalyxSteps::*areaDown)(int area, int* value, int mode) = nullptr;
};

namespace calyxsetting {
// A row's setting: its kind, the value member it reaches (Target: field or areas) and the step
// pair's members (UpMember, DownMember) set to the steps of the value.
template <CalyxSetting::Kind K, auto Target, auto UpMember, auto DownMember, auto Value, int Select, auto Up, auto Down>
inline const CalyxSetting kRow = [] {
    CalyxSetting s;
    s.kind = K;
    s.*Target = Value;
    s.select = Select;
    s.*UpMember = Up;
    s.*DownMember = Down;
    return s;
}();
} // namespace calyxsetting

#define CALYX_ROW(K, Target, UpMember, DownMember, Name)                                                      \
    (&calyxsetting::kRow<CalyxSetting::Kind::K, &CalyxSetting::Target, &CalyxSetting::UpMember,            \
                         &CalyxSetting::DownMember, &CALYX_SETTINGS_STRUCT::Name, CalyxSelect::Name,          \
                         &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)
#define CALYX_MODE(Name) CALYX_ROW(Mode, field, modeUp, modeDown, Name)
#define CALYX_COMMON(Name) CALYX_ROW(Common, field, commonUp, commonDown, Name)
#define CALYX_AREA(Name) CALYX_ROW(Area, areas, areaUp, areaDown, Name)

class CCalyxPolicy : public CPagePolicy
{
public:
    // The camera mode every page step takes: the live mode (a type-4 camera ignores it).
    static constexpr int kLiveMode = 0;

    static const CCalyxPolicy& Instance();

    // The page's index is the motion area of its area settings (0 unless the page sets another);
    // a name never chooses it.
    std::int32_t* Field(CSettingsPage& page, const PageSetting& setting) const override;
    BYTE* SelectFlag(CSettingsPage& page, const PageSetting& setting) const override;
    bool Upload(CSettingsPage& page, const PageSetting& setting, int value) const override;
    bool Download(CSettingsPage& page, const PageSetting& setting, int& value) const override;
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return true; }

    // The motion area of an area setting on the page: the page's index, kept within the areas.
    static int AreaOf(const CSettingsPage& page);
};

// Captions the Calyx pages share.
namespace CalyxPageText {
constexpr UINT InstallerOptions = 2348;  // the report group and the navigator folder
} // namespace CalyxPageText

class CCalyxPage : public CSettingsPage
{
public:
    // selectCaption: the item of the "Select" heading in the page's template (most pages 1179).
    CCalyxPage(CWnd* parent, const std::string& name, int resourceId, UINT selectCaption = kSelectCaptionId);

    // The values block (the type-4 block of the page's view); nullptr without a session.
    CALYX_SETTINGS_STRUCT* Calyx() const;
    UINT SelectCaptionId() const { return m_nSelectCaption; }

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;

    // Whether an optional setting is available (its entry not found, or found with State not 0).
    bool Available(const PageRow& row) const;
    // Whether the model switches the setting off (entry found with State 0).
    bool SwitchedOff(const PageRow& row) const { return Found(row) && State(row) == 0; }

protected:
    // Pages whose template has the heading elsewhere than 1179 get it bound here; a page that
    // overrides this calls it first.
    void BindOtherControls() override;
    // A State-0 setting's Select box: a dimmed tick whatever its flag; an optional setting
    // remembers its availability.
    void OnLookup(const PageRow& row) override;
    // An unavailable optional setting is hidden, neither re-read nor reported.
    bool RowApplies(const PageRow& row) const override;

    // Optional settings of the page (by setting name; call in the constructor).
    void MarkOptional(const char* setting) { m_optional.push_back(setting); }
    bool IsOptional(const PageRow& row) const;

    // The enabling of a page rule: never enables a setting the model switches off. EnableByRule
    // takes the value control and the Select box; EnableValueByRule the value control alone.
    void EnableByRule(const PageRow& row, bool enable);
    void EnableValueByRule(const PageRow& row, bool enable);
    // Shows or hides a row's Select box by a page rule: shown only offline and when the row applies.
    void ShowSelectByRule(const PageRow& row, bool show);

    // Model tests for the report, made on the identity of the page's own view.
    bool ViewIsWdrModel() const;
    bool ViewIsFirstSeries() const;
    bool ViewIsNewGeneration() const;
    // The video standard of the view's identity (0 NTSC; any other value PAL).
    int ViewVideoType() const;

private:
    UINT m_nSelectCaption;
    std::vector<std::string> m_optional;
    std::vector<const PageRow*> m_unavailable;
};
