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

    CTarnLens1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CTarnLens2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_LENS_DISPLAY_PAGES_298;

    CTarnLens2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
