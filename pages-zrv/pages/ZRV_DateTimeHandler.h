// ZRV_DateTimeHandler: keeps a date and time (clock mode) or a span (countdown mode) running
// inside a dialog. A hook on the dialog window re-shows the value on a 200 ms timer, but never
// while the user edits one of the watched controls and not within one second of the user's last
// change; subclasses show the value in their controls (ShowDateTime, ShowSpan). Application
// thread only.
//
// ZRV_DateTimeValue: date and time fields any of which may be unset (-1), with an hour mode
// (0 24-hour, 1 before noon, 2 after noon), and the conversions to and from COleDateTime.
#pragma once

#include "pages-zrv/pages/ZRV_MultiPage.h"
#include "platform/OleDateTime.h"
#include "ui-klt/core/MsgHook.h"

#include <vector>

constexpr UINT ZRV_DATETIME_TIMER_ID = 1234;
constexpr UINT ZRV_DATETIME_PERIOD_MS = 200;
constexpr DWORD ZRV_DATETIME_USER_PAUSE_MS = 1000;

class ZRV_DateTimeHandler : public CMsgHook
{
public:
    ZRV_DateTimeHandler(CWnd* window, BOOL spanMode);
    ~ZRV_DateTimeHandler() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void ShowSpan(const COleDateTimeSpan&) {}
    virtual void ShowDateTime(const COleDateTime&) {}

    // Hooks the window, starts the timer and shows the value; FALSE when no timer runs.
    BOOL Start();
    void SetDateTime(const COleDateTime& value);
    void SetSpan(const COleDateTimeSpan& span);
    // The set date/time advanced by the time passed since it was set.
    COleDateTime GetDateTime();
    // The set span less the time passed since (negative once it ran out).
    COleDateTimeSpan GetSpan();
    // For subclasses: the user changed the value in a control.
    void OnUserDateTime(const COleDateTime& value);
    void OnUserSpan(const COleDateTimeSpan& span);
    void AddControl(CWnd* control);
    void AddControl(int dialogItemId);
    void Update();

    UINT GetTimerId() const { return m_timerId; }

private:
    bool IsUserEditing() const;

    COleDateTime m_value;
    COleDateTime m_setMoment;
    UINT m_timerId = 0;
    CWnd* m_pWindow;
    DWORD m_lastActivity;
    BOOL m_bSpanMode;
    std::vector<HWND> m_controls;
    ZRV_ReentryCounter m_guard;
};

struct ZRV_DateTimeValue
{
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, hourMode = 0;

    ZRV_DateTimeValue() = default;
    ZRV_DateTimeValue(int y, int mo, int d) : year(y), month(mo), day(d) {}
    ZRV_DateTimeValue(int h, int mi, int s, int mode) : hour(h), minute(mi), second(s), hourMode(mode) {}
    ZRV_DateTimeValue(int y, int mo, int d, int h, int mi, int s, int mode)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s), hourMode(mode) {}
    // Takes every field the other sets; its hour mode along with its hour.
    void Merge(const ZRV_DateTimeValue& other);
    bool operator==(const ZRV_DateTimeValue&) const = default;
};

extern const COleDateTime ZRV_ReferenceDate; // 2000-01-01 00:00:00

ZRV_DateTimeValue ZRV_ValueFromDateTime(const COleDateTime& value, BOOL use24Hour);
// Replaces the fields the record sets; FALSE (and the date/time unchanged) when the result does
// not exist, such as 31 February.
BOOL ZRV_DateTimeFromValue(COleDateTime& value, const ZRV_DateTimeValue& fields);
// mode 1: 12 becomes 0; mode 2: hours below 12 get 12; mode 0 (24-hour to 12-hour display):
// hours above 12 lose 12 and 0 becomes 12.
int ZRV_ConvertHour(int hour, int mode);
// "YYYY-MM-DD hh:mm:ss" or a leading part of it ("2004-05-06", "2004-05-06 08:30"), blanks
// allowed around numbers and separators. FALSE and the value unchanged for anything else.
BOOL ZRV_ParseDateTime(COleDateTime& value, const char* text);
