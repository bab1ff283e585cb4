#include "binding/zephra/DomeBinding.h"

#include "app/ZentaQVApp.h"

namespace {

constexpr int kDeviceTypeZephra = 1;

const CConfigImage::FamilyOps kZephraOps = [] {
    CConfigImage::FamilyOps ops;
    ops.setDefaults = [](CConfigImage& image, int, bool) { image.SetDomeDefaults(); };
    ops.uploadAll = [](CConfigImage& image, int, bool all) { return image.UploadDomeSettings(all); };
    ops.downloadAll = [](CConfigImage& image, int, bool all, bool activeOnly) {
        return image.DownloadDomeSettings(all, activeOnly);
    };
    ops.reportStepFailure = [](CConfigImage& image, int, int captionId, const CString& line) {
        image.ReportDomeStepFailure(captionId, line);
    };
    return ops;
}();

} // namespace

void RegisterZephraBinding() { CConfigImage::RegisterFamily({kDeviceTypeZephra}, &kZephraOps); }

bool RunDomeSceneOperation(CConfigImage& image, int operation, bool all)
{
    switch (operation) {
    case 4: return image.UploadDomeScenes(all);
    case 5: return image.DownloadDomeScenes(all);
    case 6: return image.UploadDomeSectors(all);
    case 7: return image.DownloadDomeSectors(all);
    default: return false;
    }
}

bool CDomeImageEventSink::MainDialogExists()
{
    CConfigImage::Host* host = m_image.GetHost();
    return host && host->IsMainDialogReady();
}

void CDomeImageEventSink::AddStatusLine(const CString& line) { PostStatusLine(line); }

void CDomeImageEventSink::ShowAlarmState(bool on)
{
    if (m_showAlarm)
        m_showAlarm(on);
}

void CDomeImageEventSink::StoreAlarmState(int input, BYTE state)
{
    if (input >= 0 && input < dome::kAlarmInputs)
        m_image.DomeBlock(true).AlarmState[input] = state;
}

void CDomeImageEventSink::StoreAlarmOutput(int value) { m_image.DomeBlock(true).AlarmOutput = value; }
