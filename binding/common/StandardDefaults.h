// Model-database defaults of the settings whose factory default depends on the video standard
// (the shutter's field rate, the slowest automatic shutter). The database keeps one row per
// standard for them, "<name>_NTSC" and "<name>_PAL"; a row under the plain name was written for
// NTSC and never applies to a PAL configuration, which then keeps its built-in value.
#pragma once

#include <functional>

// Reads one database default: (setting name, value out) -> whether the table has the row.
using DatabaseDefaultLookup = std::function<bool(const char* name, int& value)>;

bool IsStandardDependentDefault(const char* name);

// The default of name for a configuration of videoType (0 NTSC, 1 PAL) through lookup; false when
// no row applies to that standard.
bool LookupDefaultForStandard(const char* name, int videoType, const DatabaseDefaultLookup& lookup, int& value);
