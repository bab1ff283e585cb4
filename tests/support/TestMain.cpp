// main() of every test executable: a QApplication on the offscreen platform, the profile in a
// temporary ini file and the state folder in a temporary directory, so no test touches the
// user's files.
#include "platform/Profile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef VIMCO_LSAN_SUPPRESSIONS
// Sanitizer build: leak detection skips what the system libraries keep until the process ends.
// Options given in LSAN_OPTIONS are read after these and win.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VIMCO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    QTemporaryDir dir;
    setenv("VIMCO_STATE_DIR", (dir.path() + "/state").toUtf8().constData(), 1);
    platform::SetProfileFile(CString(dir.path() + "/profile.ini"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
