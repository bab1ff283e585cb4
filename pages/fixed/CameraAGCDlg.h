// The shutter and gain page of one camera mode: the shutter mode with its default (AES, FL) or
// fixed shutter speed and the sensitivity boost, the gain mode with its maximum (AGC) or fixed
// gain, and the night sensitivity (Lunex). The default and the fixed group share one place, as do
// the maximum and the fixed gain: the page shows the one the mode asks for in that place.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

SETTINGS_TABLE_PAGE(CCameraAGCDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_239);
