// Tarn service packs: the package reader over a crafted folder (which image fits which
// sub-component, and how its version compares), and the upload of the selected sub-components
// through the session against the simulated boot loader, with a link cut and its resume.
#include "adapters/DeviceControl.h"
#include "device-link/Connection.h"
#include "adapters/FirmwareUploader.h"
#include "adapters/ServicePackQuestions.h"
#include "adapters/TarnAdapter.h"
#include "adapters/TarnServicePack.h"
#include "tests/support/TestServices.h"
#include "device-link/Crc8.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/BootLoaderDevice.h"
#include "tests/sim/TarnDevice.h"
#include "tests/support/DeviceSideRig.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using sim::Bytes;

struct ImageSpec
{
    int code = 0x0311;
    std::array<std::uint8_t, 4> version{1, 0, 0, 0};  // bytes 76 to 79
    std::vector<int> extraCodes;                       // offsets 80 to 95
    int headerSize = 128;
    int firstSector = 0;
    int lastSector = 0;
    int order = 0;
    DWORD loadAddress = 0x8000;
    bool goodChecksum = true;
};

Bytes MakeComponentImage(const ImageSpec& spec, const Bytes& payload)
{
    Bytes image(128, 0);
    std::memcpy(image.data(), "KORVO FIRMWARE", 14);
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(52 + i)] = std::uint8_t(spec.loadAddress >> (8 * i));
        image[std::size_t(60 + i)] = std::uint8_t(DWORD(spec.headerSize) >> (8 * i));
        image[std::size_t(76 + i)] = spec.version[std::size_t(i)];
    }
    image[69] = std::uint8_t(spec.order);
    image[70] = std::uint8_t(spec.firstSector);
    image[71] = std::uint8_t(spec.lastSector);
    image[74] = std::uint8_t(spec.code >> 8);
    image[75] = std::uint8_t(spec.code);
    for (std::size_t i = 0; i < spec.extraCodes.size() && i < 8; ++i) {
        image[80 + 2 * i] = std::uint8_t(spec.extraCodes[i] >> 8);
        image[81 + 2 * i] = std::uint8_t(spec.extraCodes[i]);
    }
    image.resize(std::size_t(spec.headerSize), 0);
    image.insert(image.end(), payload.begin(), payload.end());
    WORD sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i)
        if (i != 50 && i != 51)
            sum = WORD(sum + image[i]);
    if (!spec.goodChecksum)
        ++sum;
    image[50] = std::uint8_t(sum);
    image[51] = std::uint8_t(sum >> 8);
    return image;
}

Bytes Pattern(int size, int seed)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[std::size_t(i)] = std::uint8_t((i * 13 + seed) % 251);
    return bytes;
}

void SetSlot(TarnSubComponentTable& table, int slot, int code, const char* version, const char* name, int number)
{
    CTarnComponentState& s = table.States[slot];
    s.Code = code;
    std::snprintf(s.Version, sizeof s.Version, "%s", version);
    std::snprintf(s.Name, sizeof s.Name, "%s", name);
    s.Number = number;
    table.Count = std::max(table.Count, slot + 1);
}

TEST(TarnVersions, CompareAsNumbersFieldByField)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"100.00.00.00", "99.00.00.00", 1},
        {"1.2.3.4", "01.02.03.04", 0},
        {"02.100.00.00", "02.99.00.00", 1},
        {"02.09.00.05", "02.10.00.01", -1},
        {"00.00.00.00", "00.00.00.01", -1},
        {"", "00.00.00.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int order = CompareTarnVersions(c.a, c.b);
        EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.order);
    }
    EXPECT_TRUE(IsEmptyTarnVersion("00.00.00.00"));
    EXPECT_FALSE(IsEmptyTarnVersion("00.00.00.01"));
}

