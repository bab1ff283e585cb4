// The Zephra dome's first lens page: focus and iris automation, the iris level, the iris and focus
// speeds and the maximum zoom speed. It opens the report's "Lens" group.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeLens1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_263;
    enum : UINT {
        kFocusCaption = 1142, kFocus = 1141, kFocusSelect = 1143,
        kIrisCaption = 1144, kIris = 1006, kIrisSelect = 1049,
        kIrisLevelCaption = 1008, kIrisLevel = 1145, kIrisLevelSelect = 1050,
        kIrisSpeedCaption = 1009, kIrisSpeed = 1027, kIrisSpeedSelect = 1052,
        kFocusSpeedCaption = 1010, kFocusSpeed = 1028, kFocusSpeedSelect = 1053,
        kZoomSpeedCaption = 1011, kZoomSpeed = 1012, kZoomSpeedSelect = 1054,
    };

    CDomeLens1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 105; }
    bool ReportClosesColumns() const override { return true; }
    void WriteReportHead(ReportContext& context) override { PrintGroupPageHead(context, 104, ReportTitle()); }
};
