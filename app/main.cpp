// Entry point of the program: the application object (which is the process's Qt application
// too) first, before any window; StartUp runs the whole program inside modal dialogs, so the
// framework's own message loop never runs. ExitInstance ends the Qt side (aboutToQuit, deferred
// deletions) and gives the exit code.
#include "ZentaQVApp.h"
#include "platform/LeapClock.h"

#include <cstdio>
#include <cstring>

#ifdef VIMCO_LSAN_SUPPRESSIONS
// Sanitizer build: leak detection at exit skips what the system libraries keep until the process
// ends (the program test runs this program under the sanitizers). LSAN_OPTIONS is read after this.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VIMCO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv)
{
    // "--version" answers without a display, so a package or an install can check the program runs.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Vimco %s\n", VIMCO_VERSION);
        return 0;
    }
    // The program tests move the clock on past a device's silence (platform/LeapClock.h); without
    // VIMCO_CLOCK_LEAPS the program runs on the real clock.
    platform::InstallLeapClockIfAsked();
    CZentaQVApp app(argc, argv);
    app.StartUp();
    return app.ExitInstance();
}