TEST(TarnComponentTable, SortsByOrderNumbersAsTheProcedureDoes)
{
    struct Case
    {
        std::vector<int> orders;
        std::vector<int> available;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{3, 0, 1}, {0, 0, 0}, {1, 0, 3}},
        {{0, 2, 1}, {0, 0, 0}, {1, 2, 0}},
        {{3, 1, 2}, {0, 0, 0}, {1, 2, 3}},
        {{1, 2}, {0, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        TarnSubComponentTable table;
        for (std::size_t i = 0; i < c.orders.size(); ++i) {
            SetSlot(table, int(i), 100 + int(i), "01.00.00.00", "x", int(i) + 1);
            table.Entries[i].Order = c.orders[i];
            table.Choices[i].Available = BYTE(c.available[i]);
        }
        table.Sort();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(table.Entries[i].Order, c.expected[i]) << i;
            // The three tables move together.
            EXPECT_EQ(table.States[i].Number - 1, int(std::find(c.orders.begin(), c.orders.end(), c.expected[i]) - c.orders.begin()));
        }
    }
}

class TarnPackageTest : public ::testing::Test
{
protected:
    TarnPackageTest() { platform::WriteProfileInt("Init", "CheckFirmware", 1); }

    CString Folder() const { return CString(dir.path().toUtf8().constData()) + "/"; }
    void Write(const Bytes& bytes, const char* name)
    {
        const CString path = Folder() + name;
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The stored settings (the firmware check) reach the adapter through its queue's services.
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    QTemporaryDir dir;
    TarnSubComponentTable table;
    CTarnAdapter adapter{&queue, nullptr};
};

TEST_F(TarnPackageTest, AFolderIsMatchedToTheSubComponentsWithItsVersionComparison)
{
    SetSlot(table, 0, 0x0311, "02.10.00.01", "System", 1);
    SetSlot(table, 1, 0x0500, "00.00.00.00", "Camera", 2);
    SetSlot(table, 2, 0x0888, "02.99.00.00", "IP-Panel", 3);
    SetSlot(table, 3, 0, "00.00.00.00", "Sub Component - 4", 4);  // its code could not be read
    SetSlot(table, 4, 0x0999, "01.02.03.04", "Lang. Table", 5);
    adapter.SetComponentTable(&table);

    const Bytes payload = Pattern(200, 1);
    ImageSpec older;
    older.version = {2, 9, 0, 5};
    older.extraCodes = {0x7777};  // the unused extra codes are 0
    Write(MakeComponentImage(older, payload), "system.Dez");
    ImageSpec camera;
    camera.code = 0x0500;
    camera.version = {1, 2, 3, 4};  // an .img carries them as 78, 79, 76, 77
    Write(MakeComponentImage(camera, payload), "camera.img");
    ImageSpec panel;
    panel.code = 0x1234;
    panel.extraCodes = {0, 0, 0, 0x0888};  // the fifth code, offsets 86-87
    panel.version = {2, 100, 0, 0};
    Write(MakeComponentImage(panel, payload), "panel.fw");
    ImageSpec language;
    language.code = 0x0999;
    language.version = {1, 2, 3, 4};
    Write(MakeComponentImage(language, payload), "LANG.DEZ");
    ImageSpec broken = language;
    broken.version = {9, 0, 0, 0};
    broken.goodChecksum = false;
    Write(MakeComponentImage(broken, payload), "zlang.dez");
    ImageSpec hollow = language;
    hollow.version = {9, 0, 0, 0};
    hollow.headerSize = 128 + 200;  // the header claims the whole file
    Write(MakeComponentImage(hollow, {}), "zz.dez");
    Write(Bytes(60, 0x20), "short.fw");
    Write(MakeComponentImage(language, payload), "notes.txt");

    EXPECT_TRUE(adapter.HasFirmwareFiles(Folder()));
    EXPECT_EQ(table.Choices[0].Result, TarnImageOlder);
    EXPECT_EQ(table.Choices[0].Selected, 0);
    EXPECT_STREQ(table.Entries[0].Version, "02.09.00.05");
    EXPECT_EQ(table.Choices[1].Result, TarnImageNewerNoVersion);
    EXPECT_EQ(table.Choices[1].Selected, 1);
    EXPECT_STREQ(table.Entries[1].Version, "03.04.01.02");
    EXPECT_EQ(table.Choices[2].Result, TarnImageNewer);
    EXPECT_STREQ(table.Entries[2].Version, "02.100.00.00");
    EXPECT_EQ(table.Entries[2].HeaderSize, 128);
    EXPECT_EQ(table.Entries[2].LoadAddress, 0x8000);
    // Code 0 fits nothing: no image is flashed into a sub-component that could not be read.
    EXPECT_EQ(table.Choices[3].Available, 0);
    // The broken and the hollow images, though newer, were skipped.
    EXPECT_EQ(table.Choices[4].Result, TarnSameVersion);
    EXPECT_EQ(table.Choices[4].Available, 1);
    EXPECT_EQ(table.Choices[4].Selected, 0);

    // Without the check a broken checksum is read like any other file.
    platform::WriteProfileInt("Init", "CheckFirmware", 0);
    EXPECT_TRUE(adapter.HasFirmwareFiles(Folder()));
    EXPECT_EQ(table.Choices[4].Result, TarnImageNewer);
    platform::WriteProfileInt("Init", "CheckFirmware", 1);

    QTemporaryDir empty;
    EXPECT_FALSE(adapter.HasFirmwareFiles(CString(empty.path().toUtf8().constData()) + "/"));
}

// ---- The upload through the session ---------------------------------------------------------------

class FakeDialogs : public IServicePackQuestions
{
public:
    bool ConfirmServicePack(const CString&, int) override { return true; }
    bool ChooseServicePackFolder(CString&) override { return false; }
    bool ChooseServicePackComponents() override { return true; }
};

class TarnServicePackUploadTest : public TarnPackageTest
{
protected:
    TarnServicePackUploadTest() : scope(clock)
    {
        platform::WriteProfileInt("Init", "FirmwareBlock", 32);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app, true));
        side->Queue().SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(side->Queue(), device);
        clock.Attach(pump.get());
        // Every wait of the uploads is for the loader (a cut link's reply limit above all).
        clock.MoveOnAtOnceWhenIdle(true);
        Session().SetOnlineDeviceType(3);
        Session().SetConnectionState(1);
    }
    ~TarnServicePackUploadTest() override
    {
        clock.Attach(nullptr);
        pump.reset();
        side->Queue().SetLinkProbe(nullptr);
        side.reset(); // the connection and its firmware flag go with it
    }

    CDeviceSession& Session() { return side->Session(); }
    CDeviceControl& Control() { return side->Control(); }
    TarnSubComponentTable& Table() { return Session().Image().m_tarnComponents; }
    int Bootloader() { return int(platform::GetProfileInt("Init", "Bootloader", -1)); }
    int FailureLines()
    {
        while (app.PumpPending()) {
        }
        int failed = 0;
        for (const CString& line : lines)
            failed += line.Find("Firmware upload failed!") >= 0 ? 1 : 0;
        return failed;
    }

    // Two sub-components read from the dome and matched with a folder of two newer images: the
    // main controller erased by sectors, the camera erased whole.
    void PreparePack()
    {
        SetSlot(Table(), 0, 0x0311, "01.00.00.00", "System", 1);
        SetSlot(Table(), 1, 0x0500, "01.00.00.00", "Camera", 2);
        ImageSpec system;
        system.version = {2, 0, 0, 0};
        system.firstSector = 2;
        system.lastSector = 4;
        Write(MakeComponentImage(system, systemPayload), "system.Dez");
        ImageSpec camera;
        camera.code = 0x0500;
        camera.version = {0, 0, 2, 0};  // 02.00.00.00 in the .img order
        camera.loadAddress = 0x20000;
        Write(MakeComponentImage(camera, cameraPayload), "camera.img");
        ASSERT_TRUE(Control().CheckServicePackFolder(Folder()));
        ASSERT_EQ(Table().Choices[0].Selected, 1);
        ASSERT_EQ(Table().Choices[1].Selected, 1);
    }

    const Bytes systemPayload = Pattern(300, 5);
    const Bytes cameraPayload = Pattern(250, 9);
    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    sim::BootLoaderDevice device;
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<sim::ResponderPump> pump;
    std::vector<CString> lines;
};

