// The Tarn family's two advanced pages, on the Tarn policy (a change is stored, then written, and
// the previous value comes back when the dome refuses it).
//
// Page 1 (401): stabilization, motion detection, camera height, Seekro sensitivity and tracker.
// The fixed-camera Tarn models have motion detection and no tracker, every other model the
// reverse: the other setting's controls stay disabled and it has no report line.
// Page 2 (405, dome models only): the Seekro timeout and its period. The period slider walks the
// period table and stores the index; it is usable only while the timeout is On and the model has
// the period. A stored index outside the table (from a dome or a file) is shown and reported as
// the number it is, never looked up in the table.
//
// Showing either page leaves the block as it is: a camera height below the slider's range or a
// negative period stays stored and reported as stored.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

// The advanced pages are Tarn pages, but a setting the model switches off keeps its Select box as
// its flag says (no greyed tick), and nothing is read back after a refused write (the block has the
// previous value again; a fixed camera has no camera height to read).
class CTarnAdvancedPage : public CTarnPage
{
public:
    using CTarnPage::CTarnPage;

protected:
    void OnLookup(const PageRow&) override {}
    void ReadFromDevice() override {}
    // A slider that cannot show its stored value shows the number in its box.
    void ShowStoredNumber(UINT slider, int value);
};

class CTarnAdvanced1Dlg : public CTarnAdvancedPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ADVANCED_PAGES_401;
    static constexpr int kMinimumHeight = 8, kMaximumHeight = 100;

    CTarnAdvanced1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ArrangeGroups() override;
};

class CTarnAdvanced2Dlg : public CTarnAdvancedPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ADVANCED_PAGES_405;
    static constexpr int kPeriodEditWidth = 34;
    // Seconds of each period index.
    static constexpr int kPeriods[] = {30, 60, 120, 180, 240, 300, 600, 900, 1200, 1500, 1800};
    static constexpr int kLastPeriod = int(std::size(kPeriods)) - 1;

    CTarnAdvanced2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The seconds of a stored index; an index outside the table is the number itself.
    static int PeriodSeconds(int index);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
};
