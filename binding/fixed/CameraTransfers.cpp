// Bulk transfers of the fixed cameras.
#include "binding/fixed/CameraTransfers.h"

#include "adapters/CameraAdapter.h"
#include "device-link/AppServices.h"
#include "binding/fixed/CameraBinding.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <functional>

namespace {

// Progress ranges of the transfers, by camera shape.
constexpr int kRangeUploadRux = 278;
constexpr int kRangeUploadQuarn = 248;
constexpr int kRangeUploadMid = 25;
constexpr int kRangeUploadOther = 117;
constexpr int kRangeDownloadRux = 278;
constexpr int kRangeDownloadQuarnEncoder = 267;
constexpr int kRangeDownloadQuarn = 249;
constexpr int kRangeDownloadMid = 22;
constexpr int kRangeDownloadOther = 117;
constexpr int kRangeActiveRux = 94;
constexpr int kRangeActiveQuarn = 69;
constexpr int kRangeActiveMid = 25;
constexpr int kRangeActiveOther = 49;

constexpr int kQuarnModes = 6;
constexpr int kOtherModes = 3;
constexpr int kRuxCommonMode = 7;  // the Rux camera takes its common part as mode 7
constexpr int kQuarnMasks = 4;     // the standard Quarn common part moves masks 0 to 3

// What the transfers distinguish of a camera, asked of one identity.
struct Shape
{
    bool quarn = false;
    bool rux = false;
    bool encoder = false;
    bool platformNoEncoder = false;
    bool khs5085 = false;
    bool kjn9095 = false;
};

Shape shapeOf(CDeviceSession* session, bool online)
{
    Shape s;
    if (!session)
        return s;
    s.quarn = session->IsQuarnVantor(online);
    s.rux = session->IsRux5085Family(online);
    s.encoder = session->IsKweEncoder(online);
    s.platformNoEncoder = session->IsPlatformCameraNoEncoder(online);
    s.khs5085 = session->IsModelKhs5085(online);
    s.kjn9095 = session->IsModelKjn9095(online);
    return s;
}

} // namespace

// One part of a transfer: runs its key positions, stops after too many unanswered reads.
class CCameraTransfers::Part
{
public:
    Part(CCameraTransfers& owner, CProgressNotifier& progress, bool all, bool upload)
        : m_owner(owner), m_progress(progress), m_all(all), m_upload(upload)
    {
        m_owner.Image().m_bBulkTransferRunning = 1;
    }

    bool Upload() const { return m_upload; }
    bool All() const { return m_all; }

    // One key position: the step runs when it is selected (or all keys are asked for); then the
    // abort check. After an abort nothing runs any more.
    void Key(bool selected, const std::function<bool()>& step)
    {
        if (m_aborted)
            return;
        if (m_all || selected)
            m_ok = step() && m_ok;
        Check();
    }

    // The abort check that follows every key position.
    void Check()
    {
        if (m_aborted)
            return;
        if (m_owner.Image().Services().ReadFailuresAbove(kMaxReadFailures)) {
            m_aborted = true;
            CConfigImage& image = m_owner.Image();
            image.ReportTransferFailure(m_upload);
            m_progress.Show(false);
            if (CDeviceSession* s = image.GetSession())
                s->FlushQueues();
            image.m_bBulkTransferRunning = 0;
            return;
        }
        m_progress.Step();
    }

    bool Finish()
    {
        m_owner.Image().m_bBulkTransferRunning = 0;
        return !m_aborted && m_ok;
    }

    bool Selected(int flag) const { return m_owner.Image().IsSelected(flag); }
    bool Selected32(int byteIndex) const { return m_owner.Image().IsSelected32(byteIndex); }
    // A setting the loaded configuration file did not hold: an upload from the offline
    // configuration leaves it out, whatever its Select flag, so the camera keeps its own value.
    bool Gap(int flag) const
    {
        CConfigImage& image = m_owner.Image();
        return m_upload && image.CurrentCameraBlock() == &image.CameraBlock(false) && image.IsFileGap(flag);
    }

private:
    CCameraTransfers& m_owner;
    CProgressNotifier& m_progress;
    bool m_all;
    bool m_upload;
    bool m_ok = true;
    bool m_aborted = false;
};

namespace {

using ModeUp = bool (CCameraSteps::*)(int, int);
using ModeDown = bool (CCameraSteps::*)(int, int&);
using CommonUp = bool (CCameraSteps::*)(int);
using CommonDown = bool (CCameraSteps::*)(int&);
using Part = CCameraTransfers::Part;

// Runs the keys of one part in the part's direction on one mode record and the common part of the
// current settings block.
struct Runner
{
    CCameraSteps& s;
    Part& p;
    int mode;
    CAMERA_MODE_STRUCT* rec;
    CAMERA_SETTINGS_STRUCT* block;

