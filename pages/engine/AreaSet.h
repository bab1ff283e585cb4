// The area set of a page that edits one area of several at a time (the motion detection areas of a
// camera mode, the privacy masks): a list that chooses the area by its number, the chosen area's
// rectangle shown as text (the camera edits it in its own menu, through the page's key pad), a
// live level bar with its poll and Reset, Select boxes that stand for every area, and the report's
// table of the areas. A page gives it in its constructor (UseAreaSet, a static const of its .cpp);
// the rows and the page's hooks do what its family does differently.
#pragma once

#include "pages/engine/PageRow.h"

#include <cstdint>
#include <vector>

// One Select flag in the page's Select block: its place and its width (4 for a 32-bit word, read
// and written whole); a place below 0: none.
struct AreaFlag
{
    int position = -1;
    int width = 1;
};

// A Select box of the area set: the flag it stands for on each area. A tick (offline: the Select
// column is the offline configuration's) sets the flag of every area of the set, or of the chosen
// one only.
struct AreaBox
{
    UINT box = 0;
    AreaFlag (*flag)(const CSettingsPage& page, int area) = nullptr;
    bool everyArea = true;
};

// A group of three controls (caption, value or text, Select box; 0: none).
struct AreaGroup
{
    UINT caption = 0, value = 0, box = 0;
};

struct AreaSet
{
    // ---- The choice ---------------------------------------------------------------------------
    // The list that chooses the area ("1" to the count; 0: none, the first area) and its caption.
    PageCaption caption{};
    UINT list = 0;
    // The number of areas, or by the page's model (countOf).
    int count = 4;
    int (*countOf)(const CSettingsPage& page) = nullptr;
    // Whether the list can be changed (empty: always).
    PageRule listEnabledWhen{};
    // Where the chosen area is kept: the engine's own (kept while the page object lives), the
    // page's index (byIndex: a family whose area settings follow the index), or the page's own
    // (chosen and choose: a stored field).
    bool byIndex = false;
    int (*chosen)(const CSettingsPage& page) = nullptr;
    void (*choose)(CSettingsPage& page, int area) = nullptr;
    // After a choice: the page's own reads of the new area (false: one failed, the page is read
    // again). Then the camera's menu is left (it edits the area it was opened for: leaveMenu, else
    // the engine's key pad) and the page shows the area, or re-reads itself under reloadsWhen.
    bool (*afterChoice)(CSettingsPage& page) = nullptr;
    void (*leaveMenu)(CSettingsPage& page) = nullptr;
    PageRule reloadsWhen{};

    // ---- The rectangle -------------------------------------------------------------------------
    // The chosen area's rectangle (left, top, right, bottom; nullptr: none) as "(l,t) - (r,b)" in
    // the group's text, and a second one (the further corners of an outline) in text2. With
    // textIsLabel the text is a label in the pages' own look (bound by the engine).
    AreaGroup group{};
    bool textIsLabel = false;
    UINT text2 = 0;
    const std::int32_t* (*rect)(CSettingsPage& page, int area) = nullptr;
    const std::int32_t* (*rect2)(CSettingsPage& page, int area) = nullptr;
    // Offline the group stands in the key pad's room: shift pixels (or shiftOf's, or with
    // pitchFrom the anchor caption's distance below that control: the next row at the rows' own
    // pitch) below the anchor group (caption below caption, text below the value control, widen
    // pixels wider, with textBeforeBox ending before the anchor's box; the box below the anchor's
    // box, or with boxBesideText its own box on the text's line in its own size), text2
    // secondShift below the anchor's value. Placed once a window, before the rows are first laid
    // out, so a group that is a row stacks with the rows; the text then keeps its distance to the
    // group's caption as the anchor's value keeps it to the anchor's caption.
    AreaGroup anchor{};
    int shift = 0;
    int (*shiftOf)(const CSettingsPage& page) = nullptr;
    UINT pitchFrom = 0;
    int secondShift = 0;
    int widen = 0;
    bool textBeforeBox = false;
    bool boxBesideText = false;

    // ---- Live level and Reset ------------------------------------------------------------------
    // The level bar (online only: offline the control would show itself again on every size
    // message), polled at every tick of the page's live poll by level (false: no answer, the bar
    // keeps its last level).
    UINT levelBar = 0;
    bool (*level)(CSettingsPage& page, int area, int& value) = nullptr;
    // Reset: the camera's menu is left, then sendReset sends the area command.
    PageCaption reset{};
    void (*sendReset)(CSettingsPage& page, int area) = nullptr;

    // ---- Select boxes --------------------------------------------------------------------------
    std::vector<AreaBox> boxes{};
    // The boxes show the chosen area's flag at every showing, a setting the model switches off
    // with a greyed tick (rows that name no flag of their own).
    bool boxesShowChosen = false;
};
