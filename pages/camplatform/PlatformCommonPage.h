// Mode-independent settings that both camera platforms hold: the common part of the camera block
// with the camera steps (Quarn, types 9 and 10), or the common part of the Plexa block with the
// Calyx steps (Melos and Brask, type 8). Every call chooses the binding by the page's view, as the
// family's policy does for the per-mode settings.
//
// A row of such a page names its setting with
//     .at = PLATFORM_BOTH_COMMON(Name)
// and the page derives from CPlatformCommonPage, which routes the field, the Select flag, the write
// and the re-read of the Calyx binding; the fixed-camera binding stays the policy's.
#pragma once

#include "pages/camplatform/PlatformPage.h"

struct PlatformBothCommon : PlatformSetting
{
    std::int32_t PlexaCommon::*plexaCommon = nullptr;
    int plexaCommonSelect = -1;  // a byte of the Select block
    bool (CCalyxSteps::*calyxCommonUp)(int value) = nullptr;
    bool (CCalyxSteps::*calyxCommonDown)(int* value) = nullptr;
};

namespace platformsetting {
template <auto Field, int Select, auto Up, auto Down, auto PField, int PSelect, auto CUp, auto CDown>
inline const PlatformBothCommon kBothCommon = [] {
    PlatformBothCommon s;
    s.common = Field;
    s.select = Select;
    s.commonUp = Up;
    s.commonDown = Down;
    s.plexaCommon = PField;
    s.plexaCommonSelect = PSelect;
    s.calyxCommonUp = CUp;
    s.calyxCommonDown = CDown;
    return s;
}();
} // namespace platformsetting

#define PLATFORM_BOTH_COMMON(Name)                                                                                 \
    (&platformsetting::kBothCommon<&CAMERA_SETTINGS_STRUCT::Name, CameraSelect::Name,                              \
                                   &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name,         \
                                   &PlexaCommon::Name, PlexaSelect::Name, &CCalyxSteps::UploadCalyx##Name,         \
                                   &CCalyxSteps::DownloadCalyx##Name>)

class CPlatformCommonPage : public CPlatformPage
{
public:
    CPlatformCommonPage(CWnd* parent, const std::string& name, int resourceId);

    std::int32_t* FieldOf(const PageRow& row) override;
    BYTE* SelectByteOf(const PageRow& row) override;

protected:
    bool UploadRow(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    // A heading follows its setting's configuration entry as the value controls do.
    void OnLookup(const PageRow& row) override;

private:
    static const PlatformBothCommon* both(const PageRow& row) { return static_cast<const PlatformBothCommon*>(row.at); }
};