    int flag(int k) const { return CameraSelect::ModeFlag(mode, k); }

    void modeKey(int k, ModeUp up, ModeDown down, std::int32_t& field)
    {
        p.Key(p.Selected(flag(k)), [&] {
            if (p.Gap(flag(k)))
                return true;
            return p.Upload() ? (s.*up)(mode, field) : (s.*down)(mode, field);
        });
    }
    void modeId()
    {
        p.Key(p.Selected(flag(CameraSelect::ModeId)), [&] {
            return p.Upload() ? s.UploadCameraModeId(mode, rec->ModeId)
                              : s.DownloadCameraModeId(mode, rec->ModeId, int(sizeof rec->ModeId));
        });
    }
    bool vmdAreaStateStep(int area)
    {
        std::int32_t& v = rec->VMDAreaState[area];
        return p.Upload() ? s.UploadCameraVMDAreaState(mode, area, v) : s.DownloadCameraVMDAreaState(mode, area, v);
    }
    bool vmdAreaStep(int area)
    {
        std::int32_t* e = rec->VMDArea[area];
        return p.Upload() ? s.UploadCameraVMDArea(mode, area, e[0], e[1], e[2], e[3])
                          : s.DownloadCameraVMDArea(mode, area, e[0], e[1], e[2], e[3]);
    }
    bool vmdSensitivityStep(int area)
    {
        std::int32_t& v = rec->VMDSensitivity[area];
        return p.Upload() ? s.UploadCameraVMDSensitivity(mode, area, v) : s.DownloadCameraVMDSensitivity(mode, area, v);
    }
    bool osdTextStep(int area)
    {
        char* text = rec->OSDAlarmText[area];
        return p.Upload() ? s.UploadCameraOSDAlarmText(mode, area, text)
                          : s.DownloadCameraOSDAlarmText(mode, area, text, int(sizeof rec->OSDAlarmText[area]));
    }
    void vmdAreaState(int area) { p.Key(p.Selected(flag(CameraSelect::VMDAreaState + area)), [&] { return vmdAreaStateStep(area); }); }
    void vmdArea(int area) { p.Key(p.Selected(flag(CameraSelect::VMDArea + area)), [&] { return vmdAreaStep(area); }); }
    void vmdSensitivity(int area) { p.Key(p.Selected(flag(CameraSelect::VMDSensitivity + area)), [&] { return vmdSensitivityStep(area); }); }
    void osdText(int area)
    {
        const int f = flag(CameraSelect::OSDAlarmText);
        p.Key(p.Selected(f), [&] { return p.Gap(f) || osdTextStep(area); });
    }
    void blcArea()
    {
        std::int32_t* e = rec->BLCArea;
        p.Key(p.Selected(flag(CameraSelect::BLCArea)), [&] {
            if (p.Gap(flag(CameraSelect::BLCArea)))
                return true;
            return p.Upload() ? s.UploadCameraBLCArea(mode, e[0], e[1], e[2], e[3])
                              : s.DownloadCameraBLCArea(mode, e[0], e[1], e[2], e[3]);
        });
    }

