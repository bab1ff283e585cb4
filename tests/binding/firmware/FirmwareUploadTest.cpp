// The firmware upload through the device side against the simulated boot loader at the message
// queue: the block-wise and page-wise transfers, a link cut mid-upload and its resume on the next
// run, and the images that are refused before the device is touched.
#include "adapters/CameraAdapter.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "tests/support/TestServices.h"
#include "device-link/Crc8.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/sim/BootLoaderDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/FirmwareImage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

using sim::Bytes;

constexpr int kHeaderSize = 128;

// A camera image: magic text, header size, firmware type; the checksum made to fit unless told.
Bytes MakeImage(const Bytes& payload, int headerSize = kHeaderSize, bool goodChecksum = true)
{
    Bytes image(static_cast<std::size_t>(kHeaderSize), 0);
    std::memcpy(image.data(), "KORVO FIRMWARE", 14);
    for (int i = 0; i < 4; ++i)
        image[60 + i] = std::uint8_t(DWORD(headerSize) >> (8 * i));
    image[74] = 0x08;
    image[75] = 0x10;
    image.insert(image.end(), payload.begin(), payload.end());
    WORD sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i)
        if (i != 50 && i != 51)
            sum = WORD(sum + image[i]);
    if (!goodChecksum)
        ++sum;
    image[50] = std::uint8_t(sum);
    image[51] = std::uint8_t(sum >> 8);
    return image;
}

Bytes Pattern(int size, int seed = 1)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[i] = std::uint8_t((i * 7 + seed) % 251);
    return bytes;
}

class FirmwareUploadTest : public ::testing::Test
{
protected:
    FirmwareUploadTest() : scope(clock)
    {
        platform::WriteProfileInt("Init", "CheckFirmware", 1);
        platform::WriteProfileInt("Init", "FirmwareBlock", 21);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        BuildSide();
    }
    ~FirmwareUploadTest() override { DropSide(); }

