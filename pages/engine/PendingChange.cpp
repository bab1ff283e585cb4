// The page's pending change: a write (or a re-read) on the application thread that waits for a
// slow link or device. The wait lasts as long as the device's reply takes (up to the link's
// reply limit); meanwhile the window keeps painting, shows the busy cursor, and takes no input
// (platform/win/PendingWait.h).
// A change that reaches the page all the same (from a modal loop inside the change) is held, the
// newest of each control, and made once the change in hand is answered, so no second write of a
// setting goes out before the first one's reply.
#include "pages/engine/PendingChange.h"

CSettingsPage::PendingChange::PendingChange(CSettingsPage& page)
    : m_page(page), m_outer(!page.m_bChangePending), m_wait(page.m_hWnd)
{
    page.m_bChangePending = true;
}

CSettingsPage::PendingChange::~PendingChange()
{
    if (m_outer)
        m_page.m_bChangePending = false;
}

bool CSettingsPage::holdWhilePending(UINT controlId, LPARAM value)
{
    if (!m_bChangePending)
        return false;
    for (HeldChange& held : m_heldChanges) {
        if (held.controlId == controlId) {
            held.value = value;  // only the newest value of a control goes out
            return true;
        }
    }
    m_heldChanges.push_back(HeldChange{controlId, value});
    return true;
}

void CSettingsPage::makeHeldChanges()
{
    if (m_bChangePending)
        return;  // the change in hand makes them once it is answered
    while (!m_heldChanges.empty()) {
        const HeldChange next = m_heldChanges.front();
        m_heldChanges.erase(m_heldChanges.begin());
        if (!m_hWnd)
            continue;  // the page went meanwhile
        OnSettingChanged(next.controlId, next.value);
    }
}
