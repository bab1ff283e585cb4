/*
 * Connects the Zephra dome to the configuration image and to the worker thread. Registration gives
 * the image a table of bulk entry points and puts one templated operation on each of the codes 4
 * to 7. When such an operation runs, it picks its route by device type: an operation kept in the
 * registry's hand-off slot for the Tarn types, the dome's own transfers otherwise. The event sink
 * carries data the other way, from the dome adapter into the online block and the status log.
 */
#include "binding/zephra/DomeBinding.h"

#include "binding/zephra/DomeFileBlock.h"
#include "binding/zephra/DomeSteps.h"

#include "device-link/AppServices.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"


namespace {

constexpr int kDeviceTypeZephra = 1;
constexpr int kFirstSceneOperation = 4;
constexpr int kLastSceneOperation = 7;
constexpr int kTarnLumo = 13;

// The registry's hand-off keys of the Tarn scene operations: the operation's code less the first.
int tarnSceneKey(int code) { return code - kFirstSceneOperation; }

// Whether an operation of 4 to 7 belongs to the Tarn binding for this device type: the scene
// operations for every Tarn type, the sector operations for the Tarn types but the Lumo.
bool isTarnOperation(int code, int deviceType)
{
    if (!CConfigImage::IsTarnType(deviceType))
        return false;
    // Relies on the code being 4 to 7. Codes 4 and 5 pass for every Tarn type, 6 and 7 for all but
    // type 13: code 6 on type 13 gives false, and the caller then runs the dome transfer.
    return code <= 5 || deviceType != kTarnLumo;
}

template <int Code>
bool sceneOperation(const CWorkerThread::Context& context)
{
    if (!context.image)
        return false;
    // The session's device type wins; without a session the image's online type decides.
    const int type = context.session ? context.session->GetOnlineDeviceType() : context.image->DeviceType(true);
    if (isTarnOperation(Code, type)) {
        // The slot is looked up on each run, so the hand-off may be set after this operation was
        // registered. An empty slot ends in a status line and a failed operation, not in a dome
        // transfer.
        if (CWorkerThread::Operation tarn = context.image->Registry().HandOffOperation(tarnSceneKey(Code)))
            return tarn(context);
        CString line;
        line.Format("Worker operation %d is not available.", Code);
        context.image->Services().PostStatusLine(line);
        return false;
    }
    return RunDomeSceneOperation(*context.image, Code, context.argument != 0);
}

// The registry receives the address of this table, so it has static storage. The lambdas capture
// nothing and build a steps or transfers object on the image for each call.
const CConfigImage::FamilyOps kZephraOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = [](CConfigImage& image, int, bool) { CDomeSteps(image).SetDomeDefaults(); };
    ops.uploadAll = [](CConfigImage& image, int, bool all) { return CDomeTransfers(image).UploadDomeSettings(all); };
    ops.downloadAll = [](CConfigImage& image, int, bool all, bool activeOnly) {
        return CDomeTransfers(image).DownloadDomeSettings(all, activeOnly);
    };
    ops.reportStepFailure = [](CConfigImage& image, int, int captionId, const CString& line) {
        CDomeTransfers(image).ReportDomeStepFailure(captionId, line);
    };
    return ops;
}();

} // namespace

void RegisterZephraBinding(CDeviceRegistry& registry)
{
    registry.RegisterFamily({kDeviceTypeZephra}, &kZephraOps);
    RegisterZephraFileBlock(registry);
    registry.RegisterOperation(4, sceneOperation<4>);
    registry.RegisterOperation(5, sceneOperation<5>);
    registry.RegisterOperation(6, sceneOperation<6>);
    registry.RegisterOperation(7, sceneOperation<7>);
}

void SetTarnSceneOperation(CDeviceRegistry& registry, int code, CWorkerThread::Operation operation)
{
    // A code outside 4 to 7 is dropped without a report; the valid ones become keys 0 to 3.
    if (code >= kFirstSceneOperation && code <= kLastSceneOperation)
        registry.SetHandOffOperation(tarnSceneKey(code), operation);
}

bool RunDomeSceneOperation(CConfigImage& image, int operation, bool all)
{
    CDomeTransfers transfers(image);
    switch (operation) {
    case 4: return transfers.UploadDomeScenes(all);
    case 5: return transfers.DownloadDomeScenes(all);
    case 6: return transfers.UploadDomeSectors(all);
    case 7: return transfers.DownloadDomeSectors(all);
    default: return false;
    }
}

bool CDomeImageEventSink::MainDialogExists()
{
    CConfigImage::Host* host = m_image.GetHost();
    return host && host->IsMainDialogReady();
}

void CDomeImageEventSink::AddStatusLine(const CString& line) { m_image.Services().PostStatusLine(line); }

void CDomeImageEventSink::ShowAlarmState(bool on)
{
    // Calling an empty std::function throws, and the indicator stays empty until the shell sets
    // one.
    if (m_showAlarm)
        m_showAlarm(on);
}

void CDomeImageEventSink::StoreAlarmState(int input, BYTE state)
{
    // An input number outside the array is ignored, which keeps the write inside the block.
    if (input >= 0 && input < dome::kAlarmInputs)
        m_image.DomeBlock(true).AlarmState[input] = state;
}

void CDomeImageEventSink::StoreAlarmOutput(int value) { m_image.DomeBlock(true).AlarmOutput = value; }
