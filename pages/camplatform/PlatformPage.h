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
// A row names its setting with one of the macros below:
//     .at = PLATFORM_MODE(Shutter)    a field of the mode record in both bindings
//     .at = PLATFORM_COMMON(CombiFlip) a field of the camera block's common part, camera steps only
//
// CPlatformPage is the base of the family's pages. Besides the engine it holds what every platform
// page shares: the Select box of a setting the model switches off (State 0) shows a greyed tick,
// the Rux 5085 family predicate, and the live poll (timer 1).
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CalyxSettings.h"
#include "session/blocks/CameraSettings.h"

#include <cstdint>
#include <string>

struct PlatformSetting : PageSetting
{
    // The fixed-camera binding: a field of the mode record (Select flag 65 × m + select) or of the
    // common part (Select flag select), its steps.
    std::int32_t CAMERA_MODE_STRUCT::*mode = nullptr;
    std::int32_t CAMERA_SETTINGS_STRUCT::*common = nullptr;
    int select = -1;
    bool (CCameraSteps::*modeUp)(int mode, int value) = nullptr;
    bool (CCameraSteps::*modeDown)(int mode, int& value) = nullptr;
    bool (CCameraSteps::*commonUp)(int value) = nullptr;
    bool (CCameraSteps::*commonDown)(int& value) = nullptr;
    // The Calyx binding: a field of the Plexa mode record (Select flag 66 + 54 × m + plexaSelect).
    std::int32_t PlexaModeRecord::*plexaMode = nullptr;
    int plexaSelect = -1;
    bool (CCalyxSteps::*calyxUp)(int value, int mode) = nullptr;
    bool (CCalyxSteps::*calyxDown)(int* value, int mode) = nullptr;
    // The Calyx binding of a mode-independent setting: a field of the Plexa common part (Select
    // flag plexaSelect as it stands), Calyx steps with the value alone.
    std::int32_t PlexaCommon::*plexaCommon = nullptr;
    bool (CCalyxSteps::*calyxCommonUp)(int value) = nullptr;
    bool (CCalyxSteps::*calyxCommonDown)(int* value) = nullptr;
};

namespace platformsetting {
template <auto Field, int Select, auto Up, auto Down, auto PField, int PSelect, auto CUp, auto CDown>
inline const PlatformSetting kMode = [] {
    PlatformSetting s;
    s.mode = Field;
    s.select = Select;
    s.modeUp = Up;
    s.modeDown = Down;
    s.plexaMode = PField;
    s.plexaSelect = PSelect;
    s.calyxUp = CUp;
    s.calyxDown = CDown;
    return s;
}();
// A mode-independent setting: the camera block's common part (fixed-camera binding; Field may be
// nullptr for a setting the Quarn cameras lack) and the Plexa common part (Calyx binding; PField
// nullptr for none). Select -1: no Select byte (a page keeps a wider flag itself).
template <auto Field, int Select, auto Up, auto Down, auto PField, int PSelect, auto CUp, auto CDown>
inline const PlatformSetting kShared = [] {
    PlatformSetting s;
    s.common = Field;
    s.select = Select;
    s.commonUp = Up;
    s.commonDown = Down;
    s.plexaCommon = PField;
    s.plexaSelect = PSelect;
    s.calyxCommonUp = CUp;
    s.calyxCommonDown = CDown;
    return s;
}();
} // namespace platformsetting

#define PLATFORM_MODE(Name)                                                                                        \
    (&platformsetting::kMode<&CAMERA_MODE_STRUCT::Name, CameraSelect::Name, &CCameraSteps::UploadCamera##Name,    \
                             &CCameraSteps::DownloadCamera##Name, &PlexaModeRecord::Name, PlexaSelect::Name,       \
                             &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)
// A field of the camera block's common part only (fixed-camera binding).
#define PLATFORM_COMMON(Name) PLATFORM_COMMON_AT(Name, CameraSelect::Name, Name)

