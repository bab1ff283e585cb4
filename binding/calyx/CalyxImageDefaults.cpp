// Defaults of the Calyx blocks as operations on the configuration image.
#include "binding/calyx/CalyxDefaults.h"
#include "binding/calyx/CalyxSteps.h"

#include "adapters/CalyxAdapter.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {

// The shutter defaults follow the video standard of the offline configuration, also when the
// online image is filled.
int offlineVideoType(CConfigImage& image)
{
    int videoType = 0;
    CConfigImage::Host* host = image.GetHost();
    if (!host || !host->GetOfflineVideoType(videoType))
        videoType = image.VideoType(false);
    return videoType;
}

// The block the defaults fill: the current one, or the chosen image's when nothing was pointed
// at yet.
CONFIG_SETTINGS_AREA& currentArea(CConfigImage& image, bool online)
{
    if (!image.CurrentSettings())
        image.PointCurrentAt(online);
    return *image.CurrentSettings();
}

} // namespace

void CCalyxSteps::SetCalyxDefaults(bool online)
{
    currentArea(m_image, online);
    CDeviceSession* s = session();
    if (s && s->IsCalyxFirstSeries(online))
        SetCalyxBasicModelDefaults();
    else
        SetCalyxStandardDefaults();
}

void CCalyxSteps::SetCalyxBasicModelDefaults()
{
    FillCalyxBasicModelDefaults(currentArea(m_image, false).CalyxFamily.Calyx, offlineVideoType(m_image));
}

void CCalyxSteps::SetCalyxStandardDefaults()
{
    FillCalyxStandardDefaults(currentArea(m_image, false).CalyxFamily.Calyx, offlineVideoType(m_image));
}

void CCalyxSteps::SetCalyxPlexaDefaults(bool online)
{
    for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode)
        SetCalyxPlexaModeDefaults(mode, online);
    SetCalyxPlexaCommonDefaults(online);
}

void CCalyxSteps::SetCalyxPlexaModeDefaults(int mode, bool online)
{
    if (mode < kPlexaFirstStoredMode || mode > kPlexaLastStoredMode)
        return;
    m_image.PointCurrentAt(online);
    FillPlexaModeDefaults(m_image.CurrentSettings()->CalyxFamily.Plexa.Mode[mode], mode, offlineVideoType(m_image));
}

void CCalyxSteps::SetCalyxPlexaCommonDefaults(bool online)
{
    // The mode defaults have just chosen the image; the flag only matters when none was chosen.
    FillPlexaCommonDefaults(currentArea(m_image, online).CalyxFamily.Plexa.Common);
}

bool CCalyxSteps::RestoreCalyxFactoryDefaults()
{
    CCalyxAdapter* calyx = adapter();
    return calyx && calyx->RestoreFactoryDefaults();
}
