/*
 * Holds the open writes in a mutex-guarded map and turns a late error into one failure report. The
 * error code travels beside the report in a thread-local, which the notice reads through
 * ReportedErrorCode.
 */
#include "session/LateRefusals.h"

#include "session/ConfigImage.h"

namespace {
// The code of the late refusal being reported on this thread.
thread_local int t_reportedErrorCode = -1;
} // namespace

void CLateRefusals::Remember(Family family, int group, int reg, const Write& write)
{
    std::lock_guard lock(m_mutex);
    // A newer write to the same register replaces the older entry.
    m_writes[{family, group, reg}] = write;
}

void CLateRefusals::Forget(Family family, int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_writes.erase({family, group, reg});
}

void CLateRefusals::ForgetAll()
{
    std::lock_guard lock(m_mutex);
    m_writes.clear();
}

bool CLateRefusals::Report(Family family, int group, int reg, int errorCode)
{
    Write write;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_writes.find({family, group, reg});
        if (it == m_writes.end())
            return false;
        write = it->second;
        // Erased before reporting, so a second error reply finds nothing; the lock ends here too,
        // so the report can reach Remember or Forget without deadlock.
        m_writes.erase(it);
    }
    // The report's notice runs on this thread; it explains the reply's own code.
    const int outer = t_reportedErrorCode;
    t_reportedErrorCode = errorCode;
    m_image.ReportStepResult(write.deviceType, write.caption, StepUploadFailed, write.index);
    // Restoring the outer value keeps nesting right: a report of 7 inside one of 5 leaves 5, then
    // -1.
    t_reportedErrorCode = outer;
    return true;
}

void CLateRefusals::OnLateError(int group, int reg, int errorCode)
{
    for (int family = 0; family < kFamilies; ++family)
        Report(Family(family), group, reg, errorCode);
}

int CLateRefusals::ReportedErrorCode() { return t_reportedErrorCode; }
