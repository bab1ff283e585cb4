// Tarn camera page 4 (the dome tree's "Setting Group 3" of every type but the Lumo): night mode
// with its threshold and colour, wide dynamic range, stabilisation and noise reduction.
// Stabilisation is not on the Holm Z41 of type 27; noise reduction only on the Holm and Fenn
// models, and its level only while the mode is on.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

class CTarnCamera4Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_399;
    CTarnCamera4Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // Threshold slider: position p stands for 10 + 5p IRE; below 10 shows at 0.
    static int ThresholdOfPosition(const CSettingsPage&, int position);
    static int PositionOfThreshold(const CSettingsPage&, int value);

    bool NoiseReductionModel() const;
    // Whether the noise-reduction mode was clicked since the page opened.
    bool NoiseModeClicked() const { return m_bNoiseModeClicked; }

protected:
    BOOL OnInitDialog() override
    {
        m_bNoiseModeClicked = false;
        return CTarnPage::OnInitDialog();
    }
    void AfterChange(const PageRow& row, int value) override;

private:
    bool m_bNoiseModeClicked = false;
};
