// The bulk transfers of a whole Tarn configuration, the preposition and sector list transfers and
// the alarm read-back.
#include "binding/tarn/TarnTransfers.h"

#include "binding/tarn/TarnMigration.h"
#include "binding/zephra/DomeBinding.h"

#include "adapters/TarnAdapter.h"
#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int kGroupSystem = 0x20;
constexpr int kGroupCamera = 0x40;
constexpr int kGroupPtz = 0x60;
constexpr int kGroupTracking = 0x80;
constexpr int kGroupAlarm = 0xA0;
constexpr int kFixedCameraRange = 67;
constexpr int kAlarmRange = 37;
// Option types whose data is a scene number the dome may refuse.
constexpr int kInputSceneType = 11;
constexpr int kOutputSceneType = 7;

bool isHolm(int type) { return type == 17 || type == 23 || type == 27; }

} // namespace

// One running transfer: the running flag, the selection rule, the stop check, the progress steps
// and the pause between the steps of a paced download.
class CTarnTransfers::Run
{
public:
    Run(CTarnTransfers& owner, CProgressNotifier& progress, bool all, bool upload, bool paced)
        : m_owner(owner), m_progress(progress), m_all(all), m_upload(upload), m_paced(paced)
    {
        m_owner.Image().m_bBulkTransferRunning = 1;
    }

    bool All() const { return m_all; }
    bool Selected(int flag) const { return m_all || m_owner.Image().IsSelected(flag); }

    // A member: its step when selected, the pause of a paced transfer, then the stop check.
    bool Member(int flag, const std::function<bool()>& step, bool pause = true)
    {
        if (m_stopped)
            return false;
        if (Selected(flag)) {
            m_ok = step() && m_ok;
            if (pause)
                Pause();
        }
        return Check();
    }

    // Steps that pick their own members and share one stop check.
    bool Block(const std::function<bool()>& steps)
    {
        if (m_stopped)
            return false;
        m_ok = steps() && m_ok;
        return Check();
    }

    void Pause()
    {
        if (m_paced)
            ::Sleep(kPauseMs);
    }

    bool Check()
    {
        if (m_stopped)
            return false;
        if (ReadFailuresExceeded(m_owner.Image().Services())) {
            CConfigImage& image = m_owner.Image();
            image.ReportTransferFailure(m_upload);
            Stop();
            return false;
        }
        m_progress.Step();
        return true;
    }

    // Ends the transfer without a line of its own (a part of it already posted one).
    void Stop()
    {
        m_stopped = true;
        m_progress.Show(false);
        if (CDeviceSession* s = m_owner.Image().GetSession())
            s->FlushQueues();
        m_owner.Image().m_bBulkTransferRunning = 0;
    }

    void Fail() { m_ok = false; }
    bool Ok() const { return m_ok; }

    bool Finish()
    {
        m_owner.Image().m_bBulkTransferRunning = 0;
        return !m_stopped && m_ok;
    }

private:
    CTarnTransfers& m_owner;
    CProgressNotifier& m_progress;
    bool m_all;
    bool m_upload;
    bool m_paced;
    bool m_ok = true;
    bool m_stopped = false;
};

// --- Alarm read-back -----------------------------------------------------------------------------

bool CTarnTransfers::DownloadTarnAlarmSettings(bool all, bool part, bool online)
{
    return alarmReadBack(all, part, online, nullptr);
}

