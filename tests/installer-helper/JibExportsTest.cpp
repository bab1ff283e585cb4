/*
 * Checks the helper library's exports, once through the shared library loaded at run time and
 * otherwise by direct calls. Most of the exports tested return 1 or 0 and pass details back
 * through pointers, so the tests often preset those variables to see that they are written. Where
 * the result depends on the machine, only what must hold everywhere is checked; elsewhere
 * temporary folders and LC_ALL supply controlled input. The tests share no fixture, so each one
 * restores or removes what it changes.
 */
#include "installer-helper/Jib.h"

#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

TEST(JibLibrary, TheSharedLibraryExportsAllTwentyThreeNamesAndNothingOfTheLayerBelow)
{
    void* lib = dlopen(VIMCO_JIB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // The test must stop on a null handle: dlsym could take it as the default scope and find the
    // names in the test program itself.
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const auto& e : jib::kExports)
        EXPECT_NE(dlsym(lib, e.name), nullptr) << e.name;
    // Looked up under both the plain C name and the C++ mangled name, since either would make the
    // lower layer visible.
    EXPECT_EQ(dlsym(lib, "GetSysColor"), nullptr);
    EXPECT_EQ(dlsym(lib, "_Z11GetSysColori"), nullptr);

    // The loaded library's own arithmetic, as the installer calls it.
    using DetQuotientFn = int (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t*, std::int32_t*);
    // dlsym returns an untyped address, so the compiler cannot check DetQuotientFn against the
    // real function. Change both together.
    auto det = reinterpret_cast<DetQuotientFn>(dlsym(lib, "_Jib__DetQuotient"));
    std::int32_t i = -1, d = -1;
    EXPECT_EQ(det(7, 2, 1, &i, &d), 1);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d, 5);
    // det points into the library and must not be called after this.
    dlclose(lib);
}

TEST(JibLibrary, OrdinalsRunOneToTwentyThreeInNameOrder)
{
    for (int k = 0; k < 23; ++k) {
        // Ordinals start at 1 and the array index at 0. The strict comparison below also rules out
        // duplicate names.
        EXPECT_EQ(jib::kExports[k].ordinal, k + 1);
        if (k)
            EXPECT_LT(std::string(jib::kExports[k - 1].name), std::string(jib::kExports[k].name));
    }
}

