/*
 * Fills a SYSTEMTIME from a single reading of the local clock, so date and time cannot fall on
 * different sides of midnight; a null pointer is ignored.
 */
#include "LocalTime.h"

#include <QDateTime>

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    time->wYear = WORD(d.year());
    time->wMonth = WORD(d.month());
    time->wDayOfWeek = WORD(d.dayOfWeek() % 7); // Sunday = 0
    time->wDay = WORD(d.day());
    time->wHour = WORD(t.hour());
    time->wMinute = WORD(t.minute());
    time->wSecond = WORD(t.second());
    time->wMilliseconds = WORD(t.msec());
}
