// The main dialog's input flags that the control pages and the auxiliary keypad follow. The main
// dialog lives in the shell, above the pages, so it implements this interface and registers itself
// while it exists; without one (tests, start-up) the calls are no-ops and the flags read clear.
#pragma once

class IMainDialogPageLink
{
public:
    virtual ~IMainDialogPageLink() = default;
    // Set while the main dialog shows a modal dialog: the auxiliary keypad disables itself then.
    virtual bool IsModalDialogOpen() const = 0;
    // While the left button is down on a page the application ignores the help command.
    virtual void SetLeftButtonDown(bool down) = 0;
};

// The registered main dialog; nullptr removes it.
void SetMainDialogPageLink(IMainDialogPageLink* link);
IMainDialogPageLink* MainDialogPageLink();
