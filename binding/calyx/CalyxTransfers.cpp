// Bulk transfers of the Calyx domes and the registration of the Calyx binding.
#include "binding/calyx/CalyxTransfers.h"
#include "binding/calyx/CalyxFileBlock.h"

#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"

#include <functional>

namespace {

// Progress ranges of the transfers.
constexpr int kRangeUploadBasic = 16;
constexpr int kRangeUploadOther = 39;
constexpr int kRangeDownloadBasic = 16;
constexpr int kRangeDownloadOther = 42;
constexpr int kRangePlexaUpload = 228;
constexpr int kRangePlexaActive = 59;
constexpr int kRangePlexaDownload = 234;

// The type-4 transfers work in mode 1 and leave the device in mode 0.
constexpr int kTransferMode = 1;
constexpr int kLiveMode = 0;

} // namespace

class CCalyxTransfers::Run
{
public:
    Run(CCalyxTransfers& owner, CProgressNotifier& progress, bool all, bool upload)
        : m_owner(owner), m_progress(progress), m_all(all), m_upload(upload)
    {
        m_owner.Image().m_bBulkTransferRunning = 1;
    }

    // Whether an entry of this Select flag runs.
    bool Selected(int flag) const { return m_all || m_owner.Image().IsSelected(flag); }

    // One entry: runs when selected, then the stop check and its progress step. False once the
    // transfer has stopped.
    bool Entry(int flag, const std::function<bool()>& step)
    {
        if (m_stopped)
            return false;
        if (Selected(flag))
            m_ok = step() && m_ok;
        return Check();
    }

    // Entries that share one stop check and one progress step; the block picks its entries.
    bool Block(const std::function<bool()>& steps)
    {
        if (m_stopped)
            return false;
        m_ok = steps() && m_ok;
        return Check();
    }

    // An entry without stop check and progress step.
    void Plain(int flag, const std::function<bool()>& step)
    {
        if (!m_stopped && Selected(flag))
            m_ok = step() && m_ok;
    }

    // The stop check: after more than five failed reads in a row the transfer ends here.
    bool Check()
    {
        if (m_stopped)
            return false;
        if (m_owner.Image().Services().ReadFailuresAbove(kMaxReadFailures)) {
            m_stopped = true;
            CConfigImage& image = m_owner.Image();
            image.ReportTransferFailure(m_upload);
            m_progress.Show(false);
            if (CDeviceSession* s = image.GetSession())
                s->FlushQueues();
            image.m_bBulkTransferRunning = 0;
            return false;
        }
        m_progress.Step();
        return true;
    }

    bool Stopped() const { return m_stopped; }

    // Clears the transfer-running flag; the logical AND of the steps run, false after a stop.
    bool Finish()
    {
        m_owner.Image().m_bBulkTransferRunning = 0;
        return !m_stopped && m_ok;
    }

private:
    CCalyxTransfers& m_owner;
    CProgressNotifier& m_progress;
    bool m_all;
    bool m_upload;
    bool m_ok = true;
    bool m_stopped = false;
};

void CCalyxTransfers::setModelFlags(bool online, bool plexa)
{
    CDeviceSession* s = session();
    m_image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = (!plexa && s && s->IsCalyxFirstSeries(online)) ? 1 : 0;
    m_image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = (s && s->IsCalyxWdrModel(online)) ? 1 : 0;
}

void CCalyxTransfers::findModel(bool online)
{
    if (CDeviceSession* s = session())
        s->FindModel(online);
}

bool CCalyxTransfers::hasMainWindow() const
{
    return m_image.Services().HasMainDialog();
}

// --- Device type 4 ----------------------------------------------------------------------------------