    void common(bool selected, CommonUp up, CommonDown down, std::int32_t& field)
    {
        p.Key(selected, [&] { return p.Upload() ? (s.*up)(field) : (s.*down)(field); });
    }
    void cameraId(int flagIndex, char* text, int size)
    {
        p.Key(p.Selected(flagIndex), [&] { return p.Upload() ? s.UploadCameraCameraId(text) : s.DownloadCameraCameraId(text, size); });
    }
    void detectedSync()
    {
        p.Key(p.Selected(CameraSelect::DetectedSynchronization),
              [&] { return s.DownloadCameraDetectedSynchronization(block->DetectedSynchronization); });
    }
    using MaskUp = bool (CCameraSteps::*)(int, int);
    using MaskDown = bool (CCameraSteps::*)(int&, int);
    void maskKey(bool selected, MaskUp up, MaskDown down, std::int32_t& field, int mask)
    {
        p.Key(selected, [&] { return p.Upload() ? (s.*up)(field, mask) : (s.*down)(field, mask); });
    }
    void maskRect(int mask)
    {
        std::int32_t* outline = block->PrivacyMaskOutline[mask];
        p.Key(p.Selected32(CameraSelect::PrivacyMaskOutline + 4 * mask), [&] {
            return p.Upload() ? s.UploadCameraPrivacyMaskRect(mask, outline) : s.DownloadCameraPrivacyMaskRect(mask, outline);
        });
    }
    void maskPolygon(int mask)
    {
        std::int32_t* outline = block->PrivacyMaskOutline[mask];
        p.Key(p.Selected32(CameraSelect::PrivacyMaskOutline + 4 * mask), [&] {
            return p.Upload() ? s.UploadCameraPrivacyMaskPolygon(mask, outline)
                              : s.DownloadCameraPrivacyMaskPolygon(mask, outline);
        });
    }
};

#define MODE(Name, Field) r.modeKey(CameraSelect::Field, &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name, r.rec->Field)
#define COMMON(Name, Flag, Field) r.common(r.p.Selected(CameraSelect::Flag), &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name, r.block->Field)
#define COMMON32(Name, Flag, Field) r.common(r.p.Selected32(CameraSelect::Flag), &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name, r.block->Field)
#define MASK(Name, Selected, mask) r.maskKey(Selected, &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name, r.block->Name[mask], mask)

void standardModeKeys(Runner& r, const Shape& shape)
{
    const bool q = shape.quarn;
    r.modeId();
    MODE(ALCLevel, ALCLevel);
    MODE(PeakAverage, PeakAverage);
    MODE(ALCSpeed, ALCSpeed);
    if (q)
        MODE(AnalougueSystem, AnalougueSystem);
    MODE(Shutter, Shutter);
    MODE(DefaultShutter, DefaultShutter);
    MODE(FixedShutter, FixedShutter);
    MODE(SensitivityUp, SensitivityUp);
    MODE(Gain, Gain);
    MODE(MaxGain, MaxGain);
    MODE(FixedGain, FixedGain);
    if (!q)
        MODE(Lunex, Lunex);
    MODE(DayNightColor, DayNightColor);
    MODE(DayNightSwitchLevel, DayNightSwitchLevel);
    MODE(DayNightPriority, DayNightPriority);
    MODE(DayNightIRContrast, DayNightIRContrast);
    MODE(DayNightMonoBurst, DayNightMonoBurst);
    if (shape.encoder)
        MODE(DayNightSwitchLevelPhoto, DayNightSwitchLevelPhoto);
    MODE(Illuminator, Illuminator);
    MODE(IlluminatorIntensity, IlluminatorIntensity);
    if (q)
        MODE(WDRBLCMode, WDRBLCMode);
    MODE(AutoBlack, AutoBlack);
    MODE(BlackLevel, BlackLevel);
    MODE(ContourLevel, ContourLevel);
    MODE(DynamicNoiseReduction, DynamicNoiseReduction);
    if (!q)
        MODE(DynamicRange, DynamicRange);
    if (q)
        MODE(QMXR, QMXR);
    MODE(WhiteBalance, WhiteBalance);
    MODE(ColorSpeed, ColorSpeed);
    MODE(RGain, RGain);
    MODE(AutoRedPaint, AutoRedPaint);
    MODE(HoldRedPaint, HoldRedPaint);
    MODE(GGain, GGain);
    MODE(BGain, BGain);
    MODE(AutoBluePaint, AutoBluePaint);
    MODE(HoldBluePaint, HoldBluePaint);
    MODE(Saturation, Saturation);
    if (!q)
        MODE(BLCMode, BLCMode);
    MODE(BLCLevel, BLCLevel);
    r.blcArea();
    MODE(VMDMode, VMDMode);
    if (!q) {
        // Each loop over the four areas is one key position.
        r.p.Key(true, [&] {
            bool ok = true;
            for (int area = 0; area < kCameraMotionAreas; ++area) {
                if (r.p.All() || r.p.Selected(r.flag(CameraSelect::VMDAreaState + area)))
                    ok = r.vmdAreaStateStep(area) && ok;
                if (r.p.All() || r.p.Selected(r.flag(CameraSelect::VMDArea + area)))
                    ok = r.vmdAreaStep(area) && ok;
            }
            return ok;
        });
        r.p.Key(true, [&] {
            bool ok = true;
            for (int area = 0; area < kCameraMotionAreas; ++area)
                if (r.p.All() || r.p.Selected(r.flag(CameraSelect::VMDSensitivity + area)))
                    ok = r.vmdSensitivityStep(area) && ok;
            return ok;
        });
    } else {
        r.vmdArea(0);
        r.vmdSensitivity(0);
        r.osdText(0);
    }
}

void ruxModeKeys(Runner& r)
{
    const bool upload = r.p.Upload();
    r.modeId();
    MODE(ALCLevel, ALCLevel);
    MODE(ALCSpeed, ALCSpeed);
    MODE(Shutter, Shutter);
    MODE(DefaultShutter, DefaultShutter);
    MODE(FixedShutter, FixedShutter);
    MODE(Gain, Gain);
    MODE(MaxGain, MaxGain);
    MODE(FixedGain, FixedGain);
    MODE(SensitivityUp, SensitivityUp);
    MODE(DayNightColor, DayNightColor);
    MODE(DayNightSwitchLevel, DayNightSwitchLevel);
    MODE(DayNightSwitchDelay, DayNightSwitchDelay);
    MODE(DayNightPriority, DayNightPriority);
    if (upload) {
        MODE(IlluminatorIntensity, IlluminatorIntensity);
        MODE(DayNightIRContrast, DayNightIRContrast);
    } else {
        MODE(DayNightIRContrast, DayNightIRContrast);
        MODE(IlluminatorIntensity, IlluminatorIntensity);
    }
    MODE(DayNightMonoBurst, DayNightMonoBurst);
    MODE(WDRBLCMode, WDRBLCMode);
    MODE(EnhanceContrast, EnhanceContrast);
    MODE(3DNoiseReduction, NoiseReduction3D);
    MODE(2DNoiseReduction, NoiseReduction2D);
    MODE(ContourLevel, ContourLevel);
    MODE(QMXR, QMXR);
    MODE(WhiteBalance, WhiteBalance);
    MODE(ColorSpeed, ColorSpeed);
    MODE(RGain, RGain);
    MODE(BGain, BGain);
    MODE(Saturation, Saturation);
    MODE(ZoomStabilization, ZoomStabilization);
    MODE(DigitalRate, DigitalRate);
    r.vmdSensitivity(0);
    for (int area = 0; area < kCameraMotionAreas; ++area) {
        r.vmdAreaState(area);
        r.vmdArea(area);
        r.osdText(area);
    }
}

// Standard common part; notType5: the online device type is not 5.
void standardCommonKeys(Runner& r, const Shape& shape, bool notType5)
{
    const bool upload = r.p.Upload();
    CAMERA_SETTINGS_STRUCT* b = r.block;
    if (!shape.quarn) {
        if (!upload) {
            int current = b->CurrentMode;
            if (r.s.GetCameraCurrentMode(current))
                b->CurrentMode = current;
        }
        r.cameraId(CameraSelect::CameraId, b->CameraId, int(sizeof b->CameraId));
        COMMON(CameraIdPosition, CameraIdPosition, CameraIdPosition);
        if (notType5) {
            COMMON(Synchronization, Synchronization, Synchronization);
            COMMON(VerticalPhase, VerticalPhase, VerticalPhase);
            COMMON(HorizontalPhase, HorizontalPhase, HorizontalPhase);
            COMMON(SubCarrierPhase, SubCarrierPhase, SubCarrierPhase);
        }
        COMMON(AlarmOutSelect, AlarmOutSelect, AlarmOutSelect);
        COMMON(AlarmOutRelay, AlarmOutRelay, AlarmOutRelay);
        COMMON(AlarmInActive, AlarmInActive, AlarmInActive);
        COMMON(AlarmInAction, AlarmInAction, AlarmInAction);
        if (!upload && shape.platformNoEncoder)
            COMMON(AlarmOutContact, AlarmOutContact, AlarmOutContact);
        if (notType5) {
            COMMON(CableCompType, CableCompType, CableCompType);
            COMMON(CableCompLevel, CableCompLevel, CableCompLevel);
        }
        COMMON(OSDFeedback, OSDFeedback, OSDFeedback);
        COMMON(ButtonsMode, ButtonsMode, ButtonsMode);
        COMMON(SyncIn, SyncIn, SyncIn);
        return;
    }
    const bool n = shape.platformNoEncoder;
    if (!upload) {
        int current = b->CurrentModeQuarn;
        if (r.s.GetCameraCurrentMode(current))
            b->CurrentModeQuarn = current;
    }
    COMMON(Language, Language, Language);
    COMMON32(PrivacyZonePatterns, PrivacyZonePatterns, PrivacyZonePatterns);
    for (int mask = 0; mask < kQuarnMasks; ++mask) {
        MASK(PrivacyMask, r.p.Selected32(CameraSelect::PrivacyMask + 4 * mask), mask);
        r.maskRect(mask);
    }
    COMMON(Synchronization, Synchronization, Synchronization);
    if (!upload)
        r.detectedSync();
    COMMON(VerticalPhase, VerticalPhase, VerticalPhase);
    COMMON(HorizontalPhase, HorizontalPhase, HorizontalPhase);
    COMMON(SubCarrierPhase, SubCarrierPhase, SubCarrierPhase);
    COMMON(AlarmOutSelect, AlarmOutSelect, AlarmOutSelect);
    COMMON(AlarmOutRelay, AlarmOutRelay, AlarmOutRelay);
    COMMON(AlarmInActive, AlarmInActive, AlarmInActive);
    COMMON(AlarmInAction, AlarmInAction, AlarmInAction);
    if (!upload && n)
        COMMON(AlarmOutContact, AlarmOutContact, AlarmOutContact);
    if (upload || n) {
        COMMON(SyncIn, SyncIn, SyncIn);
        COMMON(Notch, Notch, Notch);
    }
    COMMON(ButtonsMode, ButtonsModeQuarn, ButtonsModeQuarn);
    COMMON(CableCompType, CableCompType, CableCompType);
    COMMON(CableCompLevel, CableCompLevel, CableCompLevel);
    COMMON(ShowCameraID, ShowCameraID, ShowCameraID);
    COMMON(TPGPattern, TPGPattern, TPGPattern);
    COMMON(TPGActivate, TPGActivate, TPGActivate);
    r.cameraId(CameraSelect::CameraIdQuarn, b->CameraIdQuarn, int(sizeof b->CameraIdQuarn));
    COMMON(CameraIdPosition, CameraIdPositionQuarn, CameraIdPositionQuarn);
    COMMON(DisplayModeID, DisplayModeID, DisplayModeID);
    COMMON(CameraIDBorder, CameraIDBorder, CameraIDBorder);
    COMMON(TickerBar, TickerBar, TickerBar);
    COMMON(OSDFeedback, OSDFeedbackQuarn, OSDFeedbackQuarn);
}

void ruxCommonKeys(Runner& r, const Shape& shape)
{
    const bool upload = r.p.Upload();
    CAMERA_SETTINGS_STRUCT* b = r.block;
    if (!upload) {
        int current = b->CurrentModeQuarn;
        if (r.s.GetCameraCurrentMode(current))
            b->CurrentModeQuarn = current;
    }
    COMMON(Language, Language, Language);
    for (int mask = 0; mask < kCameraPrivacyMasks; ++mask) {
        const bool maskSel = r.p.Selected32(CameraSelect::PrivacyMask + 4 * mask);
        const bool patternSel = r.p.Selected32(CameraSelect::PrivacyZonePatternsArea + 4 * mask);
        const bool mosaicSel = r.p.Selected32(CameraSelect::PrivacyMosaic);
        if (upload) {
            MASK(PrivacyMask, maskSel, mask);
            MASK(PrivacyZonePatternsArea, patternSel, mask);
            MASK(PrivacyMosaic, mosaicSel, mask);
        } else {
            MASK(PrivacyZonePatternsArea, patternSel, mask);
            MASK(PrivacyMosaic, mosaicSel, mask);
            MASK(PrivacyMask, maskSel, mask);
        }
        r.maskPolygon(mask);
    }
    COMMON(Synchronization, Synchronization, Synchronization);
    if (!upload)
        r.detectedSync();
    COMMON(VerticalPhase, VerticalPhase, VerticalPhase);
    COMMON(AlarmInActive, AlarmInActive, AlarmInActive);
    COMMON(AlarmInAction, AlarmInAction, AlarmInAction);
    COMMON(AlarmOutContact, AlarmOutContact, AlarmOutContact);
    COMMON(AlarmOutSelect, AlarmOutSelect, AlarmOutSelect);
    COMMON(ButtonsMode, ButtonsModeQuarn, ButtonsModeQuarn);
    if (shape.khs5085)
        COMMON32(Heater, Heater, Heater);
    if (!shape.kjn9095) {
        COMMON(CableCompType, CableCompType, CableCompType);
        COMMON(CableCompLevel, CableCompLevel, CableCompLevel);
    }
    COMMON(ShowCameraID, ShowCameraID, ShowCameraID);
    COMMON(TPGPattern, TPGPattern, TPGPattern);
    COMMON(TPGActivate, TPGActivate, TPGActivate);
    r.cameraId(CameraSelect::CameraIdQuarn, b->CameraIdQuarn, int(sizeof b->CameraIdQuarn));
    COMMON(CameraIdPosition, CameraIdPositionQuarn, CameraIdPositionQuarn);
    COMMON(DisplayModeID, DisplayModeID, DisplayModeID);
    COMMON(CameraIDBorder, CameraIDBorder, CameraIDBorder);
    COMMON(TickerBar, TickerBar, TickerBar);
    COMMON(CombiFlip, CombiFlip, CombiFlip);
}

// The Mid camera: its only record and its common keys in one part.
void midKeys(Runner& r)
{
    const bool upload = r.p.Upload();
    MODE(ALCLevel, ALCLevel);
    MODE(Shutter, Shutter);
    MODE(Gain, Gain);
    MODE(DayNightColor, DayNightColor);
    MODE(DayNightSwitchLevel, DayNightSwitchLevel);
    if (upload) {
        MODE(BLCMode, BLCMode);
        MODE(AutoBlack, AutoBlack);
    } else {
        MODE(AutoBlack, AutoBlack);
        MODE(BLCMode, BLCMode);
    }
    MODE(VMDMode, VMDMode);
    r.vmdAreaState(0);
    if (upload) {
        r.vmdArea(0);
        r.vmdSensitivity(0);
    } else {
        r.vmdSensitivity(0);
        r.vmdArea(0);
    }
    MODE(WhiteBalance, WhiteBalance);
    MODE(AutoRedPaint, AutoRedPaint);
    MODE(HoldRedPaint, HoldRedPaint);
    MODE(AutoBluePaint, AutoBluePaint);
    MODE(HoldBluePaint, HoldBluePaint);
    COMMON(OSDFeedback, OSDFeedback, OSDFeedback);
    COMMON(ButtonsMode, ButtonsMode, ButtonsMode);
    COMMON(Synchronization, Synchronization, Synchronization);
    COMMON(VerticalPhase, VerticalPhase, VerticalPhase);
    COMMON(AlarmInActive, AlarmInActive, AlarmInActive);
    COMMON(AlarmInAction, AlarmInAction, AlarmInAction);
    COMMON(AlarmOutSelect, AlarmOutSelect, AlarmOutSelect);
    COMMON(AlarmOutRelay, AlarmOutRelay, AlarmOutRelay);
    COMMON(AlarmOutContact, AlarmOutContact, AlarmOutContact);
}

#undef MODE
#undef COMMON
#undef COMMON32
#undef MASK

} // namespace

