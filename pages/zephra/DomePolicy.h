// The Zephra dome family (device type 1) on the page engine: its setting descriptor and its policy.
// A dome setting has one value (no camera modes): a field of the view's DOME_SETTINGS_STRUCT, one
// Select byte numbered as the dome's bulk transfers number it (dome::Element), and the Zephra
// steps UploadDome<Name> / DownloadDome<Name>. An indexed setting (one per alarm input) is an
// array field, its Select byte and its steps taken at the page's index.
//
// The page shows what the settings block holds: no re-read when it is shown (the connection's
// download filled the online block). A change is stored, then written; when the dome refuses it
// the previous value comes back on the page and in the online block, so the page never shows a
// value the dome does not hold.
//
// A row names its setting with:
//     .at = DOME_SETTING(WhiteBalance)   a plain field, Select byte dome::ElWhiteBalance
//     .at = DOME_INDEXED(AlarmGoto)      an alarm-input field, Select byte dome::ElAlarmGoto + index
#pragma once

#include "binding/zephra/DomeSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/ConfigImage.h"
#include "session/blocks/DomeSettings.h"

#include <cstdint>
#include <string>
#include <type_traits>

struct DomeSetting : PageSetting
{
    std::int32_t DOME_SETTINGS_STRUCT::*field = nullptr;
    std::int32_t (DOME_SETTINGS_STRUCT::*indexed)[dome::kAlarmInputs] = nullptr;
    int select = -1;
    bool (CDomeSteps::*up)(int) = nullptr;
    bool (CDomeSteps::*down)(int&) = nullptr;
    bool (CDomeSteps::*indexedUp)(int, int) = nullptr;
    bool (CDomeSteps::*indexedDown)(int, int&) = nullptr;
};

namespace domesetting {
// A plain setting's field is an int32 member; an indexed one's an array member.
template <auto Field, int Select, auto Up, auto Down>
inline const DomeSetting kSetting = [] {
    DomeSetting s;
    if constexpr (std::is_same_v<decltype(Field), std::int32_t DOME_SETTINGS_STRUCT::*>) {
        s.field = Field;
        s.up = Up;
        s.down = Down;
    } else {
        s.indexed = Field;
        s.indexedUp = Up;
        s.indexedDown = Down;
    }
    s.select = Select;
    return s;
}();
} // namespace domesetting

#define DOME_SETTING(Name)                                                                              \
    (&domesetting::kSetting<&DOME_SETTINGS_STRUCT::Name, dome::El##Name, &CDomeSteps::UploadDome##Name, \
                            &CDomeSteps::DownloadDome##Name>)
#define DOME_INDEXED(Name) DOME_SETTING(Name)

class CDomePolicy : public CPagePolicy
{
public:
    // count: how many pages the family of an indexed page has (the alarm inputs); 0 for pages
    // without an index.
    explicit constexpr CDomePolicy(int count = 0) : m_count(count) {}
    // The pages without an index, and the alarm-input pages.
    static const CDomePolicy& Instance();
    static const CDomePolicy& AlarmInputs();

    // The number after the first blank-separated word of the name, minus 1 ("Input 3": 2), kept
    // within 0 and count - 1: a name without a number, or with one out of range, never reaches
    int IndexOfName(const std::string& name) const override { return PageIndexOfName(name, m_count); }
    // An alarm-input setting's entry carries the input's number ("AlarmTrack4" on "Input 4"), as
    // the dome's steps look it up.
    std::string EntryName(const CSettingsPage& page, const PageRow& row) const override;
    std::int32_t* Field(CSettingsPage& page, const PageSetting& setting) const override;
    BYTE* SelectFlag(CSettingsPage& page, const PageSetting& setting) const override;
    bool Upload(CSettingsPage& page, const PageSetting& setting, int value) const override;
    bool Download(CSettingsPage& page, const PageSetting& setting, int& value) const override;
    WriteRule Rule() const override { return WriteRule::StoreThenWriteRestoring; }
    bool RereadsOnShow() const override { return false; }

private:
    int m_count;
};
