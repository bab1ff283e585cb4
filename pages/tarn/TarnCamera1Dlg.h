// The Tarn dome's first camera page (also the first camera page of the Tarn fixed cameras): white
// balance, gain control, the gain, sharpness, and the red and blue gain of the manual white
// balance. It opens the report's "Camera" group.
//
// The white-balance list follows the model family. The red and blue gains are enabled only with
// the manual white balance, and a Lumo has none. On a fixed camera the gain and sharpness rows are
// the camera keys: the gain row is the maximum gain while gain control is on and the fixed gain
// while it is off (caption, value, Select flag, write and entry follow), and switching gain
// control online reads the gain now in force back from the camera (timer 1, period 0).
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnCamera1Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_CAMERA_PAGES_295;
    // The one-shot timer that reads the gain back after a gain-control write on a fixed camera.
    static constexpr UINT_PTR kGainReadTimer = 1;
    // The manual white balance, which the red and blue gains belong to.
    static constexpr int kManualWhiteBalance = 5;

    CTarnCamera1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const PageSetting* SettingOf(const PageRow& row) const override;
    UINT CaptionTextOf(const PageRow& row) const override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool UploadRow(const PageRow& row, int value) override;
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    // A fixed camera with gain control off: the gain row is the fixed gain.
    bool fixedGain(bool fixedCamera) const;

    UINT_PTR m_nGainTimerId = 0;
};
