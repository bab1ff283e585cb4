// The page's pending change (see PendingChange.cpp): the scope of a change or re-read of a page
// that may wait for the device. Engine-internal.
#pragma once

#include "pages/engine/SettingsPage.h"
#include "platform/win/PendingWait.h"

class CSettingsPage::PendingChange
{
public:
    explicit PendingChange(CSettingsPage& page);
    ~PendingChange();
    PendingChange(const PendingChange&) = delete;
    PendingChange& operator=(const PendingChange&) = delete;

private:
    CSettingsPage& m_page;
    const bool m_outer;
    // The window keeps painting while the change waits for the device.
    CPendingWait m_wait;
};
