// The shutter and gain page of one camera mode on the camera platforms (Quarn, Melos and Brask):
// the shutter mode with its default (automatic) or fixed shutter and the sensitivity boost, the
// gain mode with its maximum or fixed gain, and online the camera's live shutter and gain. The
// default and the fixed shutter share one place, as do the maximum and the fixed gain: the page
// shows the one the mode asks for there.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

#include <vector>

class CCameraQuarnShutter : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_PAGES_422;
    enum : UINT {
        kSelectCaption = 1185,
        kShutterCaption = 2247, kShutter = 2248, kShutterSelect = 2249,
        kDefaultCaption = 1176, kDefault = 1180, kDefaultSelect = 1113,
        kFixedCaption = 1178, kFixed = 1177, kFixedSelect = 3114,
        kActualShutterCaption = 1179, kActualShutter = 2250,
        kBoostCaption = 1182, kBoost = 1181, kBoostSelect = 3116,
        kGainCaption = 2251, kGainAGC = 2252, kGainFixed = 2257, kGainSelect = 2260,
        kMaxGainCaption = 2254, kMaxGain = 2255, kMaxGainSelect = 2256,
        kActualAgcCaption = 1183, kActualAgc = 2242,
        kFixedGainCaption = 1947, kFixedGain = 1945, kFixedGainSelect = 1946,
    };
    // The live poll: "ActualShutterAGCDelay" of the profile, at least this often.
    static constexpr int kPollDefaultMs = 1000, kPollMinimumMs = 500;

    CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The live values last read (the fixed-camera binding also keeps them in the camera block).
    int ActualShutter() const { return m_nActualShutter; }
    int ActualAGC() const { return m_nActualAGC; }
    // The mode's wide dynamic range / backlight compensation mode (0 without a configuration).
    int WdrBlcMode() const;

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    void PollLiveValues() override;

private:
    void readLiveValues();
    void showLiveValues();
    const PageRow& row(UINT control) const { return *RowOf(control); }

    int m_nActualShutter = 0;
    int m_nActualAGC = 0;
};