#define VIMCO_ENTRY(Direction, Name)                                                                       \
    if (!r.Entry(CalyxSelect::Name, [&] { return Direction##Calyx##Name(VIMCO_ARG(b.Name), kLiveMode); })) \
        return false;
#define VIMCO_COMMON_ENTRY(Direction, Name)                                                   \
    if (!r.Entry(CalyxSelect::Name, [&] { return Direction##Calyx##Name(VIMCO_ARG(b.Name)); })) \
        return false;

bool CCalyxTransfers::UploadCalyxSettings(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true);
    progress.SetRange(s && s->IsCalyxFirstSeries(false) ? kRangeUploadBasic : kRangeUploadOther);
    progress.Show(true);

    m_image.PointCurrentAt(false);
    setModelFlags(false, false);
    SelectCalyxMode(kTransferMode);
    findModel(false);
    const CALYX_SETTINGS_STRUCT& b = CalyxBlock(m_image, false);

#define VIMCO_ARG(x) x
    VIMCO_ENTRY(Upload, ALCLevel)
    VIMCO_ENTRY(Upload, Shutter)
    VIMCO_ENTRY(Upload, Gain)
    VIMCO_ENTRY(Upload, Lunex)
    VIMCO_ENTRY(Upload, AutoBlack)
    VIMCO_ENTRY(Upload, WhiteBalance)
    if (!r.Block([&] {
            bool ok = true;
            if (r.Selected(CalyxSelect::RGain))
                ok = UploadCalyxRGain(b.RGain, kLiveMode) && ok;
            if (r.Selected(CalyxSelect::AutoRedPaint))
                ok = UploadCalyxAutoRedPaint(b.AutoRedPaint, kLiveMode) && ok;
            if (r.Selected(CalyxSelect::HoldRedPaint))
                ok = UploadCalyxHoldRedPaint(b.HoldRedPaint, kLiveMode) && ok;
            return ok;
        }))
        return false;
    if (!r.Block([&] {
            bool ok = true;
            if (r.Selected(CalyxSelect::BGain))
                ok = UploadCalyxBGain(b.BGain, kLiveMode) && ok;
            if (r.Selected(CalyxSelect::AutoBluePaint))
                ok = UploadCalyxAutoBluePaint(b.AutoBluePaint, kLiveMode) && ok;
            if (r.Selected(CalyxSelect::HoldBluePaint))
                ok = UploadCalyxHoldBluePaint(b.HoldBluePaint, kLiveMode) && ok;
            return ok;
        }))
        return false;
    VIMCO_ENTRY(Upload, BLCMode)

    // A basic model in view goes on at the heater.
    if (!(s && s->IsCalyxFirstSeries(s->IsCurrentViewOnline()))) {
        if (s && s->IsCalyxSecondSeries(false)) {
            VIMCO_ENTRY(Upload, VMDMode)
            // The four motion areas are one entry with one stop check.
            if (!r.Block([&] {
                    bool ok = true;
                    for (int area = 0; area < kCalyxMotionAreas; ++area) {
                        if (r.Selected(CalyxSelect::VMDAreaState + area))
                            ok = UploadCalyxVMDAreaState(area, b.VMDAreaState[area], kLiveMode) && ok;
                        if (r.Selected(CalyxSelect::VMDArea + area))
                            ok = UploadCalyxVMDArea(area, b.VMDArea[area], kLiveMode) && ok;
                        if (r.Selected(CalyxSelect::VMDSensitivity + area))
                            ok = UploadCalyxVMDSensitivity(area, b.VMDSensitivity[area], kLiveMode) && ok;
                    }
                    return ok;
                }))
                return false;
        }
        VIMCO_ENTRY(Upload, PeakAverage)
        VIMCO_ENTRY(Upload, ALCSpeed)
        VIMCO_ENTRY(Upload, DefaultShutter)
        VIMCO_ENTRY(Upload, FixedShutter)
        VIMCO_ENTRY(Upload, SensitivityUp)
        VIMCO_ENTRY(Upload, MaxGain)
        VIMCO_ENTRY(Upload, FixedGain)
        VIMCO_ENTRY(Upload, DayNightColor)
        VIMCO_ENTRY(Upload, DayNightSwitchLevel)
        VIMCO_ENTRY(Upload, DayNightPriority)
        VIMCO_ENTRY(Upload, DayNightIRContrast)
        VIMCO_ENTRY(Upload, DayNightMonoBurst)
        VIMCO_ENTRY(Upload, ContourLevel)
        VIMCO_ENTRY(Upload, DynamicNoiseReduction)
        VIMCO_ENTRY(Upload, DynamicRange)
        VIMCO_ENTRY(Upload, ColorSpeed)
        VIMCO_ENTRY(Upload, GGain)
        VIMCO_ENTRY(Upload, Saturation)
        VIMCO_ENTRY(Upload, BLCLevel)
        VIMCO_ENTRY(Upload, BLCArea)
        VIMCO_COMMON_ENTRY(Upload, CameraId)
        VIMCO_COMMON_ENTRY(Upload, CameraIdPosition)
    }
    VIMCO_COMMON_ENTRY(Upload, Heater)
    VIMCO_COMMON_ENTRY(Upload, Synchronization)
    VIMCO_COMMON_ENTRY(Upload, VerticalPhase)
    VIMCO_COMMON_ENTRY(Upload, OSDFeedback)
    VIMCO_COMMON_ENTRY(Upload, ButtonsMode)
#undef VIMCO_ARG

    SelectCalyxMode(kLiveMode);
    // The device takes the written settings over only with the commit; one that could not even
    // be queued fails the upload.
    const bool committed = FinishCalyxUpload();
    return r.Finish() && committed;
}

bool CCalyxTransfers::DownloadCalyxSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    const bool basic = s && s->IsCalyxFirstSeries(online);
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false);
    progress.SetRange(basic ? kRangeDownloadBasic : kRangeDownloadOther);
    progress.Show(true);

    m_image.PointCurrentAt(online);
    setModelFlags(online, false);
    SelectCalyxMode(kTransferMode);
    findModel(online);
    CALYX_SETTINGS_STRUCT& b = CalyxBlock(m_image, online);

#define VIMCO_ARG(x) &x
    VIMCO_ENTRY(Download, ALCLevel)
    VIMCO_ENTRY(Download, Shutter)
    VIMCO_ENTRY(Download, Gain)
    VIMCO_ENTRY(Download, Lunex)
    VIMCO_ENTRY(Download, AutoBlack)
    VIMCO_ENTRY(Download, WhiteBalance)
    VIMCO_ENTRY(Download, RGain)
    VIMCO_ENTRY(Download, AutoRedPaint)
    VIMCO_ENTRY(Download, HoldRedPaint)
    VIMCO_ENTRY(Download, BGain)
    VIMCO_ENTRY(Download, AutoBluePaint)
    VIMCO_ENTRY(Download, HoldBluePaint)
    VIMCO_ENTRY(Download, BLCMode)
    VIMCO_COMMON_ENTRY(Download, Heater)
    VIMCO_COMMON_ENTRY(Download, Synchronization)
    VIMCO_COMMON_ENTRY(Download, VerticalPhase)
    VIMCO_COMMON_ENTRY(Download, OSDFeedback)
    VIMCO_COMMON_ENTRY(Download, ButtonsMode)

    if (!basic) {
        if (s && s->IsCalyxSecondSeries(online)) {
            VIMCO_ENTRY(Download, VMDMode)
            if (!r.Block([&] {
                    bool ok = true;
                    for (int area = 0; area < kCalyxMotionAreas; ++area) {
                        if (r.Selected(CalyxSelect::VMDAreaState + area))
                            ok = DownloadCalyxVMDAreaState(area, &b.VMDAreaState[area], kLiveMode) && ok;
                        if (r.Selected(CalyxSelect::VMDArea + area))
                            ok = DownloadCalyxVMDArea(area, b.VMDArea[area], kLiveMode) && ok;
                        if (r.Selected(CalyxSelect::VMDSensitivity + area))
                            ok = DownloadCalyxVMDSensitivity(area, &b.VMDSensitivity[area], kLiveMode) && ok;
                    }
                    return ok;
                }))
                return false;
        }
        VIMCO_ENTRY(Download, PeakAverage)
        VIMCO_ENTRY(Download, ALCSpeed)
        VIMCO_ENTRY(Download, DefaultShutter)
        VIMCO_ENTRY(Download, FixedShutter)
        VIMCO_ENTRY(Download, SensitivityUp)
        VIMCO_ENTRY(Download, MaxGain)
        VIMCO_ENTRY(Download, FixedGain)
        VIMCO_ENTRY(Download, DayNightColor)
        VIMCO_ENTRY(Download, DayNightSwitchLevel)
        VIMCO_ENTRY(Download, DayNightPriority)
        VIMCO_ENTRY(Download, DayNightIRContrast)
        VIMCO_ENTRY(Download, DayNightMonoBurst)
        VIMCO_ENTRY(Download, ContourLevel)
        VIMCO_ENTRY(Download, DynamicNoiseReduction)
        VIMCO_ENTRY(Download, DynamicRange)
        VIMCO_ENTRY(Download, GGain)
        VIMCO_ENTRY(Download, ColorSpeed)
        VIMCO_ENTRY(Download, Saturation)
        VIMCO_ENTRY(Download, BLCLevel)
#undef VIMCO_ARG
#define VIMCO_ARG(x) x
        VIMCO_ENTRY(Download, BLCArea)
        if (!r.Entry(CalyxSelect::CameraId, [&] { return DownloadCalyxCameraId(b.CameraId, int(sizeof b.CameraId)); }))
            return false;
#undef VIMCO_ARG
#define VIMCO_ARG(x) &x
        VIMCO_COMMON_ENTRY(Download, CameraIdPosition)
    }
#undef VIMCO_ARG

    SelectCalyxMode(kLiveMode);
    const bool ok = r.Finish();
    m_image.m_bLoaded = 1;
    return ok;
}

#undef VIMCO_COMMON_ENTRY
#undef VIMCO_ENTRY

// --- Plexa ------------------------------------------------------------------------------------------

bool CCalyxTransfers::UploadCalyxPlexaSettings(bool all, bool)
{
    m_image.PointCurrentAt(false);
    setModelFlags(false, true);
    findModel(false);
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kRangePlexaUpload);
    progress.Show(true);

    // The transfer selects each mode itself; a mode part that stops does not end the upload.
    bool ok = true;
    SetCalyxModeSelection(false);
    for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode) {
        SelectCalyxMode(mode);
        ok = UploadCalyxPlexaMode(progress, all, mode) && ok;
    }
    SetCalyxModeSelection(true);
    ok = UploadCalyxPlexaCommon(progress, all) && ok;
    progress.Show(false);
    const bool committed = FinishCalyxUpload();
    return ok && committed;
}

bool CCalyxTransfers::DownloadCalyxPlexaActiveSettings()
{
    m_image.PointCurrentAt(true);
    if (!hasMainWindow())
        return false;
    setModelFlags(true, true);
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kRangePlexaActive);
    progress.Show(true);
    findModel(true);

    SetCalyxModeSelection(false);
    SelectCalyxMode(kLiveMode);
    bool ok = DownloadCalyxPlexaMode(progress, true, kLiveMode);
    SetCalyxModeSelection(true);
    ok = DownloadCalyxPlexaCommon(progress, true) && ok;
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCalyxTransfers::DownloadCalyxPlexaSettings(bool all)
{
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kRangePlexaDownload);
    progress.Show(true);
    m_image.PointCurrentAt(false);
    setModelFlags(false, true);
    findModel(false);

    bool ok = true;
    SetCalyxModeSelection(false);
    for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode) {
        SelectCalyxMode(mode);
        ok = DownloadCalyxPlexaMode(progress, all, mode) && ok;
    }
    SetCalyxModeSelection(true);
    ok = DownloadCalyxPlexaCommon(progress, all) && ok;
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

