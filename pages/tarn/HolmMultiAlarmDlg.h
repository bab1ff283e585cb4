// The multi-alarm page of the Holm domes (device types 17, 23 and 27, when the dome serves the
// alarm group): the switch of the multi-alarm input and output support and, online, the numbers
// of physical alarm inputs and outputs the dome reports (the alarm option pages use them).
//
// Offline the switch is stored and marks the configuration modified, like every offline change.
// Online it changes the dome's whole alarm configuration, so the page asks first; the buttons
// show the choice while the question is open, but the block keeps what the dome holds. Yes (only
// while the connected dome is still in view): the switch is written (refused: the previous value
// stays), the counts are read again and shown, and the worker downloads the dome's alarm settings
// (operation 17). No, or any other answer: nothing is written and the buttons show the switch as
// it was before the click.
// "Illuminator Setup" 2 disables the switch and its Select box; 1 enables them unless the model
// switches the setting off.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CHolmCameraMultiAlarmSettings : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_HOLM_PAGES_446;
    static constexpr int kQuestionTag = 100;
    static constexpr int kAlarmDownload = 17;  // the worker's operation
    CHolmCameraMultiAlarmSettings(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    // The worker downloads the alarm settings, or a notice says why it cannot.
    void RequestAlarmDownload();
    // The choice the open question asks about (-1: none).
    int PendingChoice() const { return m_nPending; }

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    const PageRow& switchRow() const { return Rows().front(); }
    int m_nPending = -1;
};
