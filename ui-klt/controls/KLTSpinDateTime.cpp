/*
 * Wraps two toolkit editors, one for dates and one for times, and turns their change signals and
 * focus loss into messages for the parent window. A change by the user arrives through the
 * connected signal in DateChanged or TimeChanged, which stores it, marks it in m_bChanged and
 * sends it on. OnWndMsg later sees the focus leave, reports the value again and uses m_bChanged to
 * decide on a closing message. The setters raise m_bProgrammatic around the toolkit call, because
 * the signal fires inside that call and must not be taken for the user's input.
 */
#include "ui-klt/controls/KLTSpinDateTime.h"

#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/core/KLTUtil.h"

namespace {

// The focus leaving the control: the hosting layer's message, or the window's own loss of focus
// to a window outside it.
bool IsFocusLeft(HWND self, UINT message, WPARAM wParam)
{
    // WM_KILLFOCUS carries the window that gets the focus in wParam. Null counts as leaving; the
    // control itself or one of its child windows does not, since the focus then stays inside.
    return message == WM_KLT_FOCUS_LEFT_INNER ||
           (message == WM_KILLFOCUS && !(wParam && (HWND(wParam) == self || ::IsChild(self, HWND(wParam)))));
}

// Shared by the Notify methods of both controls. The send is synchronous, so the parent's handler
// has finished, and may have called back into the control, before the caller goes on.
void SendTriple(CWnd& control, UINT message, int a, int b, int c)
{
    CWnd* parent = control.GetParent();
    if (!parent || !control.m_hWnd) {
        KLTTrace("");
        return;
    }
    std::vector<int> values{a, b, c};
    parent->SendMessage(message, WPARAM(control.GetDlgCtrlID()), LPARAM(&values));
}

} // namespace

// ---- date ----

CKLTSpinDate::CKLTSpinDate(CWnd* /*owner*/)
{
    setDisplayFormat("yyyy-MM-dd");
    setCalendarPopup(false);
    setKeyboardTracking(true);
    CreateWidgetWindow();
    QObject::connect(this, &QDateEdit::dateChanged, [this](const QDate& d) { DateChanged(d); });
}

CKLTSpinDate::~CKLTSpinDate()
{
    // The handler's lambda holds this, so it is cut off before the window and the object are taken
    // down.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    DestroyWidgetWindow();
}

BOOL CKLTSpinDate::FilterStyles(DWORD& style, DWORD& exStyle) { return KLTFilterEntryStyles(*this, style, exStyle); }

void CKLTSpinDate::Notify(UINT message, int a, int b, int c) { SendTriple(*this, message, a, b, c); }

// Checks everything before touching any state: 30 February or a date outside the range returns
// FALSE and leaves both the editor and the stored date as they were.
BOOL CKLTSpinDate::SetDate(int day, int month, int year)
{
    const QDate d(year, month, day);
    if (!d.isValid() || d < minimumDate() || d > maximumDate())
        return FALSE;
    m_day = day;
    m_month = month;
    m_year = year;
    m_bProgrammatic = TRUE;
    setDate(d);
    m_bProgrammatic = FALSE;
    Refresh();
    return TRUE;
}

void CKLTSpinDate::GetDate(int& day, int& month, int& year)
{
    const QDate d = date();
    if (!d.isValid()) {
        day = month = year = -1;
        return;
    }
    day = d.day();
    month = d.month();
    year = d.year();
}

BOOL CKLTSpinDate::SetRange(int minDay, int minMonth, int minYear, int maxDay, int maxMonth, int maxYear)
{
    // Only three times -1 stands for the present end. A partly filled triple such as day -1 in
    // January 2020 makes an invalid QDate, and the call returns FALSE.
    const QDate low = (minDay == -1 && minMonth == -1 && minYear == -1) ? minimumDate() : QDate(minYear, minMonth, minDay);
    const QDate high = (maxDay == -1 && maxMonth == -1 && maxYear == -1) ? maximumDate() : QDate(maxYear, maxMonth, maxDay);
    if (!low.isValid() || !high.isValid() || low > high)
        return FALSE;
    m_bProgrammatic = TRUE;
    // The toolkit moves a current date outside the new range to the nearer end.
    setDateRange(low, high);
    m_bProgrammatic = FALSE;
    // The toolkit may have moved the date, say from 10 May to a new maximum of 30 April, so the
    // stored date is read back to match the editor.
    GetDate(m_day, m_month, m_year);
    Refresh();
    return TRUE;
}

void CKLTSpinDate::GetRange(int& minDay, int& minMonth, int& minYear, int& maxDay, int& maxMonth, int& maxYear)
{
    minDay = minimumDate().day();
    minMonth = minimumDate().month();
    minYear = minimumDate().year();
    maxDay = maximumDate().day();
    maxMonth = maximumDate().month();
    maxYear = maximumDate().year();
}

void CKLTSpinDate::SetDateOrder(int order)
{
    m_order = (order == 0 || order == 1) ? order : 2;
    static const char* const formats[] = {"MM-dd-yyyy", "dd-MM-yyyy", "yyyy-MM-dd"};
    m_bProgrammatic = TRUE;
    setDisplayFormat(formats[m_order]);
    m_bProgrammatic = FALSE;
}

void CKLTSpinDate::Fix()
{
    // Stays set until DateChanged meets a date with another year, which then counts as the
    // correction's and not as typing.
    m_bCorrection = TRUE;
    // The toolkit's correction: the text is read back into the nearest valid date.
    QString text = this->text();
    fixup(text);
    m_yearChangeState = 0;
}

