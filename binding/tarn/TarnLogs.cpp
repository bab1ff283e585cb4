/*
 * Reads a dome's event logs, counters and diagnostic readings through the adapter into the image's
 * m_tarnLogs, and clears the logs on the dome. Each single read goes through a step method that
 * reports its result and hands the success flag back. DownloadTarnLogs empties the log data, reads
 * the main component and then, if group 0x80 is listed, the VCA sub-component. Log requests act on
 * the component currently selected, so a selection precedes each block of reads or clears. Between
 * reads abortNow tests the failure count, and m_aborted carries a stop out to DownloadTarnLogs.
 */
#include "binding/tarn/TarnLogs.h"

#include "adapters/TarnAdapter.h"
#include "binding/tarn/TarnComponents.h"
#include "device-link/AppServices.h"
#include "platform/LocalTime.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <ctime>

namespace {

constexpr int kFamilyType = 3;
constexpr int kMaxReadFailures = 5;
constexpr UINT IDS_DOWNLOADING = 2313;
constexpr UINT IDS_CLEARED_SC = 2314;
constexpr UINT IDS_CLEARED_VCA = 2315;
constexpr UINT IDS_CLEAR_SC_FAILED = 2316;
constexpr UINT IDS_CLEAR_VCA_FAILED = 2317;
// The dome's counters in slot order: 0 to 9, then 16 in slot 10.
constexpr int kCounterNumbers[TarnLogData::kCounterFlags] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16};

// An id whose string loads empty yields the English fallback, so the report lines keep their
// wording.
CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

CString format(const SYSTEMTIME& t, const char* pattern)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0: January 2024 arrives as 2024 and 1 and becomes
    // 124 and 0. The weekday needs no shift, since both structures number Sunday 0. tm_yday stays
    // 0, so a pattern must not use %j.
    tm.tm_year = t.wYear - 1900;
    tm.tm_mon = t.wMonth - 1;
    tm.tm_mday = t.wDay;
    tm.tm_wday = t.wDayOfWeek;
    tm.tm_hour = t.wHour;
    tm.tm_min = t.wMinute;
    tm.tm_sec = t.wSecond;
    char text[128] = {};
    std::strftime(text, sizeof text, pattern, &tm);
    return CString(text);
}

// Each worker run builds its own CTarnLogs, so the abort flag ends with the run and the worker
// learns of a stop only through the returned false.
bool downloadLogsOperation(const CWorkerThread::Context& c) { return CTarnLogs(*c.image).DownloadTarnLogs(); }

} // namespace

// Returns ok unchanged, so that a step can report and return in one expression. Steps without a
// number of their own pass -1 as the index.
bool CTarnLogs::logStep(bool ok, int caption, int index)
{
    m_image.ReportStepResult(kFamilyType, caption, ok ? StepDownloaded : StepDownloadFailed, index);
    return ok;
}

bool CTarnLogs::readingStep(bool ok, int caption)
{
    m_image.ReportStepResult(reportType(TarnReportType::Online), caption, ok ? StepDownloaded : StepDownloadFailed, -1);
    return ok;
}

bool CTarnLogs::DownloadTarnLogsLength(int* length)
{
    CTarnAdapter* a = adapter();
    int value = 0;
    // Without an adapter the step is still reported, as failed. A null pointer from the caller
    // only discards the value.
    const bool ok = a && a->Get(TarnRow("LogLength"), &value);
    if (ok && length)
        *length = value;
    return logStep(ok, kCaptionLogsLength, -1);
}

bool CTarnLogs::DownloadTarnLogsEntry(TARN_EVENT_STRUCT* entry, int index)
{
    CTarnAdapter* a = adapter();
    return logStep(a && a->GetLogEntry(entry, index), kCaptionLogsEntry, index + 1);
}

bool CTarnLogs::DownloadTarnLogsCounter(int counter, int* value)
{
    CTarnAdapter* a = adapter();
    int read = 0;
    const bool ok = a && a->GetLogCounter(counter, &read);
    if (ok && value)
        *value = read;
    // The report carries the dome's counter number, not the slot: the value kept in slot 10 is
    // reported as 16.
    return logStep(ok, kCaptionLogsCounter, counter);
}

