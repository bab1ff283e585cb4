// The Zephra dome's first camera page: white balance, gain control, maximum gain level, sharpness,
// synchronisation and line-lock delay. It opens the report's "Camera" group.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeCamera1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_152;
    enum : UINT {
        kWhiteBalanceCaption = 1053, kWhiteBalance = 1056, kWhiteBalanceSelect = 1048,
        kGainCaption = 1054, kGainOn = 1057, kGainOff = 1058, kGainSelect = 1049,
        kMaxGainCaption = 1055, kMaxGain = 1059, kMaxGainSelect = 1050,
        kSharpnessCaption = 1010, kSharpness = 1027, kSharpnessSelect = 1051,
        kSyncCaption = 1012, kSync = 1011, kSyncSelect = 1052,
        kDelayCaption = 1133, kDelay = 1132, kDelaySelect = 1134,
    };

    CDomeCamera1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 102; }
    UINT ReportGroup() const override { return 101; }
    bool ReportClosesColumns() const override { return true; }
};