TEST(JibArithmetic, QuotientSplitsIntoIntegerAndDecimalPartsInIntegers)
{
    struct Case
    {
        std::int32_t a, b, digits;
        int result;
        std::int32_t integer, decimal;
    };
    // The decimal part is a whole number of the wanted digits: 7/2 with one digit gives 3 and 5,
    // 1/3 with two gives 0 and 33. A negative quotient makes both parts negative. A zero divisor
    // returns 0 with both parts 0, and what does not fit is held at INT32_MAX, as for INT32_MIN /
    // -1 or thirty digits of 1/7.
    const Case cases[] = {
        {7, 2, 1, 1, 3, 5},
        {1, 3, 2, 1, 0, 33},
        {-7, 2, 1, 1, -3, -5},
        {5, 0, 2, 0, 0, 0},
        // Rounding to a float first made this -100.
        {16777217, 1, 2, 1, 16777217, 0},
        {16777217, 2, 1, 1, 8388608, 5},
        {7, -2, 3, 1, -3, -500},
        {2, 3, 0, 1, 0, 0},
        {2, 3, -1, 1, 0, 0},
        {INT32_MIN, -1, 2, 1, INT32_MAX, 0},
        {1, 7, 30, 1, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        // The preset 99 shows that both parts are written even when the division is refused.
        std::int32_t i = 99, d = 99;
        EXPECT_EQ(_Jib__DetQuotient(c.a, c.b, c.digits, &i, &d), c.result) << c.a << "/" << c.b;
        EXPECT_EQ(i, c.integer) << c.a << "/" << c.b;
        EXPECT_EQ(d, c.decimal) << c.a << "/" << c.b << " digits " << c.digits;
    }
}

TEST(JibArithmetic, ColourAndOriginPacking)
{
    // Only the low byte of each colour counts: 0x1FF becomes 0xFF and 0x100 becomes 0.
    EXPECT_EQ(_Jib__GetRGB(0x1FF, 0x100, 0x1FF), 0x00FF00FFu);
    // The left edge goes in the high word and the top in the low word: -10 is 0xFFF6 and 20 is
    // 0x0014.
    EXPECT_EQ(DWORD(jib::PackWindowOrigin(-10, 20)), 0xFFF60014u);
    EXPECT_EQ(_Jib__GetSysColorCW(), 0xFFFFFFu);
}

TEST(JibArithmetic, ProcessorClockFromCounterReadingsAlsoAcrossTheLowWordsSignBit)
{
    // 2000 MHz over 500 ms: 10^9 counts, starting just below the low word's sign bit.
    const std::uint64_t t0 = 0x7FFFFF00ull;
    // The interval is in microseconds, and counts per microsecond are MHz: 1000000000 / 500000 =
    // 2000.
    EXPECT_EQ(jib::CpuMhzFromCounts(t0, t0 + 1000000000ull, 500000), 2000);
    // A counter that wraps around 64 bits still gives the difference.
    EXPECT_EQ(jib::CpuMhzFromCounts(~0ull - 99, 1000000000ull - 100, 500000), 2000);
    // An interval of zero gives 0 instead of a division by zero.
    EXPECT_EQ(jib::CpuMhzFromCounts(0, 100, 0), 0);
#if defined(__x86_64__) || defined(__i386__)
    // The clock rate differs between machines, so only its sign can be checked.
    EXPECT_GT(_Jib__CPU_Speed(), 0);
    EXPECT_EQ(_Jib__MMX_Supported(), 1); // every x86-64 processor has it
#endif
}

TEST(JibSystem, Windows98FirstEditionOnlyForFourTenWithServicePackTextAExactly)
{
    EXPECT_TRUE(jib::IsWindows98FirstEdition(4, 10, "A"));
    EXPECT_FALSE(jib::IsWindows98FirstEdition(4, 10, " A "));
    EXPECT_FALSE(jib::IsWindows98FirstEdition(4, 10, "a"));
    EXPECT_FALSE(jib::IsWindows98FirstEdition(4, 90, "A"));
    EXPECT_FALSE(jib::IsWindows98FirstEdition(4, 10, nullptr));
    EXPECT_EQ(_Jib__IsOS98FirstEdition(), 0);
}

TEST(JibSystem, CodePageFollowsTheLocale)
{
    const char* old = getenv("LC_ALL");
    // The text is copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "C", 1);
    // 20127 is the code page number of US-ASCII and 65001 that of UTF-8.
    EXPECT_EQ(_Jib__GetACP(), 20127u);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(_Jib__GetACP(), 65001u);
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was not set is removed again, not left empty.
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(JibSystem, UsbControllersAreTheHubsOfTheUsbDeviceList)
{
    QTemporaryDir root;
    DWORD error = 12345;
    // No device list at all: the error of the failed listing.
    EXPECT_EQ(platform::UsbHostControllerPresent(root.path().toUtf8().constData(), &error), 0);
    EXPECT_EQ(error, DWORD(ENOENT));

    // Writes one device with its class file. The file closes when the lambda returns, so the text
    // is on disk before the next query. A failed ASSERT leaves only the lambda, not the test.
    auto device = [&](const char* name, const char* cls) {
        QDir().mkpath(root.path() + "/bus/usb/devices/" + name);
        QFile f(root.path() + "/bus/usb/devices/" + name + "/bDeviceClass");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cls);
    };
    QDir().mkpath(root.path() + "/bus/usb/devices/1-0:1.0"); // an interface: no device class
    device("1-2", "00\n");
    EXPECT_EQ(platform::UsbHostControllerPresent(root.path().toUtf8().constData(), &error), 0);
    // The listing now works but holds no hub, which is told apart from a listing that failed.
    EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
    // Class 09 marks a hub. Finding one also resets the error to 0.
    device("usb1", "09\n");
    EXPECT_EQ(platform::UsbHostControllerPresent(root.path().toUtf8().constData(), &error), 1);
    EXPECT_EQ(error, 0u);

    std::int32_t e = -1;
    const int present = _Jib__UsbControllersPresent(&e);
    // The test machine may or may not have a controller; either way the error is zero exactly when
    // one is present.
    EXPECT_EQ(present == 0, e != 0);
}

TEST(JibProcess, CommandLineIsTakenApartIntoProgramAndArgumentsWithoutAShell)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(jib::SplitCommandLine("\"/opt/Program Files/x/setup\" /s"), (V{"/opt/Program Files/x/setup", "/s"}));
    EXPECT_EQ(jib::SplitCommandLine("  /bin/echo  a\tb  "), (V{"/bin/echo", "a", "b"}));
    // An empty pair of quotes still makes an argument, and a backslash keeps a quote inside a
    // quoted part.
    EXPECT_EQ(jib::SplitCommandLine("tool \"\" \"say \\\"hi\\\"\""), (V{"tool", "", "say \"hi\""}));
    // An unclosed quote refuses the whole line, with the same empty result as an empty or null
    // line.
    EXPECT_EQ(jib::SplitCommandLine("tool \"open"), V{});
    EXPECT_EQ(jib::SplitCommandLine(""), V{});
    EXPECT_EQ(jib::SplitCommandLine(nullptr), V{});
}