    // A program run: the device side with its worker, the device attached to its queue.
    void BuildSide()
    {
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app, true));
        side->Queue().SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(side->Queue(), device);
        clock.Attach(pump.get());
        // Every wait of the uploads is for the loader (a cut link's reply limit above all).
        clock.MoveOnAtOnceWhenIdle(true);
    }
    void DropSide()
    {
        clock.Attach(nullptr);
        pump.reset();
        if (side)
            side->Queue().SetLinkProbe(nullptr);
        side.reset(); // the connection and its firmware flag go with it
    }

    CString Write(const Bytes& bytes, const char* name = "image.img")
    {
        const CString path = CString(dir.path().toUtf8().constData()) + "/" + name;
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
        return path;
    }

    // The status lines posted to the application thread since the last call.
    std::vector<CString> StatusLines()
    {
        std::vector<CString> lines;
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_APP_STATUS_TEXT && msg.lParam)
                lines.push_back(*reinterpret_cast<CString*>(msg.lParam));
            app.DispatchThreadMessage(msg);
        }
        return lines;
    }
    static bool Holds(const std::vector<CString>& lines, const char* text)
    {
        for (const CString& line : lines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }
    // The device's boot-loader report at the next run: the resume opens the stored image and sends
    // the device into its loader again, which restarts it, and asks for the connection to be
    // renewed; the device's report after the reconnection starts the transfer.
    void ReportBootLoaderTwiceAcrossTheResume()
    {
        Session().OnBootloaderReport(true);
        ASSERT_TRUE(Control().GetFirmwareUploader()->IsArmed()) << "the resume did not open the stored image";
        Session().OnBootloaderReport(true);
    }
    // Waits for the worker's firmware operation the boot-loader report started.
    void WaitForWorker()
    {
        ASSERT_TRUE(side->Worker());
        // Each wait ends on its condition, a minute at most.
        for (int i = 0; i < 6000 && Bootloader() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < 6000 && side->Worker()->IsBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(side->Worker()->IsBusy()) << "the worker's firmware operation did not end";
    }

    CDeviceSession& Session() { return side->Session(); }
    CDeviceControl& Control() { return side->Control(); }
    int Bootloader() { return int(platform::GetProfileInt("Init", "Bootloader", -1)); }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    QTemporaryDir dir;
    sim::BootLoaderDevice device;
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<sim::ResponderPump> pump;
};

TEST_F(FirmwareUploadTest, BlocksConcatenateToThePayloadAndTheChecksumEndsTheUpload)
{
    const Bytes payload = Pattern(1000);
    const CString path = Write(MakeImage(payload));
    Session().SetOnlineDeviceType(2);
    ASSERT_TRUE(Control().StartFirmwareUpload(path, 2));
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_EQ(CString(platform::GetProfileString("Init", "FirmwareImage", "")), path);
    EXPECT_TRUE(device.Snapshot().inLoader);
    EXPECT_EQ(Control().GetFirmwareUploader()->GetBlockCount(), 48);  // 47 x 21 + 13

    ASSERT_TRUE(Session().UploadFirmware());
    const auto state = device.Snapshot();
    EXPECT_EQ(state.data, payload);
    EXPECT_EQ(state.blockSize, 21);
    EXPECT_EQ(state.blockCount, 48);
    EXPECT_EQ(state.checksum, ComputeCrc8(payload.data(), int(payload.size())));
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_FALSE(side->Connection().FirmwareTransferActive());
}

TEST_F(FirmwareUploadTest, ABlockTheLinkDroppedStopsTheUploadBeforeTheLoaderVerifiesOrIsLeft)
{
    const Bytes payload = Pattern(600, 5);
    Session().SetOnlineDeviceType(2);
    ASSERT_TRUE(Control().StartFirmwareUpload(Write(MakeImage(payload)), 2));
    StatusLines();
    device.DropBlockOnTheWay(10, [this] { side->Connection().NoteUndelivered(1); });
    EXPECT_FALSE(Session().UploadFirmware());
    const std::vector<CString> lines = StatusLines();
    EXPECT_TRUE(Holds(lines, "Part of the firmware image may not have reached the device"));
    EXPECT_TRUE(Holds(lines, "Firmware upload failed!"));
    EXPECT_FALSE(Holds(lines, "Firmware is successfully uploaded!"));
    const auto state = device.Snapshot();
    EXPECT_EQ(state.checksum, -1) << "the loader was asked to verify a short image";
    EXPECT_FALSE(state.leftLoader);
    // Only the blocks already in flight when the drop became known follow it.
    EXPECT_LE(device.BlocksReached(), 10 + CMessageQueue::kThrottlePending) << "the upload went on after the drop was known";
    EXPECT_EQ(Bootloader(), 1) << "the upload stays pending";
}

TEST_F(FirmwareUploadTest, TheChecksumOfAbcIs0x78)
{
    const Bytes abc = {'a', 'b', 'c'};
    // 93 header bytes and three payload bytes: the smallest image there is.
    Bytes image = MakeImage(abc, 93);
    image.erase(image.begin() + 93, image.begin() + kHeaderSize);
    testsupport::SealFirmwareChecksum(image);
    Session().SetOnlineDeviceType(2);
    ASSERT_TRUE(Control().StartFirmwareUpload(Write(image), 2));
    ASSERT_TRUE(Session().UploadFirmware());
    EXPECT_EQ(device.Snapshot().checksum, 0x78);
}

TEST_F(FirmwareUploadTest, ACutLinkFailsTheUploadAndTheNextRunResumesIt)
{
    const Bytes payload = Pattern(600, 3);
    const CString path = Write(MakeImage(payload));
    Session().SetOnlineDeviceType(2);
    ASSERT_TRUE(Control().StartFirmwareUpload(path, 2));
    device.CutAfterBlocks(10);
    EXPECT_FALSE(Session().UploadFirmware());
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_TRUE(device.Snapshot().inLoader);  // the loader was not left
    EXPECT_FALSE(device.Snapshot().leftLoader);

    // The next run: the program asks to restart the upload and the user says yes; the device
    // then reports itself from its boot loader (before and after the resume's restart).
    DropSide();
    device.Restore();
    BuildSide();
    ASSERT_EQ(Bootloader(), 1);
    side->Connection().SetFirmwareTransferActive(true);
    Session().SetOnlineDeviceType(2);
    ReportBootLoaderTwiceAcrossTheResume();
    for (int i = 0; i < 500 && Bootloader() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(side->Worker());
    for (int i = 0; i < 500 && side->Worker()->IsBusy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Bootloader(), 0);
    const auto state = device.Snapshot();
    EXPECT_EQ(state.data, payload);
    EXPECT_TRUE(state.leftLoader);
}

TEST_F(FirmwareUploadTest, ALinkCutDuringTheFinishFailsWithItsLineAndTheNextRunResumes)
{
    const Bytes payload = Pattern(300, 4);
    const CString path = Write(MakeImage(payload));
    Session().SetOnlineDeviceType(2);
    ASSERT_TRUE(Control().StartFirmwareUpload(path, 2));
    StatusLines();
    device.CutAtFinish();
    EXPECT_FALSE(Session().UploadFirmware());
    EXPECT_EQ(device.Snapshot().data, payload) << "every block went";
    EXPECT_FALSE(device.Snapshot().leftLoader);
    EXPECT_EQ(Bootloader(), 1);
    std::vector<CString> lines = StatusLines();
    EXPECT_TRUE(Holds(lines, "Firmware upload failed!"));
    EXPECT_FALSE(Holds(lines, "Firmware is successfully uploaded!"));

    DropSide();
    device.Restore();
    BuildSide();
    side->Connection().SetFirmwareTransferActive(true);
    Session().SetOnlineDeviceType(2);
    ReportBootLoaderTwiceAcrossTheResume();
    WaitForWorker();
    EXPECT_EQ(Bootloader(), 0);
    const auto state = device.Snapshot();
    EXPECT_EQ(state.data, payload);
    EXPECT_EQ(state.checksum, ComputeCrc8(payload.data(), int(payload.size())));
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(state.refusedBlocks, 0);
    lines = StatusLines();
    EXPECT_TRUE(Holds(lines, "Firmware is successfully uploaded!"));
    EXPECT_FALSE(Holds(lines, "Firmware upload failed!"));
}

TEST_F(FirmwareUploadTest, AnUnusualInterruptedFirmwareCodeResumesWithTheStoredImage)
{
    // A camera left in its loader reports a code that is neither 0 nor a paged camera's: the
    // upload resumes block-wise with the image the profile holds.
    const Bytes payload = Pattern(400, 6);
    const CString path = Write(MakeImage(payload));
    platform::WriteProfileInt("Init", "Bootloader", 1);
    platform::WriteProfileInt("Init", "FirmwareType", 9);
    platform::WriteProfileString("Init", "FirmwareImage", path);
    device.SetInterruptedCode(0x123);
    side->Connection().SetFirmwareTransferActive(true);
    Session().SetOnlineDeviceType(9);
    Session().SetBootloaderMode(true);
    ReportBootLoaderTwiceAcrossTheResume();
    WaitForWorker();
    EXPECT_EQ(Bootloader(), 0);
    const auto state = device.Snapshot();
    EXPECT_EQ(state.data, payload);
    EXPECT_TRUE(state.leftLoader);
    EXPECT_TRUE(Holds(StatusLines(), "Firmware is successfully uploaded!"));
}

TEST_F(FirmwareUploadTest, WithTheChecksOffTheWholeFileIsUploaded)
{
    // "CheckFirmware" = 0: the adapters check nothing and count no header, so the whole file,
    // whatever it holds, is the payload.
    platform::WriteProfileInt("Init", "CheckFirmware", 0);
    const Bytes file = Pattern(500, 8);
    for (int type : {2, 4}) {
        SCOPED_TRACE(type);
        device.Restore();
        Session().SetOnlineDeviceType(type);
        ASSERT_TRUE(Control().StartFirmwareUpload(Write(file, "raw.bin"), type));
        EXPECT_EQ(Control().GetFirmwareUploader()->GetHeaderSize(), 0);
        ASSERT_TRUE(Session().UploadFirmware());
        const auto state = device.Snapshot();
        EXPECT_EQ(state.data, file);
        EXPECT_EQ(state.checksum, ComputeCrc8(file.data(), int(file.size())));
        EXPECT_TRUE(state.leftLoader);
        EXPECT_EQ(Bootloader(), 0);
    }
    // An empty file still has nothing to send.
    EXPECT_FALSE(Control().StartFirmwareUpload(Write(Bytes{}, "empty.bin"), 2));
}

TEST_F(FirmwareUploadTest, AResumeWithoutAStoredImageLeavesTheUploadPending)
{
    platform::WriteProfileInt("Init", "Bootloader", 1);
    platform::WriteProfileInt("Init", "FirmwareType", 2);
    platform::WriteProfileString("Init", "FirmwareImage", "");
    EXPECT_FALSE(Control().ResumeFirmwareUpload());
    platform::WriteProfileString("Init", "FirmwareImage", Write(Bytes(40, 1), "short.img"));
    EXPECT_FALSE(Control().ResumeFirmwareUpload());
    EXPECT_EQ(device.Snapshot().bootRequests, 0);
    EXPECT_EQ(Bootloader(), 1);
}

TEST_F(FirmwareUploadTest, PagesOfErasedFlashAreSkippedAndTheLoadAddressFollows)
{
    platform::WriteProfileInt("Init", "FirmwareAddress", 0x10000);
    Bytes payload = Pattern(256, 5);
    payload.insert(payload.end(), 256, 0xFF);          // page 1: erased flash
    const Bytes page2 = Pattern(256, 9);
    payload.insert(payload.end(), page2.begin(), page2.end());
    payload.push_back(0x11);                           // page 3: two bytes, the rest counts as 0
    payload.push_back(0x22);
    Session().SetOnlineDeviceType(9);
    ASSERT_TRUE(Control().StartFirmwareUpload(Write(MakeImage(payload)), 9));
    ASSERT_TRUE(Session().UploadFirmware());

    const auto state = device.Snapshot();
    ASSERT_EQ(state.pages.size(), 2u);
    EXPECT_EQ(state.pages[0].first, 0x10000u);
    EXPECT_EQ(state.pages[0].second, Bytes(payload.begin(), payload.begin() + 256));
    EXPECT_EQ(state.pages[1].first, 0x10000u + 512);
    Bytes expected = page2;
    expected.push_back(0x11);
    expected.push_back(0x22);
    expected.insert(expected.end(), 254, 0x00);
    EXPECT_EQ(state.pages[1].second, expected);
    EXPECT_EQ(state.loadAddresses.back(), 0x10000u + 512);
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(Bootloader(), 0);
}

TEST_F(FirmwareUploadTest, BadImagesAreRefusedBeforeTheDeviceIsTouched)
{
    struct Case
    {
        const char* what;
        Bytes image;
    };
    Bytes truncated = MakeImage(Pattern(300));
    truncated.resize(60);
    Bytes headerTooLarge = MakeImage(Pattern(300), kHeaderSize + 300);
    Bytes headerTooSmall = MakeImage(Pattern(300), 40);
    Bytes notFirmware = Pattern(500);
    const Case cases[] = {
        {"truncated", truncated},
        {"header covers the whole file", headerTooLarge},
        {"header too small", headerTooSmall},
        {"broken checksum", MakeImage(Pattern(300), kHeaderSize, false)},
        {"not a firmware image", notFirmware},
    };
    Session().SetOnlineDeviceType(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Control().StartFirmwareUpload(Write(c.image, "bad.img"), 2));
        const auto state = device.Snapshot();
        EXPECT_EQ(state.bootRequests, 0);
        EXPECT_EQ(state.eraseAll, 0);
        EXPECT_EQ(Bootloader(), 0);
        EXPECT_FALSE(Control().GetFirmwareUploader()->IsArmed());
    }
    // Without an armed image the transfer sends nothing.
    EXPECT_FALSE(Control().TransferFirmware());
    EXPECT_EQ(device.Snapshot().eraseAll, 0);
}

// A FIFO chosen as the image (by mistake, or planted): every family's checks and the upload start
// refuse it at once, with the checks on and off, instead of waiting in the open for a writer that
// never comes; the device is not touched.
TEST_F(FirmwareUploadTest, AFifoChosenAsTheImageIsRefusedAtOnce)
{
    testsupport::FifoGuard fifo((dir.path() + "/pipe.img").toStdString());
    ASSERT_TRUE(fifo.Made());
    const CString path(fifo.Path().c_str());
    for (int checks : {1, 0}) {
        platform::WriteProfileInt("Init", "CheckFirmware", checks);
        for (int type : {1, 2, 3, 4, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", checks " << checks);
            Session().SetOnlineDeviceType(type);
            bool started = true;
            EXPECT_TRUE(fifo.ReturnsByItself([&] {
                Control().IsValidFirmwareFile(path, type);
                Control().IsFirmwareForDevice(path, type);
                Control().MatchesFirmwareType(path, type);
                started = Control().StartFirmwareUpload(path, type);
            })) << "waited on the FIFO";
            EXPECT_FALSE(started);
            EXPECT_FALSE(Control().GetFirmwareUploader()->IsArmed());
            EXPECT_EQ(device.Snapshot().bootRequests, 0);
            EXPECT_EQ(Bootloader(), 0);
        }
    }
}

TEST_F(FirmwareUploadTest, TheProfileBlockSizeIsClampedToWhatOneMessageCarries)
{
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {21, 21}, {45, 45}, {46, 45}, {1000, 45}};
    CFirmwareUploader uploader;
    for (const auto& c : cases) {
        platform::WriteProfileInt("Init", "FirmwareBlock", c[0]);
        uploader.SetAdapter(Session().GetCameraAdapter());
        EXPECT_EQ(uploader.GetBlockSize(), c[1]) << c[0];
    }
}

