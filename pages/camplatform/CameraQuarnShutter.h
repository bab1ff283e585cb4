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
    // The live poll: "ActualShutterAGCDelay" of the profile, at least this often.
    static constexpr int kPollDefaultMs = 1000, kPollMinimumMs = 500;

    CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The live values last read (the fixed-camera binding also keeps them in the camera block).
    int ActualShutter() const { return m_nActualShutter; }
    int ActualAGC() const { return m_nActualAGC; }
    // Reads the live values (online, with the re-read and at every tick of the live poll; a failed
    // read keeps the value as it was).
    void ReadLiveValues();

protected:
    void AfterChange(const PageRow& row, int value) override;

private:
    const PageRow& row(UINT control) const { return *RowOf(control); }

    int m_nActualShutter = 0;
    int m_nActualAGC = 0;
};
