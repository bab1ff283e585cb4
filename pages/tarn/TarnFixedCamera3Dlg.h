// The Tarn fixed camera's "Setting Group 3": Lunex, night mode, the camera's night-mode
// threshold, dynamic noise reduction and dynamic range.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnFixedCamera3Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_394;
    enum : UINT {
        kLunexCaption = 2167, kLunex = 1005, kLunexSelect = 2168,
        kNightModeCaption = 2155, kNightMode = 1186, kNightModeSelect = 2156,
        kThresholdCaption = 2152, kThreshold = 2153, kThresholdSelect = 2154,
        kDnrCaption = 2157, kDnrAuto = 2158, kDnrOff = 2159, kDnrSelect = 2160,
        kRangeCaption = 2161, kRange = 2162, kRangeSelect = 2163,
    };
    CTarnFixedCamera3Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
