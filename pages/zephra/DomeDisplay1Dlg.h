// The Zephra dome's first display page: titles and camera display on screen, the menu language,
// the display's position and brightness. It opens the report's "Display" group.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeDisplay1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_265;
    enum : UINT {
        kTitleCaption = 1261, kTitle = 1007, kTitleSelect = 1260,
        kCameraCaption = 1115, kCameraOn = 1116, kCameraOff = 1117, kCameraSelect = 1074,
        kLanguageCaption = 1005, kLanguage = 1006, kLanguageSelect = 1144,
        kPositionCaption = 1168, kPosition = 1167, kPositionSelect = 1169,
        kBrightnessCaption = 1170, kBrightness = 1171, kBrightnessSelect = 1172,
    };

    CDomeDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 111; }
    bool ReportClosesColumns() const override { return true; }
    void WriteReportHead(ReportContext& context) override { PrintGroupPageHead(context, 110, ReportTitle()); }
};
