// A settings page as a table: one static, read-only row per setting. A row says everything the
// engine needs to bind, show, change, re-read and report the setting; the family's policy
// (PagePolicy.h) turns the row's setting descriptor into the image's field, its Select flag and
// the device steps. Rows are written with designated initialisers, about three lines a row:
//
//     {.setting = "ALCLevel", .caption = {1170, 401}, .kind = PageControl::Slider, .control = 1171,
//      .range = {-15, 15}, .select = 1114, .at = CAMERA_MODE(ALCLevel)},
#pragma once

#include "platform/CString.h"
#include "platform/win/WinDefs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CSettingsPage;

// One choice of a list or of a pair of buttons: the value stored in the image and its text
// (a string id, or a literal text when textId is 0). The same text serves the page and its report.
// A stored value no choice stands for (from a file or another device) shows and prints as its
// number: a list shows it as one more item marked as no choice of the device (among the choices
// in value order, so that both arrow keys leave it), a pair checks neither button, and the value
// stays stored as it is until the user chooses.
struct PageChoice
{
    int value = 0;
    UINT textId = 0;
    const char* text = nullptr;
    // Whether the page offers the choice under its state (its model, a stored value); nullptr:
    // always. The choices not offered are left out of the list and of the report's words alike.
    bool (*offered)(const CSettingsPage& page) = nullptr;
    // A stored value without a choice of its own that the device's factory defaults hold and the
    // report words as this choice (a sensitivity boost of 0 is "Off"): the page shows it as this
    // choice and the report prints this text; the value stays stored until the user chooses, and
    // choosing this choice then stores value.
    std::optional<int> alsoShows{};
};

enum class PageControl
{
    None,    // a setting without a value control of its own (Select box and report only)
    Slider,  // slider with edit box: the value is the position
    List,    // list: position p stands for choices[p].value
    Pair,    // two buttons: control stands for choices[0], control2 for choices[1]
    Command, // a push button that sends a command (the row's command): no value, Select box or line
    Reading, // a read-only box with a value the device reports (the row's reading): no Select box or line
};

// What the push button of a Command row does: a command to the device (a correction, a one-shot
// stroke), sent by the page as it makes a change (not while the worker transfers). The row has no
// value, no Select box, no re-read and no report line; its rules show and enable the button.
struct PageCommand
{
    UINT text = 0;                                // the button's text
    void (*send)(CSettingsPage& page) = nullptr;  // what a click does
    bool busyWatched = false;                     // disabled while the worker transfers
    bool pageColoured = false;                    // drawn in the page's colour, not the buttons'
    // A command that asks first (a restore, a measurement that overwrites a setting): the click asks
    // this question (Yes/No; 0: none) with this tag on its answer, and only Yes sends. Asking is no
    // change: the click alone neither marks the configuration modified nor waits for the worker.
    UINT question = 0;
    int questionTag = 0;
    // A question command that needs a connected device: without one the click shows this notice
    // instead of the question (0: it asks whatever the connection).
    UINT offlineNotice = 0;
};

// What a Reading row shows: a value the device reports and the page only shows (the shutter time in
// use, the source the camera has detected). The engine reads it after the settings of every re-read
// and at every tick of the live poll, and shows its text whenever the page is laid out; the row
// stores no setting and has no Select box and no report line.
struct PageReading
{
    void (*read)(CSettingsPage& page) = nullptr;             // a failed read keeps the value held before
    CString (*text)(const CSettingsPage& page) = nullptr;    // the box's text
};

// How the report words a value.
enum class ReportAs
{
    Number,   // "%r$t%d$n"
    Choice,   // "%r$t%r$n" (or "%r$t%s$n" for a literal text): the choice that stands for the value,
              // "%r$t%d$n" for a value no choice stands for
    Custom,   // the row's reportTextId ("%r$t%r$n") or reportText ("%r$t%s$n")
    Nothing,  // no report line
};

// The base of every family's setting descriptor (where the setting lives in the image, its Select
// flag, its device steps). Only the family's policy looks inside.
struct PageSetting
{
};