TEST_F(TarnServicePackUploadTest, EverySelectedSubComponentIsUploadedThroughItsOwnLoader)
{
    PreparePack();
    ASSERT_TRUE(Control().StartServicePackUpload(Folder(), 3));
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_EQ(CString(platform::GetProfileString("Init", "ServicePack", "")), Folder());
    EXPECT_TRUE(device.Snapshot().inLoader);

    ASSERT_TRUE(Session().UploadFirmware());
    const auto state = device.Snapshot();
    EXPECT_EQ(state.erasedSectors, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(state.eraseAll, 1);
    EXPECT_EQ(state.selectedComponent, 2);
    // The camera went last: the loader holds its payload, its CRC-8 and its load address.
    EXPECT_EQ(state.data, cameraPayload);
    EXPECT_EQ(state.checksum, ComputeCrc8(cameraPayload.data(), int(cameraPayload.size())));
    EXPECT_EQ(state.loadAddresses, (std::vector<DWORD>{0x8000, 0x20000}));
    EXPECT_EQ(state.blockSize, 32);
    EXPECT_EQ(state.blockCount, 8);  // 250 bytes in blocks of 32
    EXPECT_TRUE(state.leftLoader);
    EXPECT_EQ(Table().Choices[0].Uploaded, 1);
    EXPECT_EQ(Table().Choices[1].Uploaded, 1);
    EXPECT_EQ(Bootloader(), 0);
    EXPECT_FALSE(side->Connection().FirmwareTransferActive());
    EXPECT_FALSE(Control().GetFirmwareUploader()->IsArmed());
    EXPECT_EQ(Session().Image().m_bServicePackFinished, 1);
}

TEST_F(TarnServicePackUploadTest, ACutLeavesTheDomeInItsLoaderAndTheRestIsUploadedOnResume)
{
    PreparePack();
    ASSERT_TRUE(Control().StartServicePackUpload(Folder(), 3));
    device.CutAfterBlocks(12);  // inside the camera's image, after the system controller's 10
    EXPECT_FALSE(Session().UploadFirmware());
    EXPECT_EQ(Table().Choices[0].Uploaded, 1);
    EXPECT_EQ(Table().Choices[1].Uploaded, 0);
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_FALSE(device.Snapshot().leftLoader);
    EXPECT_TRUE(side->Connection().FirmwareTransferActive());
    EXPECT_GE(FailureLines(), 1);

    // The dome comes back on a link opened again (the link gives a silent device up, and its
    // reset forgets the replies still owed: nothing sent before comes back). The loader's checksum
    // register has no read that could settle its write while the cut requests still owed replies.
    device.Restore();
    side->Queue().FlushAll();
    ASSERT_TRUE(Control().StartServicePackUpload(Folder(), 3));
    ASSERT_TRUE(Session().UploadFirmware());
    EXPECT_EQ(device.Snapshot().data, cameraPayload);
    EXPECT_EQ(device.Snapshot().eraseAll, 2);
    EXPECT_EQ(device.Snapshot().erasedSectors.size(), 3u);  // the system controller was not sent again
    EXPECT_EQ(Bootloader(), 0);
}

TEST_F(TarnServicePackUploadTest, ABlockTheLinkDroppedStopsItsComponentBeforeItsChecksum)
{
    PreparePack();
    ASSERT_TRUE(Control().StartServicePackUpload(Folder(), 3));
    // The third block of the camera's image, after the system controller's ten.
    device.DropBlockOnTheWay(13, [this] { side->Connection().NoteUndelivered(1); });
    EXPECT_FALSE(Session().UploadFirmware());
    EXPECT_EQ(Table().Choices[0].Uploaded, 1);
    EXPECT_EQ(Table().Choices[1].Uploaded, 0);
    EXPECT_EQ(device.Snapshot().checksum, -1) << "the loader was asked to verify a short image";
    EXPECT_FALSE(device.Snapshot().leftLoader);
    EXPECT_GE(FailureLines(), 1);
    bool said = false;
    for (const CString& line : lines)
        said = said || line.Find("Part of the firmware image may not have reached the device") >= 0;
    EXPECT_TRUE(said);
}

TEST_F(TarnServicePackUploadTest, NothingSelectedOrNothingToResumeIsAFailure)
{
    PreparePack();
    Table().Choices[0].Selected = 0;
    Table().Choices[1].Selected = 0;
    ASSERT_TRUE(Control().StartServicePackUpload(Folder(), 3));
    EXPECT_FALSE(Session().UploadFirmware());
    EXPECT_EQ(Bootloader(), 1);
    EXPECT_FALSE(device.Snapshot().leftLoader);

    // A resume without a stored folder, or without the dialogs to ask, says so and sends nothing.
    const int requests = device.Snapshot().bootRequests;
    platform::WriteProfileInt("Init", "FirmwareType", 3);
    platform::WriteProfileString("Init", "ServicePack", "");
    FailureLines();
    lines.clear();
    EXPECT_FALSE(Control().ResumeFirmwareUpload());
    platform::WriteProfileString("Init", "ServicePack", Folder());
    EXPECT_FALSE(Control().ResumeFirmwareUpload());
    EXPECT_EQ(device.Snapshot().bootRequests, requests);
    EXPECT_EQ(FailureLines(), 2);

    // A confirmed choice is already on its way: no second flow.
    FakeDialogs dialogs;
    Control().SetServicePackQuestions(&dialogs);
    Session().SetFirmwareSelectionConfirmed(true);
    EXPECT_FALSE(Control().ResumeFirmwareUpload());
    EXPECT_EQ(device.Snapshot().bootRequests, requests);
    Control().SetServicePackQuestions(nullptr);
}

} // namespace

