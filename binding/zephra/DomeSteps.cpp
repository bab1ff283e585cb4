// The Zephra dome's probes and selection checks; its per-setting steps are the records' (DomeSteps.h).
#include "binding/zephra/DomeSteps.h"

bool CDomeSteps::IsDomeTrackerSupported()
{
    int ignored = 0;
    CDomeAdapter* adapter = m_image.GetDomeAdapter();
    // The read itself is the probe: its value is dropped and only success counts. Without an
    // adapter the answer is false.
    return adapter && adapter->GetTrackerCommunication(&ignored);
}

bool CDomeSteps::IsDomeAlarmInputSupported()
{
    int ignored = 0;
    CDomeAdapter* adapter = m_image.GetDomeAdapter();
    return adapter && adapter->GetAlarmInput(0, &ignored);
}

bool CDomeSteps::AnyDomeSceneSelected() const
{
    // Depends on the order of the Select elements: the scene ones must fill the range from
    // ElSceneTitle up to, not including, ElSectorTitle.
    for (int i = dome::ElSceneTitle; i < dome::ElSectorTitle; ++i)
        if (m_image.Offline().Select[i] == 1)
            return true;
    return false;
}

bool CDomeSteps::AnyDomeSectorSelected() const
{
    for (int i = dome::ElSectorTitle; i < dome::ElAlarmInput; ++i)
        if (m_image.Offline().Select[i] == 1)
            return true;
    return false;
}
