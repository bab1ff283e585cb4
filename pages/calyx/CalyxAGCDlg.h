// The shutter and gain page of the ordinary Calyx set: the shutter mode (Fixed, AES, FL) with its
// default or fixed shutter time and the sensitivity boost, the gain (AGC or Fixed) with its maximum
// or fixed gain, and the night sensitivity (Lunex), which a model may lack. The default and the
// fixed shutter share one place on the page, as do the maximum and the fixed gain: the page shows
// the one the mode asks for there.
//
// The shutter lists show "1/N" for the times of the view's video standard (NTSC from 1/60, PAL
// from 1/50); a stored time the standard's list lacks (a configuration made for the other
// standard) shows and prints as its number, as any value no choice stands for.
#pragma once

#include "pages/ShutterTimes.h"
#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

class CCalyxAGCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_377;
    static constexpr int kShutterPositions = shuttertimes::kPositions;

    CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    // The shutter lists' standard: the window's while it exists (its items were made for it).
    bool Pal() const { return m_hWnd ? m_bWindowPal : ViewVideoType() != 0; }

private:
    bool m_bWindowPal = true;
};