// The setting descriptor of a family whose descriptors name a record of its binding (a Setting with
// a `record` member): one object per key, made at compile time (so rows made before main may read
// it), that a family's macro points to:
//     #define CALYX_MODE(Name) (&kRecordSetting<CalyxSetting, calyx::Key::Name, &calyx::Record>)
template <class Setting, auto Key, auto RecordOf>
inline constexpr Setting kRecordSetting = [] {
    Setting s;
    s.record = &RecordOf(Key);
    return s;
}();

struct PageCaption
{
    UINT control = 0;
    UINT text = 0;
};

// A condition on the values the page holds, for a row's shown-when, enabled-when and reported-when
// fields (and a descriptor's reported-when and headed-when). Empty (no test, no setting): always
// true. A test: its answer. Else: the stored value of the page's row named setting is one of values
// (with negate: is none of them); a setting no row of the page names never holds.
struct PageRule
{
    const char* setting = nullptr;
    std::vector<int> values{};
    bool negate = false;
    bool (*test)(const CSettingsPage& page) = nullptr;

    bool Empty() const { return !test && !setting; }
};

// A text the device holds as code-page bytes in a fixed field (a camera's ID, a mode's name, an
// alarm text), edited in its row's box (the row's control); TextRow.cpp does the rest once.
struct PageTextField
{
    char* bytes = nullptr;  // nullptr: the page's view has none
    std::size_t size = 0;
};
struct PageText
{
    // The field of an item (the area set's chosen area; 0 on a page without one).
    PageTextField (*field)(CSettingsPage& page, int item) = nullptr;
    int length = 0;  // the characters (bytes) the device takes; the box takes no more
    char pad = ' ';  // fills a shorter text up to length ('\0': zeros)
    // The characters the box takes, while patternWhen holds (nullptr: any the code page has).
    const char* pattern = nullptr;
    PageRule patternWhen{};
    // The device steps: the text padded to length and terminated; a read into buffer (the field's
    // text beforehand, which a step the model switches off leaves) of at most size bytes.
    bool (*upload)(CSettingsPage& page, int item, const char* text) = nullptr;
    bool (*download)(CSettingsPage& page, int item, char* buffer, int size) = nullptr;
    bool trimsShown = false;  // the box shows the text without its trailing blanks
};

// How the report's section of a page begins. Each kind reproduces one shape the pages print
// ("columns": "$K(2)" when the page opens columns; "group": the group heading, "title": the page
// heading; stops: the context's tab stops):
enum class ReportHead
{
    // [columns] [group tab stops, group heading, setting stops] title, setting stops, detail stops
    // (no group part for a page without a group).
    Standard,
    // Standard, the group heading on a line of its own (the first page of a folder).
    GroupLine,
    // [columns] setting stops, title, setting stops, detail stops.
    StopsFirst,
    // [columns] title, detail stops: a later page of a folder (its tail closes the details).
    TitleOnly,
    // [columns] group tab stops, the title as a group heading on a line of its own, setting stops:
    // a top-level page whose title is its group's.
    GroupOnly,
    // [group heading on a line of its own, setting stops] [columns] title, detail stops.
    GroupThenColumns,
    // group tab stops, [on the page of index 0: the group heading on a line of its own] setting
    // stops, [columns] title, detail stops: one page per item, the first opens the group.
    FirstOpensGroup,
    // [columns] [on index 0: setting stops, the group as a bold page heading] detail stops, title,
    // the item's own tab stops: one page per item of a folder of items.
    FolderItem,
    // FolderItem with the group tab stops before the folder's heading instead of the setting stops.
    FolderItemGroupStops,
};

// How the report's section of a page ends.
enum class ReportTail
{
    Standard,      // setting stops [$k when the page closes columns]
    DetailClosed,  // $k, setting stops [$k when the page closes columns]
    CloseOnly,     // $k
    None,          // nothing
};

