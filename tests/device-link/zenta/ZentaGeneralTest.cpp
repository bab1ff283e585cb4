// The general and application layers: the frame trace, the device address, the video system and
// its automatic search.
#include "ZentaRig.h"

#include "platform/Paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using zenta_test::Node;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ZentaTrace, LineFormats)
{
    const BYTE line[4] = {0xE8, 0x01, 0x02, 0x03};
    EXPECT_EQ(ZG_FormatTrace(7, 1, 2, line, 4, 0x8000), "7;1;2;4;8000;E8;01;02;03");
    EXPECT_EQ(ZG_FormatTrace(3, 8, 1, line, 2, 5), "3;8;1;2;5;E8;01;00;00");
    EXPECT_EQ(ZG_FormatTrace(3, 4, 2, line, 1, 0x21), "3;4;2;1;16 TSig;E8;00;00;00");
    EXPECT_EQ(ZG_FormatTrace(3, 4, 2, line, 1, 0x20), "3;4;2;1;16;E8;00;00;00");
    EXPECT_EQ(ZG_FormatTrace(3, 2, 1, line, 4, 1), "3;2;1;4;0001;E8;01;02;03");
}

class ZentaApp : public ::testing::Test
{
protected:
    ZentaApp() : node(&cable) {}
    void SetUp() override { ASSERT_EQ(ZA_Init(node.z), Z_OK); }
    sim::VideoCable cable;
    Node node;
};

TEST_F(ZentaApp, ReceivedLineIsTracedInTheStateFolder)
{
    EXPECT_EQ(node.z.gen.logPath, platform::StatePath("AutoLog.txt").str()) << "the default log";
    ASSERT_EQ(ZG_SetLogFile(node.z, "c:\\VIMCO_Log.txt"), Z_OK);
    const std::string path = platform::StatePath("VIMCO_Log.txt").str();
    EXPECT_EQ(node.z.gen.logPath, path);
    for (int i = 0; i < 5; ++i)
        node.Field(); // fields 2..6
    const BYTE line[4] = {0xE8, 0x01, 0x02, 0x03};
    cable.Inject(0x8000, line);
    node.Field();
    EXPECT_NE(ReadFile(path).find("7;1;2;4;8000;E8;01;02;03\n"), std::string::npos) << ReadFile(path);

    // Threshold 100 writes nothing; layer 0 is never written at the default threshold.
    ZG_InitLog(node.z);
    ZG_TraceFrame(node.z, 0, 1, line, 4, 1);
    ZG_SetTraceLevel(node.z, 100);
    cable.Inject(0x8000, line);
    node.Field();
    EXPECT_EQ(ReadFile(path), "");
}

// A log file is made by its first line: a run with tracing off leaves none in the state folder. A
// file already there is emptied at the start, so an earlier run's trace never passes as this one's.
TEST_F(ZentaApp, TheLogFileIsMadeByItsFirstLineAndAnOldOneIsEmptiedAtTheStart)
{
    const QString autoLog = platform::StatePath("AutoLog.txt").ToQString();
    const QString trace = platform::StatePath("VIMCO_Log.txt").ToQString();
    QFile::remove(autoLog);
    QFile::remove(trace);
    const BYTE line[4] = {0xE8, 0x01, 0x02, 0x03};

    // The library's start and the program's log name with tracing off: fields pass, no file.
    const auto rigPrint = node.z.gen.print;
    // The program's diagnostics go to the log while tracing is on.
    node.z.gen.print = [&](const char* text) {
        if (node.z.gen.traceThreshold < 100)
            ZG_WriteLog(node.z, text);
    };
    ZG_SetTraceLevel(node.z, 100);
    ASSERT_EQ(ZA_Init(node.z), Z_OK);
    ASSERT_EQ(ZG_SetLogFile(node.z, "c:\\VIMCO_Log.txt"), Z_OK);
    cable.Inject(0x8000, line);
    node.Field();
    EXPECT_FALSE(QFile::exists(autoLog));
    EXPECT_FALSE(QFile::exists(trace));

    // Tracing on: the first line makes the file.
    ZG_SetTraceLevel(node.z, 1);
    cable.Inject(0x8000, line);
    node.Field();
    ASSERT_TRUE(QFile::exists(trace));
    EXPECT_NE(ReadFile(trace.toStdString()).find(";1;2;4;8000;E8;01;02;03\n"), std::string::npos);
    EXPECT_FALSE(QFile::exists(autoLog));

    // The next start empties it at once, before anything is traced.
    ZG_InitLog(node.z);
    EXPECT_TRUE(QFile::exists(trace));
    EXPECT_EQ(ReadFile(trace.toStdString()), "");
    node.z.gen.print = rigPrint;
}

