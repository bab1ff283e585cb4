// The logs and diagnostic readings of a Tarn dome: the log steps (length, entry, counter), the
// reading steps (temperatures, humidity, pan and tilt time on), the downloads of the system
// controller's and the analytics sub-component's logs into the image's log data, the clearing of
// both logs on the dome, and the factory-defaults command.
//
// A download stops when more than five consecutive reads went unanswered: it posts the download
// failure line, hides the progress bar, drops the requests not yet sent (those sent keep their
// replies) and returns false; what was read stays in the log data. Everything blocks its caller's
// thread on the dome.
#pragma once

#include "binding/tarn/TarnSteps.h"
#include "platform/Types.h"

#include <vector>

class CDeviceRegistry;

struct TARN_EVENT_STRUCT;
class CProgressNotifier;

class CTarnLogs : public CTarnSteps
{
public:
    static constexpr int kCaptionLogsLength = 2032;
    static constexpr int kCaptionLogsEntry = 2033;
    static constexpr int kCaptionLogsCounter = 2034;
    static constexpr int kCaptionSystemControllerLogs = 2310;
    static constexpr int kCaptionVcaLogs = 2311;
    static constexpr int kCaptionHighestTemperature = 2400;
    static constexpr int kCaptionLowestTemperature = 2401;
    static constexpr int kCaptionHumidity = 2646;
    static constexpr int kCaptionPanTimeOn = 2414;
    static constexpr int kCaptionTiltTimeOn = 2415;
    static constexpr int kVcaCode = 801;       // the analytics sub-component of device type 3
    static constexpr int kFennVcaCode = 5665;  // and of device type 22
    static constexpr int kVcaGroup = 0x80;
    static constexpr int kReadingSteps = 15;   // progress steps besides the entries

    using CTarnSteps::CTarnSteps;

    // Log steps: device type 3 in the report; the entry reports index + 1, the counter as passed.
    bool DownloadTarnLogsLength(int* length);
    bool DownloadTarnLogsEntry(TARN_EVENT_STRUCT* entry, int index);
    bool DownloadTarnLogsCounter(int counter, int* value);
    // Reading steps: the caller's variable is written only on success.
    bool DownloadTarnHighestTemperature(int* value);
    bool DownloadTarnLowestTemperature(int* value);
    bool DownloadTarnHumidity(int* value);
    bool DownloadTarnPanTimeOn(int* value);
    bool DownloadTarnTiltTimeOn(int* value);

    void ClearTarnLogData();
    // Worker operation 11: the log data emptied, the system controller's log and readings, then
    // (when the dome serves group 0x80) the analytics log. True when both read what they could.
    bool DownloadTarnLogs();
    // The system controller (sub-component 0, selected first): entries, readings, counters. True
    // when the length and an entry, or any counter, could be read.
    bool DownloadTarnSystemControllerLogs();
    // The analytics sub-component's log; sub-component 0 is selected again afterwards.
    bool DownloadTarnVCALogs();
    // Both clear commands on the dome; true only when the dome took both (and the analytics one).
    bool ClearTarnLogs();
    bool ClearTarnSystemControllerLogs();
    bool ClearTarnVCALogs();
    // The factory-defaults command, true once the dome answered it.
    bool RestoreTarnFactoryDefaults();

    // Whether the last download stopped after too many unanswered reads.
    bool Aborted() const { return m_aborted; }

private:
    bool logStep(bool ok, int caption, int index);
    bool readingStep(bool ok, int caption);
    // The abort test: true (and the download ended) after more than five failed reads.
    bool abortNow(CProgressNotifier& progress);
    int vcaCode() const;
    bool readEntries(int length, std::vector<TARN_EVENT_STRUCT>& events, CProgressNotifier& progress, int* read);

    bool m_aborted = false;
};

void RegisterTarnLogOperations(CDeviceRegistry& registry);
