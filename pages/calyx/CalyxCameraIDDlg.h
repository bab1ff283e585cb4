// The camera identification page of the ordinary Calyx set, first page of its "Installer Options"
// group: the text the camera shows in its picture (17 characters of the device code page, always
// stored and sent blank-padded to 17) and where it shows it.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxCameraIDDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ID_DAY_NIGHT_PAGES_382;
    static constexpr int kIdLength = 17;
    enum : UINT {
        kIdCaption = 1988, kId = 1989, kIdSelect = 1990,
        kPositionCaption = 1991, kPosition = 1992, kPositionSelect = 1993,
    };

    CCalyxCameraIDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;
    UINT ReportTitle() const override { return 2349; }
    UINT ReportGroup() const override { return CalyxPageText::InstallerOptions; }

private:
    bool writeId();
};
