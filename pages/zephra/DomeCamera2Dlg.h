// The Zephra dome's second camera page: shutter, night mode with its threshold and colour, image
// stabilisation and backlight compensation. The shutter list follows the device's video standard
// (NTSC or PAL); switching backlight compensation on moves the shutter to the list's position 7
// (1/60 s on NTSC, 1/50 s on PAL), written before the backlight compensation.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

class CDomeCamera2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_261;
    enum : UINT {
        kShutterCaption = 1005, kShutter = 1066, kShutterSelect = 1069,
        kNightModeCaption = 1135, kNightMode = 1007, kNightModeSelect = 1050,
        kThresholdCaption = 1008, kThreshold = 1028, kThresholdSelect = 1052,
        kColorCaption = 1009, kColorOn = 1010, kColorOff = 1011, kColorSelect = 1053,
        kStabilizationCaption = 1012, kStabilizationOn = 1013, kStabilizationOff = 1014, kStabilizationSelect = 1054,
        kBacklightCaption = 1016, kBacklightOn = 1017, kBacklightOff = 1018, kBacklightSelect = 1055,
    };
    // The shutter list's position that backlight compensation chooses.
    static constexpr int kBacklightShutterPosition = 7;
    static constexpr int kShutterPositions = 22;

    CDomeCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The shutter values of the list's positions: 0 (automatic) first, then N for 1/N s.
    static const int (&ShutterTable(bool pal))[kShutterPositions];
    // Whether the view's device is PAL (its video type is not 0).
    bool Pal() const;

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    UINT ReportTitle() const override { return 103; }
    void WriteReportHead(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;
    void BindOtherControls() override;
    bool UploadRow(const PageRow& row, int value) override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // Moves the shutter to position 7 unless it is there; online writes it. false: the dome
    // refused it (the shutter is back to its previous value).
    bool coupleShutter();
};