bool CTarnLogs::DownloadTarnHighestTemperature(int* value)
{
    CTarnAdapter* a = adapter();
    int read = 0;
    const bool ok = a && a->Get(TarnRow("HighestTemperature"), &read);
    if (ok && value)
        *value = read;
    return readingStep(ok, kCaptionHighestTemperature);
}

bool CTarnLogs::DownloadTarnLowestTemperature(int* value)
{
    CTarnAdapter* a = adapter();
    int read = 0;
    const bool ok = a && a->Get(TarnRow("LowestTemperature"), &read);
    if (ok && value)
        *value = read;
    return readingStep(ok, kCaptionLowestTemperature);
}

bool CTarnLogs::DownloadTarnHumidity(int* value)
{
    CTarnAdapter* a = adapter();
    int read = 0;
    const bool ok = a && a->Get(TarnRow("Humidity"), &read);
    if (ok && value)
        *value = read;
    return readingStep(ok, kCaptionHumidity);
}

bool CTarnLogs::DownloadTarnPanTimeOn(int* value)
{
    CTarnAdapter* a = adapter();
    DWORD read = 0;
    const bool ok = a && a->Get(TarnRow("PanTimeOn"), &read);
    if (ok && value)
        *value = int(read);
    return readingStep(ok, kCaptionPanTimeOn);
}

bool CTarnLogs::DownloadTarnTiltTimeOn(int* value)
{
    CTarnAdapter* a = adapter();
    DWORD read = 0;
    const bool ok = a && a->Get(TarnRow("TiltTimeOn"), &read);
    if (ok && value)
        *value = int(read);
    return readingStep(ok, kCaptionTiltTimeOn);
}

// Must run before a download: the entry loops append to the event lists, and the readings raise
// their valid flags on success but do not lower them on failure, so older data would otherwise
// remain mixed in.
void CTarnLogs::ClearTarnLogData() { m_image.m_tarnLogs = TarnLogData{}; }

bool CTarnLogs::abortNow(CProgressNotifier& progress)
{
    // Five failures let the download go on, the sixth ends it. A caller that gets true must return
    // at once, because the bar is already hidden and the queues are flushed.
    if (!m_image.Services().ReadFailuresAbove(kMaxReadFailures))
        return false;
    // The program refuses every request once it is ending: that is a stop, not a failure of the
    // dome.
    if (IShutdownState* shutdown = m_image.Services().Shutdown(); shutdown && shutdown->IsShuttingDown())
        m_image.ReportText(textOf(kCaptionSystemControllerLogs, "System Controller Logs") + " download stopped.");
    else
        m_image.ReportTransferFailure(false);
    progress.Show(false);
    if (CConfigImage::Host* host = m_image.GetHost())
        host->FlushQueues();
    // DownloadTarnLogs looks at this flag to tell a stop from an ordinary failed read, after which
    // it still tries the VCA log.
    m_aborted = true;
    return true;
}

// False means only that the download was aborted. A failed entry is left out and the loop goes on,
// so a position in events need not be the dome's index: with length 10 and entry 3 unreadable,
// events grows by 9 and read is 9.
bool CTarnLogs::readEntries(int length, std::vector<TARN_EVENT_STRUCT>& events, CProgressNotifier& progress, int* read)
{
    *read = 0;
    for (int i = 0; i < length; ++i) {
        TARN_EVENT_STRUCT entry{};
        if (DownloadTarnLogsEntry(&entry, i)) {
            events.push_back(entry);
            ++*read;
        }
        if (abortNow(progress))
            return false;
        progress.Step();
    }
    return true;
}

