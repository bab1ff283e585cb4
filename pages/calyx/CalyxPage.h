// The Calyx compact domes (device type 4) on the page engine: the family's setting descriptor, its
// policy and the base of its pages. Both sets of pages (the ordinary set and the Plexa set of the
// first-series models) edit the type-4 block CALYX_SETTINGS_STRUCT of the page's view (the online
// or offline block when the page object is made) and its Select flags (CalyxSelect::).
//
// Online a change is written first, with camera mode 0 for a per-mode setting, and the field takes
// the value only when the camera took it; a refused write re-reads the page (the Calyx step raises
// the failure notice, worded by the device's error code). Every showing re-reads the page online.
//
// A row names its setting with one of the macros below:
//     .at = CALYX_MODE(ALCLevel)          the record of a row of adapters/CalyxRegisters.h (per
//                                         mode: written with mode 0), calyx::Record(Key::ALCLevel)
//     .at = CALYX_COMMON(Synchronization) the same for a setting without a mode
//     .at = CALYX_AREA(VMDAreaState)      a motion area's setting, the page's index being the area
//
// A setting the model switches off (State 0) keeps its controls disabled and its Select box a
// dimmed tick whatever a page rule says (its step sends nothing, so a change would be stored as the
// camera's without reaching it), and leaves the report; an optional one (a setting a model may lack
// altogether: Lunex, the heater; its row's appliesWhen is {.test = CCalyxPage::ModelHasIt}) is hidden.
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CalyxSettings.h"

#include <cstdint>
#include <string>
#include <vector>

struct CalyxSetting : PageSetting
{
    // A plain or per-mode setting: its record (field, Select flag, steps).
    const CalyxRecord* record = nullptr;
    // Otherwise a motion area's setting (the page's index being the area): the array of the areas,
    // the Select flag of area 0 and the steps; or only a Select flag (perArea: area 0's, the page's
    // area's being the one after it).
    std::int32_t (CALYX_SETTINGS_STRUCT::*areas)[kCalyxMotionAreas] = nullptr;
    int select = -1;
    bool (CCalyxSteps::*areaUp)(int area, int value, int mode) = nullptr;
    bool (CCalyxSteps::*areaDown)(int area, int* value, int mode) = nullptr;
    bool perArea = false;
};

namespace calyxsetting {
// A Select flag without a field or step of the engine's (a text, a window edited in the camera's
// menu): the row's box keeps it.
template <int Select, bool PerArea = false>
inline constexpr CalyxSetting kFlag = [] {
    CalyxSetting s;
    s.select = Select;
    s.perArea = PerArea;
    return s;
}();
template <auto Areas, int Select, auto Up, auto Down>
inline const CalyxSetting kArea = [] {
    CalyxSetting s;
    s.areas = Areas;
    s.select = Select;
    s.areaUp = Up;
    s.areaDown = Down;
    return s;
}();
} // namespace calyxsetting

#define CALYX_MODE(Name) (&kRecordSetting<CalyxSetting, calyx::Key::Name, &calyx::Record>)
#define CALYX_COMMON(Name) CALYX_MODE(Name)
#define CALYX_AREA(Name)                                                                                   \
    (&calyxsetting::kArea<&CALYX_SETTINGS_STRUCT::Name, CalyxSelect::Name, &CCalyxSteps::UploadCalyx##Name, \
                          &CCalyxSteps::DownloadCalyx##Name>)

class CCalyxPolicy : public CFamilyPolicy<CalyxSetting>
{
public:
    // The camera mode every page step takes: the live mode (a type-4 camera ignores it).
    static constexpr int kLiveMode = 0;

    // Written first, kept when the camera took it; every showing re-reads. The page's index is the
    // motion area of its area settings (0 unless the page sets another); a name never chooses it.
    constexpr CCalyxPolicy() : CFamilyPolicy({.rule = WriteRule::WriteThenStore, .rereadsOnShow = true}) {}
    static const CCalyxPolicy& Instance();

    // The motion area of an area setting on the page: the page's index, kept within the areas.
    static int AreaOf(const CSettingsPage& page);

protected:
    std::int32_t* FieldOf(CSettingsPage& page, const CalyxSetting& setting) const override;
    BYTE* SelectFlagOf(CSettingsPage& page, const CalyxSetting& setting) const override;
    bool UploadOf(CSettingsPage& page, const CalyxSetting& setting, int value) const override;
    bool DownloadOf(CSettingsPage& page, const CalyxSetting& setting, int& value) const override;
};

class CCalyxPage : public CSettingsPage
{
public:
    CCalyxPage(CWnd* parent, const std::string& name, int resourceId);

    // The values block (the type-4 block of the page's view); nullptr without a session.
    CALYX_SETTINGS_STRUCT* Calyx() const;

    // The appliesWhen of an optional setting's row: the model switching it off (State 0) hides it,
    // and it is neither re-read nor reported.
    static bool ModelHasIt(const CSettingsPage&) { return true; }
    // Model tests of the page's view, as row and descriptor rules.
    static bool WdrView(const CSettingsPage& page) { return page.Caps().calyxWdr; }
    static bool NotWdrView(const CSettingsPage& page) { return !page.Caps().calyxWdr; }
    static bool NewGenerationView(const CSettingsPage& page) { return page.Caps().newGeneration; }

    // Whether the model switches the setting off (entry found with State 0).
    bool SwitchedOff(const PageRow& row) const { return Found(row) && State(row) == 0; }

protected:
    // A State-0 setting's Select box: a dimmed tick whatever its flag.
    void OnLookup(const PageRow& row) override;
    // An unavailable optional setting is hidden, neither re-read nor reported.
    bool RowApplies(const PageRow& row) const override;
};