// What is constant about a page: its report section's heading, group and shape. A page gives it
// in its constructor (SetDescriptor, a static const in its .cpp) beside its rows; a page without
// one reports by its own hooks (ReportTitle, ReportGroup, ...).
struct PageDescriptor
{
    UINT title = 0;  // the page heading (string id)
    UINT group = 0;  // the group heading the page opens (0: none)
    bool opensColumns = true;
    bool closesColumns = false;
    ReportHead head = ReportHead::Standard;
    ReportTail tail = ReportTail::Standard;
    // A heading worded by the page's state (its index, its mode) instead of a string id; the
    // engine escapes it. A group text counts as a group.
    CString (*titleText)(const CSettingsPage& page) = nullptr;
    CString (*groupText)(const CSettingsPage& page) = nullptr;
    // Whether the page has a section under the values it holds; without one it prints only the
    // columns' opening ("$K(2)", when it opens columns and unreportedOpensColumns) and nothing else.
    PageRule reportedWhen{};
    bool unreportedOpensColumns = true;
    // Whether the section has its head (false: the lines and the tail only).
    PageRule headedWhen{};
    // Rows hidden by a rule leave their place empty (a page of side-by-side rows); by default the
    // rows below move up into it.
    bool keepsPlaces = false;
    // A "Select" heading of the template besides item 1179 (0: none); bound and shown as that one.
    UINT selectCaption = 0;
    // The value controls of the rows in the order a re-read reads the device (empty: every row, in
    // the table's order); a row that does not apply is skipped.
    std::vector<UINT> readOrder{};
    // Every row's report line whatever the model's table says (no line rule).
    bool linesWithoutRule = false;
    // Controls of the template the page never shows (hidden whenever the page is laid out).
    std::vector<UINT> unusedControls{};
};

// A value held in some bits of its field's word (the 4-bit slots of an options word): slot n
// (1-based) is bits n*bits-bits up to n*bits-1; the slot a row shows is its slider's position.
struct PageSlot
{
    UINT slider = 0;  // 0: the row's value is the whole word
    int bits = 0;

    int Of(std::int32_t word, int n) const { return int((std::uint32_t(word) >> shift(n)) & mask()); }
    // The word with slot n set to value (cut to the slot's bits); every other bit stays.
    std::int32_t With(std::int32_t word, int n, int value) const
    {
        const std::uint32_t m = mask() << shift(n);
        return std::int32_t((std::uint32_t(word) & ~m) | ((std::uint32_t(value) << shift(n)) & m));
    }

private:
    unsigned shift(int n) const { return unsigned(bits * (n - 1)); }
    std::uint32_t mask() const { return (1u << unsigned(bits)) - 1u; }
};

struct PageRange
{
    int minimum = 0;
    int maximum = 0;
};