bool CTarnLogs::DownloadTarnSystemControllerLogs()
{
    TarnLogData& logs = m_image.m_tarnLogs;
    // An aborted analytics download or a sub-component walk may have left another sub-component
    // selected: its log would pass for the system controller's.
    CTarnComponents(m_image).SelectTarnMainComponent();
    m_image.ReportText(textOf(IDS_DOWNLOADING, "Downloading") + " " +
                       textOf(kCaptionSystemControllerLogs, "System Controller Logs") + "...");
    // The stamp is the local time of this computer at the start of the download, not a time read
    // from the dome.
    SYSTEMTIME now;
    GetLocalTime(&now);
    logs.Time = format(now, "%H:%M:%S");
    logs.Date = format(now, "%A, %B %d, %Y");

    CProgressNotifier progress(m_image.Services());
    int length = 0;
    bool result = DownloadTarnLogsLength(&length);
    // A negative length is treated as an empty log. If the length read failed, length is still 0
    // and result is false, yet the readings and counters below are tried all the same.
    if (length < 0)
        length = 0;
    logs.Length = length;
    // The 15 extra steps are four for the readings (tilt time and humidity share one) and eleven
    // for the counter slots. A log of 20 entries gives a range of 35.
    progress.SetRange(length + kReadingSteps);
    progress.Show(true);
    if (result && length != 0) {
        int read = 0;
        if (!readEntries(length, logs.Events, progress, &read))
            return false;
        // One readable entry is enough for success when the log is not empty.
        result = read > 0;
    }

    int value = 0;
    if (DownloadTarnHighestTemperature(&value)) {
        // The dome sends tenths of a degree: 235 becomes 23.5.
        logs.HighestTemperature = float(value) / 10.0f;
        logs.HighestTemperatureValid = 1;
    } else {
        logs.HighestTemperature = 0.0f;
    }
    if (abortNow(progress))
        return false;
    progress.Step();

    // A raw value of -57 is stored as -5, and 235 as 23.
    if (DownloadTarnLowestTemperature(&value)) {
        // Whole degrees: the fraction is dropped toward zero.
        logs.LowestTemperature = float(value / 10);
        logs.LowestTemperatureValid = 1;
    } else {
        logs.LowestTemperature = 0.0f;
    }
    if (abortNow(progress))
        return false;
    progress.Step();

    if (DownloadTarnPanTimeOn(&value)) {
        logs.PanTimeOn = value;
        logs.PanTimeOnValid = 1;
    } else {
        logs.PanTimeOn = 0;
    }
    if (abortNow(progress))
        return false;
    progress.Step();

    if (DownloadTarnTiltTimeOn(&value)) {
        logs.TiltTimeOn = value;
        logs.TiltTimeOnValid = 1;
    } else {
        logs.TiltTimeOn = 0;
    }
    // Humidity follows the tilt time without an abort test or progress step between them. A
    // separate step here would overrun the range set above.
    if (DownloadTarnHumidity(&value)) {
        logs.Humidity = value;
        logs.HumidityValid = 1;
    } else {
        logs.Humidity = 0;
    }
    if (abortNow(progress))
        return false;
    progress.Step();

    CDeviceSession* s = session();
    // The Holm predicates are asked about the online or the offline view, whichever is current.
    // Without a session no counter is skipped.
    const bool view = s && s->IsCurrentViewOnline();
    const bool holm = s && (s->IsHolmZ41(view) || s->IsHolmZ17(view));
    bool anyCounter = false;
    for (int slot = 0; slot < TarnLogData::kCounterFlags; ++slot) {
        // The slot indexes the log data and the number addresses the dome. On a Holm dome slots 4,
        // 5 and 10 keep their cleared values, but the bar still advances for them so that it
        // reaches its end.
        const int number = kCounterNumbers[slot];
        // The Holm domes have no homing counters and no counter 16.
        const bool skip = holm && (number == 4 || number == 5 || number == 16);
        if (!skip) {
            int counter = 0;
            const bool ok = DownloadTarnLogsCounter(number, &counter);
            if (ok)
                logs.Counters[slot] = counter;
            logs.CounterValid[slot] = ok ? 1 : 0;
            anyCounter = anyCounter || ok;
        }
        if (abortNow(progress))
            return false;
        progress.Step();
    }
    progress.Show(false);

    // The temperatures, times and humidity do not affect the result. An empty log whose length was
    // read counts as success, and a single counter makes up for an unreadable log.
    const bool ok = result || anyCounter;
    m_image.ReportStepResult(kFamilyType, kCaptionSystemControllerLogs, ok ? StepDownloaded : StepDownloadFailed, -1);
    return ok;
}

int CTarnLogs::vcaCode() const
{
    CDeviceSession* s = session();
    // The connected session's type takes precedence over the image's online type. Type 22 selects
    // 5665, other types 801.
    const int type = s ? s->GetOnlineDeviceType() : m_image.DeviceType(true);
    return type == 22 ? kFennVcaCode : kVcaCode;
}

