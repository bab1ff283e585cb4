// CKLTLocalization: date, time and number texts in the user's locale (Qt's default locale), and
// the locale's separators and orders as the original national-language values (LOCALE_*) give
// them. Every control of the library owns one. Application thread only.
#pragma once

#include "platform/CString.h"
#include "platform/LocalTime.h"

class QLocale;

using LCTYPE = DWORD;
// The locale values the library reads (numbers of the original platform).
constexpr LCTYPE LOCALE_IDIGITS = 0x11, LOCALE_SDECIMAL = 0x0E, LOCALE_STHOUSAND = 0x0F,
                 LOCALE_SGROUPING = 0x10, LOCALE_INEGNUMBER = 0x1010, LOCALE_SNEGATIVESIGN = 0x51,
                 LOCALE_ILZERO = 0x12, LOCALE_STIME = 0x1E, LOCALE_SDATE = 0x1D, LOCALE_STIMEFORMAT = 0x1003,
                 LOCALE_ITIME = 0x23, LOCALE_IDATE = 0x21, LOCALE_S1159 = 0x28, LOCALE_S2359 = 0x29;

class CKLTLocalization
{
public:
    CKLTLocalization() = default;
    virtual ~CKLTLocalization() = default;

    // form 0 short date, 1 long date; other forms leave out unchanged. An invalid date gives "".
    void FormatDate(const SYSTEMTIME* date, int form, CString* out);
    // fields 0 hours only, 1 hours and minutes, 2 with seconds; other values leave out unchanged.
    void FormatTime(const SYSTEMTIME* time, int fields, CString* out);
    void FormatCurrentDate(int form, CString* out);
    void FormatCurrentTime(int fields, CString* out);

    int GetDigits();
    CString GetDecimalSeparator();
    CString GetThousandSeparator();
    int GetGrouping(); // the leading number of the grouping text ("3;2;0" gives 3)
    int GetNegativeOrder();
    CString GetNegativeSign();
    int GetLeadingZero();
    CString GetTimeSeparator();
    CString GetDateSeparator();
    CString GetTimeFormatString();
    int Get24HourClock(); // 0 twelve-hour, 1 24-hour (also for any other locale value)
    int GetDateOrder();   // 0 month-day-year, 1 day-month-year, 2 year-month-day (also the fallback)
    CString GetAMDesignator();
    CString GetPMDesignator();

    // Number and currency texts in the locale's default format; FALSE when not formatted.
    BOOL FormatNumber(double value, CString* out);
    BOOL FormatNumber(long value, CString* out);
    BOOL FormatCurrency(double value, CString* out);
    BOOL FormatCurrency(long value, CString* out);
    // A locale number text (thousands separators and spaces removed, the locale's decimal
    // separator and negative sign understood) as a number.
    double ParseDouble(const CString& text);
    long ParseLong(const CString& text);
    // The value of a digit character; -1 (reported) for any other character.
    int GetDigitValue(char ch);

protected:
    // The text of a locale value as the original platform gives it (at most 15 characters).
    virtual CString GetLocaleText(LCTYPE type);
    int GetLocaleNumber(LCTYPE type);
    CString NormalizeNumber(const CString& text);
};