bool CTarnTransfers::alarmReadBack(bool all, bool part, bool online, const AlarmWritten* written)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(online);
    if (!part) {
        progress.SetRange(kAlarmRange);
        progress.Show(true);
    }
    auto finish = [&] {
        if (!part)
            progress.Show(false);
        return r.Finish();
    };
    if (!s || !s->IsServerAvailable(kGroupAlarm, true))
        return finish();

    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    TARN_SETTINGS_STRUCT& on = online ? b : block(true);
    const bool holm = isHolm(s->GetOnlineDeviceType());
    int nIn = 0, nOut = 0;
    if (holm) {
        if (!r.Block([&] {
                bool ok = DownloadTarnIlluminatorSetup(&b.IlluminatorSetup);
                if (b.IlluminatorSetup == 1)
                    ok = DownloadTarnMultiAlarmIOSupprt(&b.MultiAlarmIOSupprt) && ok;
                ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
                return ok;
            }))
            return false;
        // The dome's counts are kept within the block's option arrays.
        nIn = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
        nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
    }
    // Only the Holm domes tell their alarm lines; the other types transfer only the rules.
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        const bool ok = !holm || r.Block([&] {
            bool ok = true;
            if (i < nIn) {
                b.InputAlarmType[i] = on.InputAlarmType[i] = i + 1;
            } else if (r.Selected(TarnFlag::InputAlarmType + i)) {
                ok = DownloadTarnInputAlarmType(i, &b.InputAlarmType[i]) && ok;
            }
            if (r.Selected(TarnFlag::InputAlarmData + i))
                ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
            return ok;
        });
        if (!ok)
            return false;
        ::Sleep(kPauseMs);
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        const bool ok = !holm || r.Block([&] {
            bool ok = true;
            if (j < nOut && nOut != 1) {
                b.OutputAlarmType[j] = on.OutputAlarmType[j] = j + 1;
            } else if (r.Selected(TarnFlag::OutputAlarmType + j)) {
                ok = DownloadTarnOutputAlarmType(j, &b.OutputAlarmType[j]) && ok;
                ::Sleep(kPauseMs);
            }
            if (r.Selected(TarnFlag::OutputAlarmData + j))
                ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
            return ok;
        });
        if (!ok)
            return false;
        ::Sleep(kPauseMs);
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        const bool ok = r.Block([&] {
            bool ok = true;
            if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                ok = DownloadTarnAlarmRuleEnabled(k, &b.AlarmRuleEnabled[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                ok = DownloadTarnAlarmRuleInputs(k, &b.AlarmRuleInputs[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                ok = DownloadTarnAlarmRuleOutputs(k, &b.AlarmRuleOutputs[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k)) {
                for (int p = 0; p < tarn::kRuleOutputPeriods; ++p) {
                    ok = DownloadTarnAlarmRuleOutputPeriod(k, p, &b.AlarmRuleOutputPeriod[k][p]) && ok;
                    ::Sleep(kPauseMs);
                }
            }
            return ok;
        });
        if (!ok)
            return false;
    }

    // The offline configuration takes the alarm settings as the device has them; after an upload
    // only the elements it wrote, so an edit that was not uploaded stays.
    TARN_SETTINGS_STRUCT& from = block(true);
    TARN_SETTINGS_STRUCT& to = block(false);
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!written || written->inputType[i])
            to.InputAlarmType[i] = from.InputAlarmType[i];
        if (!written || written->inputData[i])
            to.InputAlarmData[i] = from.InputAlarmData[i];
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!written || written->outputType[j])
            to.OutputAlarmType[j] = from.OutputAlarmType[j];
        if (!written || written->outputData[j])
            to.OutputAlarmData[j] = from.OutputAlarmData[j];
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!written || written->ruleEnabled[k])
            to.AlarmRuleEnabled[k] = from.AlarmRuleEnabled[k];
        if (!written || written->ruleInputs[k])
            to.AlarmRuleInputs[k] = from.AlarmRuleInputs[k];
        if (!written || written->ruleOutputs[k])
            to.AlarmRuleOutputs[k] = from.AlarmRuleOutputs[k];
        if (!written || written->rulePeriods[k])
            std::memcpy(to.AlarmRuleOutputPeriod[k], from.AlarmRuleOutputPeriod[k], sizeof to.AlarmRuleOutputPeriod[k]);
    }
    return finish();
}

// --- Upload of the general models ----------------------------------------------------------------

#define VIMCO_UP(Stem)                                                                                \
    if (!r.Member(TarnFlag::Stem, [&] { return UploadTarn##Stem(b.Stem); }))                           \
        return false;
// A camera key: the Select byte and member its record names.
#define VIMCO_UP_CAMERA(Stem)                                                                         \
    if (!r.Member(tarn::Record(tarn::Key::Camera##Stem).select, [&] {                                 \
            const TarnRecord& rec = tarn::Record(tarn::Key::Camera##Stem);                            \
            return Upload(rec, -1, *rec.field(b, -1));                                                \
        }))                                                                                           \
        return false;

bool CTarnTransfers::uploadAlarmSection(Run& r, TARN_SETTINGS_STRUCT& b)
{
    CDeviceSession* s = session();
    const int type = s ? s->GetOnlineDeviceType() : m_image.DeviceType(true);
    const bool holm = isHolm(type);
    const bool lumo = type == 13;
    AlarmWritten w;

    // The illuminator set-up decides how the dome counts its alarm lines: it goes first, when
    // it is part of the upload (a selective upload writes nothing that was not selected).
    if (!r.Block([&] {
            bool ok = true;
            if (r.Selected(TarnFlag::IlluminatorSetup))
                ok = UploadTarnIlluminatorSetup(b.IlluminatorSetup);
            if (b.IlluminatorSetup == 1 && r.Selected(TarnFlag::MultiAlarmIOSupprt))
                ok = UploadTarnMultiAlarmIOSupprt(b.MultiAlarmIOSupprt) && ok;
            ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
            block(true).AlarmInputOutputNumber = b.AlarmInputOutputNumber;
            return ok;
        }))
        return false;
    // The dome's counts are kept within the block's option arrays.
    const int nIn = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
    const int nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
    const int firstInput = lumo ? 2 : holm ? nIn : 7;
    const int firstOutput = lumo ? 1 : holm ? nOut : 4;

    auto refused = [&](const char* format, int read, int wanted) {
        CString line;
        line.Format(format, read, wanted, wanted);
        if (s)
            s->PostStatusLine(line, false);
    };

    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (holm && i < nIn) {
                    b.InputAlarmType[i] = block(true).InputAlarmType[i] = i + 1;
                } else if (i >= firstInput && r.Selected(TarnFlag::InputAlarmType + i)) {
                    w.inputType[i] = UploadTarnInputAlarmType(i, b.InputAlarmType[i]);
                    ok = w.inputType[i] && ok;
                }
                if (r.Selected(TarnFlag::InputAlarmData + i)) {
                    const int wanted = b.InputAlarmData[i];
                    w.inputData[i] = UploadTarnInputAlarmData(i, wanted);
                    ok = w.inputData[i] && ok;
                    ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
                    if (b.InputAlarmType[i] == kInputSceneType && b.InputAlarmData[i] != wanted) {
                        refused("Alarm Input option was set to scene %d instead of scene %d  . Check if scene %d is defined",
                                b.InputAlarmData[i], wanted);
                        block(true).InputAlarmData[i] = b.InputAlarmData[i];
                    }
                }
                return ok;
            }))
            return false;
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!r.Block([&] {
                bool ok = true;
                if (holm && j < nOut) {
                    b.OutputAlarmType[j] = block(true).OutputAlarmType[j] = j + 1;
                } else if (j >= firstOutput && r.Selected(TarnFlag::OutputAlarmType + j)) {
                    w.outputType[j] = UploadTarnOutputAlarmType(j, b.OutputAlarmType[j]);
                    ok = w.outputType[j] && ok;
                }
                if (r.Selected(TarnFlag::OutputAlarmData + j)) {
                    const int wanted = b.OutputAlarmData[j];
                    w.outputData[j] = UploadTarnOutputAlarmData(j, wanted);
                    ok = w.outputData[j] && ok;
                    ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
                    if (b.OutputAlarmType[j] == kOutputSceneType && b.OutputAlarmData[j] != wanted) {
                        refused("Alarm Output option was set to scene %d instead of scene %d  . Check if scene %d is defined",
                                b.OutputAlarmData[j], wanted);
                        block(true).OutputAlarmData[j] = b.OutputAlarmData[j];
                    }
                }
                return ok;
            }))
            return false;
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                    ok = (w.ruleInputs[k] = UploadTarnAlarmRuleInputs(k, b.AlarmRuleInputs[k])) && ok;
                if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                    ok = (w.ruleOutputs[k] = UploadTarnAlarmRuleOutputs(k, b.AlarmRuleOutputs[k])) && ok;
                if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k)) {
                    bool periods = true;
                    for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                        periods = UploadTarnAlarmRuleOutputPeriod(k, p, b.AlarmRuleOutputPeriod[k][p]) && periods;
                    w.rulePeriods[k] = periods;
                    ok = periods && ok;
                }
                if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                    ok = (w.ruleEnabled[k] = UploadTarnAlarmRuleEnabled(k, b.AlarmRuleEnabled[k])) && ok;
                return ok;
            }))
            return false;
    }

    // Read the alarm settings back as the dome keeps them, then return to the uploaded image: the
    // closing steps send its values, not the device's.
    CONFIG_SETTINGS_AREA* settings = m_image.CurrentSettings();
    const bool uploadedOnline = settings == &m_image.SettingsArea(true);
    const bool readBack = alarmReadBack(true, true, true, uploadedOnline ? nullptr : &w);
    m_image.m_bBulkTransferRunning = 1;
    m_image.PointCurrentAt(uploadedOnline);
    if (!readBack) {
        if (ReadFailuresExceeded(m_image.Services())) {
            // The read-back posted the failure line and emptied the queues.
            r.Stop();
            return false;
        }
        r.Fail();
    }
    return true;
}

