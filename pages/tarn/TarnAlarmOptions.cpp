/*
 * Turns a device's stored alarm option entries into the types, list items and texts that pages and
 * reports show. PageLayout works out through MakeLayout how many leading entries are physical
 * lines; the text and list functions take that layout along with the settings block, so an index
 * below the count is worded as a line and a later one by its entry's type code. InputText and
 * InputItems share one wording helper, as do OutputText and OutputItems, which keeps a list and a
 * report in step. The type tables pair each code with a string id and, where needed, a condition
 * on the page's device. Nothing here writes to the settings block, but asking for the video
 * analysis type can refresh the board versions kept in the configuration image.
 */
#include "pages/tarn/TarnAlarmOptions.h"

#include "binding/tarn/TarnComponents.h"
#include "pages/engine/SettingsPage.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tarnalarm {

namespace {
using outputtype::kTrackingOff;
using outputtype::kTrackingOn;

constexpr int kGroupPtz = 0x60, kGroupAnalytics = 0x80;
constexpr int kLowPressureAlarm = 3;  // LowPressure: the dome watches its pressure
// Options are indexed from 0, so 7 is input option 8.
constexpr int kLowPressureOption = 7;

// A page without a view serves no group. The page's online state goes into the question, so the
// answer can differ between online and offline.
bool serves(const CSettingsPage& page, int group)
{
    return page.View() && page.View()->IsServerAvailable(group, page.Online());
}
bool ptzDome(const CSettingsPage& page) { return serves(page, kGroupPtz) && !page.Caps().tarnFixedCamera; }
bool trackingDome(const CSettingsPage& page) { return serves(page, kGroupAnalytics) && ptzDome(page); }
bool thermalMeter(const CSettingsPage& page)
{
    return page.View() && page.Caps().holmZ17 && page.Caps().holmZ17ThermalKind == 1;
}
// The camera board of a B, mid or I series dome with video analysis (its versions are read once,
// online, when the board kind says they can be).
bool videoAnalysis(const CSettingsPage& page)
{
    IPageSession* s = page.View();
    const ModelCapabilities& caps = page.Caps();
    if (!s || caps.tarnFixedCamera || !(caps.tarnBSeries || caps.tarnMidSeries || caps.tarnISeries))
        return false;
    CConfigImage& image = page.Image();
    // The refresh has to come before both versions are parsed below. It runs only while the first
    // version still holds the "no version" mark, so later calls use what the image keeps.
    if (s->GetTarnBoardKind() == 2 && image.m_tarnBoardVersion[0] == CTarnComponents::kNoVersion && page.Online())
        CTarnComponents(image).RefreshTarnBoardVersions();
    // Without its dots the second version compares as one number: "1.10.0002" becomes 1100002 and
    // passes, "1.10.0001" becomes 1100001 and does not. The result depends on how many digits each
    // part has. Of the first version only the two leading characters count, so "04" and "4." both
    // give 4 and pass. Text without leading digits parses as 0 and fails.
    std::string second = image.m_tarnBoardVersion[1].str();
    std::erase(second, '.');
    const long long a = std::strtoll(second.c_str(), nullptr, 10);
    const long long b = std::strtoll(image.m_tarnBoardVersion[0].str().substr(0, 2).c_str(), nullptr, 10);
    return a > 1100001 && b > 3;
}

// A condition decides only whether a type is offered. Text lookups ignore it, so a stored type
// that the present device does not offer still gets its name.
const std::vector<PageChoice> kInputTypes = {
    {inputtype::kAuxOn, IDS_AUX_ON_2}, {inputtype::kAuxOff, IDS_AUX_OFF_2},
    {inputtype::kShot, IDS_SHOT_3, nullptr, ptzDome},
    {inputtype::kTracking, IDS_TRACKING, nullptr, trackingDome},
    {inputtype::kMotion, IDS_MOTION_DETECTION_2, nullptr, ServesAnalytics},
    {inputtype::kLowPressure, IDS_LOW_PRESSURE, nullptr, LowPressureWatched},
    {inputtype::kVideoAnalysis, IDS_OCULO_STIRRA, nullptr, videoAnalysis},
    {inputtype::kHighTemp, IDS_HIGH_TEMP_THERMAL_METER, nullptr, thermalMeter},
    {inputtype::kLowTemp, IDS_LOW_TEMP_THERMAL_METER, nullptr, thermalMeter}};
const std::vector<PageChoice> kOutputTypes = {
    {outputtype::kAuxOn, IDS_AUX_ON_2}, {outputtype::kAuxOff, IDS_AUX_OFF_2},
    {outputtype::kShot, IDS_SHOT_3, nullptr, ptzDome}, {outputtype::kOsd, IDS_OSD_4},
    {outputtype::kTransmit, IDS_TRANSMIT_2}, {outputtype::kTracking, IDS_TRACKING, nullptr, trackingDome}};

// Type 0 and the codes of physical lines are not in the tables and give 0, which callers take as
// "no text of its own".
UINT textOf(const std::vector<PageChoice>& types, int type)
{
    const auto t = std::find_if(types.begin(), types.end(), [type](const PageChoice& c) { return c.value == type; });
    return t != types.end() ? t->textId : 0;
}

// "Shot 3"; a shot entry without a shot number reads "Shot None".
CString shot(int data)
{
    if (data == 0)
        return LoadStringById(IDS_SHOT_3) + " " + LoadStringById(IDS_NONE_2);
    return Numbered(IDS_SHOT_3, data);
}

// A count byte can be as high as 255; cutting it to the twelve entries keeps loops and lookups
// that run up to the count inside the arrays.
int clampCount(int n) { return std::clamp(n, 0, kEntries); }
} // namespace