namespace {

TEST(TarnComponentTable, VersionPairsGiveUpgradeDowngradeOrNoChange)
{
    struct Case
    {
        const char* device;
        const char* image;
        int result;
        int selected;
    };
    const Case cases[] = {
        {"02.10.00.01", "02.09.00.05", TarnImageOlder, 0},          // "Downgrade"
        {"02.99.00.00", "02.100.00.00", TarnImageNewer, 1},         // "Upgrade"
        {"99.00.00.00", "100.00.00.00", TarnImageNewer, 1},
        {"00.00.00.00", "00.00.00.01", TarnImageNewerNoVersion, 1}, // "Upgrade", nothing on the device
        {"01.02.03.04", "1.2.3.4", TarnSameVersion, 0},             // "No Change"
        {"03.00.00.00", "03.00.00.00", TarnSameVersion, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " <- " + c.image);
        TarnSubComponentTable table;
        SetSlot(table, 0, 0x0311, c.device, "System", 1);
        CTarnSubComponentInfo entry;
        entry.Codes[0] = 0x0311;
        std::snprintf(entry.Version, sizeof entry.Version, "%s", c.image);
        ASSERT_TRUE(table.Match(entry));
        EXPECT_EQ(table.Choices[0].Result, c.result);
        EXPECT_EQ(table.Choices[0].Selected, c.selected);
        EXPECT_EQ(table.Choices[0].Available, 1);
    }
}

// The resume flow against the simulated dome at the queue: the user confirms the stored folder
// and keeps the proposed components; the dome is then sent into its boot loader with the
// uploader armed.
class TarnServicePackFlowTest : public TarnPackageTest
{
protected:
    TarnServicePackFlowTest() : scope(clock)
    {
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app));
        side->Queue().SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(side->Queue(), dome);
        clock.Attach(pump.get());
        side->Session().SetOnlineDeviceType(3);
        side->Session().SetConnectionState(1);
    }
    ~TarnServicePackFlowTest() override
    {
        clock.Attach(nullptr);
        pump.reset();
        side->Queue().SetLinkProbe(nullptr);
        side.reset(); // the connection and its firmware flag go with it
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    sim::TarnDevice dome;
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<sim::ResponderPump> pump;
    std::vector<CString> lines;
};

