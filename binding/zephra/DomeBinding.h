// The Zephra dome binding of the configuration image: registration of its bulk entry points, the
// message dialog of a failed page-driven step, and the dome adapter's event sink that keeps the
// online block's alarm status.
#pragma once

#include "adapters/DomeAdapter.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"

#include <functional>

class CDeviceRegistry;

// Registers the Zephra family (device type 1) with the configuration image (defaults, bulk upload
// and download, the step-failure notice) and the scene and sector operations 4 to 7 with the
// worker thread. Called once at start-up, before the worker runs.
void RegisterZephraBinding(CDeviceRegistry& registry);

// Worker operations 4 to 7 serve the Tarn domes too (4 and 5 for every Tarn type, 6 and 7 for
// types 3, 17, 22, 23 and 27): the Tarn binding hands its operation for a code here, and the
// registered operation runs it for those device types and the dome transfer for all others.
void SetTarnSceneOperation(CDeviceRegistry& registry, int code, CWorkerThread::Operation operation);

// The worker thread's scene and sector operations of a device that is no Tarn: 4 upload scenes,
// 5 download scenes, 6 upload sectors, 7 download sectors; false for any other operation. "all"
// is the worker's flag (argument not 0). Operations 0 to 2 reach the dome through UploadAll and
// DownloadAll.
bool RunDomeSceneOperation(CConfigImage& image, int operation, bool all);

// The dome adapter's event sink over a configuration image: the alarm states and the alarm output
// go into the online dome block, status lines to the status log. The shell adds the main dialog's
// alarm indicator.
class CDomeImageEventSink : public IDomeEventSink
{
public:
    explicit CDomeImageEventSink(CConfigImage& image) : m_image(image) {}
    void SetAlarmIndicator(std::function<void(bool)> show) { m_showAlarm = std::move(show); }

    bool MainDialogExists() override;
    void AddStatusLine(const CString& line) override;
    void ShowAlarmState(bool on) override;
    void StoreAlarmState(int input, BYTE state) override;
    void StoreAlarmOutput(int value) override;

private:
    CConfigImage& m_image;
    std::function<void(bool)> m_showAlarm;
};