// --- Helpers ----------------------------------------------------------------------------------------

void CCameraTransfers::setModelFlags(int deviceType, bool onlineIdentity)
{
    CDeviceSession* s = session();
    if (!s)
        return;
    if (deviceType == 2 || deviceType == 9 || deviceType == 10) {
        m_image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = s->IsPlatformCamera(onlineIdentity) ? 1 : 0;
        m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = s->IsVantorFirstSeries(onlineIdentity) ? 1 : 0;
    } else if (deviceType == 5) {
        m_image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = s->IsKpx2D10Family(onlineIdentity) ? 1 : 0;
        m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 0;
    }
}

void CCameraTransfers::findModel(bool onlineIdentity)
{
    if (CDeviceSession* s = session())
        s->FindModel(onlineIdentity);
}

bool CCameraTransfers::hasMainWindow() const
{
    return m_image.Services().HasMainDialog();
}

bool CCameraTransfers::FinishCameraUpload()
{
    CCameraAdapter* camera = adapter();
    return camera && camera->CommitModes();
}

// --- Parts ------------------------------------------------------------------------------------------

bool CCameraTransfers::UploadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    if (isRux(onlineImage))
        return UploadCameraQuarnModeSettings(progress, all, mode, onlineImage);
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    Part p(*this, progress, all, true);
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    Runner r{*this, p, mode, &block->Mode[mode], block};
    standardModeKeys(r, shapeOf(session(), onlineImage));
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineIdentity)
{
    if (isRux(onlineIdentity))
        return DownloadCameraQuarnModeSettings(progress, all, mode, onlineIdentity);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (mode < 0 || mode >= kCameraModeRecords || !block)
        return false;
    Part p(*this, progress, all, false);
    Runner r{*this, p, mode, &block->Mode[mode], block};
    standardModeKeys(r, shapeOf(session(), onlineIdentity));
    return p.Finish();
}

