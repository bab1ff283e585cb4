/*
 * Answers the controls' locale questions by reading Qt's date, time and number formats and
 * rewriting them as the short codes and texts of the LOCALE_* values. The separator and order
 * getters go through the virtual GetLocaleText, so an override of it reaches them, and through
 * them the number parsing and the decimals of FormatNumber. FormatDate, FormatTime and
 * FormatCurrency read QLocale directly and do not see such an override. No value is cached, so a
 * changed default locale counts from the next call on.
 */
#include "ui-klt/core/KLTLocalization.h"

#include "ui-klt/core/KLTUtil.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cstdlib>

namespace {

QString FromCString(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }

// The locale's time format with seconds, in Qt's notation, without a time-zone field.
QString QtTimeFormat(const QLocale& locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    // A long format such as "HH:mm:ss tttt" carries a zone field; the run of t goes together with
    // the spaces around it and leaves "HH:mm:ss".
    f.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return f.trimmed();
}

// The locale's short date format with a four-digit year, as the original platform writes it.
QString QtShortDateFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QRegularExpression(QStringLiteral("\\by{1,2}\\b")), QStringLiteral("yyyy"));
    return f;
}

// "HH:mm:ss" gives ":", and "d. M. yyyy" gives ". ", trimmed to "."; a separator made of blanks
// alone is returned untrimmed, since trimming would leave nothing.
QString FirstSeparator(const QString& format, const QString& fieldLetters)
{
    // The characters between the first field and the next one.
    int i = 0;
    while (i < format.size() && !fieldLetters.contains(format[i]))
        ++i;
    while (i < format.size() && fieldLetters.contains(format[i]))
        ++i;
    QString sep;
    while (i < format.size() && !fieldLetters.contains(format[i]) && !format[i].isLetter())
        sep += format[i++];
    return sep.trimmed().isEmpty() ? sep : sep.trimmed();
}

CString Clip(const QString& text) { return CString(text.left(15)); }

} // namespace

CString CKLTLocalization::GetLocaleText(LCTYPE type)
{
    const QLocale locale;
    switch (type) {
    case LOCALE_IDIGITS: return "2";
    case LOCALE_SDECIMAL: return Clip(QString(locale.decimalPoint()));
    case LOCALE_STHOUSAND: return Clip(QString(locale.groupSeparator()));
    case LOCALE_SGROUPING: {
        // Groups as the locale writes a large number: "3;0", or "3;2;0" where later groups are two.
        const QString sep = QString(locale.groupSeparator());
        // "12,34,56,789" has "56" as its last group but one, two digits, hence "3;2;0";
        // "123,456,789" has "456" there and gives "3;0". The first group tells nothing, as it may
        // be short in either style.
        const QStringList groups = locale.toString(qlonglong(123456789)).split(sep);
        if (groups.size() >= 3 && groups[groups.size() - 2].size() == 2)
            return "3;2;0";
        return "3;0";
    }
    case LOCALE_INEGNUMBER: {
        // The order is read off a formatted -1.5. The test for a blank before a trailing sign must
        // precede the one without, because "1.5 -" ends with the bare sign too and would be taken
        // for 3. A sign directly in front, as in "-1.5", falls through to 1.
        const QString neg = locale.toString(-1.5, 'f', 1);
        const QString sign = QString(locale.negativeSign());
        if (neg.startsWith(QLatin1Char('(')))
            return "0";
        if (neg.startsWith(sign + QLatin1Char(' ')))
            return "2";
        if (neg.endsWith(QLatin1Char(' ') + sign))
            return "4";
        if (neg.endsWith(sign))
            return "3";
        return "1";
    }
    case LOCALE_SNEGATIVESIGN: return Clip(QString(locale.negativeSign()));
    case LOCALE_ILZERO: return locale.toString(0.5, 'f', 1).startsWith(QString(locale.zeroDigit())) ? "1" : "0";
    case LOCALE_STIME: return Clip(FirstSeparator(QtTimeFormat(locale), QStringLiteral("hHms")));
    case LOCALE_SDATE: return Clip(FirstSeparator(QtShortDateFormat(locale), QStringLiteral("dMy")));
    case LOCALE_STIMEFORMAT: {
        QString f = QtTimeFormat(locale);
        // "h:mm:ss AP" turns into "h:mm:ss tt". QtTimeFormat has dropped the zone's t letters by
        // then, so they cannot be mistaken for this marker.
        f.replace(QRegularExpression(QStringLiteral("\\b(AP|ap|A|a)\\b")), QStringLiteral("tt"));
        return Clip(f);
    }
    case LOCALE_ITIME: return QtTimeFormat(locale).contains(QLatin1Char('H')) ? "1" : "0";
    case LOCALE_IDATE: {
        const QString f = QtShortDateFormat(locale);
        // The positions of the field letters decide: "yyyy-MM-dd" has y at 0, M at 5 and d at 8
        // and gives 2; "M/d/yyyy" gives 0 and "dd.MM.yyyy" gives 1.
        const auto d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M')), y = f.indexOf(QLatin1Char('y'));
        if (y >= 0 && y < m && y < d)
            return "2";
        return m < d ? "0" : "1";
    }
    case LOCALE_S1159: return Clip(locale.amText());
    case LOCALE_S2359: return Clip(locale.pmText());
    default: KLTTrace(""); return "";
    }
}

int CKLTLocalization::GetLocaleNumber(LCTYPE type) { return std::atoi(GetLocaleText(type).c_str()); }

