// The camera-platform family on the page engine: the Quarn cameras (device types 9 and 10) and the
// cameras of the Melos and Brask platform (device type 8) share their pages. A setting has two
// bindings behind one descriptor, and every call chooses one by the view's device type at that
// moment:
// - the fixed-camera binding (types 9 and 10): a field of the camera mode record m (Select flag
//   65 × m + k) or of the common part, camera steps with the mode first;
// - the Calyx binding (type 8): a field of the Plexa mode record m (Select flag 54 × m + k in the
//   Plexa numbering), Calyx steps with the value first.
// A setting without a Calyx binding (the image flip) always takes the fixed-camera one.
// A re-read selects the camera's current mode once and reads without selecting again; an online
// change is written first, the old value kept when the camera refuses, then stored, and the page
// re-read.
//
// A row names its setting by its records with one of the macros below; the key, field, Select
// index, caption and steps come from the camera record (binding/fixed/CameraSteps.h) and the Calyx
// record (binding/calyx/CalyxSteps.h, whose Plexa field is calyx::kPlexaFields), and only the
// Plexa Select index, which no record holds, is named beside them:
//     .at = PLATFORM_MODE(Shutter)     a per-mode setting in both bindings
//     .at = PLATFORM_SHARED(Language)  a mode-independent setting in both bindings
//     .at = PLATFORM_CAMERA(CombiFlip) the fixed-camera binding only (the record says whether per mode)
//     .at = PLATFORM_PLEXA(Heater)     the Calyx binding only, mode-independent
//
// CPlatformPage is the base of the family's pages. Besides the engine it holds what every platform
// page shares: the Select box of a setting the model switches off (State 0) shows a greyed tick,
// and the Rux 5085 family predicate.
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CalyxSettings.h"
#include "session/blocks/CameraSettings.h"

#include <cstdint>
#include <optional>
#include <string>

struct PlatformSetting : PageSetting
{
    // The fixed-camera binding: the camera record (none: the setting has no such binding).
    std::optional<camera::Key> cameraKey;
    // A Quarn copy of a common setting: the camera block's own field and Select index of the copy,
    // moved by the record's steps; a Select index alone (no field, no record) is a flag the page
    // keeps for a text it writes itself.
    std::int32_t CAMERA_SETTINGS_STRUCT::*copy = nullptr;
    int copySelect = -1;
    // The Calyx binding: the Calyx record, whether it is per mode, and its Plexa Select index (of a
    // mode's flags for a per-mode setting; -1: none).
    std::optional<calyx::Key> calyxKey;
    bool plexaPerMode = false;
    int plexaSelect = -1;
};

namespace platformsetting {
// Keys as ints, -1 for none (a template argument cannot be an optional).
template <int Camera, int Calyx, int PlexaFlag, bool PlexaPerMode = false, auto Copy = nullptr, int CopyFlag = -1>
inline const PlatformSetting kSetting = [] {
    PlatformSetting s;
    if (Camera >= 0)
        s.cameraKey = camera::Key(Camera);
    if (Calyx >= 0)
        s.calyxKey = calyx::Key(Calyx);
    s.plexaPerMode = PlexaPerMode;
    s.plexaSelect = PlexaFlag;
    s.copy = Copy;
    s.copySelect = CopyFlag;
    return s;
}();
} // namespace platformsetting

#define PLATFORM_MODE(Name)                                                                                        \
    (&platformsetting::kSetting<int(camera::Key::Name), int(calyx::Key::Name), PlexaSelect::Name, true>)
#define PLATFORM_SHARED(Name)                                                                                      \
    (&platformsetting::kSetting<int(camera::Key::Name), int(calyx::Key::Name), PlexaSelect::Name>)
