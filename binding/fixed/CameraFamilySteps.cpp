/*
 * Routes a fixed-camera setting to the place where the view's device type keeps it. PlexaSideOf
 * maps a camera key to its Calyx counterpart, and UsesCalyx combines that with the device type;
 * the field lookup, the Select flag and both transfers ask it first, so they agree on the side.
 * Without a Calyx side, or on another device type, the camera record and the camera steps serve
 * the setting.
 */
#include "binding/fixed/CameraFamilySteps.h"

#include "session/ConfigImage.h"

// A setting of the Calyx table with the same stem as the camera's, in the Plexa's mode record or
// common part.
#define VIMCO_PLEXA_MODE(Name)                                                                                     \
    case camera::Key::Name: {                                                                                      \
        static constexpr PlexaSide side{.mode = &PlexaModeRecord::Name, .select = PlexaSelect::Name,               \
                                        .calyx = calyx::Key::Name};                                                \
        return &side;                                                                                              \
    }
// Leaves the mode member null, which is how the methods below tell a common setting from a
// per-mode one.
#define VIMCO_PLEXA_COMMON(Name)                                                                                   \
    case camera::Key::Name: {                                                                                      \
        static constexpr PlexaSide side{.common = &PlexaCommon::Name, .select = PlexaSelect::Name,                 \
                                        .calyx = calyx::Key::Name};                                                \
        return &side;                                                                                              \
    }

const PlexaSide* PlexaSideOf(camera::Key key)
{
    // Each case has its own static object, so the returned pointer stays valid after the call. A
    // setting added here moves to the Plexa block on device type 8, for its field, flag and
    // transfers alike.
    switch (key) {
        VIMCO_PLEXA_MODE(ALCLevel)
        VIMCO_PLEXA_MODE(PeakAverage)
        VIMCO_PLEXA_MODE(ALCSpeed)
        VIMCO_PLEXA_MODE(AnalougueSystem)
        VIMCO_PLEXA_MODE(DayNightColor)
        VIMCO_PLEXA_MODE(DayNightSwitchLevel)
        VIMCO_PLEXA_MODE(DayNightPriority)
        VIMCO_PLEXA_MODE(DayNightIRContrast)
        VIMCO_PLEXA_MODE(DayNightMonoBurst)
        VIMCO_PLEXA_COMMON(Synchronization)
        VIMCO_PLEXA_COMMON(VerticalPhase)
    default: return nullptr;
    }
}

#undef VIMCO_PLEXA_MODE
#undef VIMCO_PLEXA_COMMON

// The image is held by reference and must outlive this object.
CCameraFamilySteps::CCameraFamilySteps(CConfigImage& image, bool online, int deviceType)
    : m_image(image), m_bOnline(online), m_nDeviceType(deviceType)
{
}

// A true answer also means PlexaSideOf is not null, which lets the callers below dereference it
// unchecked.
bool CCameraFamilySteps::UsesCalyx(camera::Key key) const { return m_nDeviceType == 8 && PlexaSideOf(key); }

std::int32_t* CCameraFamilySteps::Field(camera::Key key, int index) const
{
    CONFIG_SETTINGS_AREA& area = m_image.SettingsArea(m_bOnline);
    if (UsesCalyx(key)) {
        const PlexaSide& side = *PlexaSideOf(key);
        PLEXA_SETTINGS_STRUCT& plexa = area.CalyxFamily.Plexa;
        // The remainder folds a page mode onto the records the Plexa has: index kPlexaModeRecords
        // lands on record 0 again. The index of a per-mode setting must be zero or more.
        return side.mode ? &(plexa.Mode[index % kPlexaModeRecords].*side.mode) : &(plexa.Common.*side.common);
    }
    const CameraRecord& r = camera::Record(key);
    // On this side an index outside the record's range gives nullptr instead of being folded, so
    // callers must test the result.
    if (!r.field || !r.ValidIndex(index))
        return nullptr;
    return r.field(area.Camera, index);
}

int CCameraFamilySteps::SelectFlag(camera::Key key, int index) const
{
    if (UsesCalyx(key)) {
        const PlexaSide& side = *PlexaSideOf(key);
        // Folded just as in Field, so the flag belongs to the same mode record as the value.
        return side.mode ? PlexaSelect::ModeFlag(index % kPlexaModeRecords, side.select) : side.select;
    }
    const CameraRecord& r = camera::Record(key);
    if (r.select < 0)
        return -1;
    // ModeFlag places the record's offset among the flags of the given mode; a setting without an
    // index has one flag, and its number is used as it stands.
    return r.Indexed() ? CameraSelect::ModeFlag(index, r.select) : r.select;
}

// On the Calyx side, a per-mode setting goes with the page's mode, a common one without.
bool CCameraFamilySteps::Upload(camera::Key key, int index, int value)
{
    if (UsesCalyx(key)) {
        const PlexaSide& side = *PlexaSideOf(key);
        // The index goes on as given, without the folding Field does. ALCLevel at index 3 is sent
        // with 3, VerticalPhase at index 3 with -1.
        return CCalyxSteps(m_image).Upload(calyx::Record(side.calyx), side.mode ? index : -1, value);
    }
    return CCameraSteps(m_image).Upload(key, index, value);
}

bool CCameraFamilySteps::Download(camera::Key key, int index, int& value)
{
    // Makes the same choice as Upload, so a setting is read back through the steps that sent it.
    if (UsesCalyx(key)) {
        const PlexaSide& side = *PlexaSideOf(key);
        return CCalyxSteps(m_image).Download(calyx::Record(side.calyx), side.mode ? index : -1, value);
    }
    return CCameraSteps(m_image).Download(key, index, value);
}
