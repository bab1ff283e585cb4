// main() of every test executable: a QApplication on the offscreen platform, the profile in a
// temporary ini file and the state folder in a temporary directory, so no test touches the
// user's files.
//
// A case that builds the program's application object (itself the process's QApplication) takes
// the place of the runner's: the runner's is ended before the object builds its Qt part and made
// again after the case, so every case runs with exactly one Qt application.
#include "platform/Profile.h"
#include "platform/WinApp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

int g_argc = 0;
char** g_argv = nullptr;
std::unique_ptr<QApplication> g_hostQt;

// The windows a case destroyed outside any handler left their widgets to deferred deletion: they
// go before the runner's Qt application, which would drop them unfreed.
void ReleaseHostQt()
{
    if (g_hostQt)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_hostQt.reset();
}

void EnsureHostQt()
{
    if (!QCoreApplication::instance())
        g_hostQt = std::make_unique<QApplication>(g_argc, g_argv);
}

// After each case (its fixture is gone by then) the runner's Qt application is there again.
class HostQtRestorer : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { EnsureHostQt(); }
};

} // namespace

#ifdef VIMCO_LSAN_SUPPRESSIONS
// Sanitizer build: leak detection skips what the system libraries keep until the process ends, and
// says at the end what it skipped (the suppressions that matched and how much they held), so a
// suppression that starts to hide a leak of our own shows. Options given in LSAN_OPTIONS are read
// after these and win.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VIMCO_LSAN_SUPPRESSIONS;
}
#endif

#ifdef VIMCO_TSAN_SUPPRESSIONS
// ThreadSanitizer build: Qt's hand-overs between threads that the sanitizer cannot see (Qt is not
// built with it) are suppressed by name in the list; what the libraries built without it do inside
// themselves (their allocations, copies and locks, ordered by their own atomics) is not watched
// (ignore_noninstrumented_modules; every access of the program's own code still is). Any other
// report ends the test process, so the test fails. Options given in TSAN_OPTIONS are read after
// these and win.
extern "C" const char* __tsan_default_options()
{
    return "suppressions=" VIMCO_TSAN_SUPPRESSIONS
           ":halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1";
}
#endif

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_argc = argc;
    g_argv = argv;
    EnsureHostQt();
    CWinApp::SetQtHostRelease(&ReleaseHostQt);
    int result = 0;
    {
        QTemporaryDir dir;
        setenv("VIMCO_STATE_DIR", (dir.path() + "/state").toUtf8().constData(), 1);
        platform::SetProfileFile(CString(dir.path() + "/profile.ini"));
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new HostQtRestorer);
        result = RUN_ALL_TESTS();
    }
    CWinApp::SetQtHostRelease(nullptr);
    ReleaseHostQt();
    return result;
}
