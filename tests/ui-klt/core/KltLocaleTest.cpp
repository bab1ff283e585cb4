// Date, time and number texts and locale values in pinned locales.
#include "ui-klt/core/KLTLocalization.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Pin replaces the default QLocale of the whole process, and loc picks up the change at its next
// call, so one object serves several locales within a test.
class KltLocale : public ::testing::Test
{
protected:
    // The default locale outlives the fixture, so without this reset a pinned locale would leak
    // into whatever test runs next.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    static void Pin(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    CKLTLocalization loc;
    // The third field, the weekday, is left at 0 although a Tuesday would be 2. The expected
    // "Tuesday" and "Dienstag" can therefore only come from the date itself.
    SYSTEMTIME when{2024, 3, 0, 5, 15, 4, 9, 0}; // Tuesday 5 March 2024, 15:04:09
};

TEST_F(KltLocale, DatesAndTimes)
{
    struct Case
    {
        const char* locale;
        const char* shortDate;
        const char* longDate;
        const char* hours;
        const char* minutes;
        const char* seconds;
    } cases[] = {
        {"en_US", "3/5/2024", "Tuesday, March 5, 2024", "3 PM", "3:04 PM", "3:04:09 PM"},
        {"de_DE", "05.03.2024", "Dienstag, 5. M\xC3\xA4rz 2024", "15", "15:04", "15:04:09"},
    };
    for (const Case& c : cases) {
        Pin(c.locale);
        CString out;
        loc.FormatDate(&when, 0, &out);
        EXPECT_EQ(out, c.shortDate) << c.locale;
        loc.FormatDate(&when, 1, &out);
        EXPECT_EQ(out, c.longDate) << c.locale;
        loc.FormatTime(&when, 0, &out);
        EXPECT_EQ(out, c.hours) << c.locale;
        loc.FormatTime(&when, 1, &out);
        EXPECT_EQ(out, c.minutes) << c.locale;
        loc.FormatTime(&when, 2, &out);
        EXPECT_EQ(out, c.seconds) << c.locale;
    }
}

TEST_F(KltLocale, UnknownFormsLeaveTheTextAndBadDatesGiveAnEmptyOne)
{
    Pin("en_US");
    // The marker text would be lost if an unknown form code, 2 for dates or 3 for times, wrote to
    // the output before being rejected.
    CString out = "unchanged";
    loc.FormatDate(&when, 2, &out);
    EXPECT_EQ(out, "unchanged");
    loc.FormatTime(&when, 3, &out);
    EXPECT_EQ(out, "unchanged");
    // Month 13, day 40 and hour 25 are all out of range. Unlike an unknown form, a bad value does
    // clear the output.
    SYSTEMTIME bad{2024, 13, 0, 40, 25, 0, 0, 0};
    loc.FormatDate(&bad, 0, &out);
    EXPECT_EQ(out, "");
    // The date check has just left out empty, so it is refilled; otherwise the time check would
    // pass without any write.
    out = "x";
    loc.FormatTime(&bad, 2, &out);
    EXPECT_EQ(out, "");
}

TEST_F(KltLocale, LocaleValues)
{
    struct Case
    {
        const char* locale;
        const char* decimal;
        const char* thousand;
        // dateOrder is 0 for month first, 1 for day first and 2 for year first, matching the short
        // dates of the three rows.
        int dateOrder, clock24;
        const char* timeSep;
        const char* dateSep;
        const char* timeFormat;
    } cases[] = {
        {"en_US", ".", ",", 0, 0, ":", "/", "h:mm:ss tt"},
        {"de_DE", ",", ".", 1, 1, ":", ".", "HH:mm:ss"},
        {"sv_SE", ",", "\xC2\xA0", 2, 1, ":", "-", "HH:mm:ss"},
    };
    for (const Case& c : cases) {
        Pin(c.locale);
        EXPECT_EQ(loc.GetDecimalSeparator(), c.decimal) << c.locale;
        EXPECT_EQ(loc.GetThousandSeparator(), c.thousand) << c.locale;
        EXPECT_EQ(loc.GetDateOrder(), c.dateOrder) << c.locale;
        EXPECT_EQ(loc.Get24HourClock(), c.clock24) << c.locale;
        EXPECT_EQ(loc.GetTimeSeparator(), c.timeSep) << c.locale;
        EXPECT_EQ(loc.GetDateSeparator(), c.dateSep) << c.locale;
        EXPECT_EQ(loc.GetTimeFormatString(), c.timeFormat) << c.locale;
        EXPECT_EQ(loc.GetGrouping(), 3) << c.locale;
        EXPECT_EQ(loc.GetNegativeOrder(), 1) << c.locale;
        EXPECT_EQ(loc.GetLeadingZero(), 1) << c.locale;
        EXPECT_EQ(loc.GetDigits(), 2) << c.locale;
    }
    Pin("en_US");
    EXPECT_EQ(loc.GetAMDesignator(), "AM");
    EXPECT_EQ(loc.GetPMDesignator(), "PM");
    EXPECT_EQ(loc.GetNegativeSign(), "-");
}

// Feeds the getters values that are out of range through the virtual text lookup they share; other
// types still come from the base class.
class OddLocale : public CKLTLocalization
{
protected:
    CString GetLocaleText(LCTYPE type) override
    {
        switch (type) {
        case LOCALE_SGROUPING: return "3;2;0";
        case LOCALE_ITIME: return "7";
        case LOCALE_IDATE: return "9";
        default: return CKLTLocalization::GetLocaleText(type);
        }
    }
};

TEST_F(KltLocale, OddLocaleValuesFallBack)
{
    OddLocale odd;
    // From "3;2;0" only the first group counts. The unknown clock value 7 ends as 1 and the
    // unknown date order 9 as 2.
    EXPECT_EQ(odd.GetGrouping(), 3);
    EXPECT_EQ(odd.Get24HourClock(), 1);
    EXPECT_EQ(odd.GetDateOrder(), 2);
    // Hindi groups digits as 12,34,567, yet the getter still reports plain groups of three.
    Pin("hi_IN");
    EXPECT_EQ(loc.GetGrouping(), 3);
}

TEST_F(KltLocale, NumbersFormattedAndParsed)
{
    Pin("de_DE");
    CString out;
    EXPECT_TRUE(loc.FormatNumber(-1234.5, &out));
    // The output has two decimals and groups of three, in line with GetDigits and GetGrouping, so
    // 1234.5 gains a trailing zero.
    EXPECT_EQ(out, "-1.234,50");
    EXPECT_DOUBLE_EQ(loc.ParseDouble("-1.234,5"), -1234.5);
    EXPECT_EQ(loc.ParseLong("12 345"), 12345);
    Pin("en_US");
    EXPECT_DOUBLE_EQ(loc.ParseDouble("1,234.25"), 1234.25);
    EXPECT_EQ(loc.GetDigitValue('7'), 7);
    // The result for a character that is no digit is -1, which keeps it apart from the value of
    // '0'.
    EXPECT_EQ(loc.GetDigitValue('x'), -1);
}

} // namespace
