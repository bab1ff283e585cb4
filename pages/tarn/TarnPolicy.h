// The Tarn dome family (device types 3, 13, 17, 22, 23 and 27, with the Tarn fixed cameras) on the
// page engine: its setting descriptor, its policy and the base of its pages.
//
// A row names one setting record of the register map (tarn::Record, binding/tarn/TarnSteps.h): its
// model-table key, caption, member of the view's TARN_SETTINGS_STRUCT, Select byte and steps. A row
// gives its own key or caption only where the page words the setting otherwise. What has no record
// is named by its member, flag and steps (the noise reduction) or as an element of a per-option
// array at the page's index (the alarm options). The page binds to the online block and flags when
// the session shows the connected device, to the offline ones otherwise, for the page's life.
//
// What the family's pages share (the policy and CTarnPage):
// - a page shows what the settings block holds: it reads nothing from the dome when it is shown;
// - offline a change is stored and marks the configuration modified; a Select tick stores 1 in the
//   setting's flag, an empty box 0, and nothing goes to the dome;
// - online a change is stored, then written through the setting's upload step; when the dome
//   refuses it, the previous value comes back in the block, on the page and so in the report: the
//   page never shows a value the dome does not hold (the step has posted "upload failed.");
// - the configuration entry of the record's key enables the row (State 0: value control and Select
//   box disabled, the box a greyed tick, no report line), the entry its upload step looks up, so a
//   row the model switches off is never written; a page whose row changes meaning (the fixed
//   camera's gain) looks the entry of the meaning in force up again.
//
//     .at = TARN_SETTING(WhiteBalance)      the record of the register map's row WhiteBalance (a
//                                           camera key: TARN_SETTING(CameraFixedGain))
//     .at = TARN_INDEXED(InputAlarmType)    element [page index] of an option array, flag
//                                           TarnFlag::InputAlarmType + index, the CTarnTransfers
//                                           steps (index, value)
// A page of options takes its index from its name ("InputOption 3": 2) with CTarnPolicy::Options().
#pragma once

#include "binding/tarn/TarnSteps.h"
#include "binding/tarn/TarnTransfers.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/TarnSettings.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TarnSetting : PageSetting
{
    const TarnRecord* record = nullptr;
    // Without a record: an array of options (element = the page's index), or a Select flag alone
    // (one of the page's index with flagPerIndex).
    std::int32_t (TARN_SETTINGS_STRUCT::*indexed)[tarn::kAlarmInputs] = nullptr;
    int flag = -1;
    bool flagPerIndex = false;
    bool (CTarnTransfers::*indexedUp)(int, int) = nullptr;
    bool (CTarnTransfers::*indexedDown)(int, int*) = nullptr;
};

static_assert(tarn::kAlarmInputs == tarn::kAlarmOutputs && tarn::kAlarmInputs == tarn::kAlarmRules,
              "the option arrays share one length");

namespace tarnsetting {
template <auto Field, int Flag, auto Up, auto Down>
inline const TarnSetting kIndexed = [] {
    TarnSetting s;
    s.indexed = Field;
    s.flag = Flag;
    s.indexedUp = Up;
    s.indexedDown = Down;
    return s;
}();
} // namespace tarnsetting

#define TARN_SETTING(Name) (&kRecordSetting<TarnSetting, tarn::Key::Name, &tarn::Record>)
#define TARN_INDEXED(Name)                                                                                 \
    (&tarnsetting::kIndexed<&TARN_SETTINGS_STRUCT::Name, TarnFlag::Name, &CTarnTransfers::UploadTarn##Name, \
                            &CTarnTransfers::DownloadTarn##Name>)

// The On/Off pair of most Tarn rows: control stands for On (1), control2 for Off (0).
inline const std::vector<PageChoice> kTarnOnOff = {{1, kOnTextId}, {0, kOffTextId}};

// A value the dome refuses is not kept (see above). count: how many pages an indexed page's family
// has (the options), the page's index from its name's number; 0 for pages without an index.
class CTarnPolicy : public CFamilyPolicy<TarnSetting>
{
public:
    explicit constexpr CTarnPolicy(int count = 0)
        : CFamilyPolicy({.rule = WriteRule::StoreThenWriteRestoring, .count = count})
    {
    }
    // The pages without an index, and the pages of one alarm option each.
    static const CTarnPolicy& Instance();
    static const CTarnPolicy& Options();

    // The row's own key, else its record's.
    std::string EntryName(const CSettingsPage& page, const PageRow& row) const override;

protected:
    std::int32_t* FieldOf(CSettingsPage& page, const TarnSetting& setting) const override;
    BYTE* SelectFlagOf(CSettingsPage& page, const TarnSetting& setting) const override;
    bool UploadOf(CSettingsPage& page, const TarnSetting& setting, int value) const override;
    bool DownloadOf(CSettingsPage& page, const TarnSetting& setting, int& value) const override;
};

class CTarnPage : public CSettingsPage
{
public:
    CTarnPage(CWnd* parent, const std::string& name, int resourceId, const CTarnPolicy& policy = CTarnPolicy::Instance())
        : CSettingsPage(parent, name, resourceId, policy)
    {
    }
    // A page whose rows and descriptor are static tables.
    CTarnPage(CWnd* parent, const std::string& name, int resourceId, std::span<const PageRow> rows,
              const PageDescriptor& descriptor, const CTarnPolicy& policy = CTarnPolicy::Instance())
        : CSettingsPage(parent, name, resourceId, policy)
    {
        SetRows(rows);
        SetDescriptor(descriptor);
    }

    // The model family of the page's view: a Tarn fixed camera.
    bool FixedCamera() const;
    // The video standard of the page's view: 0 NTSC (60 Hz), 1 any other (50 Hz).
    int VideoRow() const;
    // The entry of a setting name for the model of the page's view, looked up now: true when the
    // setting is there (no entry, or State other than 0).
    bool Available(const char* setting) const;

    // The Select byte of the row's descriptor in force (a row whose settingOf gives the other
    // descriptor, as the fixed camera's gain: maximum or fixed gain, selects that one's).
    BYTE* SelectByteOf(const PageRow& row) override;
    // The row's caption, else its record's.
    UINT CaptionTextOf(const PageRow& row) const override;

protected:
    // The re-read reads the shown rows with controls (a row without any only words a report line;
    // a row hidden by model is not the model's).
    void ReadFromDevice() override;
    // A setting the model switches off shows a greyed tick, whatever its flag.
    void OnLookup(const PageRow& row) override;
};

// The model family of a page's view, for row rules and choices: a Tarn fixed camera, or a dome.
inline bool TarnFixedCamera(const CSettingsPage& page) { return page.Caps().tarnFixedCamera; }
inline bool TarnDome(const CSettingsPage& page) { return !TarnFixedCamera(page); }
