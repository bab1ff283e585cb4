// Firmware image checks of the fixed-camera adapter on crafted image files.
#include "FixedCameraDevice.h"
#include "QueuePump.h"

#include "adapters/CameraAdapter.h"
#include "adapters/CameraFirmwareImage.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <cstring>
#include <memory>

namespace {

// A well-formed image: header text, header size 100, type, version, payload, checksum.
std::vector<BYTE> makeImage(WORD type, int major, int minor, std::size_t size = 300)
{
    std::vector<BYTE> img(size, 0);
    std::memcpy(img.data(), "KORVO FIRMWARE", 14);
    // Low byte of the header size; byte 61 is the high byte and stays 0. The type at 74 is stored
    // the other way round, high byte first.
    img[60] = 100;
    img[74] = BYTE(type >> 8);
    img[75] = BYTE(type);
    img[78] = BYTE(major);
    img[79] = BYTE(minor);
    for (std::size_t i = 100; i < size; ++i)
        img[i] = BYTE(i * 7);
    // A 16-bit sum that wraps around and leaves out its own two bytes, 50 and 51. It has to come
    // after the other fields are filled in, or it would not match them.
    WORD sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (i != 50 && i != 51)
            sum = WORD(sum + img[i]);
    img[50] = BYTE(sum);
    img[51] = BYTE(sum >> 8);
    return img;
}

// Writes crafted images to a temporary folder and lets the adapter check them, with the simulated
// device answering the questions about its type and version.
class CameraFirmwareTest : public ::testing::Test
{
protected:
    CameraFirmwareTest() : scope(clock)
    {
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<CQueuePump>(queue, [this](int g, const BYTE* b, int n, std::vector<BYTE>& r) {
            return device.Handle(g, b, n, r);
        });
        // Set anew for every test, because one of them switches the checks off in the profile.
        platform::WriteProfileInt("Init", "CheckFirmware", 1);
    }
    ~CameraFirmwareTest() override { pump.reset(); }

    // Opening with "wb" truncates, so a test may write the same name twice. The returned path is
    // valid as long as dir exists, since QTemporaryDir removes its folder when destroyed.
    CString write(const char* name, const std::vector<BYTE>& bytes)
    {
        const QString path = dir.filePath(name);
        std::FILE* f = std::fopen(path.toUtf8().constData(), "wb");
        if (!bytes.empty()) // an empty vector's data() may be null, which fwrite must not get
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return CString(path.toUtf8().constData());
    }

