// The Zephra firmware checks: the image marker, the image number in the file name against the
// dome's hardware code, and the preparation of an upload.
#include "DomeFixture.h"

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the adapter's three firmware gates: whether a file is an image, whether its number suits
// the dome's hardware, and whether the loader can be made ready. File checks run on images written
// to a temporary directory, while number checks need only a path string. Hardware and loader
// checks go through the fixture's queue to the simulated dome, with `extra` playing the loader.
// Profile values outlive a test, so tests that change them put them back.
class DomeFirmwareTest : public DomeFixture
{
protected:
    CString write(const char* name, const std::vector<BYTE>& content)
    {
        // The file is closed when f goes out of scope, so the adapter opens complete content.
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(content.data()), qint64(content.size()));
        return CString(path.toUtf8().constData());
    }
    static std::vector<BYTE> image(std::size_t size)
    {
        std::vector<BYTE> bytes(size, 0xA5);
        const char marker[] = "FEEDBEEF";
        // The marker fills 0x3FFF0 to 0x3FFF7 without its terminating zero; a shorter buffer has
        // no room for it and stays plain filler.
        if (size >= 0x3FFF8)
            std::copy(marker, marker + 8, bytes.begin() + 0x3FFF0);
        return bytes;
    }

    QTemporaryDir dir;
};

TEST_F(DomeFirmwareTest, MarkerAtTheEndOfA256KImage)
{
    const std::vector<BYTE> good = image(0x40000);
    // Ends after four marker bytes, leaving only "FEED".
    std::vector<BYTE> cut(good.begin(), good.begin() + 0x3FFF4);
    std::vector<BYTE> foreign = good;
    // Changes just the last marker byte, giving "FEEDBEEE", so a comparison of fewer than eight
    // characters would be caught.
    foreign[0x3FFF7] = 'E';
    EXPECT_TRUE(adapter.IsValidFirmwareFile(write("good.img", good)));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(write("cut.img", cut)));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(write("foreign.img", foreign)));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(write("empty.img", {})));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(CString(dir.filePath("missing.img").toUtf8().constData())));
    EXPECT_EQ(adapter.GetImageHeaderSize("good.img"), 0x4000);
}

TEST_F(DomeFirmwareTest, ImageNumberComesFromTheFileName)
{
    // The name starts after the last slash or backslash, its first character is skipped and the
    // rest is read as hex: Z53A gives 0x53A. Dots in a directory, as in fw.d, must not end the
    // name.
    const struct { const char* path; int number; } cases[] = {
        {"C:\\fw\\Z0530.img", 0x530},
        {"/home/user/fw/Z0532.img", 0x532},
        {"/home/user/fw.d\\Z53A.bin", 0x53A},
        {"Z0531.img", 0x531},
        {"/fw/Zx531.img", 0},            // no hex digit after the first character
        {"/fw/Z.img", 0},
        {"/fw/.img", 0},
        {"/fw.v2/Z0533", 0x533},          // no dot in the name: up to its end
        {"/fw/Z05g3.img", 0x5},           // read up to the first non-hex character
        {"/fw/Z0530.backup.img", 0x530},
        {"/fw/ZFFFFFFFFFFFF.img", 0x7FFFFFFF},  // too long for an int: the highest number
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDomeAdapter::GetImageNumber(c.path), c.number) << c.path;
}

TEST_F(DomeFirmwareTest, HardwareCodeSetsTheLowestImage)
{
    // The pairs bracket the limits: 0x31 refuses 0x530 but takes 0x531, so its lowest image is
    // 0x531, while 0x33 already takes 0x530.
    const struct { int hardware; const char* path; bool fits; } cases[] = {
        {0x0031, "C:\\fw\\Z0530.img", false},
        {0x0031, "C:\\fw\\Z0531.img", true},
        {0x0033, "C:\\fw\\Z0530.img", true},
        {0x0035, "/fw/Z0531.img", false},
        {0x0038, "/fw/Z0532.img", true},
        {0x0100, "/fw/Z0001.img", true},  // low byte 0: any image
        {0x0000, "/fw/Z0001.img", true},
        {0x0011, "/fw/Z0001.img", true},  // a code without a limit
    };
    for (const auto& c : cases) {
        dome.SetValue(0x20, 0x100, c.hardware);
        EXPECT_EQ(adapter.IsFirmwareForDevice(c.path), c.fits) << std::hex << c.hardware << " " << c.path;
    }

    // Code 0x31 would accept image 0x999, so the false below can only come from the refused read.
    dome.SetValue(0x20, 0x100, 0x0031);
    dome.Refuse(0x20, 0x100);
    EXPECT_FALSE(adapter.IsFirmwareForDevice("/fw/Z0999.img"));

    platform::WriteProfileInt("Init", "CheckFirmware", 0);
    // Drops the earlier reads, so the empty list proves that the disabled check asks the dome
    // nothing.
    pump->ClearSent();
    EXPECT_TRUE(adapter.IsFirmwareForDevice("/fw/Z0001.img"));
    EXPECT_TRUE(pump->Sent().empty());
    platform::WriteProfileInt("Init", "CheckFirmware", 1);
}

TEST_F(DomeFirmwareTest, PrepareUploadErasesWaitsAndSetsTheLoader)
{
    int statusPolls = 0;
    extra = [&statusPolls](int, const BYTE* b, int n, std::vector<BYTE>& reply) {
        const int reg = (b[0] << 8) | b[1];
        if (n >= 3 && reg == 0x180 && b[2] == 0x82) {
            // Busy twice, then ready.
            ++statusPolls;
            reply = {0x01, 0x80, 0x02, 0x00, BYTE(statusPolls < 3 ? 1 : 0)};
            return true;
        }
        // Returning true with an empty reply keeps the request from the dome and leaves it
        // unanswered; the erase, type 0x81, ends here too.
        return n >= 3 && reg >= 0x180 && reg <= 0x186;  // loader writes: no answer
    };
    EXPECT_EQ(adapter.GetBlockSize(), 32);
    platform::WriteProfileInt("Init", "FirmwareBlock", 64);
    EXPECT_EQ(adapter.GetBlockSize(), 64);

    ASSERT_TRUE(adapter.PrepareUpload(64, 4096, 7));
    const auto sent = pump->Sent();
    // One erase, three status polls and three loader writes make seven; the indexing below relies
    // on this count.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].bytes, bytes({0x01, 0x80, 0x81}));
    EXPECT_EQ(sent[4].bytes, bytes({0x01, 0x81, 0x02, 0x00, 0x00, 0x80, 0x00}));  // "FirmwareAddress" default
    EXPECT_EQ(sent[5].bytes, bytes({0x01, 0x82, 0x02, 0x00, 0x40}));
    // The count travels high byte first: 0x10, 0x00 is 4096.
    EXPECT_EQ(sent[6].bytes, bytes({0x01, 0x83, 0x02, 0x10, 0x00}));
    EXPECT_EQ(statusPolls, 3);

    // A loader that never gets ready.
    statusPolls = -1000;
    pump->ClearSent();
    // Counting from -1000, the first 1002 polls answer busy, so the adapter must give up before
    // the next one.
    EXPECT_FALSE(adapter.PrepareUpload(64, 4096, 0));
    platform::WriteProfileInt("Init", "FirmwareBlock", 32);
}

} // namespace
