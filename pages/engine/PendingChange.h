// The page's pending change (see PendingChange.cpp): the scope of a change or re-read of a page
// that may wait for the device. Engine-internal.
#pragma once

#include "adapters/AppAdapter.h"
#include "pages/engine/SettingsPage.h"
#include "platform/gdi/GdiObjects.h"

class CSettingsPage::PendingChange
{
public:
    explicit PendingChange(CSettingsPage& page);
    ~PendingChange();
    PendingChange(const PendingChange&) = delete;
    PendingChange& operator=(const PendingChange&) = delete;

private:
    // Called by the reply waits of the change after each poll.
    void keepPainting(DWORD waited);

    CSettingsPage& m_page;
    const bool m_outer;
    CAppAdapter::KeepAliveWhileWaiting m_alive;
    HCURSOR m_previousCursor = nullptr;
    bool m_busyCursor = false;
};