// CameraOSD, the display back on, BaudRate, and the switch to a new rate once the dome took it.
bool CTarnTransfers::closeUpload(Run& r, TARN_SETTINGS_STRUCT& b, bool all, bool switchDisplay)
{
    VIMCO_UP(CameraOSD)
    if (switchDisplay) {
        if (CTarnAdapter* tarn = adapter())
            tarn->Set(TarnRow("CameraOSD"), b.CameraOSD);
    }
    bool baudWritten = false;
    if (!r.Member(TarnFlag::BaudRate, [&] {
            baudWritten = enabled("BaudRate") && UploadTarnBaudRate(b.BaudRate);
            return baudWritten || !enabled("BaudRate");
        }))
        return false;
    // The link follows the dome only when the dome took the new rate; else it would be lost.
    if ((all || m_image.IsSelected(TarnFlag::BaudRate)) && baudWritten && m_image.BaudRateDiffers(b.BaudRate))
        m_image.ApplyBaudRate(b.BaudRate);
    return true;
}

bool CTarnTransfers::UploadTarnSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    if (!online) {
        int range = 42;
        if (s && s->IsTarnISeries())
            range = 86;
        else if (s && s->IsTarnMidSeries())
            range = 78;
        else if (s && s->IsHolmZ41(false))
            range = 124;
        else if (s && s->IsHolmZ17(false))
            range = 132;
        progress.SetRange(range);
        progress.Show(true);
    }
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(false);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    const bool z41 = s && s->IsHolmZ41(false);
    const bool z17 = s && s->IsHolmZ17(false);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();

    if (CTarnAdapter* tarn = adapter())
        tarn->Set(TarnRow("CameraOSD"), 0);

    if (server(kGroupSystem)) {
        VIMCO_UP(TitleOSD)
        VIMCO_UP(Language)
        VIMCO_UP(DisplayPosition)
        VIMCO_UP(OSDBrightness)
        VIMCO_UP(Password)
        VIMCO_UP(Address)
        VIMCO_UP(AutoBaud)
        VIMCO_UP(PreComp)
        VIMCO_UP(AudioVarrel)
        if (z17) {
            VIMCO_UP(ThermalAddress)
        }
    }
    if (server(kGroupCamera)) {
        VIMCO_UP(WhiteBalance)
        VIMCO_UP(GainControl)
        VIMCO_UP(MaxGainLevel)
        VIMCO_UP(Sharpness)
        if (!lumo) {
            VIMCO_UP(RGain)
            VIMCO_UP(BGain)
            // A Lumo's download does not read the synchronisation, so its configuration holds no
            // value of the dome's to write back.
            VIMCO_UP(SyncMode)
            VIMCO_UP(LineLockDelay)
        }
        VIMCO_UP(ShutterMode)
        VIMCO_UP(Shutter)
        VIMCO_UP(NightMode)
        VIMCO_UP(NightModeThreshold)
        VIMCO_UP(NightModeColor)
        if (z41 || z17 || fenn) {
            VIMCO_UP(NoiseReductionLevel)
            VIMCO_UP(NoiseReductionMode)
        }
        VIMCO_UP(BackLightComp)
        VIMCO_UP(AutoFocus)
        VIMCO_UP(AutoIris)
        VIMCO_UP(AutoIrisLevel)
        VIMCO_UP(IrisSpeed)
        VIMCO_UP(FocusSpeed)
        VIMCO_UP(DigitalZoom)
        VIMCO_UP(FocusPolarity)
        VIMCO_UP(IrisPolarity)
        VIMCO_UP(AutoSlowShutterMin)
        VIMCO_UP(WideDynamicRange)
        if (z41 || z17) {
            VIMCO_UP(Wiper)
            VIMCO_UP(Illuminator)
            VIMCO_UP(IRFocusCorrection)
            VIMCO_UP(Stabilization)
        }
        if (z17) {
            VIMCO_UP(ThermalImage)
            VIMCO_UP(Brightness)
            VIMCO_UP(HolmContrast)
            VIMCO_UP(SpotMeterDisplay)
            VIMCO_UP(DisplayTestPattern)
            VIMCO_UP(SecondaryVideoChannel)
            VIMCO_UP(AGCType)
        }
    }
    if (server(kGroupPtz)) {
        VIMCO_UP(MaxZoomSpeed)
        VIMCO_UP(ZoomPolarity)
        VIMCO_UP(AutoPanSpeed)
        VIMCO_UP(TourPeriod)
        VIMCO_UP(PTZFixedSpeed)
        VIMCO_UP(Inactivity)
        VIMCO_UP(InactivityPeriod)
        VIMCO_UP(Swivex)
        VIMCO_UP(Orientation)
        VIMCO_UP(CustomTourPeriod)
        VIMCO_UP(FreezeFrame)
    }
    if (server(kGroupTracking) && server(kGroupPtz)) {
        VIMCO_UP(Tracker)
        VIMCO_UP(CameraHeight)
        VIMCO_UP(SeekroTimeout)
        VIMCO_UP(SeekroTimeoutPeriod)
    }
    if (server(kGroupTracking)) {
        VIMCO_UP(Stabilization)
        VIMCO_UP(SeekroSensitivity)
    }
    if (server(kGroupAlarm) && !uploadAlarmSection(r, b))
        return false;
    if (!closeUpload(r, b, all, true))
        return false;
    if (!online)
        progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::UploadTarnFixedCameraSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    progress.SetRange(kFixedCameraRange);
    progress.Show(true);
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(false);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };

    VIMCO_UP(CameraOSD)
    VIMCO_UP(Language)
    VIMCO_UP(DisplayPosition)
    VIMCO_UP(OSDBrightness)
    VIMCO_UP(Password)
    VIMCO_UP(Address)
    VIMCO_UP(AutoBaud)
    VIMCO_UP(PreComp)
    VIMCO_UP(AudioVarrel)
    VIMCO_UP(WhiteBalance)
    VIMCO_UP(GainControl)
    VIMCO_UP(MaxGainLevel)
    VIMCO_UP_CAMERA(FixedGain)
    VIMCO_UP_CAMERA(Sharpness)
    VIMCO_UP(SyncMode)
    VIMCO_UP(LineLockDelay)
    VIMCO_UP_CAMERA(ALCLevel)
    VIMCO_UP_CAMERA(Shutter)
    VIMCO_UP_CAMERA(FixedShutter)
    VIMCO_UP_CAMERA(SensitivityUp)
    VIMCO_UP(BackLightComp)
    VIMCO_UP(WideDynamicRange)
    VIMCO_UP_CAMERA(Lunex)
    VIMCO_UP(NightMode)
    VIMCO_UP_CAMERA(NightModeThreshold)
    VIMCO_UP_CAMERA(DynamicNoiseReduction)
    VIMCO_UP_CAMERA(DynamicRange)
    if (server(kGroupTracking)) {
        VIMCO_UP(Stabilization)
        VIMCO_UP(CropVideo)
        VIMCO_UP_CAMERA(MotionDetection)
        // The camera height lives in the PTZ group, which no fixed model has: a camera that
        // does not answer it would never transfer whole.
        if (server(kGroupPtz)) {
            VIMCO_UP(CameraHeight)
        }
        VIMCO_UP(SeekroSensitivity)
    }
    if (server(kGroupAlarm)) {
        for (int i = 0; i < tarn::kAlarmInputs; ++i) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (i < 7)
                        b.InputAlarmType[i] = i + 1;
                    else if (r.Selected(TarnFlag::InputAlarmType + i))
                        ok = UploadTarnInputAlarmType(i, b.InputAlarmType[i]) && ok;
                    if (r.Selected(TarnFlag::InputAlarmData + i))
                        ok = UploadTarnInputAlarmData(i, b.InputAlarmData[i]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (j < 4)
                        b.OutputAlarmType[j] = j + 1;
                    else if (r.Selected(TarnFlag::OutputAlarmType + j))
                        ok = UploadTarnOutputAlarmType(j, b.OutputAlarmType[j]) && ok;
                    if (r.Selected(TarnFlag::OutputAlarmData + j))
                        ok = UploadTarnOutputAlarmData(j, b.OutputAlarmData[j]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int k = 0; k < tarn::kAlarmRules; ++k) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                        ok = UploadTarnAlarmRuleEnabled(k, b.AlarmRuleEnabled[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                        ok = UploadTarnAlarmRuleInputs(k, b.AlarmRuleInputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                        ok = UploadTarnAlarmRuleOutputs(k, b.AlarmRuleOutputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k))
                        for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                            ok = UploadTarnAlarmRuleOutputPeriod(k, p, b.AlarmRuleOutputPeriod[k][p]) && ok;
                    return ok;
                }))
                return false;
        }
    }
    bool baudWritten = false;
    if (!r.Member(TarnFlag::BaudRate, [&] {
            baudWritten = enabled("BaudRate") && UploadTarnBaudRate(b.BaudRate);
            return baudWritten || !enabled("BaudRate");
        }))
        return false;
    if ((all || m_image.IsSelected(TarnFlag::BaudRate)) && baudWritten && m_image.BaudRateDiffers(b.BaudRate))
        m_image.ApplyBaudRate(b.BaudRate);
    progress.Show(false);
    return r.Finish();
}