void CKLTSpinDate::DateChanged(const QDate& d)
{
    if (m_bProgrammatic)
        return;
    if (d.isValid()) {
        if (!(d.day() == m_day && d.month() == m_month && d.year() == m_year)) {
            // m_year still holds the previous year here, so this must run before the new date is
            // stored. The state becomes 1 when the year changes, 2 when an invalid date follows,
            // and 0 with the next change of year after that or with a change inside the same year.
            if (d.year() == m_year) {
                m_yearChangeState = 0;
            } else if (m_bCorrection) {
                m_bCorrection = FALSE;
                m_yearChangeState = 0;
            } else {
                m_yearChangeState = (m_yearChangeState == 2) ? 0 : 1;
            }
            if (d >= minimumDate() && d <= maximumDate()) {
                m_day = d.day();
                m_month = d.month();
                m_year = d.year();
                m_bChanged = TRUE;
                Notify(WM_KLT_DATE_CHANGED, m_day, m_month, m_year);
            }
        }
    } else if (m_yearChangeState != 0) {
        m_yearChangeState = 2; // the user is still typing the year
    } else {
        Fix();
        if (!date().isValid())
            SetDate(m_day, m_month, m_year);
    }
    m_bProgrammatic = FALSE;
}

BOOL CKLTSpinDate::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (IsFocusLeft(m_hWnd, message, wParam)) {
        int day, month, year;
        GetDate(day, month, year);
        Notify(WM_KLT_DATE_FOCUS_LEFT, day, month, year);
        // Cleared before the send, because the parent's handler runs inside Notify and may cause
        // another loss of focus; the after-change message must not go out twice.
        if (m_bChanged) {
            m_bChanged = FALSE;
            Notify(WM_KLT_DATE_AFTER_CHANGE, day, month, year);
        }
        // The hosting layer's message ends here, while WM_KILLFOCUS goes on to the base class for
        // its normal handling.
        if (message == WM_KLT_FOCUS_LEFT_INNER) {
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CKLTQTControl::OnWndMsg(message, wParam, lParam, result);
}

// ---- time ----

CKLTSpinTime::CKLTSpinTime(CWnd* /*owner*/)
{
    setDisplayFormat("HH:mm:ss");
    setKeyboardTracking(true);
    CreateWidgetWindow();
    QObject::connect(this, &QTimeEdit::timeChanged, [this](const QTime& t) { TimeChanged(t); });
}

CKLTSpinTime::~CKLTSpinTime()
{
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    DestroyWidgetWindow();
}

BOOL CKLTSpinTime::FilterStyles(DWORD& style, DWORD& exStyle) { return KLTFilterEntryStyles(*this, style, exStyle); }

void CKLTSpinTime::Notify(UINT message, int a, int b, int c) { SendTriple(*this, message, a, b, c); }

BOOL CKLTSpinTime::SetTime(int hour, int minute, int second)
{
    const QTime t(hour, minute, second);
    if (!t.isValid() || t < minimumTime() || t > maximumTime())
        return FALSE;
    m_bProgrammatic = TRUE;
    setTime(t);
    m_bProgrammatic = FALSE;
    Refresh();
    return TRUE;
}

void CKLTSpinTime::GetTime(int& hour, int& minute, int& second)
{
    const QTime t = time();
    if (!t.isValid()) {
        hour = minute = second = -1;
        return;
    }
    hour = t.hour();
    minute = t.minute();
    second = t.second();
}

BOOL CKLTSpinTime::SetRange(int minHour, int minMinute, int minSecond, int maxHour, int maxMinute, int maxSecond)
{
    const QTime low = (minHour == -1 && minMinute == -1 && minSecond == -1) ? minimumTime() : QTime(minHour, minMinute, minSecond);
    const QTime high = (maxHour == -1 && maxMinute == -1 && maxSecond == -1) ? maximumTime() : QTime(maxHour, maxMinute, maxSecond);
    // An end before the start is refused, so a range across midnight such as 22:00:00 to 06:00:00
    // returns FALSE.
    if (!low.isValid() || !high.isValid() || low > high)
        return FALSE;
    m_bProgrammatic = TRUE;
    setTimeRange(low, high);
    m_bProgrammatic = FALSE;
    Refresh();
    return TRUE;
}

void CKLTSpinTime::GetRange(int& minHour, int& minMinute, int& minSecond, int& maxHour, int& maxMinute, int& maxSecond)
{
    minHour = minimumTime().hour();
    minMinute = minimumTime().minute();
    minSecond = minimumTime().second();
    maxHour = maximumTime().hour();
    maxMinute = maximumTime().minute();
    maxSecond = maximumTime().second();
}

void CKLTSpinTime::TimeChanged(const QTime& t)
{
    // The stored parts start at -1, which no valid time matches, so the user's first change is
    // reported whatever it is.
    if (!m_bProgrammatic && t.isValid() && !(t.hour() == m_hour && t.minute() == m_minute && t.second() == m_second)) {
        m_hour = t.hour();
        m_minute = t.minute();
        m_second = t.second();
        m_bChanged = TRUE;
        Notify(WM_KLT_TIME_CHANGED, m_hour, m_minute, m_second);
    }
    m_bProgrammatic = FALSE;
}

BOOL CKLTSpinTime::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The value is read once, so both messages carry the same time even if the parent changes the
    // control while handling the first.
    if (IsFocusLeft(m_hWnd, message, wParam)) {
        int hour, minute, second;
        GetTime(hour, minute, second);
        Notify(WM_KLT_TIME_FOCUS_LEFT, hour, minute, second);
        if (m_bChanged) {
            m_bChanged = FALSE;
            Notify(WM_KLT_TIME_AFTER_CHANGE, hour, minute, second);
        }
        if (message == WM_KLT_FOCUS_LEFT_INNER) {
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CKLTQTControl::OnWndMsg(message, wParam, lParam, result);
}