bool CCameraTransfers::UploadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    Part p(*this, progress, all, true);
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    Runner r{*this, p, mode, &block->Mode[mode], block};
    ruxModeKeys(r);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (mode < 0 || mode >= kCameraModeRecords || !block)
        return false;
    Part p(*this, progress, all, false);
    Runner r{*this, p, mode, &block->Mode[mode], block};
    ruxModeKeys(r);
    return p.Finish();
}

bool CCameraTransfers::UploadCameraCommonSettings(CProgressNotifier& progress, bool all)
{
    if (isRux(m_commonOnline))
        return UploadCameraQuarnCommonSettings(progress, all);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    Part p(*this, progress, all, true);
    Runner r{*this, p, 0, &block->Mode[0], block};
    standardCommonKeys(r, shapeOf(session(), m_commonOnline), onlineDeviceType() != 5);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraCommonSettings(CProgressNotifier& progress, bool all, bool onlineIdentity)
{
    if (isRux(onlineIdentity))
        return DownloadCameraQuarnCommonSettings(progress, all, onlineIdentity);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    Part p(*this, progress, all, false);
    Runner r{*this, p, 0, &block->Mode[0], block};
    standardCommonKeys(r, shapeOf(session(), onlineIdentity), onlineDeviceType() != 5);
    return p.Finish();
}

bool CCameraTransfers::UploadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    Part p(*this, progress, all, true);
    Runner r{*this, p, 0, &block->Mode[0], block};
    ruxCommonKeys(r, shapeOf(session(), m_commonOnline));
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all, bool onlineIdentity)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    Part p(*this, progress, all, false);
    Runner r{*this, p, 0, &block->Mode[0], block};
    ruxCommonKeys(r, shapeOf(session(), onlineIdentity));
    return p.Finish();
}

