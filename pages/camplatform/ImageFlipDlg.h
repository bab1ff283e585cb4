// The image flip page of the Quarn cameras of the Rux 5085 family: how the camera flips its
// picture (off, horizontally, vertically or both). The setting is mode-independent and always goes
// through the fixed-camera binding.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CImageFlipDlg : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_PAGES_2816;

    CImageFlipDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