CString Numbered(UINT textId, int number)
{
    CString s;
    // Format takes variable arguments, so the text is passed as a plain C string; the temporary
    // behind it lives until the statement ends.
    s.Format("%s %d", LoadStringById(textId).c_str(), number);
    return s;
}

// The tables live as long as the program, so a caller may keep the reference.
const std::vector<PageChoice>& InputTypes() { return kInputTypes; }
const std::vector<PageChoice>& OutputTypes() { return kOutputTypes; }
UINT InputTypeTextId(int type) { return textOf(kInputTypes, type); }
UINT OutputTypeTextId(int type) { return textOf(kOutputTypes, type); }

bool ServesAnalytics(const CSettingsPage& page) { return serves(page, kGroupAnalytics); }

bool LowPressureWatched(const CSettingsPage& page)
{
    // Block gives null without a settings area, so the pointer is tested before the field is read.
    const TARN_SETTINGS_STRUCT* b = Block(page);
    return page.Index() == kLowPressureOption && b && b->LowPressure == kLowPressureAlarm;
}

int GetOptionSlot(std::int32_t word, int slot)
{
    // Eight slots of 4 bits fill the 32-bit word. A slot number outside 1 to 8 reads as "None",
    // and writing to one leaves the word unchanged.
    return slot < 1 || slot > 8 ? kNone : kSlot.Of(word, slot);
}

std::int32_t SetOptionSlot(std::int32_t word, int slot, int value)
{
    return slot < 1 || slot > 8 ? word : kSlot.With(word, slot, value);
}

// Inputs follow the model flags and outputs the device type, independently of each other; what
// neither decides keeps the defaults of 7 inputs and 4 outputs. The number packs inputs in bits 8
// to 15 and outputs in bits 0 to 7: 0x0704 on a Holm model of type 17 gives 7 inputs and 4
// outputs. The Lumo flag wins if both flags are set.
Layout MakeLayout(bool lumoModel, bool holmModel, int deviceType, std::int32_t alarmInputOutputNumber)
{
    Layout l;
    if (lumoModel)
        l.inputs = 2;
    else if (holmModel)
        l.inputs = clampCount((alarmInputOutputNumber >> 8) & 0xFF);
    if (deviceType == 13) {
        l.outputs = 1;
        l.outputKind = Layout::Outputs::LumoSingle;
    } else if (deviceType == 17 || deviceType == 23 || deviceType == 27) {
        l.outputs = clampCount(alarmInputOutputNumber & 0xFF);
        l.outputKind = Layout::Outputs::Holm;
    }
    l.holmAux = holmModel;
    return l;
}

