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
// A row names its setting with .at = DOME_SETTING(WhiteBalance) (an alarm-input setting is taken at
// the page's index), and a page's rows go through DomeRows, which gives such a row the record's
// model key (.setting) and, where the row names only the caption's control, the record's caption
// text; a Pair row without choices is On (1) / Off (0). The templates name a setting's controls
// alike (IDC_ZEPHRA_<Id>_CAPTION, the value control IDC_ZEPHRA_<Id> or the pair _ON and _OFF, the
// Select box _SELECT); a row of such controls is written
//     DOME_LIST(SYNC, SyncMode, {0, IDS_LINE_LOCK_3}, {1, IDS_INTERNAL_2})   its choices
//     DOME_PAIR(GAIN, GainControl[, further fields])                        On / Off
//     DOME_SLIDER(SHARPNESS, Sharpness, 1, 16[, further fields])            its range
// where a list or pair reports the words of its choice.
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
#define DOME_LIST(Id, Name, ...)                                                                          \
    {.caption = {IDC_ZEPHRA_##Id##_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_##Id,        \
     .choices = {__VA_ARGS__}, .select = IDC_ZEPHRA_##Id##_SELECT, .at = DOME_SETTING(Name),               \
     .report = ReportAs::Choice}
#define DOME_PAIR(Id, Name, ...)                                                                          \
    {.caption = {IDC_ZEPHRA_##Id##_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_##Id##_ON,   \
     .control2 = IDC_ZEPHRA_##Id##_OFF, .select = IDC_ZEPHRA_##Id##_SELECT, .at = DOME_SETTING(Name),      \
     .report = ReportAs::Choice __VA_OPT__(, ) __VA_ARGS__}
#define DOME_SLIDER(Id, Name, minimum, maximum, ...)                                                      \
    {.caption = {IDC_ZEPHRA_##Id##_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_##Id,      \
     .range = {minimum, maximum}, .select = IDC_ZEPHRA_##Id##_SELECT,                                      \
     .at = DOME_SETTING(Name) __VA_OPT__(, ) __VA_ARGS__}

std::vector<PageRow> DomeRows(const std::initializer_list<PageRow>& rows);

// Stored, then written; a value the dome refuses comes back (see above). count: how many pages the
// family of an indexed page has (the alarm inputs), the page's index from its name's number; 0 for
// pages without an index.
class CDomePolicy : public CFamilyPolicy<DomeSetting>
{
public:
    explicit constexpr CDomePolicy(int count = 0)
        : CFamilyPolicy({.rule = WriteRule::StoreThenWriteRestoring, .count = count})
    {
    }
    // The pages without an index, and the alarm-input pages.
    static const CDomePolicy& Instance();
    static const CDomePolicy& AlarmInputs();

    // An alarm-input setting's entry carries the input's number ("AlarmTrack4" on "Input 4"), as
    // the dome's steps look it up.
    std::string EntryName(const CSettingsPage& page, const PageRow& row) const override;

protected:
    std::int32_t* FieldOf(CSettingsPage& page, const DomeSetting& setting) const override;
    BYTE* SelectFlagOf(CSettingsPage& page, const DomeSetting& setting) const override;
    bool UploadOf(CSettingsPage& page, const DomeSetting& setting, int value) const override;
    bool DownloadOf(CSettingsPage& page, const DomeSetting& setting, int& value) const override;
};
