// The main dialog's input flags that the control pages and the auxiliary keypad follow, and its
// choice of the control page. The main dialog lives in the shell, above the pages, so it implements
// this interface and gives it to the pages it contains (IPageContainer); without one (tests,
// start-up) the calls are left out and the flags read clear.
#pragma once

#include "platform/win/WinDefs.h"

class IMainDialogPageLink
{
public:
    virtual ~IMainDialogPageLink() = default;
    // Set while the main dialog shows a modal dialog: the auxiliary keypad disables itself then.
    virtual bool IsModalDialogOpen() const = 0;
    // While the left button is down on a page the application ignores the help command.
    virtual void SetLeftButtonDown(bool down) = 0;
    // Selects the control page for the current device again (after an offline restore that
    // replaced what the pages show).
    virtual void SelectControlPageAgain() {}
};

// Tells the main dialog a page's left-button press or release (other messages, or no main dialog:
// nothing).
inline void FollowLeftButton(IMainDialogPageLink* main, UINT message)
{
    if (main && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
        main->SetLeftButtonDown(message == WM_LBUTTONDOWN);
}
