// CKLTSpinDate and CKLTSpinTime: date and time entries (the toolkit's QDateEdit and QTimeEdit
// hosted as child windows). They tell the parent (SendMessage, wParam the control id, lParam a
// std::vector<int>* of three values valid during the call: day, month, year or hour, minute,
// second):
//   WM_USER+60 / +50  the user changed the date / time to a valid one other than the last reported
//   WM_USER+61 / +51  the focus left the control (the value it holds)
//   WM_USER+62 / +52  after +61 / +51 when a value was reported since the focus last left
// Values the program sets are not reported. The toolkit's editors never hold an invalid date: a
// date the user is still typing (29 February of a year without one) stays what the user sees in
// the text until it is whole. Application thread only.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <vector>

constexpr UINT WM_KLT_TIME_CHANGED = WM_USER + 50;
constexpr UINT WM_KLT_TIME_FOCUS_LEFT = WM_USER + 51;
constexpr UINT WM_KLT_TIME_AFTER_CHANGE = WM_USER + 52;
constexpr UINT WM_KLT_DATE_CHANGED = WM_USER + 60;
constexpr UINT WM_KLT_DATE_FOCUS_LEFT = WM_USER + 61;
constexpr UINT WM_KLT_DATE_AFTER_CHANGE = WM_USER + 62;

class CKLTSpinDate : public CKLTQTControl, public QDateEdit
{
public:
    explicit CKLTSpinDate(CWnd* owner = nullptr);
    ~CKLTSpinDate() override;

    QWidget* GetWidget() override { return this; }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    UINT OnGetDlgCode() override { return 0x81; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // FALSE unless the date exists and lies within the range.
    BOOL SetDate(int day, int month, int year);
    // -1 three times for an invalid editor date.
    void GetDate(int& day, int& month, int& year);
    // -1 three times keeps that end. FALSE for an invalid end or min > max; a current date outside
    // the range moves to the nearer end.
    BOOL SetRange(int minDay, int minMonth, int minYear, int maxDay, int maxMonth, int maxYear);
    void GetRange(int& minDay, int& minMonth, int& minYear, int& maxDay, int& maxMonth, int& maxYear);
    // 0 month-day-year, 1 day-month-year, 2 year-month-day (others count as 2).
    int GetDateOrder() const { return m_order; }
    void SetDateOrder(int order);

    // The change handler (the editor's dateChanged signal).
    void DateChanged(const QDate& date);
    // The editor's own correction of what the user typed; a year change right after it is not
    // the user typing a year.
    void Fix();
    int GetYearChangeState() const { return m_yearChangeState; }

private:
    void Notify(UINT message, int a, int b, int c);

    int m_day = 0, m_month = 0, m_year = 0;
    int m_yearChangeState = 0;
    BOOL m_bCorrection = FALSE;
    BOOL m_bChanged = FALSE;
    BOOL m_bProgrammatic = FALSE;
    int m_order = 2;
};

class CKLTSpinTime : public CKLTQTControl, public QTimeEdit
{
public:
    explicit CKLTSpinTime(CWnd* owner = nullptr);
    ~CKLTSpinTime() override;

    QWidget* GetWidget() override { return this; }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    UINT OnGetDlgCode() override { return 0x81; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // FALSE unless the time exists and lies within the range; the last reported time stays.
    BOOL SetTime(int hour, int minute, int second);
    void GetTime(int& hour, int& minute, int& second);
    BOOL SetRange(int minHour, int minMinute, int minSecond, int maxHour, int maxMinute, int maxSecond);
    void GetRange(int& minHour, int& minMinute, int& minSecond, int& maxHour, int& maxMinute, int& maxSecond);

    void TimeChanged(const QTime& time);

private:
    void Notify(UINT message, int a, int b, int c);

    int m_hour = -1, m_minute = -1, m_second = -1;
    BOOL m_bChanged = FALSE;
    BOOL m_bProgrammatic = FALSE;
};
