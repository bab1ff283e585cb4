// The Zephra dome's second lens page: digital zoom and the polarity of zoom, focus and iris.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeLens2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_264;
    enum : UINT {
        kZoomCaption = 1149, kZoomOn = 1146, kZoomOff = 1147, kZoomSelect = 1148,
        kZoomPolarityCaption = 1263, kZoomPolarity = 1264, kZoomPolaritySelect = 1265,
        kFocusPolarityCaption = 1145, kFocusPolarity = 1007, kFocusPolaritySelect = 1050,
        kIrisPolarityCaption = 1150, kIrisPolarity = 1008, kIrisPolaritySelect = 1051,
    };

    CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 106; }
    // No group heading and no setting tab stops before the page heading; the lines' columns close
    // before the closing tab stops.
    void WriteReportHead(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;
};
