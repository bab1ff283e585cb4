// The Tarn fixed camera's "Setting Group 3": Lunex, night mode, the camera's night-mode
// threshold, dynamic noise reduction and dynamic range.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnFixedCamera3Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_394;
    CTarnFixedCamera3Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
