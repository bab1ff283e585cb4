// The Zephra dome's second PTZ page: the tracker, the dome's communication with a tracker and the
// camera height the tracker works with. The tracker and the camera height count only while the
// communication is on (TrackerCommunication 1): otherwise their controls are disabled, and
// switching the communication off takes them out of the transfers. Online the page first asks the dome whether it has a tracker interface.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomePTZ2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_274;
    enum : UINT {
        kTrackerCaption = 1252, kTrackerOn = 1253, kTrackerOff = 1254, kTrackerSelect = 1255,
        kCommunicationCaption = 1140, kCommunicationOn = 1013, kCommunicationOff = 1014, kCommunicationSelect = 1055,
        kHeightCaption = 1139, kHeight = 1256, kHeightSelect = 1257,
    };
    static constexpr int kLowestHeight = 8, kHighestHeight = 100;

    CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;

protected:
    UINT ReportTitle() const override { return 109; }
    void WriteReportHead(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;
    bool ReportLineApplies(const PageRow& row) override;
    void BindOtherControls() override;
    void AfterChange(const PageRow& row, int value) override;

private:
    bool communicationOn() const;
    // leaveTransfers: the user switched the communication (off clears the two Select flags).
    void applyCommunicationRule(bool leaveTransfers);
};
