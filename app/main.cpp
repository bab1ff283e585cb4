// Entry point of the program: the application object (which is the process's Qt application
// too) first, before any window; StartUp runs the whole program inside modal dialogs, so the
// framework's own message loop never runs. ExitInstance ends the Qt side (aboutToQuit, deferred
// deletions) and gives the exit code.
#include "ZentaQVApp.h"

int main(int argc, char** argv)
{
    CZentaQVApp app(argc, argv);
    app.StartUp();
    return app.ExitInstance();
}