TEST_F(ZentaApp, LogNamesThatCannotLieInTheStateFolderAreRefused)
{
    EXPECT_EQ(ZG_SetLogFile(node.z, "c:\\..\\"), Z_ERROR);
    EXPECT_EQ(ZG_SetLogFile(node.z, "a_file_name_of_forty_characters_long.txt"), Z_ERROR);
    EXPECT_EQ(node.z.gen.logName, "C:\\SOFTWARE\\DATA\\AutoLog.txt");
}

TEST_F(ZentaApp, DeviceAddressRange)
{
    struct Case
    {
        BYTE address;
        BYTE kept;
    } cases[] = {{15, 2}, {1, 2}, {0, 2}, {14, 14}, {2, 2}, {9, 9}};
    for (const Case& c : cases) {
        ZA_SetDeviceAddress(node.z, c.address);
        EXPECT_EQ(ZA_GetDeviceAddress(node.z), c.kept) << int(c.address);
    }
}

TEST_F(ZentaApp, SettingTheSameVideoSystemPrintsOnceAndRestartsTheCountdown)
{
    node.printed.clear();
    ZA_SetVideoSystem(node.z, ZA_NTSC);
    node.z.app.toggleCountdown = 7;
    ZA_SetVideoSystem(node.z, ZA_NTSC);
    EXPECT_EQ(node.z.app.toggleCountdown, 120);
    std::size_t first = node.printed.find("Set video system to NTSC");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(node.printed.find("Set video system to NTSC", first + 1), std::string::npos);
    node.Field();
    EXPECT_EQ(node.box.Register(0), 0x92);
}

TEST_F(ZentaApp, SearchAlternatesPalAndNtscUntilAnArbiterIsHeard)
{
    cable.SetPal(false);
    for (int i = 0; i < 255; ++i)
        node.Field();
    EXPECT_FALSE(ZA_IsPal(node.z)) << "first toggle after 255 fields";
    EXPECT_EQ(ZD_VLineTime(node.z, 7), 60) << "timers follow the video system";
    EXPECT_TRUE(node.box.IsPal()) << "the box hears of it with the next field";
    node.Field();
    EXPECT_FALSE(node.box.IsPal());
    for (int i = 0; i < 119; ++i)
        node.Field();
    EXPECT_TRUE(ZA_IsPal(node.z)) << "then every 120 fields";
    // While logged on to an arbiter the system stays.
    node.z.client.loggedOn = true;
    node.z.client.watchdog = 1000;
    for (int i = 0; i < 300; ++i)
        node.Field();
    EXPECT_TRUE(node.box.IsPal());
}

TEST_F(ZentaApp, DeviceRoleTakesAddressOneAndAllLines)
{
    ZA_SetDeviceRole(node.z, true);
    EXPECT_EQ(ZA_GetDeviceAddress(node.z), 1);
    EXPECT_EQ(node.z.dl.rx[0].sync, 3);
    EXPECT_EQ(ZI_GetUsedLines(node.z) & 0x8000, 0x8000);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xFF00);
    node.Field();
    EXPECT_EQ(node.box.Register(0), 0x93 | 0x08);
    ZA_SetDeviceAddress(node.z, 5);
    EXPECT_EQ(ZA_GetDeviceAddress(node.z), 1) << "refused in the device role";
}