#define PLATFORM_CAMERA(Name) (&platformsetting::kSetting<int(camera::Key::Name), -1, -1>)
#define PLATFORM_PLEXA(Name) (&platformsetting::kSetting<-1, int(calyx::Key::Name), PlexaSelect::Name>)
// A Quarn copy (ButtonsModeQuarn) of the common setting Name: the fixed-camera binding only, or
// both (PLATFORM_SHARED_COPY).
#define PLATFORM_CAMERA_COPY(Copy, Name)                                                                           \
    (&platformsetting::kSetting<int(camera::Key::Name), -1, -1, false, &CAMERA_SETTINGS_STRUCT::Copy,            \
                                CameraSelect::Copy>)
#define PLATFORM_SHARED_COPY(Copy, Name)                                                                           \
    (&platformsetting::kSetting<int(camera::Key::Name), int(calyx::Key::Name), PlexaSelect::Name, false,          \
                                &CAMERA_SETTINGS_STRUCT::Copy, CameraSelect::Copy>)

// Written first, the old value kept when the camera refuses; every showing re-reads.
class CPlatformPolicy : public CFamilyPolicy<PlatformSetting>
{
public:
    constexpr CPlatformPolicy() : CFamilyPolicy({.rule = WriteRule::WriteThenStore, .rereadsOnShow = true}) {}
    static const CPlatformPolicy& Instance();

    // "Current Mode" gives 0; otherwise the number after the first word ("Mode 3 (AGC)" gives 3);
    // a name without one, or one past the six stored modes, gives 0.
    int IndexOfName(const std::string& name) const override;
    void BeginReread(CSettingsPage& page) const override;
    void EndReread(CSettingsPage& page) const override;

    // Whether the page's view is on the Calyx binding now (device type 8).
    static bool CalyxBinding(const CSettingsPage& page);
    // Whether a setting goes through its Calyx binding now.
    static bool UsesCalyx(const CSettingsPage& page, const PlatformSetting& setting);

protected:
    std::int32_t* FieldOf(CSettingsPage& page, const PlatformSetting& setting) const override;
    BYTE* SelectFlagOf(CSettingsPage& page, const PlatformSetting& setting) const override;
    bool UploadOf(CSettingsPage& page, const PlatformSetting& setting, int value) const override;
    bool DownloadOf(CSettingsPage& page, const PlatformSetting& setting, int& value) const override;
};

class CPlatformPage : public CSettingsPage
{
public:
    CPlatformPage(CWnd* parent, const std::string& name, int resourceId);

    int ModeIndex() const { return Index(); }
    bool CalyxBinding() const { return CPlatformPolicy::CalyxBinding(*this); }
    // Whether the model of the page's view is of the Rux 5085 family (its own lists and limits).
    bool Rux() const;
    // The value a setting holds in the binding the page's view uses now (0 without a field).
    int Stored(const PageSetting* setting) const;
    // The camera block of the page's view (the fixed-camera binding) and the Plexa block (Calyx).
    CAMERA_SETTINGS_STRUCT* Camera() const;
    PLEXA_SETTINGS_STRUCT* Plexa() const;

protected:
    // A setting the model switches off shows a greyed tick in its Select box.
    void OnLookup(const PageRow& row) override;
    // Reads one setting of the page into its field (a failed read leaves it as it was).
    void DownloadSetting(const PageSetting* setting);
};

// Reads a value into its field: a read that fails leaves the field as it was.
template <class Read>
bool ReadInto(std::int32_t& field, Read read)
{
    int value = field;
    if (!read(value))
        return false;
    field = value;
    return true;
}

// Tests of row rules: the view's model is of the Rux 5085 family (its own lists and limits), or not.
bool RuxModel(const CSettingsPage& page);
bool NotRuxModel(const CSettingsPage& page);

// A page whose headings follow their settings' configuration entries as the value controls do
// (the test signal and menu language pages).
class CPlatformCommonPage : public CPlatformPage
{
public:
    using CPlatformPage::CPlatformPage;

protected:
    void OnLookup(const PageRow& row) override;
};
