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
    enum : UINT {
        kSelectCaption = 2081,
        kShutterCaption = 2091, kShutter = 2092, kShutterSelect = 2093,
        kDefaultCaption = 2094, kDefault = 2095, kDefaultSelect = 2096,
        kFixedCaption = 1916, kFixed = 1917, kFixedSelect = 1918,
        kSensCaption = 2097, kSens = 2098, kSensSelect = 2099,
        kGainCaption = 2100, kGainAGC = 2101, kGainFixed = 2102, kGainSelect = 2103,
        kMaxGainCaption = 2104, kMaxGain = 1908, kMaxGainSelect = 1909,
        kFixedGainCaption = 1913, kFixedGain = 1914, kFixedGainSelect = 1915,
        kLunexCaption = 1910, kLunex = 1911, kLunexSelect = 1912,
    };
    static constexpr int kShutterPositions = shuttertimes::kPositions;

    CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    // Lunex only with AGC: the list alone, its Select box keeps what the lookup gave it.
    void ArrangeGroups() override;

private:
    // 0 the default shutter's list, 1 the fixed shutter's; -1 another row.
    int shutterList(const PageRow& row) const;
    bool pal() const;

    // The list's standard while the window exists (its items were made for it).
    bool m_bWindowPal = true;
};