#undef VIMCO_UP
#undef VIMCO_UP_CAMERA

// --- Downloads -----------------------------------------------------------------------------------

#define VIMCO_DOWN(Stem)                                                                              \
    if (!r.Member(TarnFlag::Stem, [&] { return DownloadTarn##Stem(&b.Stem); }))                        \
        return false;
#define VIMCO_DOWN_NOPAUSE(Stem)                                                                      \
    if (!r.Member(TarnFlag::Stem, [&] { return DownloadTarn##Stem(&b.Stem); }, false))                 \
        return false;
#define VIMCO_DOWN_CAMERA(Stem)                                                                       \
    if (!r.Member(tarn::Record(tarn::Key::Camera##Stem).select, [&] {                                 \
            const TarnRecord& rec = tarn::Record(tarn::Key::Camera##Stem);                            \
            return Download(rec, -1, *rec.field(b, -1));                                              \
        }))                                                                                           \
        return false;

namespace {

// The alarm section of a download: the I/O numbers of a Holm dome, then inputs, outputs and rules.
// Option types the family fixes are set without a read.
struct AlarmLayout
{
    bool holm;
    int fixedInputs;
    int fixedOutputs;
};

} // namespace

bool CTarnTransfers::DownloadTarnSettings(bool all, bool online, bool quiet)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, true);
    if (!quiet) {
        int range = 46;
        if (s && (s->IsTarnISeries() || s->IsFennModel()))
            range = 93;
        else if (s && (s->IsTarnMidSeries() || s->IsTarnLumo()))
            range = 82;
        else if (s && s->IsHolmZ41(online))
            range = 92;
        else if (s && s->IsHolmZ17(online))
            range = 100;
        progress.SetRange(range);
        progress.Show(true);
    }
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(online);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    const bool z41 = s && s->IsHolmZ41(online);
    const bool z17 = s && s->IsHolmZ17(online);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();
    auto finish = [&] {
        if (!quiet)
            progress.Show(false);
        m_image.m_bLoaded = 1;
        return r.Finish();
    };

    if (server(kGroupSystem)) {
        VIMCO_DOWN(TitleOSD)
        VIMCO_DOWN(CameraOSD)
        // A selective download into the offline image that asks for the language brings the
        // custom language along, silently and without counting.
        if (!all && !online && m_image.IsSelected(TarnFlag::Language) && !m_image.IsSelected(TarnFlag::CustomLanguage)
            && !m_image.IsSelected(TarnFlag::CustomLanguageName)) {
            const BYTE quietBefore = m_image.m_bQuiet;
            m_image.m_bQuiet = 1;
            DownloadTarnCustomLanguage(&b.CustomLanguage);
            DownloadTarnCustomLanguageName(b.CustomLanguageName);
            m_image.m_bQuiet = quietBefore;
        }
        VIMCO_DOWN(Language)
        VIMCO_DOWN(CustomLanguage)
        if (!r.Member(TarnFlag::CustomLanguageName, [&] { return DownloadTarnCustomLanguageName(b.CustomLanguageName); }))
            return false;
        VIMCO_DOWN(DisplayPosition)
        VIMCO_DOWN(OSDBrightness)
        VIMCO_DOWN(Password)
        VIMCO_DOWN(Address)
        VIMCO_DOWN(BaudRate)
        VIMCO_DOWN(AutoBaud)
        VIMCO_DOWN(PreComp)
        VIMCO_DOWN(AudioVarrel)
        if (z17) {
            VIMCO_DOWN(ThermalAddress)
        }
    }
    if (server(kGroupCamera)) {
        VIMCO_DOWN(WhiteBalance)
        VIMCO_DOWN(GainControl)
        VIMCO_DOWN(MaxGainLevel)
        VIMCO_DOWN(Sharpness)
        // The colour balance is read wherever the upload writes it: a configuration downloaded and
        // uploaded again must give the dome back its own gains, not zeros.
        if (!lumo) {
            VIMCO_DOWN(RGain)
            VIMCO_DOWN(BGain)
        }
        if (!lumo) {
            VIMCO_DOWN(SyncMode)
            VIMCO_DOWN(LineLockDelay)
        }
        VIMCO_DOWN(ShutterMode)
        VIMCO_DOWN(Shutter)
        VIMCO_DOWN(NightMode)
        VIMCO_DOWN(NightModeThreshold)
        VIMCO_DOWN(NightModeColor)
        if (fenn || z41 || z17) {
            VIMCO_DOWN(NoiseReductionMode)
            VIMCO_DOWN(NoiseReductionLevel)
        }
        VIMCO_DOWN(BackLightComp)
        VIMCO_DOWN(WideDynamicRange)
        VIMCO_DOWN(AutoFocus)
        VIMCO_DOWN(AutoIris)
        VIMCO_DOWN(AutoIrisLevel)
        VIMCO_DOWN(IrisSpeed)
        VIMCO_DOWN(FocusSpeed)
        VIMCO_DOWN(DigitalZoom)
        VIMCO_DOWN(FocusPolarity)
        VIMCO_DOWN(IrisPolarity)
        VIMCO_DOWN(AutoSlowShutterMin)
        VIMCO_DOWN(LowPressure)
        if (z41 || z17) {
            VIMCO_DOWN(Wiper)
            VIMCO_DOWN(Illuminator)
            VIMCO_DOWN(IRFocusCorrection)
            VIMCO_DOWN_NOPAUSE(Stabilization)
        }
        if (z17) {
            VIMCO_DOWN_NOPAUSE(ThermalImage)
            VIMCO_DOWN_NOPAUSE(Brightness)
            VIMCO_DOWN_NOPAUSE(HolmContrast)
            VIMCO_DOWN_NOPAUSE(SpotMeterDisplay)
            VIMCO_DOWN_NOPAUSE(DisplayTestPattern)
            VIMCO_DOWN_NOPAUSE(SecondaryVideoChannel)
            VIMCO_DOWN_NOPAUSE(AGCType)
        }
    }
    if (server(kGroupPtz)) {
        VIMCO_DOWN(MaxZoomSpeed)
        VIMCO_DOWN(ZoomPolarity)
        VIMCO_DOWN(AutoPanSpeed)
        VIMCO_DOWN(TourPeriod)
        VIMCO_DOWN(PTZFixedSpeed)
        VIMCO_DOWN(Inactivity)
        VIMCO_DOWN(InactivityPeriod)
        VIMCO_DOWN(Swivex)
        VIMCO_DOWN(Orientation)
        VIMCO_DOWN(CustomTourPeriod)
        VIMCO_DOWN(FreezeFrame)
    }
    if (server(kGroupTracking) && server(kGroupPtz)) {
        VIMCO_DOWN(Tracker)
        VIMCO_DOWN(CameraHeight)
        VIMCO_DOWN(SeekroTimeout)
        VIMCO_DOWN(SeekroTimeoutPeriod)
    }
    if (server(kGroupTracking)) {
        VIMCO_DOWN(Stabilization)
        VIMCO_DOWN(SeekroSensitivity)
    }
    if (!server(kGroupAlarm))
        return finish();

    const int type = s ? s->GetOnlineDeviceType() : m_image.DeviceType(true);
    AlarmLayout layout{isHolm(type), lumo ? 2 : 7, lumo ? 1 : 4};
    // Every upload writes the illuminator set-up (and with set-up 1 the multi-alarm support) on
    // any dome with alarms, so every download reads them: else the upload of a downloaded
    // configuration would change the dome's illuminator mode. Only the Holm domes count their
    // alarm lines.
    if (!r.Block([&] {
            bool ok = DownloadTarnIlluminatorSetup(&b.IlluminatorSetup);
            if (b.IlluminatorSetup == 1)
                ok = DownloadTarnMultiAlarmIOSupprt(&b.MultiAlarmIOSupprt) && ok;
            if (layout.holm)
                ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
            return ok;
        }))
        return false;
    if (layout.holm) {
        layout.fixedInputs = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
        const int nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
        layout.fixedOutputs = nOut >= 2 ? nOut : 0;
    }
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (i < layout.fixedInputs)
                    b.InputAlarmType[i] = i + 1;
                else if (r.Selected(TarnFlag::InputAlarmType + i))
                    ok = DownloadTarnInputAlarmType(i, &b.InputAlarmType[i]) && ok;
                if (r.Selected(TarnFlag::InputAlarmData + i))
                    ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
                return ok;
            }))
            return false;
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!r.Block([&] {
                bool ok = true;
                if (j < layout.fixedOutputs)
                    b.OutputAlarmType[j] = j + 1;
                else if (r.Selected(TarnFlag::OutputAlarmType + j))
                    ok = DownloadTarnOutputAlarmType(j, &b.OutputAlarmType[j]) && ok;
                if (r.Selected(TarnFlag::OutputAlarmData + j))
                    ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
                return ok;
            }))
            return false;
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!r.Block([&] {
                bool ok = true;
                // The rule steps are paced like the settings before them.
                auto step = [&](int flag, const std::function<bool()>& read) {
                    if (r.Selected(flag)) {
                        ok = read() && ok;
                        r.Pause();
                    }
                };
                step(TarnFlag::AlarmRuleEnabled + k, [&] { return DownloadTarnAlarmRuleEnabled(k, &b.AlarmRuleEnabled[k]); });
                step(TarnFlag::AlarmRuleInputs + k, [&] { return DownloadTarnAlarmRuleInputs(k, &b.AlarmRuleInputs[k]); });
                step(TarnFlag::AlarmRuleOutputs + k, [&] { return DownloadTarnAlarmRuleOutputs(k, &b.AlarmRuleOutputs[k]); });
                for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                    step(TarnFlag::AlarmRuleOutputPeriod + k,
                         [&] { return DownloadTarnAlarmRuleOutputPeriod(k, p, &b.AlarmRuleOutputPeriod[k][p]); });
                return ok;
            }))
            return false;
    }
    return finish();
}

