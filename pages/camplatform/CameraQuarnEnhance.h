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

    CCameraQuarnEnhance(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
