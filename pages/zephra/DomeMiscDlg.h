// The Zephra dome's miscellaneous page: its four-digit password, its control address and the baud
// rate of its control line. The two numbers are typed (digits only, at most four) and written once,
// when the entry is finished; the password is never shown in clear, on the page or in the report.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeMiscDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_266;
    enum : UINT {
        kPasswordCaption = 1152, kPassword = 1151, kPasswordSelect = 1153,
        kAddressCaption = 1154, kAddress = 1155, kAddressSelect = 1156,
        kBaudCaption = 1147, kBaud = 1009, kBaudSelect = 1052,
    };
    static constexpr int kDigits = 4;

    CDomeMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    UINT ReportTitle() const override { return 119; }
    bool ReportClosesColumns() const override { return true; }
    // The page is a group of its own: the group heading is its title.
    void WriteReportHead(ReportContext& context) override;
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;

private:
    void showNumber(UINT box);
};
