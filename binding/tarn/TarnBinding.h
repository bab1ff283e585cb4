// The Tarn binding of the configuration image: the factory defaults of the Tarn settings block and
// the registration of the family's entry points (defaults, step-failure notice) with the image.
#pragma once

#include "session/blocks/TarnSettings.h"

#include <functional>

class CConfigImage;
class CDeviceRegistry;
union CONFIG_SETTINGS_AREA;

// Registers the Tarn family (device types 3, 13, 17, 22, 23, 27) with the configuration image.
// Called once at start-up.
void RegisterTarnBinding(CDeviceRegistry& registry);

// Fills the online (true) or offline Tarn block through the image's working pointers: built-in
// values, the family's alarm layout, then the model database's defaults. Cannot fail: a missing
// configuration table or row leaves the built-in value. The image's SetDefaults calls it for the
// Tarn device types after pointing the working pointers and clearing the Select flags.
void SetTarnDefaults(CConfigImage& image, bool online);

// The factory defaults of the offline configuration's model (SetTarnDefaults' values for the
// offline block, from the offline model's configuration table) into an area of the caller's;
// nothing of the image changes.
void TarnOfflineFactoryDefaults(CConfigImage& image, int deviceType, CONFIG_SETTINGS_AREA& out);

// Points the image's Tarn adapter at the alarm-rule states of the online block, which the dome's
// events keep up to date.
void AttachTarnAlarmRuleStates(CConfigImage& image);

// What the built-in defaults depend on.
struct TarnDefaultsInputs
{
    int onlineDeviceType = 0;
    int offlineDeviceType = 0;
    int offlineVideoType = 0;  // 0 NTSC, 1 PAL
    bool fixedCamera = false;  // a Tarn fixed-camera model
    bool vezodod = false;      // Holm Z41 Vezodod: 64 prepositions
};

// Alarm inputs and outputs that receive an option type, by the device types of the two identities.
struct TarnAlarmLayout
{
    int inputs;
    int outputs;
};
TarnAlarmLayout TarnAlarmLayoutFor(int onlineDeviceType, int offlineDeviceType);

// Clears the block and stores the built-in values and the alarm layout.
void FillTarnBuiltInDefaults(TARN_SETTINGS_STRUCT& block, const TarnDefaultsInputs& in);

// The model database's defaults: for every setting that has a default there, lookup(name, value)
// answers true with the row's DefaultValue when the model's table has a row for it. "Sharpness"
// goes into CameraSharpness for the fixed-camera models, else into Sharpness.
using TarnDefaultLookup = std::function<bool(const char* settingName, int& defaultValue)>;
void ApplyTarnDatabaseDefaults(TARN_SETTINGS_STRUCT& block, bool fixedCamera, const TarnDefaultLookup& lookup);

// The setting names whose database default replaces a built-in value.
int TarnDatabaseDefaultCount();
const char* TarnDatabaseDefaultName(int index);

// Empties the preposition titles and their tour and stored flags (the first 64 or all 99), and
// every sector.
void ClearTarnScenesAndSectors(TARN_SETTINGS_STRUCT& block, bool vezodod);