void CKLTLocalization::FormatDate(const SYSTEMTIME* date, int form, CString* out)
{
    if (form != 0 && form != 1) {
        KLTTrace("");
        return;
    }
    if (!out)
        return;
    // A null date and an impossible one such as 31 February both end as an invalid QDate, which
    // empties out.
    const QDate d = date ? QDate(date->wYear, date->wMonth, date->wDay) : QDate();
    if (!d.isValid()) {
        KLTTrace("");
        *out = "";
        return;
    }
    const QLocale locale;
    *out = CString(form == 0 ? locale.toString(d, QtShortDateFormat(locale)) : locale.toString(d, QLocale::LongFormat));
}

void CKLTLocalization::FormatTime(const SYSTEMTIME* time, int fields, CString* out)
{
    if (fields < 0 || fields > 2) {
        KLTTrace("");
        return;
    }
    if (!out)
        return;
    const QTime t = time ? QTime(time->wHour, time->wMinute, time->wSecond) : QTime();
    if (!t.isValid()) {
        KLTTrace("");
        *out = "";
        return;
    }
    const QLocale locale;
    // From "h:mm:ss AP", fields 1 removes ":ss" and leaves "h:mm AP"; fields 0 then removes ":mm"
    // as well and leaves "h AP".
    QString f = QtTimeFormat(locale);
    // Leaving out a field takes the separator before it along.
    if (fields <= 1)
        f.remove(QRegularExpression(QStringLiteral("[^hHmsApa]*s+")));
    if (fields == 0)
        f.remove(QRegularExpression(QStringLiteral("[^hHmsApa]*m+")));
    *out = CString(locale.toString(t, f.trimmed()));
}

void CKLTLocalization::FormatCurrentDate(int form, CString* out)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FormatDate(&now, form, out);
}

void CKLTLocalization::FormatCurrentTime(int fields, CString* out)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FormatTime(&now, fields, out);
}

int CKLTLocalization::GetDigits() { return GetLocaleNumber(LOCALE_IDIGITS); }
CString CKLTLocalization::GetDecimalSeparator() { return GetLocaleText(LOCALE_SDECIMAL); }
CString CKLTLocalization::GetThousandSeparator() { return GetLocaleText(LOCALE_STHOUSAND); }
int CKLTLocalization::GetGrouping() { return GetLocaleNumber(LOCALE_SGROUPING); }
int CKLTLocalization::GetNegativeOrder() { return GetLocaleNumber(LOCALE_INEGNUMBER); }
CString CKLTLocalization::GetNegativeSign() { return GetLocaleText(LOCALE_SNEGATIVESIGN); }
int CKLTLocalization::GetLeadingZero() { return GetLocaleNumber(LOCALE_ILZERO); }
CString CKLTLocalization::GetTimeSeparator() { return GetLocaleText(LOCALE_STIME); }
CString CKLTLocalization::GetDateSeparator() { return GetLocaleText(LOCALE_SDATE); }
CString CKLTLocalization::GetTimeFormatString() { return GetLocaleText(LOCALE_STIMEFORMAT); }
CString CKLTLocalization::GetAMDesignator() { return GetLocaleText(LOCALE_S1159); }
CString CKLTLocalization::GetPMDesignator() { return GetLocaleText(LOCALE_S2359); }

int CKLTLocalization::Get24HourClock()
{
    // GetLocaleText itself answers 0 or 1 here, so the report and the fallback are reached only
    // through an override that gives something else.
    const int value = GetLocaleNumber(LOCALE_ITIME);
    if (value == 0 || value == 1)
        return value;
    KLTTrace("");
    return 1;
}

int CKLTLocalization::GetDateOrder()
{
    const int value = GetLocaleNumber(LOCALE_IDATE);
    if (value >= 0 && value <= 2)
        return value;
    KLTTrace("");
    return 2;
}

BOOL CKLTLocalization::FormatNumber(double value, CString* out)
{
    if (!out)
        return FALSE;
    *out = CString(QLocale().toString(value, 'f', GetDigits()));
    return TRUE;
}

BOOL CKLTLocalization::FormatNumber(long value, CString* out) { return FormatNumber(double(value), out); }

BOOL CKLTLocalization::FormatCurrency(double value, CString* out)
{
    if (!out)
        return FALSE;
    *out = CString(QLocale().toCurrencyString(value));
    return TRUE;
}

BOOL CKLTLocalization::FormatCurrency(long value, CString* out) { return FormatCurrency(double(value), out); }

// Rewrites a locale number for strtod and atol. The order matters: in a German locale "1.234,56"
// first loses its thousands point, then its comma becomes a point, giving "1234.56". With the
// steps swapped, the new decimal point would be removed as a thousands separator.
CString CKLTLocalization::NormalizeNumber(const CString& text)
{
    QString s = FromCString(text);
    const QString thousand = FromCString(GetThousandSeparator());
    if (!thousand.isEmpty())
        s.remove(thousand);
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    const QString decimal = FromCString(GetDecimalSeparator());
    if (!decimal.isEmpty())
        s.replace(decimal, QStringLiteral("."));
    // A locale may write minus with a character other than ASCII "-", which the C functions would
    // not read as a sign.
    const QString negative = FromCString(GetNegativeSign());
    if (!negative.isEmpty())
        s.replace(negative, QStringLiteral("-"));
    return CString(s);
}

double CKLTLocalization::ParseDouble(const CString& text) { return std::strtod(NormalizeNumber(text).c_str(), nullptr); }

// atol stops at the decimal point, so a fraction is dropped, not rounded: "1234.56" gives 1234.
// Text that does not start with a number gives 0.
long CKLTLocalization::ParseLong(const CString& text) { return std::atol(NormalizeNumber(text).c_str()); }

int CKLTLocalization::GetDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    KLTTrace("");
    return -1;
}