#define VIMCO_MODE_ENTRY(Name)                                                                                 \
    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::Name), [&] {                                        \
            return upload ? UploadCalyx##Name(rec.Name, mode) : DownloadCalyx##Name(&rec.Name, mode);           \
        }))                                                                                                    \
        return r.Finish();

bool CCalyxTransfers::UploadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode)
{
    if (mode < 0 || mode >= kPlexaModeRecords)
        return false;
    const bool upload = true;
    Run r(*this, progress, all, upload);
    PlexaModeRecord& rec = PlexaBlock(m_image, false).Mode[mode];

    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::ModeId), [&] { return UploadCalyxModeId(rec.ModeName, mode); }))
        return r.Finish();
    VIMCO_MODE_ENTRY(ALCLevel)
    VIMCO_MODE_ENTRY(PeakAverage)
    VIMCO_MODE_ENTRY(ALCSpeed)
    VIMCO_MODE_ENTRY(AnalougueSystem)
    VIMCO_MODE_ENTRY(Shutter)
    VIMCO_MODE_ENTRY(DefaultShutter)
    VIMCO_MODE_ENTRY(FixedShutter)
    VIMCO_MODE_ENTRY(SensitivityUp)
    VIMCO_MODE_ENTRY(Gain)
    VIMCO_MODE_ENTRY(MaxGain)
    VIMCO_MODE_ENTRY(FixedGain)
    VIMCO_MODE_ENTRY(DayNightColor)
    VIMCO_MODE_ENTRY(DayNightSwitchLevel)
    VIMCO_MODE_ENTRY(DayNightPriority)
    VIMCO_MODE_ENTRY(DayNightIRContrast)
    VIMCO_MODE_ENTRY(DayNightMonoBurst)
    VIMCO_MODE_ENTRY(WDRBLCMode)
    VIMCO_MODE_ENTRY(AutoBlack)
    VIMCO_MODE_ENTRY(BlackLevel)
    VIMCO_MODE_ENTRY(ContourLevel)
    VIMCO_MODE_ENTRY(DynamicNoiseReduction)
    VIMCO_MODE_ENTRY(QMXR)
    VIMCO_MODE_ENTRY(WhiteBalance)
    VIMCO_MODE_ENTRY(ColorSpeed)
    VIMCO_MODE_ENTRY(RGain)
    VIMCO_MODE_ENTRY(GGain)
    VIMCO_MODE_ENTRY(BGain)
    VIMCO_MODE_ENTRY(AutoRedPaint)
    VIMCO_MODE_ENTRY(AutoBluePaint)
    VIMCO_MODE_ENTRY(Saturation)
    VIMCO_MODE_ENTRY(VMDMode)
    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::VMDSensitivity),
                 [&] { return UploadCalyxVMDSensitivity(0, rec.VMDSensitivity[0], mode); }))
        return r.Finish();
    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::OSDAlarmText),
                 [&] { return UploadCalyxOSDAlarmText(0, rec.OSDAlarmText, mode); }))
        return r.Finish();
    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::VMDArea), [&] { return UploadCalyxVMDArea(0, rec.VMDArea[0], mode); }))
        return r.Finish();
    return r.Finish();
}

