// The base of the live alarm pages (the Zephra dome's alarm status, the Tarn alarm overview): rows of
// a caption, a bell picture and an "On"/"Off" label, refreshed every 500 ms from the alarm states
// that the device's events keep in the online settings block. The pages only show: no settings, no
// Select column, no device traffic, and nothing in the settings report.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"
#include "ui-klt/controls/KLTBitmap.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <memory>
#include <span>
#include <vector>

struct AlarmBellRow
{
    UINT caption;         // label
    UINT captionText;     // string id
    const char* literal;  // after the caption text (" 1:"), or nullptr
    UINT picture;         // bell picture
    UINT state;           // "On"/"Off" label
};

class CAlarmBellPage : public CDomePage
{
public:
    static constexpr int kActiveBell = IDB_ALARM_ON_279;
    static constexpr int kIdleBell = IDB_ALARM_OFF_280;
    // A state that changes is on screen at the latest one period later.
    static constexpr UINT kRefreshMs = 500;
    static constexpr UINT_PTR kRefreshTimer = kPageLiveTimer;

    CAlarmBellPage(CWnd* parent, const std::string& name, int resourceId, std::span<const AlarmBellRow> rows);
    // The window goes before the picture and label objects that subclass its children.
    ~CAlarmBellPage() override;

    BOOL OnInitDialog() override;
    // Shows every row's state as the block holds it now.
    void RefreshAlarmStates();
    // What a row shows now (the picture's id), for the tests.
    int BellOf(size_t row) const;

protected:
    // Whether the row's alarm is active (any non-zero state).
    virtual bool RowActive(size_t row) const = 0;
    void BindOtherControls() override;
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    std::span<const AlarmBellRow> m_bells;
    std::vector<std::unique_ptr<CLabelWhiteBold>> m_captions;
    std::vector<std::unique_ptr<CKLTBitmap>> m_pictures;
    std::vector<std::unique_ptr<CLabelWhiteBold>> m_states;
};
