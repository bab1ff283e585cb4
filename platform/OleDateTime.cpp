/*
 * Does date arithmetic on wall-clock values that are stored as if they were UTC, so adding a span
 * never crosses a zone change. Values enter through the checked SetDateTime or from
 * GetCurrentTime, which asks the installed source first.
 */
#include "platform/OleDateTime.h"

namespace {
std::function<COleDateTime()>& Source()
{
    static std::function<COleDateTime()> source;
    return source;
}
} // namespace

// A date that does not exist, such as 30 February, leaves m_value unset, so IsValid is false
// afterwards.
COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    if (Source())
        return Source()();
    // Local wall time without a zone: differences do not jump at a change of daylight saving.
    QDateTime now = QDateTime::currentDateTime();
    return COleDateTime(QDateTime(now.date(), now.time(), Qt::UTC));
}

void COleDateTime::SetCurrentTimeSource(std::function<COleDateTime()> source) { Source() = std::move(source); }

bool COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return false;
    m_value = QDateTime(date, time, Qt::UTC);
    return true;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    return COleDateTime(m_value.addMSecs(span.GetTotalMilliseconds()));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return COleDateTime(m_value.addMSecs(-span.GetTotalMilliseconds()));
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // msecsTo counts from its own object to the argument, hence the swapped order: 10:00:05 minus
    // 10:00:00 gives +5000.
    return COleDateTimeSpan::FromMilliseconds(other.m_value.msecsTo(m_value));
}