bool CCalyxTransfers::DownloadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode)
{
    if (mode < 0 || mode >= kPlexaModeRecords)
        return false;
    const bool upload = false;
    Run r(*this, progress, all, upload);
    PlexaModeRecord& rec = currentPlexa().Mode[mode];

    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::ModeId),
                 [&] { return DownloadCalyxModeId(mode, rec.ModeName, int(sizeof rec.ModeName)); }))
        return r.Finish();
    VIMCO_MODE_ENTRY(ALCLevel)
    VIMCO_MODE_ENTRY(PeakAverage)
    VIMCO_MODE_ENTRY(ALCSpeed)
    VIMCO_MODE_ENTRY(AnalougueSystem)
    VIMCO_MODE_ENTRY(Shutter)
    VIMCO_MODE_ENTRY(DefaultShutter)
    VIMCO_MODE_ENTRY(FixedShutter)
    VIMCO_MODE_ENTRY(SensitivityUp)
    VIMCO_MODE_ENTRY(Gain)
    VIMCO_MODE_ENTRY(MaxGain)
    VIMCO_MODE_ENTRY(FixedGain)
    VIMCO_MODE_ENTRY(DayNightColor)
    VIMCO_MODE_ENTRY(DayNightSwitchLevel)
    VIMCO_MODE_ENTRY(DayNightPriority)
    VIMCO_MODE_ENTRY(DayNightIRContrast)
    VIMCO_MODE_ENTRY(DayNightMonoBurst)
    VIMCO_MODE_ENTRY(WDRBLCMode)
    VIMCO_MODE_ENTRY(AutoBlack)
    VIMCO_MODE_ENTRY(BlackLevel)
    VIMCO_MODE_ENTRY(ContourLevel)
    VIMCO_MODE_ENTRY(DynamicNoiseReduction)
    VIMCO_MODE_ENTRY(QMXR)
    VIMCO_MODE_ENTRY(WhiteBalance)
    VIMCO_MODE_ENTRY(ColorSpeed)
    VIMCO_MODE_ENTRY(RGain)
    VIMCO_MODE_ENTRY(GGain)
    VIMCO_MODE_ENTRY(BGain)
    VIMCO_MODE_ENTRY(AutoRedPaint)
    VIMCO_MODE_ENTRY(HoldRedPaint)
    VIMCO_MODE_ENTRY(AutoBluePaint)
    VIMCO_MODE_ENTRY(HoldBluePaint)
    VIMCO_MODE_ENTRY(Saturation)
    VIMCO_MODE_ENTRY(VMDMode)
    if (!r.Entry(PlexaSelect::ModeFlag(mode, PlexaSelect::VMDSensitivity),
                 [&] { return DownloadCalyxVMDSensitivity(0, &rec.VMDSensitivity[0], mode); }))
        return r.Finish();
    // The last two entries have neither a stop check nor a progress step.
    r.Plain(PlexaSelect::ModeFlag(mode, PlexaSelect::OSDAlarmText),
            [&] { return DownloadCalyxOSDAlarmText(0, rec.OSDAlarmText, mode, int(sizeof rec.OSDAlarmText)); });
    r.Plain(PlexaSelect::ModeFlag(mode, PlexaSelect::VMDArea), [&] { return DownloadCalyxVMDArea(0, rec.VMDArea[0], mode); });
    return r.Finish();
}