TEST(JibProcess, StartsTheProgramInTheWorkingFolderAndRefusesWhatCannotStart)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The ";" and "$(...)" reach the program as plain text: no shell reads them.
    const std::string line = "/bin/sh -c \"echo started > out.txt\" ignored ; touch $(pwned)";
    // The words after the quoted script become parameters of sh and are not run. The relative name
    // out.txt lands in the temporary folder only if the working folder was set.
    ASSERT_EQ(_Jib__CreateProcess(line.c_str(), folder.c_str()), 1);
    // The shell creates the file before it writes to it: wait for the text, not the file.
    const QString out = dir.path() + "/out.txt";
    QByteArray text;
    // The call does not wait for the program to finish, so this polls up to 1000 times at 10 ms,
    // about ten seconds, before giving up.
    for (int i = 0; i < 1000 && text != "started"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            text = f.readAll().trimmed();
    }
    EXPECT_EQ(text, "started");
    EXPECT_FALSE(QFile::exists(dir.path() + "/$(pwned)"));

    // A missing program, a missing folder and an empty line are all reported to the caller as 0.
    EXPECT_EQ(_Jib__CreateProcess("/no/such/program /s", folder.c_str()), 0);
    EXPECT_EQ(_Jib__CreateProcess("/bin/true", "/no/such/folder"), 0);
    EXPECT_EQ(_Jib__CreateProcess("", folder.c_str()), 0);
}

TEST(JibInf, InfInstallationIsRefusedAsNotSupportedAfterTheFileCheck)
{
    std::int32_t error = 0;
    // The missing file is reported ahead of the lack of support.
    EXPECT_EQ(_Jib__InfCopy("/no/such/file.inf", &error), 0);
    EXPECT_EQ(error, std::int32_t(ERROR_FILE_NOT_FOUND));
    QTemporaryDir dir;
    const QString inf = dir.path() + "/box.inf";
    QFile f(inf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Version]\nSignature=\"$Windows NT$\"\n");
    // Closing flushes the text before the library looks at the file by its path.
    f.close();
    EXPECT_EQ(_Jib__InfCopy(inf.toUtf8().constData(), &error), 0);
    EXPECT_EQ(error, jib::kErrorNotSupported);
    EXPECT_EQ(_Jib__InfInstall(inf.toUtf8().constData(), "USB", "DefaultInstall", nullptr, &error), 0);
    EXPECT_EQ(error, jib::kErrorNotSupported);
    // An empty section name is an invalid parameter, and that too is reported ahead of the lack of
    // support.
    EXPECT_EQ(_Jib__InfInstall(inf.toUtf8().constData(), "USB", "", nullptr, &error), 0);
    EXPECT_EQ(error, jib::kErrorInvalidParameter);
}

} // namespace
