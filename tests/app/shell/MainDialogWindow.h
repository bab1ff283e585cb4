#pragma once

#include "app/shell/QVDlg.h"
#include "tests/support/PumpMessages.h"

#include <gtest/gtest.h>

namespace testsupport {

// The main dialog made and shown as the program shows it, its first messages handled.
inline void OpenMainDialog(CQVDlg*& dlg, int pumpRounds = 30)
{
    dlg = new CQVDlg();
    ASSERT_TRUE(dlg->Create(IDD_MAIN_DIALOG, nullptr));
    dlg->ShowWindow(SW_SHOW);
    PumpMessages(pumpRounds);
}

// Destroys what OpenMainDialog made (also a dialog whose window already went) and lets the
// messages its going posted run.
inline void CloseMainDialog(CQVDlg*& dlg, int pumpRounds = 30)
{
    if (dlg && dlg->m_hWnd)
        dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
    PumpMessages(pumpRounds);
}

} // namespace testsupport