#undef VIMCO_MODE_ENTRY

#define VIMCO_COMMON_ENTRY(Name)                                                                 \
    if (!r.Entry(PlexaSelect::Name, [&] {                                                       \
            return upload ? UploadCalyx##Name(c.Name) : DownloadCalyx##Name(&c.Name);             \
        }))                                                                                      \
        return r.Finish();

bool CCalyxTransfers::UploadCalyxPlexaCommon(CProgressNotifier& progress, bool all)
{
    const bool upload = true;
    Run r(*this, progress, all, upload);
    PlexaCommon& c = currentPlexa().Common;

    GetCalyxCurrentMode(&c.CurrentMode);
    if (!r.Check())
        return r.Finish();
    VIMCO_COMMON_ENTRY(Language)
    VIMCO_COMMON_ENTRY(PrivacyZonePatterns)
    for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask) {
        if (!r.Entry(PlexaSelect::PrivacyMask + mask, [&] { return UploadCalyxPrivacyMask(c.PrivacyMask[mask], mask); }))
            return r.Finish();
        if (!r.Entry(PlexaSelect::PrivacyMaskPosition + mask,
                     [&] { return UploadCalyxPrivacyMaskPosition(c.PrivacyMaskPosition[mask], mask); }))
            return r.Finish();
    }
    VIMCO_COMMON_ENTRY(Synchronization)
    VIMCO_COMMON_ENTRY(Heater)
    VIMCO_COMMON_ENTRY(Notch)
    VIMCO_COMMON_ENTRY(ButtonsMode)
    VIMCO_COMMON_ENTRY(ShowCameraID)
    VIMCO_COMMON_ENTRY(TPGPattern)
    VIMCO_COMMON_ENTRY(TPGActivate)
    if (!r.Entry(PlexaSelect::CameraId, [&] { return UploadCalyxCameraId(c.CameraId); }))
        return r.Finish();
    VIMCO_COMMON_ENTRY(CameraIdPosition)
    VIMCO_COMMON_ENTRY(DisplayModeID)
    VIMCO_COMMON_ENTRY(CameraIDBorder)
    VIMCO_COMMON_ENTRY(TickerBar)
    VIMCO_COMMON_ENTRY(OSDFeedback)
    return r.Finish();
}

