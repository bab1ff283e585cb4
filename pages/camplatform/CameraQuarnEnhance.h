// The image-enhancement page of one camera mode, the one page both camera platforms share: the
// Vireo dynamic-range mode, sharpness and QMXR (peak white invert) for every model; contrast
// enhancement and 3D and 2D noise reduction for the Rux 5085 family; auto black, black level and
// dynamic noise reduction for the other models. The two row sets stand in the same place.
//
// The Vireo list depends on the device type, the family and the alarm contact; the page stores
// the value the list item stands for (a type-10 camera knows the third choice as 3: its step
// translates on the wire, the page never does).
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnEnhance : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_MODE_PAGES_423;
    enum : UINT {
        kSelectCaption = 1179,
        kVireoCaption = 2368, kVireo = 1005, kVireoSelect = 2370,
        kContrastCaption = 2803, kContrast = 2804, kContrastSelect = 2805,
        kNoise3DCaption = 2806, kNoise3D = 2807, kNoise3DSelect = 2808,
        kNoise2DCaption = 2809, kNoise2D = 2810, kNoise2DSelect = 2811,
        kAutoBlackCaption = 2264, kAutoBlackOn = 2260, kAutoBlackOff = 2262, kAutoBlackSelect = 2263,
        kBlackLevelCaption = 2265, kBlackLevel = 2266, kBlackLevelSelect = 2349,
        kNoiseCaption = 2279, kNoiseAuto = 2276, kNoiseOff = 2277, kNoiseSelect = 2278,
        kSharpnessCaption = 2269, kSharpness = 2267, kSharpnessSelect = 2268,
        kQmxrCaption = 2283, kQmxrOn = 2280, kQmxrOff = 2281, kQmxrSelect = 2282,
    };

    CCameraQuarnEnhance(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
