// The Tarn dome's second camera page: shutter mode, shutter, backlight compensation, the slowest
// automatic shutter, sync mode and line-lock delay.
//
// The shutter and slowest-shutter lists are those of the video standard (60 Hz for NTSC, 50 Hz
// otherwise) the page was opened with: the slow ones as multiples of the field time ("7.5x"), the
// others as "1/N"; an 18x colour model has no slow-shutter items (a stored slow shutter then shows
// and reports as its number).
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

#include <vector>

class CTarnCamera2Dlg : public CTarnPage
{
public:
    static constexpr int kTemplate = IDD_TARN_CAMERA_PAGES_296;
    // Items an 18x colour model's shutter list leaves out (the slow shutters).
    static constexpr int kSlowShutterPositions = 6;

    CTarnCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    void BindOtherControls() override;

private:
    // The video row of the open window's lists; the report takes the view's standard of now.
    int listRow() const { return m_hWnd ? m_nVideoRow : VideoRow(); }

    int m_nVideoRow = 0;
    mutable std::vector<PageChoice> m_shutter;
};