bool CCalyxTransfers::DownloadCalyxPlexaCommon(CProgressNotifier& progress, bool all)
{
    const bool upload = false;
    Run r(*this, progress, all, upload);
    PlexaCommon& c = currentPlexa().Common;

    GetCalyxCurrentMode(&c.CurrentMode);
    VIMCO_COMMON_ENTRY(Language)
    VIMCO_COMMON_ENTRY(PrivacyZonePatterns)
    for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask) {
        if (!r.Entry(PlexaSelect::PrivacyMask + mask, [&] { return DownloadCalyxPrivacyMask(&c.PrivacyMask[mask], mask); }))
            return r.Finish();
        if (!r.Entry(PlexaSelect::PrivacyMaskPosition + mask,
                     [&] { return DownloadCalyxPrivacyMaskPosition(c.PrivacyMaskPosition[mask], mask); }))
            return r.Finish();
    }
    VIMCO_COMMON_ENTRY(Synchronization)
    VIMCO_COMMON_ENTRY(VerticalPhase)
    VIMCO_COMMON_ENTRY(Heater)
    VIMCO_COMMON_ENTRY(Notch)
    VIMCO_COMMON_ENTRY(ButtonsMode)
    VIMCO_COMMON_ENTRY(ShowCameraID)
    VIMCO_COMMON_ENTRY(TPGPattern)
    VIMCO_COMMON_ENTRY(TPGActivate)
    if (!r.Entry(PlexaSelect::CameraId, [&] { return DownloadCalyxCameraId(c.CameraId, int(sizeof c.CameraId)); }))
        return r.Finish();
    VIMCO_COMMON_ENTRY(CameraIdPosition)
    VIMCO_COMMON_ENTRY(DisplayModeID)
    VIMCO_COMMON_ENTRY(CameraIDBorder)
    VIMCO_COMMON_ENTRY(TickerBar)
    VIMCO_COMMON_ENTRY(OSDFeedback)
    return r.Finish();
}