bool CTarnLogs::DownloadTarnVCALogs()
{
    CTarnComponents components(m_image);
    // If the sub-component cannot be selected, nothing is read, since the log would come from
    // another component.
    if (!components.SelectTarnSubComponentByCode(vcaCode()))
        return false;
    TarnLogData& logs = m_image.m_tarnLogs;
    m_image.ReportText(textOf(IDS_DOWNLOADING, "Downloading") + " " + textOf(kCaptionVcaLogs, "VCA Logs") + "...");

    int length = 0;
    bool result = DownloadTarnLogsLength(&length);
    if (length < 0)
        length = 0;
    logs.VcaLength = length;
    // An empty log shows no progress bar and is reported as downloaded. A failed length read also
    // skips the entries, but still reaches the report and the return to the main component.
    if (result && length != 0) {
        CProgressNotifier progress(m_image.Services());
        progress.SetRange(length);
        progress.Show(true);
        int read = 0;
        // An abort leaves the VCA sub-component selected. The system controller's download and
        // clearing both select the main component first.
        if (!readEntries(length, logs.VcaEvents, progress, &read))
            return false;
        result = read > 0;
        progress.Show(false);
    }
    m_image.ReportStepResult(kFamilyType, kCaptionVcaLogs, result ? StepDownloaded : StepDownloadFailed, -1);
    components.SelectTarnMainComponent();
    return result;
}

bool CTarnLogs::DownloadTarnLogs()
{
    // Reset here because the object may be used for more than one download.
    m_aborted = false;
    m_image.m_bBulkTransferRunning = 1;
    CDeviceSession* s = session();
    // Without a session the online block becomes the current one.
    m_image.PointCurrentAt(s ? bool(s->IsCurrentViewOnline()) : true);
    ClearTarnLogData();
    // The VCA download stands to the left of && ok below, so it runs even if this one failed
    // without an abort.
    bool ok = DownloadTarnSystemControllerLogs();
    // After an abort the link is gone: the analytics log is not tried.
    if (!m_aborted && m_image.IsServerListed(kVcaGroup, true))
        ok = DownloadTarnVCALogs() && ok;
    m_image.m_bBulkTransferRunning = 0;
    return ok && !m_aborted;
}

bool CTarnLogs::ClearTarnSystemControllerLogs()
{
    CTarnAdapter* a = adapter();
    CTarnComponents(m_image).SelectTarnMainComponent();
    // The two commands are evaluated separately, so the counters are cleared even when clearing
    // the entries failed. The log data already in the image is not changed.
    const bool logsCleared = a && a->ClearLogs();
    const bool countersCleared = a && a->ClearLogCounters();
    const bool ok = logsCleared && countersCleared;
    m_image.ReportText(ok ? textOf(IDS_CLEARED_SC, "Cleared System Controller Logs")
                          : textOf(IDS_CLEAR_SC_FAILED, "Clearing System Controller Logs failed"));
    return ok;
}

bool CTarnLogs::ClearTarnVCALogs()
{
    CTarnComponents components(m_image);
    if (!components.SelectTarnSubComponentByCode(vcaCode()))
        return false;
    CTarnAdapter* a = adapter();
    // ClearLogs takes no component, so the selection above decides which log is emptied. No
    // counter command is sent for the VCA.
    const bool ok = a && a->ClearLogs();
    m_image.ReportText(ok ? textOf(IDS_CLEARED_VCA, "Cleared VCA Logs") : textOf(IDS_CLEAR_VCA_FAILED, "Clearing VCA Logs failed"));
    components.SelectTarnMainComponent();
    return ok;
}

bool CTarnLogs::ClearTarnLogs()
{
    // A failure here does not keep the VCA log from being cleared; it only makes the overall
    // result false.
    bool ok = ClearTarnSystemControllerLogs();
    if (m_image.IsServerListed(kVcaGroup, true))
        ok = ClearTarnVCALogs() && ok;
    return ok;
}

bool CTarnLogs::RestoreTarnFactoryDefaults()
{
    CTarnAdapter* a = adapter();
    // The dome answers the command once it took it; a queued request alone restores nothing.
    return a && a->SendCommandWait(CTarnAdapter::kRegFactoryDefaults, RegisterGroup::System, RequestType::Command);
}

void RegisterTarnLogOperations(CDeviceRegistry& registry) { registry.RegisterOperation(11, downloadLogsOperation); }
