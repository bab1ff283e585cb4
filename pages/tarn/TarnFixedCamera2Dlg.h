// The Tarn fixed camera's "Setting Group 2": ALC level, shutter mode, fixed shutter, sensitivity
// up and backlight compensation. The fixed-shutter list holds the nine shutter times of the
// camera's video standard (1/50 first on PAL, 1/60 on NTSC); the shutter mode decides which of
// the fixed shutter (Fixed) and the sensitivity up (AES) can be used, FL neither.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <vector>

class CTarnFixedCamera2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_393;
    static constexpr int kModeFixed = 0, kModeAes = 1, kModeFl = 2;
    CTarnFixedCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};