bool CCameraTransfers::UploadCameraMidSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    Part p(*this, progress, all, true);
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    Runner r{*this, p, mode, &block->Mode[mode], block};
    midKeys(r);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraMidSettings(CProgressNotifier& progress, bool all)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    Part p(*this, progress, all, false);
    Runner r{*this, p, 0, &block->Mode[0], block};
    midKeys(r);
    return p.Finish();
}

// --- Top level --------------------------------------------------------------------------------------

bool CCameraTransfers::UploadCameraSettings(bool all, bool onlineImage)
{
    CDeviceSession* s = session();
    m_image.PointCurrentAt(onlineImage);
    setModelFlags(m_image.DeviceType(onlineImage), onlineImage);
    findModel(onlineImage);
    m_commonOnline = onlineImage;

    const bool rux = isRux(false);
    const bool quarn = isQuarnVantor(false);
    const bool mid = s && s->IsModelKrm0465(s->IsCurrentViewOnline());

    CProgressNotifier progress(m_image.Services());
    progress.SetRange(rux ? kRangeUploadRux : quarn ? kRangeUploadQuarn : mid ? kRangeUploadMid : kRangeUploadOther);
    progress.Show(true);
    SetCameraAutoModeSelect(false);

    bool ok = true;
    if (mid) {
        SelectCameraMode(1);
        ok = UploadCameraMidSettings(progress, all, 0, onlineImage);
        SetCameraAutoModeSelect(true);
    } else {
        const int modes = (rux || quarn) ? kQuarnModes : kOtherModes;
        for (int mode = 1; mode <= modes; ++mode) {
            SelectCameraMode(mode);
            if (rux || quarn) {
                BeginCameraModeTransfer();
                ok = UploadCameraModeSettings(progress, all, mode, onlineImage) && ok;
                EndCameraModeTransfer();
            } else {
                ok = UploadCameraModeSettings(progress, all, mode, onlineImage) && ok;
                if (m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag])
                    break;  // a first-series camera has one mode
            }
        }
        SetCameraAutoModeSelect(true);
        if (rux) {
            SelectCameraMode(kRuxCommonMode);
            BeginCameraModeTransfer();
            ok = UploadCameraCommonSettings(progress, all) && ok;
            EndCameraModeTransfer();
        } else {
            ok = UploadCameraCommonSettings(progress, all) && ok;
        }
    }
    progress.Show(false);
    // The camera takes the written modes over only with the commit; a failed commit fails the upload.
    if (!rux)
        ok = FinishCameraUpload() && ok;
    if (!onlineImage && m_image.HasFileGaps())
        m_image.ReportText("not uploaded, as the configuration file does not hold them: " + m_image.FileGapNames() + ".");
    return ok;
}

