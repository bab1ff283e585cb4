// The Tarn alarm rules' words and texts, one table for the rule page, its report and its tests.
//
// A rule joins up to four input options with up to four output options. Each side is an options
// word of 4-bit slots: slot n (1 to 4) holds the index of an alarm entry (0 to 11) or 15 for
// "None"; the device register behind the word is 16 bits wide, and the upper bits are carried along
// as they stand. The first entries are the device's physical inputs (outputs), the rest the option
// entries whose type says what they are (auxiliary, shot, tracking, ...).
//
// A slot value of 12 to 15 names no entry: it reads "None" and never indexes the entries, whatever
// a dome or a file put there. Counts from the device (AlarmInputOutputNumber) are kept within the
// twelve entries.
#pragma once

#include "pages/engine/PageRow.h"
#include "platform/CString.h"
#include "session/blocks/TarnSettings.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class CSettingsPage;

namespace tarnalarm {

constexpr int kSlots = 4;
// A slot's bits in the word (the slider that shows one is the rule page's).
constexpr PageSlot kSlot{.bits = 4};
constexpr int kEntries = tarn::kAlarmInputs;  // the same twelve on both sides
constexpr int kNone = 15;

// Period codes of an output slot.
constexpr int kPeriodFollow = 0;
constexpr int kPeriodLatched = 15;
constexpr int kPeriodNotApplicable = tarn::kEmptyRulePeriod;  // 16: the output takes no period

// Slot n (1 to 4) of an options word.
int GetOptionSlot(std::int32_t word, int slot);
// The word with slot n set to value (cut to 4 bits); every other bit stays.
std::int32_t SetOptionSlot(std::int32_t word, int slot, int value);
// The option types (an entry's type code) and the string ids that name them: one table for the
// option pages, their reports and the rule page's entry texts. Codes 1 to 7 of an input and 1 to
// 4 of an output are the physical lines, worded by their number.
namespace inputtype {
constexpr int kNoType = 0, kLowPressure = 8, kAuxOn = 9, kAuxOff = 10, kShot = 11, kTracking = 12, kMotion = 13,
              kVideoAnalysis = 14, kHighTemp = 15, kLowTemp = 16;
}
namespace outputtype {
constexpr int kNoType = 0, kRelay = 4, kAuxOn = 5, kAuxOff = 6, kShot = 7, kOsd = 8, kTransmit = 9, kTracking = 10;
// The data of a tracking output.
constexpr int kTrackingOn = 7, kTrackingOff = 8;
}
// The types of a side that are no physical line, in the order the option page's type list offers
// them; a type's offered says what the device needs for it (the PTZ group on a dome, the analytics
// group, a thermal meter, ...).
const std::vector<PageChoice>& InputTypes();
const std::vector<PageChoice>& OutputTypes();
// The string id of a type that is not a physical line; 0 for any other code.
UINT InputTypeTextId(int type);
UINT OutputTypeTextId(int type);
// Whether the page's device serves the analytics group (0x80).
bool ServesAnalytics(const CSettingsPage& page);
// Input option 8 while the dome watches its pressure: its type is low pressure.
bool LowPressureWatched(const CSettingsPage& page);

// Whether a slot value names one of the twelve entries.
inline bool NamesEntry(int value) { return value >= 0 && value < kEntries; }

// What decides the lists of a device: its physical inputs and outputs and how they are worded.
struct Layout
{
    enum class Outputs { Numbered3AndRelay, LumoSingle, Holm };
    int inputs = 7;    // physical inputs; the input option entries start here
    int outputs = 4;   // physical outputs; the output option entries start here
    Outputs outputKind = Outputs::Numbered3AndRelay;
    bool holmAux = false;  // Holm Z41 and Z17 models: their own auxiliary numbers take periods
};

// lumoModel, holmModel: the model predicates of the view (inputs and auxiliary periods);
// deviceType: the view's device type (outputs: 13 Lumo, 17/23/27 Holm).
Layout MakeLayout(bool lumoModel, bool holmModel, int deviceType, std::int32_t alarmInputOutputNumber);
// The same for a page's view and block (the default layout without either).
Layout PageLayout(const CSettingsPage& page);
// The page's settings block (nullptr without one).
TARN_SETTINGS_STRUCT* Block(const CSettingsPage& page);

// "text n": a text of the string table and a number.
CString Numbered(UINT textId, int number);

struct Item
{
    int data;     // the slot value the item stands for
    CString text;
};

// The choices of a list whose texts the page words itself (entry texts, numbers): the texts stay
// in place for the choices that point to them.
struct Choices
{
    std::deque<std::string> texts;
    std::vector<PageChoice> items;
    void Clear() { texts.clear(); items.clear(); }
    void Add(int value, UINT textId, std::optional<int> alsoShows = {})
    {
        items.push_back({.value = value, .textId = textId, .alsoShows = alsoShows});
    }
    // alsoShows: a stored value without an item of its own that shows as this one (PageChoice).
    void Add(int value, const CString& text, std::optional<int> alsoShows = {})
    {
        texts.push_back(text.str());
        items.push_back({.value = value, .text = texts.back().c_str(), .alsoShows = alsoShows});
    }
};

// The scenes the block marks stored, in order (of the first scenes: 64 on a Holm Z41 of type 27),
// as the custom tour's list of available scenes and a shot option's data list show them: each by
// its title without leading blanks, "Scene 7" for an empty one (SceneText).
std::vector<Item> StoredScenes(const TARN_SETTINGS_STRUCT& block, int scenes);
CString SceneText(const TARN_SETTINGS_STRUCT& block, int scene);

// The list items in order, "None" (15) last.
std::vector<Item> InputItems(const TARN_SETTINGS_STRUCT& block, const Layout& layout);
std::vector<Item> OutputItems(const TARN_SETTINGS_STRUCT& block, const Layout& layout);
// The text of any slot value, as the list shows it (the report prints the same).
CString InputText(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value);
CString OutputText(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value);

// Whether the output a slot value names takes a period (none, shot, OSD and transmit take none;
// auxiliary outputs only for some numbers).
bool OutputHasPeriod(const TARN_SETTINGS_STRUCT& block, const Layout& layout, int value);

// The period codes of the list in order (Follow, 1 sec ... 10 min, Latched) and the text of a code
// (16 "Not Applicable"; an unknown code an empty text).
std::vector<int> PeriodCodes();
CString PeriodText(int code);

} // namespace tarnalarm