bool CTarnTransfers::DownloadTarnFixedCameraSettings(bool all, bool online, bool quiet)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    if (!quiet) {
        progress.SetRange(kFixedCameraRange);
        progress.Show(true);
    }
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(online);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };

    VIMCO_DOWN(CameraOSD)
    VIMCO_DOWN(Language)
    VIMCO_DOWN(DisplayPosition)
    VIMCO_DOWN(OSDBrightness)
    VIMCO_DOWN(Password)
    VIMCO_DOWN(Address)
    VIMCO_DOWN(BaudRate)
    VIMCO_DOWN(AutoBaud)
    VIMCO_DOWN(PreComp)
    VIMCO_DOWN(AudioVarrel)
    VIMCO_DOWN(WhiteBalance)
    VIMCO_DOWN(GainControl)
    VIMCO_DOWN(MaxGainLevel)
    VIMCO_DOWN_CAMERA(FixedGain)
    VIMCO_DOWN_CAMERA(Sharpness)
    VIMCO_DOWN(SyncMode)
    VIMCO_DOWN(LineLockDelay)
    VIMCO_DOWN_CAMERA(ALCLevel)
    VIMCO_DOWN_CAMERA(Shutter)
    VIMCO_DOWN_CAMERA(FixedShutter)
    VIMCO_DOWN_CAMERA(SensitivityUp)
    VIMCO_DOWN(BackLightComp)
    VIMCO_DOWN(WideDynamicRange)
    VIMCO_DOWN_CAMERA(Lunex)
    VIMCO_DOWN(NightMode)
    VIMCO_DOWN_CAMERA(NightModeThreshold)
    VIMCO_DOWN_CAMERA(DynamicNoiseReduction)
    VIMCO_DOWN_CAMERA(DynamicRange)
    if (server(kGroupTracking)) {
        VIMCO_DOWN(Stabilization)
        VIMCO_DOWN(CropVideo)
        VIMCO_DOWN_CAMERA(MotionDetection)
        // Only where the model has the PTZ group, as the upload.
        if (server(kGroupPtz)) {
            VIMCO_DOWN(CameraHeight)
        }
        // The upload writes it with the group's other settings: read it back the same way.
        VIMCO_DOWN(SeekroSensitivity)
    }
    if (server(kGroupAlarm)) {
        for (int i = 0; i < tarn::kAlarmInputs; ++i) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (i < 7)
                        b.InputAlarmType[i] = i + 1;
                    else if (r.Selected(TarnFlag::InputAlarmType + i))
                        ok = DownloadTarnInputAlarmType(i, &b.InputAlarmType[i]) && ok;
                    if (r.Selected(TarnFlag::InputAlarmData + i))
                        ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (j < 4)
                        b.OutputAlarmType[j] = j + 1;
                    else if (r.Selected(TarnFlag::OutputAlarmType + j))
                        ok = DownloadTarnOutputAlarmType(j, &b.OutputAlarmType[j]) && ok;
                    if (r.Selected(TarnFlag::OutputAlarmData + j))
                        ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int k = 0; k < tarn::kAlarmRules; ++k) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                        ok = DownloadTarnAlarmRuleEnabled(k, &b.AlarmRuleEnabled[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                        ok = DownloadTarnAlarmRuleInputs(k, &b.AlarmRuleInputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                        ok = DownloadTarnAlarmRuleOutputs(k, &b.AlarmRuleOutputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k))
                        for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                            ok = DownloadTarnAlarmRuleOutputPeriod(k, p, &b.AlarmRuleOutputPeriod[k][p]) && ok;
                    return ok;
                }))
                return false;
        }
    }
    if (!quiet)
        progress.Show(false);
    m_image.m_bLoaded = 1;
    return r.Finish();
}

