// The Tarn dome's lens pages: focus and iris modes with the iris level and the focus, iris and
// zoom speeds (group 1, which opens the report's "Lens" group), and digital zoom with the zoom,
// focus and iris polarities (group 2). Every control follows its own entry only. A value the lists
// do not hold (a maximum zoom speed of 6, a polarity of 2) shows and reports as the number it is.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnLens1Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_LENS_DISPLAY_PAGES_297;
    enum : UINT {
        kAutoFocusCaption = 1411, kAutoFocus = 1412, kAutoFocusSelect = 1413,
        kAutoIrisCaption = 1414, kAutoIris = 1415, kAutoIrisSelect = 1416,
        kIrisLevelCaption = 1417, kIrisLevel = 1418, kIrisLevelSelect = 1419,
        kIrisSpeedCaption = 1420, kIrisSpeed = 1421, kIrisSpeedSelect = 1422,
        kFocusSpeedCaption = 1423, kFocusSpeed = 1424, kFocusSpeedSelect = 1425,
        kZoomSpeedCaption = 1426, kZoomSpeed = 1427, kZoomSpeedSelect = 1428,
    };

    CTarnLens1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CTarnLens2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_LENS_DISPLAY_PAGES_298;
    enum : UINT {
        kDigitalZoomCaption = 1429, kDigitalZoomOn = 1430, kDigitalZoomOff = 1431, kDigitalZoomSelect = 1432,
        kZoomPolarityCaption = 1433, kZoomPolarity = 1434, kZoomPolaritySelect = 1435,
        kFocusPolarityCaption = 1436, kFocusPolarity = 1437, kFocusPolaritySelect = 1438,
        kIrisPolarityCaption = 1439, kIrisPolarity = 1440, kIrisPolaritySelect = 1441,
    };

    CTarnLens2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
