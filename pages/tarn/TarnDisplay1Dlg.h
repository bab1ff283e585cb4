// The Tarn dome's first display page (also on the Tarn fixed cameras): title display, camera
// display, the language of the dome's menus, and the display's position and brightness. It opens
// the report's "Display" group. The language list stores the dome's language codes; a dome that
// offers an extra language (Czech 5, Russian 25, CustomLanguage) has it as the ninth item, and the
// report then names it by the dome's own text (CustomLanguageName). A code or a title display the
// lists do not hold shows and reports as the number it is.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnDisplay1Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_LENS_DISPLAY_PAGES_301;

    CTarnDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
