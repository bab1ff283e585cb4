// The enhance pages of one camera mode: the full page (auto black, black level, sharpness, dynamic
// noise reduction, "QJ Dynamic" range) and the reduced pages of the first Vantor series and of
// the day/night model (BLC mode and auto black).
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

SETTINGS_TABLE_PAGE(CCameraEnhanceDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_240);
SETTINGS_TABLE_PAGE(CCameraMidEnhanceDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_290);
SETTINGS_TABLE_PAGE(CCameraDNVantorEnhanceDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_442);