#undef VIMCO_COMMON_ENTRY

// --- Registration ------------------------------------------------------------------------------------

namespace {

void setDefaults(CConfigImage& image, int deviceType, bool online)
{
    CCalyxSteps steps(image);
    if (deviceType == 8)
        steps.SetCalyxPlexaDefaults(online);
    else
        steps.SetCalyxDefaults(online);
}

bool uploadAll(CConfigImage& image, int deviceType, bool all)
{
    CCalyxTransfers transfers(image);
    return deviceType == 8 ? transfers.UploadCalyxPlexaSettings(all, false) : transfers.UploadCalyxSettings(all);
}

bool downloadAll(CConfigImage& image, int deviceType, bool all, bool online)
{
    CCalyxTransfers transfers(image);
    if (deviceType == 8)
        return online ? transfers.DownloadCalyxPlexaActiveSettings() : transfers.DownloadCalyxPlexaSettings(all);
    return transfers.DownloadCalyxSettings(all, online);
}

void reportStepFailure(CConfigImage& image, int, int captionId, const CString& line)
{
    CCalyxSteps::ReportCalyxStepFailure(image, captionId, line);
}

const CConfigImage::FamilyOps kCalyxOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = setDefaults;
    ops.uploadAll = uploadAll;
    ops.downloadAll = downloadAll;
    ops.reportStepFailure = reportStepFailure;
    return ops;
}();

} // namespace

void RegisterCalyxBinding(CDeviceRegistry& registry)
{
    registry.RegisterFamily({4, 8}, &kCalyxOps);
    RegisterCalyxFileBlock(registry);
}
