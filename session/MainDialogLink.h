// What the session asks of the program's main dialog: whether it is ready, the begin-download it
// runs after a connection, its buttons and its pages. The shell implements it and hands it to the
// session while the main dialog exists; without one the session starts the first download itself
// and worker results show nothing.
#pragma once

class IMainDialogLink
{
public:
    virtual ~IMainDialogLink() = default;
    // The main dialog exists and has finished its initialisation.
    virtual bool IsReady() const = 0;
    // Starts a download through the main dialog (it disables its buttons and requests it).
    virtual void BeginDownload(int reload, int quiet, int all) = 0;
    virtual void EnableButtons(bool enable, bool second) = 0;
    // Shows the page of a navigation button (1012: the offline configuration).
    virtual void ShowPage(int navigationButton) = 0;
    // A failed full download left no offline configuration (there was none before it).
    virtual void ShowWithoutConfiguration() {}
};
