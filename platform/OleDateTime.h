// COleDateTime and COleDateTimeSpan: a local date and time to the millisecond and the signed
// difference of two of them. GetCurrentTime reads the wall clock, or the source a test installs.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

class COleDateTimeSpan
{
public:
    COleDateTimeSpan() = default;
    COleDateTimeSpan(long days, int hours, int minutes, int seconds)
        : m_ms(((std::int64_t(days) * 24 + hours) * 60 + minutes) * 60000LL + seconds * 1000LL) {}
    static COleDateTimeSpan FromMilliseconds(std::int64_t ms) { COleDateTimeSpan s; s.m_ms = ms; return s; }
    std::int64_t GetTotalMilliseconds() const { return m_ms; }
    double GetTotalSeconds() const { return double(m_ms) / 1000.0; }
    double GetTotalMinutes() const { return double(m_ms) / 60000.0; }
    bool operator==(const COleDateTimeSpan&) const = default;
    bool operator<(const COleDateTimeSpan& o) const { return m_ms < o.m_ms; }

private:
    std::int64_t m_ms = 0;
};

class COleDateTime
{
public:
    COleDateTime() = default;
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const QDateTime& value) : m_value(value) {}

    static COleDateTime GetCurrentTime();
    // Tests replace the wall clock (nullptr restores it).
    static void SetCurrentTimeSource(std::function<COleDateTime()> source);

    bool IsValid() const { return m_value.isValid(); }
    // Like the toolkit: FALSE (and the value left as it was) for a date or time that does not exist.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int GetYear() const { return m_value.date().year(); }
    int GetMonth() const { return m_value.date().month(); }
    int GetDay() const { return m_value.date().day(); }
    int GetHour() const { return m_value.time().hour(); }
    int GetMinute() const { return m_value.time().minute(); }
    int GetSecond() const { return m_value.time().second(); }
    const QDateTime& Value() const { return m_value; }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;
    bool operator==(const COleDateTime& o) const { return m_value == o.m_value; }

private:
    QDateTime m_value;
};
