// Defaults of the fixed-camera block as operations of the configuration image.
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraFileBlock.h"

#include "adapters/CameraAdapter.h"

namespace {

// Which identity each question goes to: records by the offline identity, Rux mode records by the
// chosen image's side, values by the session's current view; the video type always offline.
CameraDefaultsInputs inputsFor(CConfigImage& image, bool online)
{
    CConfigImage::Host* host = image.GetHost();
    const bool view = host && host->IsOnlineView();
    CameraDefaultsInputs in;
    in.view = CameraModelClassOf(host, view);
    in.ruxModes = host && host->IsRux5085Family(online);
    in.quarnRecords = host && host->IsQuarnVantor(false);
    if (!host || !host->GetOfflineVideoType(in.videoType))
        in.videoType = image.VideoType(false);
    return in;
}

void setFamilyDefaults(CConfigImage& image, int deviceType, bool online)
{
    if (deviceType == 5)
        image.SetTravDefaults(online);
    else
        image.SetCameraDefaults(online);
}

const CConfigImage::FamilyOps kFixedCameraOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = setFamilyDefaults;
    return ops;
}();

} // namespace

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

void RegisterFixedCameraBinding()
{
    CConfigImage::RegisterFamily({2, 5, 9, 10}, &kFixedCameraOps);
    RegisterFixedCameraFileBlock();
}

void CConfigImage::SetCameraDefaults(bool online)
{
    PointCurrentAt(online);
    FillCameraDefaults(CameraBlock(online), inputsFor(*this, online));
}

void CConfigImage::SetTravDefaults(bool online)
{
    SetCameraDefaults(online);
}

void CConfigImage::SetCameraModeDefaults(int mode, bool online)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return;
    PointCurrentAt(online);
    FillCameraModeDefaults(CameraBlock(online).Mode[mode], mode, inputsFor(*this, online));
}

void CConfigImage::SetCameraQuarnModeDefaults(int mode, bool online)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return;
    PointCurrentAt(online);
    FillCameraQuarnModeDefaults(CameraBlock(online).Mode[mode], mode, inputsFor(*this, online));
}

void CConfigImage::SetCameraCommonDefaults(bool online)
{
    PointCurrentAt(online);
    FillCameraCommonDefaults(CameraBlock(online), inputsFor(*this, online));
}

bool CConfigImage::RestoreCameraFactoryDefaults()
{
    CCameraAdapter* camera = GetCameraAdapter();
    return camera && camera->RestoreFactoryDefaults();
}

bool CConfigImage::ResetCameraModeDefaults(int mode)
{
    CCameraAdapter* camera = GetCameraAdapter();
    return camera && camera->SendModeCommand(mode);
}
