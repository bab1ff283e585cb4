/*
 * Shows a fixed table of alarms, one bell picture and one state label per row, and repaints them
 * from what the derived page's RowActive answers. OnInitDialog shows the states once and starts
 * the timer, and each tick of that timer runs the same refresh. The three control vectors run
 * parallel to the row table, so one index names the same row in all of them.
 */
#include "pages/zephra/AlarmBellPage.h"

#include "platform/win/Window.h"

namespace {
// The settings report has no alarm state part: no section, not even the columns' opening.
const PageDescriptor kPage{.reportedWhen = {.test = [](const CSettingsPage&) { return false; }},
                           .unreportedOpensColumns = false};
} // namespace

// The rows are held as a span, not copied, so the caller's table must outlive the page.
CAlarmBellPage::CAlarmBellPage(CWnd* parent, const std::string& name, int resourceId, std::span<const AlarmBellRow> rows)
    : CDomePage(parent, name, resourceId), m_bells(rows)
{
    SetDescriptor(kPage);
}

CAlarmBellPage::~CAlarmBellPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CAlarmBellPage::BindOtherControls()
{
    // A new window gets new controls.
    m_captions.clear();
    m_pictures.clear();
    m_states.clear();
    for (const AlarmBellRow& row : m_bells) {
        auto caption = std::make_unique<CLabelWhiteBold>();
        if (caption->Attach(row.caption, this)) {
            CString text = LoadStringById(row.captionText);
            if (row.literal)
                text += row.literal;
            caption->SetText(text, FALSE);
        }
        // The object is stored even if attaching failed, so that later rows keep their index.
        m_captions.push_back(std::move(caption));
    }
    for (const AlarmBellRow& row : m_bells) {
        auto picture = std::make_unique<CKLTBitmap>();
        // The bells are drawn on their own background, not the dialog's.
        if (picture->AttachToPlaceholder(row.picture, this))
            picture->SetUseAmbientBackColor(FALSE);
        m_pictures.push_back(std::move(picture));
    }
    for (const AlarmBellRow& row : m_bells) {
        auto state = std::make_unique<CLabelWhiteBold>();
        state->Attach(row.state, this);
        m_states.push_back(std::move(state));
    }
}

BOOL CAlarmBellPage::OnInitDialog()
{
    CDomePage::OnInitDialog();
    RefreshAlarmStates();
    SetTimer(kRefreshTimer, kRefreshMs);
    return TRUE;
}

void CAlarmBellPage::RefreshAlarmStates()
{
    // The loop stops at the shortest list, so a refresh before the controls are bound does
    // nothing.
    for (size_t i = 0; i < m_bells.size() && i < m_pictures.size() && i < m_states.size(); ++i) {
        const bool active = RowActive(i);
        if (m_pictures[i]->m_hWnd) {
            m_pictures[i]->SetEnabledBitmapID(active ? kActiveBell : kIdleBell);
            m_pictures[i]->Refresh();
        }
        m_states[i]->SetTextId(active ? kOnTextId : kOffTextId, FALSE);
    }
}

int CAlarmBellPage::BellOf(size_t row) const
{
    // A row without a picture object gives 0.
    return row < m_pictures.size() ? m_pictures[row]->GetEnabledBitmapID() : 0;
}

void CAlarmBellPage::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId == kRefreshTimer)
        RefreshAlarmStates();
}
