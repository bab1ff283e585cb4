// The Zephra dome family (device type 1) on the page engine: its setting descriptor and its policy.
// A dome setting has one value (no camera modes). A row names the setting's record
// (binding/zephra/DomeSteps.h), which holds its field of the view's DOME_SETTINGS_STRUCT, its Select
// byte and its steps; an indexed setting (one per alarm input) is taken at the page's index.
//
// The page shows what the settings block holds: no re-read when it is shown (the connection's
// download filled the online block). A change is stored, then written; when the dome refuses it
// the previous value comes back on the page and in the online block, so the page never shows a
// value the dome does not hold.
//
// A row names its setting with:
//     .at = DOME_SETTING(WhiteBalance)   a plain setting
//     .at = DOME_INDEXED(AlarmGoto)      an alarm-input setting, at the page's index
// and a page's rows go through DomeRows, which gives such a row the record's model key (.setting)
// and, where the row names only the caption's control, the record's caption text; a Pair row
// without choices is On (1) / Off (0).
#pragma once

#include "binding/zephra/DomeSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/ConfigImage.h"
#include "session/blocks/DomeSettings.h"

#include <initializer_list>
#include <string>
#include <vector>

struct DomeSetting : PageSetting
{
    const ZephraRecord* record = nullptr;
};

#define DOME_SETTING(Name) (&kRecordSetting<DomeSetting, zephra::Key::Name, &zephra::Record>)
#define DOME_INDEXED(Name) DOME_SETTING(Name)

std::vector<PageRow> DomeRows(const std::initializer_list<PageRow>& rows);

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
