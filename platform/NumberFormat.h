// The number-format record of the original platform's number formatting: digits after the
// separator, leading zero, grouping, the two separators and the order of negative numbers.
#pragma once

#include "platform/Types.h"

struct NUMBERFMT
{
    UINT NumDigits = 0;
    UINT LeadingZero = 0;
    UINT Grouping = 0;
    char* lpDecimalSep = nullptr;
    char* lpThousandSep = nullptr;
    UINT NegativeOrder = 0;
};
