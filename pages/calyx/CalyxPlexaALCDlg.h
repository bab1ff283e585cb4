// The ALC page of the Plexa set (the first-series Calyx models, which have fewer settings): the ALC
// level, the shutter (Fixed or FL; these models have no AES), the gain switched on or off and the
// night sensitivity (Lunex), which a model may lack.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxPlexaALCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_386;
    enum : UINT {
        kLevelCaption = 2036, kLevel = 2037, kLevelSelect = 2038,
        kShutterCaption = 2039, kShutter = 2040, kShutterSelect = 2041,
        kGainCaption = 2042, kGainOn = 2043, kGainOff = 2044, kGainSelect = 2045,
        kLunexCaption = 2046, kLunex = 2047, kLunexSelect = 2048,
    };

    CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 2341; }
    // The line tab stops come before the title too.
    void WriteReportHead(ReportContext& context) override;
};
