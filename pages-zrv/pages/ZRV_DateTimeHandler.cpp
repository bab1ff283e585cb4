/*
 * Keeps a clock or countdown running without counting ticks: a stored moment is the state, and the
 * value shown is worked out from the current time. Start hooks the window and sets the timer;
 * WindowProc answers a tick with Update, which hands the value to the subclass's show method. User
 * edits come back through OnUserDateTime and OnUserSpan, where the re-entry count tells them from
 * the echo of a display. The free functions convert between COleDateTime, partly set records and
 * text.
 */
#include "pages-zrv/pages/ZRV_DateTimeHandler.h"

#include "platform/Clock.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cctype>

const COleDateTime ZRV_ReferenceDate(2000, 1, 1, 0, 0, 0);

namespace {
DWORD Now() { return platform::CurrentClock().TickCount(); }
} // namespace

// The last activity starts 1001 ms in the past, so the first tick already passes the test for more
// than 1000 ms.
ZRV_DateTimeHandler::ZRV_DateTimeHandler(CWnd* window, BOOL spanMode)
    : m_value(COleDateTime::GetCurrentTime()), m_setMoment(m_value), m_pWindow(window),
      m_lastActivity(Now() - ZRV_DATETIME_USER_PAUSE_MS - 1), m_bSpanMode(spanMode)
{
}

ZRV_DateTimeHandler::~ZRV_DateTimeHandler()
{
    // WM_DESTROY zeroes the id, so the window pointer is not followed here after that.
    if (m_timerId && m_pWindow && ::IsWindow(m_pWindow->m_hWnd))
        ::KillTimer(m_pWindow->m_hWnd, m_timerId);
}

BOOL ZRV_DateTimeHandler::Start()
{
    if (!m_pWindow || !::IsWindow(m_pWindow->m_hWnd) || !HookWindow(m_pWindow))
        return FALSE;
    // Without a callback the ticks arrive as WM_TIMER messages at the window, where the hook set
    // above sees them.
    m_timerId = UINT(::SetTimer(m_pWindow->m_hWnd, ZRV_DATETIME_TIMER_ID, ZRV_DATETIME_PERIOD_MS, nullptr));
    Update();
    return m_timerId != 0;
}

void ZRV_DateTimeHandler::SetDateTime(const COleDateTime& value)
{
    {
        ZRV_ReentryScope scope(m_guard);
        m_value = value;
        m_setMoment = COleDateTime::GetCurrentTime();
        Update();
    }
}

void ZRV_DateTimeHandler::SetSpan(const COleDateTimeSpan& span)
{
    {
        ZRV_ReentryScope scope(m_guard);
        // A span is kept as the moment it runs out: 10 minutes set at 09:00 stores 09:10, and
        // GetSpan at 09:04 gives 6 minutes.
        m_value = COleDateTime::GetCurrentTime() + span;
        Update();
    }
}

// 10:00 set at 09:00 reads 10:05 at 09:05.
COleDateTime ZRV_DateTimeHandler::GetDateTime() { return m_value + (COleDateTime::GetCurrentTime() - m_setMoment); }

COleDateTimeSpan ZRV_DateTimeHandler::GetSpan() { return m_value - COleDateTime::GetCurrentTime(); }

void ZRV_DateTimeHandler::OnUserDateTime(const COleDateTime& value)
{
    // The count includes this scope: 1 for the user's change, 2 when a display under SetDateTime
    // or the timer caused it.
    ZRV_ReentryScope scope(m_guard);
    m_lastActivity = Now();
    // A control changed by our own Update (inside its scope) is not the user's edit.
    if (m_guard.GetCount() < 2) {
        m_value = value;
        m_setMoment = COleDateTime::GetCurrentTime();
    }
}

void ZRV_DateTimeHandler::OnUserSpan(const COleDateTimeSpan& span)
{
    ZRV_ReentryScope scope(m_guard);
    m_lastActivity = Now();
    if (m_guard.GetCount() < 2)
        m_value = COleDateTime::GetCurrentTime() + span;
}

void ZRV_DateTimeHandler::AddControl(CWnd* control)
{
    if (control && control->m_hWnd)
        m_controls.push_back(control->m_hWnd);
}

void ZRV_DateTimeHandler::AddControl(int dialogItemId)
{
    if (m_pWindow && m_pWindow->m_hWnd)
        if (HWND item = ::GetDlgItem(m_pWindow->m_hWnd, dialogItemId))
            m_controls.push_back(item);
}

void ZRV_DateTimeHandler::Update()
{
    // Showing the value does not count as the user's activity: the one-second pause runs from
    // the user's last change only, so the display advances on every tick otherwise.
    if (m_bSpanMode)
        ShowSpan(GetSpan());
    else
        ShowDateTime(GetDateTime());
}