Layout PageLayout(const CSettingsPage& page)
{
    if (!page.View() || !page.SettingsArea())
        return Layout{};
    const ModelCapabilities& caps = page.Caps();
    return MakeLayout(caps.tarnLumo, caps.holmZ41 || caps.holmZ17, page.DeviceType(),
                      page.SettingsArea()->Tarn.AlarmInputOutputNumber);
}

TARN_SETTINGS_STRUCT* Block(const CSettingsPage& page)
{
    return page.SettingsArea() ? &page.SettingsArea()->Tarn : nullptr;
}


namespace {
// The text of an input option entry by its type; empty for type 0 (no item).
CString inputEntryText(const TARN_SETTINGS_STRUCT& b, int i)
{
    // The index is not checked here; callers pass only 0 to 11.
    const int data = b.InputAlarmData[i];
    switch (b.InputAlarmType[i]) {
    case 0: return CString();
    case inputtype::kAuxOn: case inputtype::kAuxOff: return Numbered(InputTypeTextId(b.InputAlarmType[i]), data);
    case inputtype::kShot: return shot(data);
    default:
        // A type missing from the table, such as a physical line's code in an entry past the
        // layout's inputs, falls back to the option's number: index 7 is worded with 8.
        if (const UINT text = InputTypeTextId(b.InputAlarmType[i]))
            return LoadStringById(text);
        return Numbered(IDS_INPUT_OPTION, i + 1);
    }
}

CString outputEntryText(const TARN_SETTINGS_STRUCT& b, int i)
{
    const int data = b.OutputAlarmData[i];
    switch (b.OutputAlarmType[i]) {
    case 0: return CString();
    case outputtype::kAuxOn: case outputtype::kAuxOff: return Numbered(OutputTypeTextId(b.OutputAlarmType[i]), data);
    case outputtype::kShot: return shot(data);
    case outputtype::kOsd: case outputtype::kTransmit: return LoadStringById(OutputTypeTextId(b.OutputAlarmType[i]));
    case outputtype::kTracking:
        // A direction other than on or off leaves the bare word.
        if (data == kTrackingOn || data == kTrackingOff)
            return LoadStringById(IDS_TRACKING) + " " + LoadStringById(data == kTrackingOn ? IDS_ON : IDS_OFF);
        return LoadStringById(IDS_TRACKING);
    default: return Numbered(IDS_OUTPUT_OPTION, i + 1);
    }
}

CString physicalOutputText(const Layout& l, int k)
{
    switch (l.outputKind) {
    case Layout::Outputs::LumoSingle: return LoadStringById(IDS_ALARM_OUTPUT);
    case Layout::Outputs::Holm: return Numbered(IDS_ALARM_OUTPUT, k + 1);
    // The default layout's four outputs are numbered 1 to 3, with the relay as the fourth.
    case Layout::Outputs::Numbered3AndRelay: return k == 3 ? LoadStringById(IDS_ALARM_RELAY) : Numbered(IDS_ALARM_OUTPUT, k + 1);
    }
    return CString();
}
} // namespace

CString SceneText(const TARN_SETTINGS_STRUCT& block, int scene)
{
    // Scenes count from 1 and the array from 0. A number out of range skips the array and is
    // worded by its number.
    if (scene >= 1 && scene <= tarn::kScenes) {
        std::string title = devicetext::Show(block.SceneTitle[scene - 1]).str();
        // For a title of blanks only, the search returns npos; limiting it to the length erases
        // the whole title, so the numbered text is used.
        title.erase(0, std::min(title.find_first_not_of(' '), title.size()));
        if (!title.empty())
            return CString(title.c_str());
    }
    return Numbered(IDS_SCENE, scene);
}

std::vector<Item> StoredScenes(const TARN_SETTINGS_STRUCT& block, int scenes)
{
    std::vector<Item> items;
    // The smaller bound keeps the loop inside the block's scenes, and a count of 0 or less gives
    // an empty list.
    for (int i = 0; i < std::min(scenes, tarn::kScenes); ++i)
        if (block.SceneStored[i] != 0)
            items.push_back({i + 1, SceneText(block, i + 1)});
    return items;
}

