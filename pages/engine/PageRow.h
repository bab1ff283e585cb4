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

#include <vector>

class CSettingsPage;

// One choice of a list or of a pair of buttons: the value stored in the image and its text
// (a string id, or a literal text when textId is 0). The same text serves the page and its report.
// A stored value no choice stands for (from a file or another device) shows and prints as its
// number: a list shows it as one more item marked as no choice of the device, a pair checks
// neither button, and the value stays stored as it is until the user chooses.
struct PageChoice
{
    int value = 0;
    UINT textId = 0;
    const char* text = nullptr;
};

enum class PageControl
{
    None,    // a setting without a value control of its own (Select box and report only)
    Slider,  // slider with edit box: the value is the position
    List,    // list: position p stands for choices[p].value
    Pair,    // two buttons: control stands for choices[0], control2 for choices[1]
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

struct PageCaption
{
    UINT control = 0;
    UINT text = 0;
};

struct PageRange
{
    int minimum = 0;
    int maximum = 0;
};

struct PageRow
{
    // Model-table name (the configuration entry's key); nullptr: no lookup, always available.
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
    // Further controls of the setting's group (enabled, shown and hidden with it).
    std::vector<UINT> extras{};
};