// The test loader must fail an upload that a real one would: otherwise a transfer that sends
// blocks out of order or never writes its checksum would still pass.
TEST(TestBootLoader, RefusesWhatARealLoaderWould)
{
    sim::BootLoaderDevice loader;
    Bytes reply;
    auto send = [&](Bytes request) { return loader.Handle(0x20, request.data(), int(request.size()), reply); };
    const Bytes block = {0x01, 0x80, 0x02, 1, 2, 3, 4};
    const Bytes statusOfVerify = {0x01, 0x86, 0x82};
    auto verified = [&] { return send(statusOfVerify) && reply.size() >= 5 && reply[3] == 0 && reply[4] == 0; };

    send(block);  // outside the loader
    EXPECT_EQ(loader.Snapshot().refusedBlocks, 1);
    send({0x01, 0x85, 0x02, 0x00, 0x01});  // into the loader
    send(block);  // before the erase
    EXPECT_EQ(loader.Snapshot().refusedBlocks, 2);
    send({0x01, 0x80, 0x81});              // erase all
    send({0x01, 0x82, 0x02, 0x00, 0x03});  // block size 3
    send({0x01, 0x83, 0x02, 0x00, 0x01});  // one block
    send(block);  // longer than the block size
    EXPECT_EQ(loader.Snapshot().refusedBlocks, 3);
    send({0x01, 0x80, 0x02, 7, 8, 9});
    send({0x01, 0x80, 0x02, 7, 8, 9});     // beyond the block count
    EXPECT_EQ(loader.Snapshot().refusedBlocks, 4);
    EXPECT_EQ(loader.Snapshot().data, (Bytes{7, 8, 9}));
    EXPECT_FALSE(verified()) << "no checksum written";
    const BYTE crc = ComputeCrc8(loader.Snapshot().data.data(), 3);
    send({0x01, 0x86, 0x02, 0x00, BYTE(crc + 1)});
    EXPECT_FALSE(verified()) << "a wrong checksum";
    send({0x01, 0x86, 0x02, 0x00, crc});
    EXPECT_TRUE(verified());
}

} // namespace