#undef VIMCO_DOWN
#undef VIMCO_DOWN_NOPAUSE
#undef VIMCO_DOWN_CAMERA

// --- Prepositions and sectors --------------------------------------------------------------------

int CTarnTransfers::prepositionCount()
{
    CDeviceSession* s = session();
    int count = s && s->IsHolmZ41Vezodod() ? tarn::kVezododScenes : tarn::kScenes;
    ConfigEntry entry;
    if (s && s->GetConfigEntry("Prepositions", entry))
        count = int(entry.MaximumValue);
    // A database value never reaches past the block's arrays.
    return std::clamp(count, 0, tarn::kScenes);
}

bool CTarnTransfers::UploadTarnPrepositionTitles(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const int count = prepositionCount();
    progress.SetRange(count);
    progress.Show(true);
    for (int i = 0; i < count; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SceneTitle + i))
                    ok = UploadTarnSceneTitle(i, b.SceneTitle[i]) && ok;
                if (r.Selected(TarnFlag::SceneInTour + i))
                    ok = UploadTarnSceneInTour(i, b.SceneInTour[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::DownloadTarnPrepositionTitles(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const int count = prepositionCount();
    progress.SetRange(count);
    progress.Show(true);
    for (int i = 0; i < count; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SceneTitle + i))
                    ok = DownloadTarnSceneTitle(i, b.SceneTitle[i]) && ok;
                if (r.Selected(TarnFlag::SceneInTour + i))
                    ok = DownloadTarnSceneInTour(i, &b.SceneInTour[i]) && ok;
                // Whether a scene is stored does not decide the transfer's result.
                if (r.Selected(TarnFlag::SceneStored + i))
                    DownloadTarnSceneStored(i, &b.SceneStored[i]);
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::UploadTarnSectors(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const bool vezodod = s && s->IsHolmZ41Vezodod();
    progress.SetRange(tarn::kSectors);
    progress.Show(true);
    for (int i = 0; i < tarn::kSectors; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SectorTitle + i))
                    ok = UploadTarnSectorTitle(i, b.SectorTitle[i]) && ok;
                if (!vezodod && r.Selected(TarnFlag::SectorBlanking + i))
                    ok = UploadTarnSectorBlanking(i, b.SectorBlanking[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::DownloadTarnSectors(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const bool vezodod = s && s->IsHolmZ41Vezodod();
    progress.SetRange(tarn::kSectors);
    progress.Show(true);
    for (int i = 0; i < tarn::kSectors; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SectorTitle + i))
                    ok = DownloadTarnSectorTitle(i, b.SectorTitle[i]) && ok;
                if (!vezodod && r.Selected(TarnFlag::SectorBlanking + i))
                    ok = DownloadTarnSectorBlanking(i, &b.SectorBlanking[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

// --- Dispatch and worker operations --------------------------------------------------------------

bool TarnUploadAll(CConfigImage& image, int, bool all)
{
    CTarnTransfers transfers(image);
    CDeviceSession* s = image.GetSession();
    if (s && s->IsTarnFixedCamera(false))
        return transfers.UploadTarnFixedCameraSettings(all, false);
    return transfers.UploadTarnSettings(all, false);
}

bool TarnDownloadAll(CConfigImage& image, int, bool all, bool online)
{
    CTarnTransfers transfers(image);
    CDeviceSession* s = image.GetSession();
    if (s && s->IsTarnFixedCamera(online))
        return transfers.DownloadTarnFixedCameraSettings(all, online, false);
    return transfers.DownloadTarnSettings(all, online, false);
}

namespace {

bool onlineTarn(const CWorkerThread::Context& c, std::initializer_list<int> types)
{
    if (!c.image || !c.session)
        return false;
    const int type = c.session->GetOnlineDeviceType();
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool uploadPrepositions(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 13, 17, 22, 23, 27}) && CTarnTransfers(*c.image).UploadTarnPrepositionTitles(c.argument != 0);
}
bool downloadPrepositions(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 13, 17, 22, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnPrepositionTitles(c.argument != 0);
}
bool uploadSectors(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 17, 22, 23, 27}) && CTarnTransfers(*c.image).UploadTarnSectors(c.argument != 0);
}
bool downloadSectors(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 17, 22, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnSectors(c.argument != 0);
}
bool uploadCustomTour(const CWorkerThread::Context& c)
{
    return c.image && CTarnTransfers(*c.image).UploadTarnCustomTour(c.argument != 0, false);
}
bool downloadCustomTour(const CWorkerThread::Context& c)
{
    return c.image && CTarnTransfers(*c.image).DownloadTarnCustomTour(c.argument != 0, false);
}
bool downloadAlarms(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {17, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnAlarmSettings(true, false, true);
}

} // namespace

void RegisterTarnWorkerOperations(CDeviceRegistry& registry)
{
    // Codes 4 to 7 are shared with the Zephra scenes and sectors: the Zephra binding owns them and
    // hands a Tarn device's request on to these.
    SetTarnSceneOperation(registry, 4, uploadPrepositions);
    SetTarnSceneOperation(registry, 5, downloadPrepositions);
    SetTarnSceneOperation(registry, 6, uploadSectors);
    SetTarnSceneOperation(registry, 7, downloadSectors);
    registry.RegisterOperation(9, uploadCustomTour);
    registry.RegisterOperation(10, downloadCustomTour);
    registry.RegisterOperation(17, downloadAlarms);

    // The complete transfers of the online image: the downloads leave the progress to them.
    using I = TarnMigrationItem;
    SetTarnMigrationTransfer(registry, I::Settings, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnSettings(all, true, true);
    });
    SetTarnMigrationTransfer(registry, I::Settings, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnSettings(all, true);
    });
    SetTarnMigrationTransfer(registry, I::FixedCameraSettings, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnFixedCameraSettings(all, true, true);
    });
    SetTarnMigrationTransfer(registry, I::FixedCameraSettings, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnFixedCameraSettings(all, true);
    });
    SetTarnMigrationTransfer(registry, I::CustomTour, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnCustomTour(all, true);
    });
    SetTarnMigrationTransfer(registry, I::CustomTour, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnCustomTour(all, true);
    });
}