// A field of a camera mode record that only the Quarn cameras have (fixed-camera steps only,
// whatever the device type); _AT names the field, its Select byte and its steps apart.
#define PLATFORM_CAMERA_MODE_AT(Field, Select, Step)                                                               \
    (&platformsetting::kMode<&CAMERA_MODE_STRUCT::Field, CameraSelect::Select, &CCameraSteps::UploadCamera##Step, \
                             &CCameraSteps::DownloadCamera##Step, nullptr, -1, nullptr, nullptr>)
#define PLATFORM_CAMERA_MODE(Name) PLATFORM_CAMERA_MODE_AT(Name, Name, Name)
// A common field of the camera block whose name differs from its steps' (the Quarn copies such as
// ButtonsModeQuarn), with its Select byte (-1: none).
#define PLATFORM_COMMON_AT(Field, Select, Step)                                                                    \
    (&platformsetting::kShared<&CAMERA_SETTINGS_STRUCT::Field, Select, &CCameraSteps::UploadCamera##Step,         \
                               &CCameraSteps::DownloadCamera##Step, nullptr, -1, nullptr, nullptr>)
// A mode-independent setting in both bindings: the camera block's Field (Select byte Select) and
// the Plexa common part's PlexaName.
#define PLATFORM_SHARED(Field, Select, Step, PlexaName)                                                            \
    (&platformsetting::kShared<&CAMERA_SETTINGS_STRUCT::Field, Select, &CCameraSteps::UploadCamera##Step,         \
                               &CCameraSteps::DownloadCamera##Step, &PlexaCommon::PlexaName, PlexaSelect::PlexaName,\
                               &CCalyxSteps::UploadCalyx##PlexaName, &CCalyxSteps::DownloadCalyx##PlexaName>)
// A mode-independent setting of the same name in the camera block and the Plexa common part.
#define PLATFORM_BOTH_COMMON(Name) PLATFORM_SHARED(Name, CameraSelect::Name, Name, Name)
// A setting of the Plexa common part only (the Melos and Brask cameras).
#define PLATFORM_PLEXA_COMMON(Name)                                                                                \
    (&platformsetting::kShared<nullptr, -1, nullptr, nullptr, &PlexaCommon::Name, PlexaSelect::Name,              \
                               &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)

class CPlatformPolicy : public CPagePolicy
{
public:
    static const CPlatformPolicy& Instance();

    // "Current Mode" gives 0; otherwise the number after the first word ("Mode 3 (AGC)" gives 3);
    // a name without one, or one past the six stored modes, gives 0.
    int IndexOfName(const std::string& name) const override;
    std::int32_t* Field(CSettingsPage& page, const PageSetting& setting) const override;
    BYTE* SelectFlag(CSettingsPage& page, const PageSetting& setting) const override;
    bool Upload(CSettingsPage& page, const PageSetting& setting, int value) const override;
    bool Download(CSettingsPage& page, const PageSetting& setting, int& value) const override;
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return true; }
    void BeginReread(CSettingsPage& page) const override;
    void EndReread(CSettingsPage& page) const override;

    // Whether the page's view is on the Calyx binding now (device type 8).
    static bool CalyxBinding(const CSettingsPage& page);
    // Whether a setting goes through its Calyx binding now.
    static bool UsesCalyx(const CSettingsPage& page, const PlatformSetting& setting);
};

class CPlatformPage : public CSettingsPage
{
    // The camera key pad binds, shows and enables its buttons on the page it belongs to.
    friend class CPlatformKeyPad;

public:
    CPlatformPage(CWnd* parent, const std::string& name, int resourceId);

    int ModeIndex() const { return Index(); }
    bool CalyxBinding() const { return CPlatformPolicy::CalyxBinding(*this); }
    // Whether the model of the page's view is of the Rux 5085 family (its own lists and limits).
    bool Rux() const;
    // The camera block of the page's view (the fixed-camera binding) and the Plexa block (Calyx).
    CAMERA_SETTINGS_STRUCT* Camera() const;
    PLEXA_SETTINGS_STRUCT* Plexa() const;

    BOOL OnInitDialog() override;

    // The live poll's period (0: the page does not poll, or the view is offline).
    UINT LivePollPeriod() const { return m_nLivePeriod; }

protected:
    // A setting the model switches off shows a greyed tick in its Select box.
    void OnLookup(const PageRow& row) override;

    // ---- The live poll (timer 1) ----------------------------------------------------------------
    // The period from the profile ("Init", key) with its default, raised to the minimum; the poll
    // runs in the online view only. Pages that poll call it from their constructor.
    void UseLivePoll(const char* profileKey, int defaultMs, int minimumMs);
    // Reads and shows the live values (one tick); not called while the worker transfers, whose
    // replies a read would take: the poll waits for the next tick.
    virtual void PollLiveValues() {}
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    const char* m_pLiveKey = nullptr;
    int m_nLiveDefault = 0;
    int m_nLiveMinimum = 0;
    UINT m_nLivePeriod = 0;
};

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