TEST_F(TarnServicePackFlowTest, AConfirmedFolderIsMatchedChosenAndArmed)
{
    sim::TarnDevice::SubComponent camera;
    camera.hardwareCode = 0x0500;
    camera.firmware = 0x01000000;
    camera.name = "Camera";
    dome.AddSubComponent(1, camera);
    ImageSpec spec;
    spec.code = 0x0500;
    spec.version = {2, 0, 0, 0};
    Write(MakeComponentImage(spec, Pattern(100, 2)), "camera.Dez");
    platform::WriteProfileInt("Init", "FirmwareType", 3);
    platform::WriteProfileString("Init", "ServicePack", Folder());
    platform::WriteProfileInt("Init", "Bootloader", 1);

    FakeDialogs dialogs;
    CDeviceControl& control = side->Control();
    control.SetServicePackQuestions(&dialogs);
    // The upload itself starts with the next boot-loader report of the armed uploader.
    EXPECT_FALSE(control.ResumeFirmwareUpload());
    control.SetServicePackQuestions(nullptr);

    const TarnSubComponentTable& table = side->Image().m_tarnComponents;
    ASSERT_EQ(table.Count, 1);
    EXPECT_EQ(table.Choices[0].Selected, 1);
    EXPECT_EQ(table.Choices[0].Result, TarnImageNewer);
    EXPECT_TRUE(control.GetFirmwareUploader()->IsArmed());
    // The choice is made and the dome sent into its loader: the flag that keeps a second flow
    // from starting meanwhile is cleared, so a later resume in this session is not refused.
    EXPECT_FALSE(side->Session().IsFirmwareSelectionConfirmed());
    EXPECT_TRUE(side->Connection().FirmwareTransferActive());
    auto recovered = [&] {
        while (app.PumpPending()) {
        }
        int n = 0;
        for (const CString& line : lines)
            n += line.Find("SubComponent Information Recovered Successfully") >= 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(recovered(), 1);

    // The upload failed (the uploader let go): the next boot-loader report resumes once more.
    control.EndServicePackUpload(false);
    control.SetServicePackQuestions(&dialogs);
    EXPECT_FALSE(control.ResumeFirmwareUpload());
    control.SetServicePackQuestions(nullptr);
    EXPECT_EQ(recovered(), 2);
    EXPECT_TRUE(control.GetFirmwareUploader()->IsArmed());
}

} // namespace

