// Defaults of the fixed-camera block and the camera's restore commands, as operations of the steps.
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraSteps.h"
#include "binding/fixed/CameraFileBlock.h"

#include "adapters/CameraAdapter.h"
#include "session/DeviceRegistry.h"

namespace {

// Which identity each question goes to: records by the offline identity, Rux mode records by the
// chosen image's side, values by the session's current view; the video type always offline.
CameraDefaultsInputs inputsFor(CConfigImage& image, bool online)
{
    CConfigImage::Host* host = image.GetHost();
    // A null host counts as the offline view, and CameraModelClassOf then returns its default
    // class.
    const bool view = host && host->IsOnlineView();
    CameraDefaultsInputs in;
    in.view = CameraModelClassOf(host, view);
    // This follows the caller's side, while in.view follows what the session currently shows, so
    // the two can differ: with online true and an offline view, the modes go by the online
    // identity and the values by the offline one.
    in.ruxModes = host && host->IsRux5085Family(online);
    in.quarnRecords = host && host->IsQuarnVantor(false);
    // The image's own offline video type is the fallback, used when there is no host or the host
    // cannot supply one.
    if (!host || !host->GetOfflineVideoType(in.videoType))
        in.videoType = image.VideoType(false);
    return in;
}

const CConfigImage::FamilyOps kFixedCameraDefaultsOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = SetFixedCameraFamilyDefaults;
    ops.offlineFactoryDefaults = FixedCameraOfflineFactoryDefaults;
    return ops;
}();

} // namespace

void SetFixedCameraFamilyDefaults(CConfigImage& image, int deviceType, bool online)
{
    // Both branches end in SetCameraDefaults, as SetTravDefaults only forwards to it.
    if (deviceType == 5)
        CCameraSteps(image).SetTravDefaults(online);
    else
        CCameraSteps(image).SetCameraDefaults(online);
}

void FixedCameraOfflineFactoryDefaults(CConfigImage& image, int /*deviceType*/, CONFIG_SETTINGS_AREA& out)
{
    // Fills the caller's area and leaves the image's own blocks and current side alone, unlike the
    // Set methods below.
    FillCameraDefaults(out.Camera, inputsFor(image, false));
}

CameraModelClass CameraModelClassOf(CConfigImage::Host* host, bool online)
{
    CameraModelClass cls;
    if (!host)
        return cls;
    cls.quarn = host->IsQuarnVantor(online);
    cls.rux = host->IsRux5085Family(online);
    cls.encoder = host->IsKweEncoder(online);
    return cls;
}

void RegisterFixedCameraBinding(CDeviceRegistry& registry)
{
    registry.RegisterFamily({2, 5, 9, 10}, &kFixedCameraDefaultsOps);
    RegisterFixedCameraFileBlock(registry);
}

void CCameraSteps::SetCameraDefaults(bool online)
{
    m_image.PointCurrentAt(online);
    FillCameraDefaults(m_image.CameraBlock(online), inputsFor(m_image, online));
}

void CCameraSteps::SetTravDefaults(bool online)
{
    SetCameraDefaults(online);
}

void CCameraSteps::SetCameraModeDefaults(int mode, bool online)
{
    // An index outside the mode records is dropped silently, before the image is re-pointed,
    // because Mode[mode] below has no check of its own.
    if (mode < 0 || mode >= kCameraModeRecords)
        return;
    m_image.PointCurrentAt(online);
    FillCameraModeDefaults(m_image.CameraBlock(online).Mode[mode], mode, inputsFor(m_image, online));
}

void CCameraSteps::SetCameraQuarnModeDefaults(int mode, bool online)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return;
    m_image.PointCurrentAt(online);
    FillCameraQuarnModeDefaults(m_image.CameraBlock(online).Mode[mode], mode, inputsFor(m_image, online));
}

void CCameraSteps::SetCameraCommonDefaults(bool online)
{
    m_image.PointCurrentAt(online);
    FillCameraCommonDefaults(m_image.CameraBlock(online), inputsFor(m_image, online));
}

bool CCameraSteps::RestoreCameraFactoryDefaults()
{
    // A missing adapter gives false, the same result as a refused command. Only the camera is
    // addressed; the local block keeps its values.
    CCameraAdapter* camera = m_image.GetCameraAdapter();
    return camera && camera->RestoreFactoryDefaults();
}

bool CCameraSteps::ResetCameraModeDefaults(int mode)
{
    CCameraAdapter* camera = m_image.GetCameraAdapter();
    return camera && camera->SendModeCommand(mode);
}