bool ZRV_DateTimeHandler::IsUserEditing() const
{
    const HWND focus = ::GetFocus();
    if (!focus)
        return false;
    // The focus may sit in an inner window of a watched control, such as the edit field of a combo
    // box.
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [&](HWND control) { return control == focus || ::IsChild(control, focus); });
}

LRESULT ZRV_DateTimeHandler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        if (m_timerId && m_pWindow)
            ::KillTimer(m_pWindow->m_hWnd, m_timerId);
        m_timerId = 0;
        m_controls.clear();
    } else if (message == WM_TIMER && wParam == ZRV_DATETIME_TIMER_ID) {
        ZRV_ReentryScope scope(m_guard);
        // The unsigned difference stays right when the tick count wraps to 0.
        if (m_guard.GetCount() <= 1 && !IsUserEditing() && Now() - m_lastActivity > ZRV_DATETIME_USER_PAUSE_MS)
            Update();
    }
    return Default(message, wParam, lParam);
}

// ---- the value record ----

void ZRV_DateTimeValue::Merge(const ZRV_DateTimeValue& other)
{
    if (other.year >= 0) year = other.year;
    if (other.month >= 0) month = other.month;
    if (other.day >= 0) day = other.day;
    // Mode 0 is a real mode and cannot mean unset, so the hour decides for both.
    if (other.hour >= 0) {
        hour = other.hour;
        hourMode = other.hourMode;
    }
    if (other.minute >= 0) minute = other.minute;
    if (other.second >= 0) second = other.second;
}

int ZRV_ConvertHour(int hour, int mode)
{
    switch (mode) {
    case 1: return hour == 12 ? 0 : hour;
    case 2: return hour < 12 ? hour + 12 : hour;
    case 0:
        if (hour > 12)
            return hour - 12;
        return hour == 0 ? 12 : hour;
    default: return hour;
    }
}

ZRV_DateTimeValue ZRV_ValueFromDateTime(const COleDateTime& value, BOOL use24Hour)
{
    ZRV_DateTimeValue v(value.GetYear(), value.GetMonth(), value.GetDay(), value.GetHour(), value.GetMinute(),
                        value.GetSecond(), 0);
    if (!use24Hour) {
        // The mode keeps the half of the day that the 12-hour number loses: 00:30 gives hour 12
        // with mode 1, 15:00 gives 3 with mode 2.
        v.hourMode = value.GetHour() < 12 ? 1 : 2;
        v.hour = ZRV_ConvertHour(value.GetHour(), 0);
    }
    return v;
}

BOOL ZRV_DateTimeFromValue(COleDateTime& value, const ZRV_DateTimeValue& fields)
{
    const COleDateTime base = value.IsValid() ? value : ZRV_ReferenceDate;
    int hour = fields.hour;
    // Mode 0 must not reach ZRV_ConvertHour, which would turn a 24-hour 15 into 3.
    if (hour >= 0 && (fields.hourMode == 1 || fields.hourMode == 2))
        hour = ZRV_ConvertHour(hour, fields.hourMode);
    COleDateTime result;
    if (!result.SetDateTime(fields.year >= 0 ? fields.year : base.GetYear(), fields.month >= 0 ? fields.month : base.GetMonth(),
                            fields.day >= 0 ? fields.day : base.GetDay(), hour >= 0 ? hour : base.GetHour(),
                            fields.minute >= 0 ? fields.minute : base.GetMinute(),
                            fields.second >= 0 ? fields.second : base.GetSecond()))
        return FALSE;
    value = result;
    return TRUE;
}

BOOL ZRV_ParseDateTime(COleDateTime& value, const char* text)
{
    if (!text)
        return FALSE;
    // Parts not given stay -1 and are taken from value: "2004-05-06" changes the date and keeps
    // the time of day, or midnight if value was invalid.
    int numbers[6] = {-1, -1, -1, -1, -1, -1};
    const char* p = text;
    auto blanks = [&] { while (*p == ' ' || *p == '\t') ++p; };
    int count = 0;
    for (; count < 6; ++count) {
        blanks();
        if (count > 0) {
            if (*p == '\0')
                break;
            const char separator = (count < 3) ? '-' : ':';
            // Between the date and the time only blanks stand.
            if (count != 3) {
                if (*p != separator)
                    return FALSE;
                ++p;
                blanks();
            }
        }
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return FALSE;
        long n = 0;
        // Stopping once n reaches 100000 keeps it at 999999 or less, so it cannot overflow; a
        // digit still left over is refused below.
        while (std::isdigit(static_cast<unsigned char>(*p)) && n < 100000)
            n = n * 10 + (*p++ - '0');
        if (std::isdigit(static_cast<unsigned char>(*p)))
            return FALSE;
        numbers[count] = int(n);
    }
    blanks();
    // Whole parts only: a date of three numbers, then hours and minutes (seconds optional).
    if (*p != '\0' || count < 3 || count == 4)
        return FALSE;
    const ZRV_DateTimeValue fields(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], 0);
    return ZRV_DateTimeFromValue(value, fields);
}
