// SYSTEMTIME, the broken-down date and time record the program's controls and formatting pass
// around, and the local wall-clock time in that form.
#pragma once

#include "Types.h"

struct SYSTEMTIME
{
    WORD wYear = 0;
    WORD wMonth = 0; // 1..12
    WORD wDayOfWeek = 0; // 0 Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

void GetLocalTime(SYSTEMTIME* out);
