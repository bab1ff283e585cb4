// The miscellaneous page of the Plexa set, also the "Defaults" page of the Melos/Brask and Quarn
// trees (device types 8, 9 and 10). The page holds the on-screen feedback, camera buttons and
// heater (On or Off) of the first-series models, reads them and reports them, but shows only its
// restore button; on types 8, 9 and 10 it neither reads nor reports them, the button stands where
// the feedback's "On" button is, and the fixed camera's restore command serves types 9 and 10.
#pragma once

#include "pages/calyx/CalyxMiscPage.h"
#include "resources/ResourceIds.h"

class CCalyxPlexaMiscDlg : public CCalyxMiscPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_MISC_PAGES_389;
    enum : UINT {
        kFeedbackCaption = 2066, kFeedbackOn = 2067, kFeedbackOff = 2068, kFeedbackSelect = 2069,
        kButtonsCaption = 2070, kButtonsOn = 2071, kButtonsOff = 2072, kButtonsSelect = 2073,
        kHeaterCaption = 2077, kHeaterOn = 2075, kHeaterOff = 2076, kHeaterSelect = 2078,
        kRestore = 2074,
    };

    CCalyxPlexaMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    bool RowApplies(const PageRow& row) const override;
    void WriteReportHead(ReportContext& context) override;
    bool SendRestoreCommand() override;

private:
    // The view is a Melos/Brask (8) or Quarn (9, 10) device: the page serves the restore alone.
    bool restoreOnly() const;
};