struct PageRow
{
    // Model-table name (the configuration entry's key); nullptr: the policy's entry name (a family
    // whose descriptors are setting records gives the record's key), else no lookup, always available.
    const char* setting = nullptr;
    PageCaption caption{};
    PageControl kind = PageControl::None;
    UINT control = 0;
    UINT control2 = 0;
    PageRange range{};
    std::vector<PageChoice> choices{};
    // The Select box.
    UINT select = 0;
    // The family's descriptor: field, Select flag, upload and download step. nullptr: the setting
    // is neither stored nor written by the engine (a page hook does it).
    const PageSetting* at = nullptr;
    // The report line: how the value is worded and the caption (0: the caption's text).
    ReportAs report = ReportAs::Number;
    UINT reportCaption = 0;
    int (*reportTextId)(CSettingsPage& page, int value) = nullptr;
    CString (*reportText)(CSettingsPage& page, int value) = nullptr;
    // A slider or list whose positions stand for other values (phases, sparse codes): the value of
    // a position and the position that shows a value (-1: none; a list then shows the value as its
    // extra item). Unset: the position is the value (a list: the choice that stands for it). A
    // list's position p is always choices[p], on the page and in the report.
    int (*valueOfPosition)(const CSettingsPage& page, int position) = nullptr;
    int (*positionOfValue)(const CSettingsPage& page, int value) = nullptr;
    // A slider whose box shows another number than its position (a threshold in IRE, seconds):
    // the number at each position of its range; the box then takes no typing.
    int (*boxNumber)(const CSettingsPage& page, int position) = nullptr;
    // Further controls of the setting's group (enabled, shown and hidden with it).
    std::vector<UINT> extras{};
    // Behaviour by the values the page holds, evaluated whenever the page is laid out and after
    // every change. A row not shown has its controls hidden and leaves no gap: the rows below
    // move up. A row not enabled is disabled; a setting the model switches off (State 0) stays
    // disabled whatever its rule says. A row not reported writes no report line.
    PageRule shownWhen{};
    PageRule enabledWhen{};
    PageRule reportedWhen{};
    // enabledWhen takes the value controls alone: the Select box stays as the lookup left it.
    bool enablesValueOnly = false;
    // The value control of another row of the page whose place this row takes: exactly one of the
    // two is shown, this one when its shownWhen holds, else the other; this row's controls stand
    // where the other's do (caption on caption, control on control, Select box on Select box).
    UINT sharesPlaceWith = 0;
    // Hidden by its shownWhen, the row leaves its place empty and the rows below stay where they
    // are: a place other controls of the page take then (a key pad shown where the row is not).
    bool keepsPlace = false;
    // The value control of another row whose place this row takes while that row is not shown
    // (both may show: then each stands at its own place). Each control of this row stands at the
    // top-left of its counterpart, keeping its own size (caption on caption, value on value,
    // Select box on Select box; a second button beside the first); a row without a value control
    // puts its first further control on the other's value control (a button where a list is).
    UINT standsInFor = 0;
    // Whether the row stands in at all (empty: whenever the other row is not shown; a rule that
    // tells a row hidden for now from one that is not there).
    PageRule standsInWhen{};
    // Whether the row belongs to the page for this device (empty: always). A row that does not has
    // its controls hidden, no Select box, no re-read and no report line (as RowApplies says).
    PageRule appliesWhen{};
    // A slider set by dragging alone under a rule (empty: never): its number box shows the value but
    // takes no typing.
    PageRule dragOnlyWhen{};
    // A slider shown without its number box under a rule (empty: never): the slider alone.
    PageRule sliderOnlyWhen{};
    // An online change the device took re-reads the page (the device answers it with other values).
    bool rereadsOnChange = false;
    // The bytes of the Select flag: 4 for a 32-bit word, read and written whole.
    int selectWidth = 1;
    // The model entry whose line rule the report line follows (nullptr: the row's own entry).
    const char* reportEntry = nullptr;
    // The setting the row's value stands for under the page's values (one control for several
    // settings): its field and steps; nullptr: none, the control shows as it is and a change is
    // neither stored nor written. Unset: at. The Select box stays at's.
    const PageSetting* (*settingOf)(const CSettingsPage& page) = nullptr;
    // Further settings whose Select flags the row's box sets with its own (one box for several).
    std::vector<const PageSetting*> selectsAlso{};
    // The Select box is the flag of the setting the row stands for now (settingOf; at's when none),
    // shown again, as its lookup shows it, whenever the page is laid out.
    bool selectFollowsSetting = false;
    // The choices by the page's device (a model's own list, the speeds of a video standard);
    // unset: choices.
    const std::vector<PageChoice>& (*choicesOf)(const CSettingsPage& page) = nullptr;
    // A slider's range by the page's device or values (a model that reaches further, the range of
    // the setting the slider stands for now), set again whenever the value is shown; unset: range.
    PageRange (*rangeOf)(const CSettingsPage& page) = nullptr;
    // The row's value is a slot of its field's word, chosen by a slider of the page: the row shows
    // that slot's bits, and a change sets them alone and stores and writes the whole word.
    PageSlot slot{};
    // A list whose items carry their choices' values (a notification's value is the value, not
    // the position, and is taken as it comes): values tell items apart, so texts may repeat.
    bool valuesAsItemData = false;
    // A Command row's button.
    PageCommand command{};
    // A Reading row's value.
    PageReading reading{};
    // A text row's text (kind None, its box the control): bound, shown, stored, written, re-read and
    // reported by the engine.
    PageText text{};
};
