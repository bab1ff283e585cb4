/*
 * Splits one reading of the local clock into the fields of a SYSTEMTIME and leaves a null pointer
 * alone.
 */
#include "SystemTime.h"

#include <QDateTime>

void GetLocalTime(SYSTEMTIME* out)
{
    if (!out)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    out->wYear = WORD(d.year());
    out->wMonth = WORD(d.month());
    // Qt numbers Monday 1 to Sunday 7; 7 % 7 gives 0.
    out->wDayOfWeek = WORD(d.dayOfWeek() % 7);
    out->wDay = WORD(d.day());
    out->wHour = WORD(t.hour());
    out->wMinute = WORD(t.minute());
    out->wSecond = WORD(t.second());
    out->wMilliseconds = WORD(t.msec());
}
