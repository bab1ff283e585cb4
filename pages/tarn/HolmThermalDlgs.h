// The thermal camera of the Holm Z17 dome (device type 23), two pages of the Tarn dome tree under
// "Thermal Camera".
//
// Group 1: the palette of the thermal image ("Red Hot" and "Green Hot" only on the sensors other
// than the 320 one), the spot meter display (only the 320 sensor has the spot meter: elsewhere
// the row is disabled), the test pattern and the AGC type; and a button that makes the thermal
// camera perform a flat-field correction at once: a command to the running dome, so it works
// online only, never while the worker transfers, and not when the model switches "PerformFFC"
// off (its step would send nothing). The correction is not a setting: no Select box, no report
// line. Group 2: the picture of the dome's second video channel.
//
// A list value no item stands for (a palette of 14 from a file) shows and reports as the number
// it is, not as some item it is not; so does a test pattern neither button stands for.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <vector>

class CHolmZ17Camera5Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_HOLM_PAGES_447;
    CHolmZ17Camera5Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The 320 thermal sensor of the page's view: no "Red Hot" or "Green Hot", and the spot meter.
    bool Thermal320() const;

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    bool correctionAvailable() const;
};

class CHolmZ17Thermal2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_HOLM_PAGES_448;
    CHolmZ17Thermal2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