    testsupport::CTestServices app;
    platform::TestClock clock;
    platform::ScopedClock scope;
    CMessageQueue queue{app.Services()};
    CFixedCameraDevice device;
    std::unique_ptr<CQueuePump> pump;
    CCameraAdapter adapter{&queue};
    QTemporaryDir dir;
};

TEST_F(CameraFirmwareTest, EachBadImageIsRefusedWithItsOwnReason)
{
    using camerafw::ImageCheck;
    std::vector<BYTE> badSum = makeImage(0x0912, 9, 1);
    // Flips one payload bit, which changes the sum by 1 while the stored checksum stays as it was.
    badSum[200] ^= 0x01;
    std::vector<BYTE> notFirmware = makeImage(0x0912, 9, 1);
    // This also upsets the checksum, yet NotFirmware is expected: the header text takes precedence
    // over the sum.
    notFirmware[0] = 'C';
    std::vector<BYTE> headerBeyondEnd = makeImage(0x0912, 9, 1);
    // The sum is off here too, but the impossible header size must be reported first.
    headerBeyondEnd[61] = 0x10;  // header size 4196 in a 300-byte file
    const std::vector<BYTE> good = makeImage(0x0912, 9, 1);
    // 70 bytes end before the type field at offset 74.
    const std::vector<BYTE> truncated(good.begin(), good.begin() + 70);

    struct Case { const char* file; std::vector<BYTE> bytes; ImageCheck expected; bool valid; };
    const Case cases[] = {
        {"good.img", good, ImageCheck::Ok, true},
        {"sum.img", badSum, ImageCheck::BadChecksum, false},
        {"magic.img", notFirmware, ImageCheck::NotFirmware, false},
        {"short.img", truncated, ImageCheck::Truncated, false},
        {"header.img", headerBeyondEnd, ImageCheck::Truncated, false},
        {"empty.img", {}, ImageCheck::Truncated, false},
    };
    // Gathers the texts of all six cases; the three truncated ones share one, which leaves four.
    std::set<std::string> reasons;
    for (const Case& c : cases) {
        const CString path = write(c.file, c.bytes);
        EXPECT_EQ(camerafw::CheckImage(c.bytes), c.expected) << c.file;
        EXPECT_EQ(adapter.IsValidFirmwareFile(path), c.valid) << c.file;
        reasons.insert(camerafw::ImageCheckText(c.expected).str());
    }
    EXPECT_EQ(reasons.size(), 4u);  // ok, checksum, not firmware, truncated: four different texts
    EXPECT_FALSE(adapter.IsValidFirmwareFile(CString(dir.filePath("missing.img").toUtf8().constData())));
    // No case above yields WrongType, so its text is compared separately.
    EXPECT_NE(camerafw::ImageCheckText(ImageCheck::WrongType), camerafw::ImageCheckText(ImageCheck::BadChecksum));
}

TEST_F(CameraFirmwareTest, TypeAtOffset74MustFitTheDevice)
{
    const CString fits = write("fits.img", makeImage(0x0912, 9, 1));
    const CString wrong = write("wrong.img", makeImage(0x0A12, 9, 1));
    // 0x0955 shares the high byte 0x09 with the device's 0x0912. That is enough for the model
    // check, while the type check wants both bytes equal.
    const CString sameModel = write("model.img", makeImage(0x0955, 9, 1));
    EXPECT_TRUE(adapter.MatchesFirmwareType(fits));
    EXPECT_FALSE(adapter.MatchesFirmwareType(wrong));
    EXPECT_FALSE(adapter.MatchesFirmwareType(sameModel));
    EXPECT_TRUE(adapter.MatchesFirmwareModel(sameModel));
    EXPECT_FALSE(adapter.MatchesFirmwareModel(wrong));

    // From the boot loader the loader's type register (0x0913 here) counts.
    adapter.SetBootloaderMode(true);
    // The image that fitted before is now refused, because the type it is compared with has
    // changed to 0x0913.
    EXPECT_FALSE(adapter.MatchesFirmwareType(fits));
    EXPECT_TRUE(adapter.MatchesFirmwareType(write("loader.img", makeImage(0x0913, 9, 1))));
}

TEST_F(CameraFirmwareTest, VersionsCompareAsNumbers)
{
    // The device runs 9.00 (register 0x110 = 0x0900).
    EXPECT_TRUE(adapter.CheckFirmwareVersion(write("v10.img", makeImage(0x0912, 10, 0))));
    // The same version as the device's is accepted; 8.99 below is older and refused.
    EXPECT_TRUE(adapter.CheckFirmwareVersion(write("v900.img", makeImage(0x0912, 9, 0))));
    EXPECT_FALSE(adapter.CheckFirmwareVersion(write("v899.img", makeImage(0x0912, 8, 99))));
    // Minor 5 is below minor 10 as a number, although the text "9.5" would sort after "9.10".
    EXPECT_LT(camerafw::CompareVersions(9, 5, 9, 10), 0);
}

TEST_F(CameraFirmwareTest, ChecksOffAcceptEverythingWithoutTheDevice)
{
    platform::WriteProfileInt("Init", "CheckFirmware", 0);
    const CString garbage = write("garbage.img", {1, 2, 3});
    // Starts an empty log, so the final check can show that none of these calls asked the device
    // anything.
    pump->ClearSent();
    EXPECT_TRUE(adapter.IsValidFirmwareFile(garbage));
    EXPECT_TRUE(adapter.MatchesFirmwareType(garbage));
    EXPECT_TRUE(adapter.CheckFirmwareVersion(garbage));
    // With checks off even a well-formed image reports header size 0; the same image gives 100
    // once they are on again.
    EXPECT_EQ(adapter.GetImageHeaderSize(write("good.img", makeImage(0x0912, 9, 1))), 0);
    EXPECT_TRUE(pump->Sent().empty());

    platform::WriteProfileInt("Init", "CheckFirmware", 1);
    EXPECT_EQ(adapter.GetImageHeaderSize(write("good.img", makeImage(0x0912, 9, 1))), 100);
}

} // namespace
