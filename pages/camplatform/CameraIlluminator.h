// The illuminator page of one camera mode (the Quarn encoder model): whether the camera's own
// illuminator is off, on or switched automatically, and its intensity, which is written whatever
// the illuminator's state. Fields of the camera mode record, fixed-camera binding only.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraIlluminator : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_CONNECTION_PAGES_439;

    CCameraIlluminator(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