CString InputText(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value)
{
    // This test must come first: it keeps values such as 12 or 15 from being used as an index
    // below.
    if (!NamesEntry(value))
        return LoadStringById(IDS_NONE_2);
    if (value < layout.inputs)
        return Numbered(IDS_ALARM_INPUT, value + 1);
    const CString text = inputEntryText(block, value);
    // An entry without a type has no item of its own; a slot that holds it still says which.
    return text.IsEmpty() ? Numbered(IDS_INPUT_OPTION, value + 1) : text;
}

CString OutputText(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value)
{
    if (!NamesEntry(value))
        return LoadStringById(IDS_NONE_2);
    if (value < layout.outputs)
        return physicalOutputText(layout, value);
    const CString text = outputEntryText(block, value);
    return text.IsEmpty() ? Numbered(IDS_OUTPUT_OPTION, value + 1) : text;
}

std::vector<Item> InputItems(const TARN_SETTINGS_STRUCT& block, const Layout& layout)
{
    std::vector<Item> items;
    for (int i = 0; i < layout.inputs; ++i)
        items.push_back({i, Numbered(IDS_ALARM_INPUT, i + 1)});
    // Entries without a type are skipped, so item positions and slot values can differ; the value
    // to store is the item's data, not its position.
    for (int i = layout.inputs; i < kEntries; ++i)
        if (CString text = inputEntryText(block, i); !text.IsEmpty())
            items.push_back({i, text});
    items.push_back({kNone, LoadStringById(IDS_NONE_2)});
    return items;
}

std::vector<Item> OutputItems(const TARN_SETTINGS_STRUCT& block, const Layout& layout)
{
    std::vector<Item> items;
    for (int k = 0; k < layout.outputs; ++k)
        items.push_back({k, physicalOutputText(layout, k)});
    for (int i = layout.outputs; i < kEntries; ++i)
        if (CString text = outputEntryText(block, i); !text.IsEmpty())
            items.push_back({i, text});
    items.push_back({kNone, LoadStringById(IDS_NONE_2)});
    return items;
}

// The stored type decides first, and for auxiliary outputs the number in the entry's data too.
// Auxiliary 78 switched on takes a period except on a Holm layout, 54 only on one.
bool OutputHasPeriod(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value)
{
    if (!NamesEntry(value))
        return false;
    const int type = block.OutputAlarmType[value];
    const int aux = block.OutputAlarmData[value];
    auto oneOf = [aux](std::initializer_list<int> numbers) {
        return std::find(numbers.begin(), numbers.end(), aux) != numbers.end();
    };
    switch (type) {
    case 0: case 7: case 8: case 9: return false;
    case 5:
        // Auxiliary outputs that the dome runs for a time.
        return layout.holmAux ? oneOf({1, 2, 7, 8, 50, 51, 52, 53, 54, 67})
                              : oneOf({1, 2, 7, 8, 50, 51, 52, 53, 78, 86, 87});
    case 6: return oneOf({86, 87});
    // This covers the physical line codes 1 to 4 and tracking, as well as unknown codes.
    default: return true;
    }
}

std::vector<int> PeriodCodes()
{
    std::vector<int> codes;
    // Codes 0 to 15 are listed. Code 16, "Not Applicable", has a text but is no choice in the
    // list.
    for (int c = kPeriodFollow; c <= kPeriodLatched; ++c)
        codes.push_back(c);
    return codes;
}

CString PeriodText(int code)
{
    static constexpr int kSeconds[] = {1, 2, 3, 4, 5, 10, 15, 30};  // codes 1 to 8
    static constexpr int kMinutes[] = {1, 2, 3, 4, 5, 10};          // codes 9 to 14
    if (code == kPeriodFollow)
        return LoadStringById(IDS_FOLLOW);
    if (code == kPeriodLatched)
        return LoadStringById(IDS_LATCHED);
    if (code == kPeriodNotApplicable)
        return LoadStringById(IDS_NOT_APPLICABLE);
    CString s;
    // Each table starts at its own first code: 7 reads kSeconds[6], 15 seconds, and 12 reads
    // kMinutes[3], 4 minutes.
    if (code >= 1 && code <= 8)
        s.Format("%d %s", kSeconds[code - 1], LoadStringById(IDS_SEC).c_str());
    else if (code >= 9 && code <= 14)
        s.Format("%d %s", kMinutes[code - 9], LoadStringById(IDS_MIN).c_str());
    return s;
}

} // namespace tarnalarm