namespace {

TEST_F(TarnServicePackFlowTest, AFolderWithoutAFittingImageIsSaidAndNothingIsArmed)
{
    sim::TarnDevice::SubComponent camera;
    camera.hardwareCode = 0x0500;
    camera.name = "Camera";
    dome.AddSubComponent(1, camera);
    ImageSpec other;
    other.code = 0x0600;
    Write(MakeComponentImage(other, Pattern(100, 2)), "other.Dez");
    platform::WriteProfileInt("Init", "FirmwareType", 3);
    platform::WriteProfileString("Init", "ServicePack", Folder());

    FakeDialogs dialogs;
    side->Control().SetServicePackQuestions(&dialogs);
    EXPECT_FALSE(side->Control().ResumeFirmwareUpload());
    side->Control().SetServicePackQuestions(nullptr);
    EXPECT_FALSE(side->Control().GetFirmwareUploader()->IsArmed());
    while (app.PumpPending()) {
    }
    int said = 0;
    for (const CString& line : lines)
        said += line.Find("No valid or compatible Image Files found in selected Service Pack.") >= 0 ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// An image erased whole waits 30 s before the loader is asked when the sub-component's hardware
// code is 0x05xx, else only as long as the serial link needs.
TEST_F(TarnServicePackUploadTest, AWholeEraseOfA05xxComponentWaitsThirtySeconds)
{
    PreparePack();
    CTarnAdapter& tarn = *Session().GetTarnAdapter();
    const DWORD start = GetTickCount();
    ASSERT_TRUE(tarn.PrepareUpload(32, 8, 1));
    EXPECT_GE(GetTickCount() - start, CTarnAdapter::kEraseWaitLongMs);
    EXPECT_EQ(device.Snapshot().loadAddresses.back(), 0x20000u);
}

} // namespace
