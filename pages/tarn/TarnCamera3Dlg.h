// Tarn camera page 3 (the Lumo's "Setting Group 3", elsewhere "Setting Group 4"): video
// pre-compensation, the Varrel control line or audio on the coax and, on the Holm models, the
// wiper, the washer, the illuminator and the IR focus correction.
//
// Online the main board decides: pre-compensation only on boards 1, 3, 4 and 5, Varrel/audio only
// on board 2; on any other board the dome never gets the value, so the row is disabled and a
// change that still reaches the page is not written and not kept.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <vector>

class CTarnCamera3Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PAGES_356;
    static constexpr int kWiperOneShot = 3;
    CTarnCamera3Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    bool IrAuto() const { return m_bIrAuto; }
    // Whether the main board of the dome takes the setting of a row's control (true offline).
    bool BoardTakes(UINT control) const;
    bool HolmModel() const;

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool UploadRow(const PageRow& row, int value) override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;

private:
    // "Auto" of the IR focus list: decided when the page opens, by "Illuminator Setup".
    bool m_bIrAuto = false;
};