bool CCameraTransfers::DownloadCameraSettings(bool all)
{
    CDeviceSession* s = session();
    m_image.PointCurrentAt(false);
    setModelFlags(m_image.DeviceType(false), false);

    const bool rux = isRux(false);
    const bool quarn = isQuarnVantor(false);
    const bool encoder = s && s->IsKweEncoder(false);
    const bool mid = s && s->IsModelKrm0465(true);
    findModel(mid);

    CProgressNotifier progress(m_image.Services());
    progress.SetRange(rux ? kRangeDownloadRux
                          : quarn ? (encoder ? kRangeDownloadQuarnEncoder : kRangeDownloadQuarn)
                                  : mid ? kRangeDownloadMid : kRangeDownloadOther);
    progress.Show(true);
    SetCameraAutoModeSelect(false);

    bool ok = true;
    if (mid) {
        SelectCameraMode(1);
        ok = DownloadCameraMidSettings(progress, all);
        SetCameraAutoModeSelect(true);
    } else {
        const int modes = (rux || quarn) ? kQuarnModes : kOtherModes;
        for (int mode = 1; mode <= modes; ++mode) {
            SelectCameraMode(mode);
            if (rux || quarn) {
                BeginCameraModeTransfer();
                ok = DownloadCameraModeSettings(progress, all, mode, false) && ok;
                EndCameraModeTransfer();
            } else {
                ok = DownloadCameraModeSettings(progress, all, mode, false) && ok;
                if (m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag])
                    break;
            }
        }
        SetCameraAutoModeSelect(true);
        if (rux) {
            SelectCameraMode(kRuxCommonMode);
            BeginCameraModeTransfer();
            ok = DownloadCameraCommonSettings(progress, all, false) && ok;
            EndCameraModeTransfer();
        } else {
            ok = DownloadCameraCommonSettings(progress, all, false) && ok;
        }
    }
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCameraTransfers::DownloadCameraActiveSettings()
{
    CDeviceSession* s = session();
    m_image.PointCurrentAt(true);
    setModelFlags(onlineDeviceType(), true);
    if (!hasMainWindow())
        return false;

    const bool rux = isRux(true);
    const bool quarn = isQuarnVantor(true);
    const bool mid = s && s->IsModelKrm0465(true);
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(rux ? kRangeActiveRux : quarn ? kRangeActiveQuarn : mid ? kRangeActiveMid : kRangeActiveOther);
    progress.Show(true);
    findModel(true);
    SetCameraAutoModeSelect(false);
    SelectCameraMode(0);

    bool ok;
    if (mid) {
        ok = DownloadCameraMidSettings(progress, true);
        SetCameraAutoModeSelect(true);
    } else {
        ok = DownloadCameraModeSettings(progress, true, 0, true);
        SetCameraAutoModeSelect(true);
        ok = DownloadCameraCommonSettings(progress, true, true) && ok;
    }
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCameraTransfers::UploadTravSettings(bool all, bool onlineIdentity)
{
    CDeviceSession* s = session();
    if (s && s->IsKpxR26(onlineIdentity))
        return true;  // a positioner without camera has no camera settings
    return UploadCameraSettings(all, false);
}

bool CCameraTransfers::DownloadTravSettings(bool all)
{
    CDeviceSession* s = session();
    if (s && s->IsKpxR26(false))
        return true;
    return DownloadCameraSettings(all);
}

bool CCameraTransfers::DownloadTravActiveSettings()
{
    CDeviceSession* s = session();
    if (s && s->IsKpxR26(true))
        return true;
    return DownloadCameraActiveSettings();
}

// --- Registration -----------------------------------------------------------------------------------

namespace {

bool uploadAll(CConfigImage& image, int deviceType, bool all)
{
    CCameraTransfers transfers(image);
    return deviceType == 5 ? transfers.UploadTravSettings(all, false) : transfers.UploadCameraSettings(all, false);
}

bool downloadAll(CConfigImage& image, int deviceType, bool all, bool activeOnly)
{
    CCameraTransfers transfers(image);
    if (deviceType == 5)
        return activeOnly ? transfers.DownloadTravActiveSettings() : transfers.DownloadTravSettings(all);
    return activeOnly ? transfers.DownloadCameraActiveSettings() : transfers.DownloadCameraSettings(all);
}

void reportStepFailure(CConfigImage& image, int deviceType, int captionId, const CString& line)
{
    // The Trav camera gets no notice.
    if (deviceType == 2 || deviceType == 9 || deviceType == 10)
        CCameraSteps::ReportCameraStepFailure(image, captionId, line);
}

bool activeSettingsOperation(const CWorkerThread::Context& context)
{
    return context.image && CCameraTransfers(*context.image).DownloadCameraActiveSettings();
}

// The family's whole entry points: the defaults of the binding and the transfers of this file.
const CConfigImage::FamilyOps kFixedCameraOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = SetFixedCameraFamilyDefaults;
    ops.uploadAll = uploadAll;
    ops.downloadAll = downloadAll;
    ops.reportStepFailure = reportStepFailure;
    return ops;
}();

} // namespace

void RegisterFixedCameraTransfers(CDeviceRegistry& registry)
{
    registry.RegisterFamily({2, 5, 9, 10}, &kFixedCameraOps);
    registry.RegisterOperation(CWorkerThread::kOpActiveSettings, activeSettingsOperation);
}
