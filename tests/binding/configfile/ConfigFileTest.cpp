// The configuration and migration files: headers, every family's block, versions, damaged files.
#include "binding/calyx/CalyxTransfers.h"
#include "binding/calyx/CalyxFileBlock.h"
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraFileBlock.h"
#include "binding/tarn/TarnBinding.h"
#include "binding/tarn/TarnFileBlock.h"
#include "binding/zephra/DomeBinding.h"
#include "binding/zephra/DomeFileBlock.h"
#include "tests/support/TestServices.h"
#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "tests/support/OfflineImageHost.h"
#include "tests/support/TarnVersion1File.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

using FakeImageHost = testsupport::OfflineImageHost;

// Stands in for the program around the file object. A test sets online to play a connected or a
// missing device and reads in messages the ids of the messages shown.
class FakeFileHost : public CConfigFile::Host
{
public:
    bool IsOnline() override { return online; }
    void ShowMessage(UINT id) override { messages.push_back(id); }

    bool online = true;
    std::vector<UINT> messages;
};

// Clears the whole field before copying at most N - 1 characters. The text always ends in a zero,
// a longer one is cut, and the bytes behind it are known, which the byte comparisons of whole
// images and files need.
template <std::size_t N>
void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// Looks no further than the field itself, so a text that lost its zero comes back N characters
// long and does not run into the next field.
template <std::size_t N>
std::string textOf(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The text fields of a family's block (the test's own list).
std::vector<std::pair<char*, std::size_t>> textFields(int type, CONFIG_SETTINGS_AREA& area)
{
    std::vector<std::pair<char*, std::size_t>> fields;
    // The entries point into the caller's area and hold only while it lives.
    auto add = [&](char* p, std::size_t n) { fields.emplace_back(p, n); };
    // Dome, Camera, CalyxFamily and Tarn are views of the same bytes, so the type alone decides
    // which view counts. A type that none of the branches names is taken as a Tarn one, here and
    // in blockSize; the two must agree.
    if (type == 1) {
        for (auto& t : area.Dome.SceneTitle) add(t, sizeof t);
        for (auto& t : area.Dome.SectorTitle) add(t, sizeof t);
    } else if (CConfigImage::IsFixedCameraType(type)) {
        for (auto& m : area.Camera.Mode) {
            add(m.ModeId, sizeof m.ModeId);
            for (auto& t : m.OSDAlarmText) add(t, sizeof t);
        }
        add(area.Camera.CameraId, sizeof area.Camera.CameraId);
        add(area.Camera.CameraIdQuarn, sizeof area.Camera.CameraIdQuarn);
    } else if (type == 4) {
        add(area.CalyxFamily.Calyx.CameraId, sizeof area.CalyxFamily.Calyx.CameraId);
    } else if (type == 8) {
        add(area.CalyxFamily.Plexa.Head.CameraId, sizeof area.CalyxFamily.Plexa.Head.CameraId);
        for (auto& m : area.CalyxFamily.Plexa.Mode) {
            add(m.ModeName, sizeof m.ModeName);
            add(m.OSDAlarmText, sizeof m.OSDAlarmText);
        }
        add(area.CalyxFamily.Plexa.Common.CameraId, sizeof area.CalyxFamily.Plexa.Common.CameraId);
    } else {
        for (auto& t : area.Tarn.SceneTitle) add(t, sizeof t);
        for (auto& t : area.Tarn.SectorTitle) add(t, sizeof t);
        add(area.Tarn.CustomLanguageName, sizeof area.Tarn.CustomLanguageName);
    }
    return fields;
}

// The part of the area that belongs to the type. fillBlock fills this much, and the byte tests
// compare up to here and, past it, expect zeros.
std::size_t blockSize(int type)
{
    // The dome's read flags after the live status are no file's business.
    if (type == 1) return offsetof(DOME_SETTINGS_STRUCT, ScenesRead);
    if (CConfigImage::IsFixedCameraType(type)) return sizeof(CAMERA_SETTINGS_STRUCT);
    if (type == 4) return sizeof(CALYX_SETTINGS_STRUCT);
    if (type == 8) return sizeof(PLEXA_SETTINGS_STRUCT);
    return sizeof(TARN_SETTINGS_STRUCT);
}

// Fills a block with values from the seed: every byte random, the texts random printable ASCII
// of a random length, the custom tour count within its slots.
void fillBlock(CONFIG_SETTINGS_AREA& area, int type, unsigned seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same block everywhere, and
    // the golden files rely on that. The order of the draws counts too: another field in
    // textFields or another block size changes the bytes drawn after it.
    std::mt19937 rng(seed);
    std::memset(&area, 0, sizeof area);
    for (std::size_t i = 0; i < blockSize(type); ++i)
        area.Raw[i] = static_cast<unsigned char>(rng());
    for (auto [field, size] : textFields(type, area)) {
        // At most size - 2, so there is room for the zero: a 17-byte title gets 0 to 15
        // characters. They run from '!' (33) to '~' (33 + 93 = 126). The bytes behind the zero are
        // random, so a writer that copies them into the file is noticed.
        const std::size_t length = rng() % (size - 1);
        for (std::size_t i = 0; i < size; ++i)
            field[i] = i < length ? char(' ' + 1 + rng() % 94) : (i == length ? '\0' : char(rng()));
    }
    // A count drawn from all 32 bits would mostly lie outside the slots, and the reader refuses
    // such a file. The remainder keeps it from 0 to the number of slots, both included.
    if (CConfigImage::IsTarnType(type))
        area.Tarn.CustomTourCount = std::int32_t(rng() % (tarn::kCustomTourSlots + 1));
}

// The name is also the file name of the family's golden files. The model is needed beside the type
// because one type can have several layouts: type 3 stands here for a dome and for a fixed camera.
struct Family
{
    const char* name;
    int type;
    const char* model;
};

// Several tests pick rows by position (1, 4, 5, 11, 12, 13, 16 and 17), so a new family belongs at
// the end. A new row also needs a golden file of its name.
const Family kFamilies[] = {
    {"zephra", 1, "KRM0720"},
    {"first_series", 2, "KRM0435"},
    {"krm0465", 2, "KRM0465"},
    {"trav", 5, "KPX-2D10"},
    {"platform", 9, "KRM0495"},
    {"platform_alt", 10, "KRM0620"},
    {"rux", 9, "RUX-5085"},
    {"rux_khs5085", 9, "KHS-5085"},
    {"rux_kjn9095", 9, "KJN-9095"},
    {"calyx", 4, "KRM147X"},
    {"plexa", 8, "ORVIN_DN"},
    {"tarn_dome", 3, "Tn_26DN"},
    {"tarn_lumo", 13, "Tn_Lumo"},
    {"holm_z41", 17, "Holm_Z41_36X_E"},
    {"fenn", 22, "Fenn_600_36X_E"},
    {"holm_z17", 23, "Holm_Z17_36X_E_320"},
    {"holm_z41_tessel", 27, "Holm_Z41_TESSEL"},
    {"tarn_fixed", 3, "Tn_500_FIXED_DN"},
};

// A file that cannot be opened gives the same empty result as an empty file. Where that would hide
// a missing golden file, the caller checks for it first.
Bytes readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// The ASSERT leaves only this helper, not the test that called it. After a failed open the test is
// marked as failed and runs on.
void writeFile(const QString& path, const Bytes& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
}

// The file blocks of every family, registered as the bindings do; the images of the tests read them.
const CDeviceRegistry& fileBlocks()
{
    // Built on the first call and kept to the end of the program. The images are given its
    // address, so it has to outlive each of them.
    static const CDeviceRegistry registry = [] {
        CDeviceRegistry r;
        RegisterZephraFileBlock(r);
        RegisterFixedCameraFileBlock(r);
        RegisterCalyxFileBlock(r);
        RegisterTarnFileBlocks(r);
        return r;
    }();
    return registry;
}

// Holds one image and one file object working on it. Tests save with one pair and load with the
// next after restart(), so what they find was carried by the file and not left over in memory.
class ConfigFileTest : public ::testing::Test
{
protected:

    void SetUp() override
    {
        // The image comes first, as the file object is built on it. Both get the fake hosts, and
        // the status sink collects the lines that pump() hands on.
        image = std::make_unique<CConfigImage>(nullptr, app.Services(), &fileBlocks());
        image->SetHost(&imageHost);
        file = std::make_unique<CConfigFile>(*image, &fileHost);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
    }

    CString path(const char* name) const { return CString(dir.filePath(name)); }

    // Hands the posted status lines to the sink.
    void pump()
    {
        MSG msg;
        // Status lines are posted, not delivered at once, so lines stays empty until a test has
        // pumped. PM_REMOVE takes each message off the queue, which ends the loop.
        while (PeekMessage(&msg, PM_REMOVE))
            app.DispatchThreadMessage(msg);
    }

    void setOffline(int type, const char* model, unsigned seed)
    {
        // Fixed header texts and a block from the seed: the same arguments give the same image
        // after each restart. The header tests look for exactly these texts in the file.
        CONFIG_FILE_HEADER& h = image->Offline().Header;
        h.DeviceType = type;
        h.VideoStandard = 1;
        setText(h.Model, model);
        setText(h.Serial, "SN-0042");
        setText(h.Firmware, "3.14");
        setText(h.MacAddress, "00:11:22:33:44:55");
        fillBlock(image->Offline().Settings, type, seed);
    }

    void setOnline(int type, const char* model)
    {
        // Sets the identity only; the online settings stay as they are and a test fills them
        // itself. VideoStandard is 0 here and 1 in setOffline, so a saved header shows which of
        // the two it was taken from.
        ONLINE_IDENTITY& id = image->Online().Identity;
        id.DeviceType = type;
        id.VideoStandard = 0;
        id.ConnectionState = 1;
        setText(id.Model, model);
        setText(id.Serial, "SN-7");
        setText(id.Firmware, "5.0");
        setText(id.MacAddress, "AA:BB");
    }

    // A fresh image and file object, as another run of the program would have.
    void restart()
    {
        // The hosts, the folder and the collected lines outlive a restart. A test that depends on
        // host.online, the messages or the modified flag sets them again itself.
        image = std::make_unique<CConfigImage>(nullptr, app.Services(), &fileBlocks());
        image->SetHost(&imageHost);
        file = std::make_unique<CConfigFile>(*image, &fileHost);
    }

    testsupport::CTestServices app;
    FakeImageHost imageHost;
    FakeFileHost fileHost;
    std::unique_ptr<CConfigImage> image;
    // Declared after the image it works on, so it is destroyed first.
    std::unique_ptr<CConfigFile> file;
    QTemporaryDir dir;
    std::vector<CString> lines;
};

// The bytes of the block alone, without the 428 of the file header. It calls the registered writer
// directly, so it depends on nothing but the area and the layout it is given.
Bytes encode(const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& layout)
{
    CConfigFileWriter out;
    fileBlocks().BlockFor(layout.deviceType)->write(out, area, layout);
    return out.Data();
}

// For every family: the bytes of the block that the file carries come back as they were, and
// every other byte comes back zero. Which bytes the file carries is found by changing each byte
// of the block alone and watching whether the file changes, so the test does not restate the
// field lists.
TEST_F(ConfigFileTest, EveryFamilyKeepsEveryByteItsFileCarriesAndNothingElse)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        auto source = std::make_unique<CONFIG_SETTINGS_AREA>();
        fillBlock(*source, family.type, 7);
        // The model goes in with the type, since the writer may choose between the layouts of one
        // type by it.
        ConfigFileLayout layout;
        layout.deviceType = family.type;
        layout.model = family.model;
        const Bytes base = encode(*source, layout);

        const std::size_t size = blockSize(family.type);
        std::vector<bool> carried(size);
        auto probe = std::make_unique<CONFIG_SETTINGS_AREA>(*source);
        // Flips the lowest bit of one byte, encodes the block again and flips it back, so one byte
        // at a time differs from source. A printable character cannot turn into a zero this way,
        // so a text does not get shorter by it.
        for (std::size_t i = 0; i < size; ++i) {
            probe->Raw[i] ^= 0x01;
            carried[i] = encode(*probe, layout) != base;
            probe->Raw[i] ^= 0x01;
        }

        auto loaded = std::make_unique<CONFIG_SETTINGS_AREA>();
        // Whatever the reader does not set stays zero, and that is the value expected for the
        // bytes the file does not carry.
        std::memset(loaded.get(), 0, sizeof *loaded);
        // Some layouts are told apart by the length of the whole file, so the header's size is
        // added although only the block is read here.
        layout.fileLength = kConfigFileHeaderSize + base.size();
        CConfigFileReader in(base.data(), base.size());
        ASSERT_TRUE(fileBlocks().BlockFor(family.type)->read(in, *loaded, layout)) << in.Error().c_str();
        // The reader must use up exactly what the writer wrote. A field missing from one of the
        // two would leave bytes over, or run out of them.
        EXPECT_EQ(in.Remaining(), 0u);
        int wrong = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char expected = carried[i] ? source->Raw[i] : 0;
            // Prints the first five differences only. The counter moves on a difference alone,
            // because the && is not evaluated further for an equal byte.
            if (loaded->Raw[i] != expected && ++wrong <= 5)
                ADD_FAILURE() << "byte " << i << " of the block: " << int(loaded->Raw[i]) << ", expected "
                              << int(expected);
        }
        for (std::size_t i = size; i < sizeof *loaded; ++i)
            ASSERT_EQ(loaded->Raw[i], 0) << "the reader wrote past the block at " << i;
    }
}

TEST_F(ConfigFileTest, SaveAndLoadRoundTripEveryFamilyThroughFiles)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        restart();
        setOffline(family.type, family.model, 11);
        ASSERT_TRUE(file->Save(path("a.qv"), false)) << file->LastError().c_str();
        const Bytes first = readFile(dir.filePath("a.qv"));

        // The new image starts empty, so the values checked below, and the second file, can only
        // come from the first file.
        restart();
        ASSERT_TRUE(file->Load(path("a.qv"))) << file->LastError().c_str();
        EXPECT_EQ(image->Offline().Header.DeviceType, family.type);
        EXPECT_EQ(textOf(image->Offline().Header.Model), family.model);
        EXPECT_EQ(textOf(image->Offline().Header.MacAddress), "00:11:22:33:44:55");
        // Saving what was loaded compares the whole file at once: a field that is written but not
        // read back, or read into the wrong place, changes the second file.
        ASSERT_TRUE(file->Save(path("b.qv"), false));
        EXPECT_EQ(readFile(dir.filePath("b.qv")), first) << "a loaded file saves to the same bytes";
    }
}

// The files the program writes, byte for byte. VIMCO_UPDATE_GOLDEN=1 rewrites them (only after a
// deliberate change of the layout).
TEST_F(ConfigFileTest, FilesMatchTheGoldenFiles)
{
    const QString golden = VIMCO_CONFIGFILE_GOLDEN_DIR;
    const bool update = qEnvironmentVariableIsSet("VIMCO_UPDATE_GOLDEN");
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        restart();
        // The seed 3 is part of the golden files. The test that loads them builds its expected
        // block from the same seed, so a change here needs one there and new files.
        setOffline(family.type, family.model, 3);
        const QString name = QString(family.name) + ".qv";
        ASSERT_TRUE(file->Save(CString(dir.filePath(name)), false));
        const Bytes written = readFile(dir.filePath(name));
        if (update)
            writeFile(golden + "/" + name, written);
        // After an update this compares the file with what was just written, so such a run proves
        // only that the writing worked.
        EXPECT_EQ(written, readFile(golden + "/" + name));
    }
    // The migration files of a dome, the Tessel dome and the fixed camera, from the online
    // settings and three tour records of one repeated byte each (0xA0, 0xA1, 0xA2).
    for (const Family& family : {kFamilies[11], kFamilies[16], kFamilies[17]}) {
        SCOPED_TRACE(family.name);
        restart();
        setOnline(family.type, family.model);
        fillBlock(image->Online().Settings, family.type, 5);
        for (int i = 0; i < 3; ++i) {
            BYTE* record = new BYTE[kTourRecordSize];
            std::memset(record, 0xA0 + i, kTourRecordSize);
            // The list takes the raw pointer, and the test does not free the record afterwards.
            image->BlobListA().push_back(record);
        }
        const QString name = QString(family.name) + ".qvm";
        ASSERT_TRUE(file->SaveMigration(CString(dir.filePath(name)), true));
        const Bytes written = readFile(dir.filePath(name));
        if (update)
            writeFile(golden + "/" + name, written);
        EXPECT_EQ(written, readFile(golden + "/" + name));
    }
}

TEST_F(ConfigFileTest, HeaderLayoutAndBlockSizes)
{
    setOffline(4, "KRM147X", 1);
    ASSERT_TRUE(file->Save(path("calyx.qv"), false));
    const Bytes calyx = readFile(dir.filePath("calyx.qv"));
    // The 428 bytes of the header and then the Calyx block of 318. Reading at the fixed offsets
    // below is sound only after this check, hence the ASSERT.
    ASSERT_EQ(calyx.size(), 428u + 318u);
    const QString header = QString(VIMCO_CONFIGFILE_GOLDEN_DIR) + "/header.bin";
    if (qEnvironmentVariableIsSet("VIMCO_UPDATE_GOLDEN"))
        writeFile(header, Bytes(calyx.begin(), calyx.begin() + 428));
    EXPECT_EQ(Bytes(calyx.begin(), calyx.begin() + 428), readFile(QString(VIMCO_CONFIGFILE_GOLDEN_DIR) + "/header.bin"));
    // The fields where other programs look for them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(calyx.data())), "Pellow Vimco Configuration File Version 2.00");
    // The number is stored with its low byte first, so for a small type the first byte is enough.
    // The same goes for the video standard at 104.
    EXPECT_EQ(calyx[100], 4);
    EXPECT_EQ(calyx[104], 1);
    // The texts start 100 bytes apart (108, 208, 308, 408), and the last one has the 20 bytes up
    // to 428. Each is read up to its zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&calyx[108])), "KRM147X");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&calyx[208])), "SN-0042");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&calyx[308])), "3.14");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&calyx[408])), "00:11:22:33:44:55");

    restart();
    setOffline(1, "KRM0720", 1);
    ASSERT_TRUE(file->Save(path("dome.qv"), false));
    EXPECT_EQ(readFile(dir.filePath("dome.qv")).size(), 428u + 2663u);
}

// Texts are the same Windows-1252 bytes in the image and in the file: accented letters keep
// every byte, and a text exactly as long as its field leaves room only for its zero.
TEST_F(ConfigFileTest, TextsAreTheSameWindows1252BytesInTheImageAndTheFile)
{
    // The last literal is split because a hex escape takes as many hex digits as follow: written
    // in one piece, the final e would become part of the escape and the string would not be the
    // intended one.
    const std::string cafe = "Caf\xE9 Cr\xE8me Br\xFBl\xE9" "e";  // "Café Crème Brûlée", 17 bytes
    const std::string e16(16, '\xC9');                                 // 16 "É", the whole title
    setOffline(4, "KRM147X", 1);
    setText(image->Offline().Settings.CalyxFamily.Calyx.CameraId, cafe.c_str());
    // The header's texts go by the same rule as those of the block. The value 0x80 is a letter's
    // place in neither ASCII nor Latin-1, so a conversion through either would show.
    setText(image->Offline().Header.Serial, "N\xB0 5 \x80");  // "N° 5 €"
    ASSERT_TRUE(file->Save(path("t.qv"), false));
    const Bytes bytes = readFile(dir.filePath("t.qv"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[208])), "N\xB0 5 \x80");
    // CameraId follows the 34 words of the first row, the 29 of the second and OSDFeedback.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[428 + 4 * 64])), cafe);
    restart();
    ASSERT_TRUE(file->Load(path("t.qv")));
    EXPECT_EQ(textOf(image->Offline().Settings.CalyxFamily.Calyx.CameraId), cafe);
    EXPECT_EQ(textOf(image->Offline().Header.Serial), "N\xB0 5 \x80");

    restart();
    setOffline(1, "KRM0720", 1);
    // A title field has 17 bytes, so these 16 leave just the one for the zero. A reader or writer
    // that cut one character too early would lose the last letter.
    setText(image->Offline().Settings.Dome.SceneTitle[98], e16.c_str());
    setText(image->Offline().Settings.Dome.SectorTitle[0], "\xC6r\xF8");  // "Ærø"
    ASSERT_TRUE(file->Save(path("d.qv"), false));
    restart();
    ASSERT_TRUE(file->Load(path("d.qv")));
    EXPECT_EQ(textOf(image->Offline().Settings.Dome.SceneTitle[98]), e16);
    EXPECT_EQ(textOf(image->Offline().Settings.Dome.SectorTitle[0]), "\xC6r\xF8");
}

// A file whose text fills its field without a zero (a damaged or foreign file) loads bounded: the
// text keeps all but its last byte, and every field after it reads as before.
TEST_F(ConfigFileTest, ATextWithoutItsZeroIsBoundedToItsField)
{
    setOffline(1, "KRM0720", 4);
    image->Offline().Settings.Dome.SceneTitle[0][0] = 'A';
    // Remembered as a witness: it lies behind the titles, so it would change if the reader took
    // too many or too few bytes for the damaged one.
    const std::int32_t inTour = image->Offline().Settings.Dome.SceneInTour[0];
    ASSERT_TRUE(file->Save(path("z.qv"), false));
    Bytes bytes = readFile(dir.filePath("z.qv"));
    // The first scene title is 17 bytes at the start of the titles; fill it whole.
    const std::size_t titles = 428 + 4 * (12 + 4 + 19);
    // The titles begin at 428 + 4 x 35 = 568. Bytes 568 to 584 are overwritten, the place of the
    // zero included, while the file keeps its length.
    std::memset(&bytes[titles], 'Q', 17);
    writeFile(dir.filePath("z.qv"), bytes);
    restart();
    ASSERT_TRUE(file->Load(path("z.qv")));
    // Of the 17 letters in the file 16 are left, as the last byte of the field becomes the zero.
    EXPECT_EQ(textOf(image->Offline().Settings.Dome.SceneTitle[0]), std::string(16, 'Q'));
    EXPECT_EQ(image->Offline().Settings.Dome.SceneInTour[0], inTour);
}

Bytes savedFile(ConfigFileTest& t, CConfigFile& f, const CString& p)
{
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. If the save fails,
    // the bytes returned are those of whatever lies at the path.
    EXPECT_TRUE(f.Save(p, false));
    return readFile(p.ToQString());
}

TEST_F(ConfigFileTest, VersionIsTheNumberAtOffset40)
{
    const unsigned char v1[] = "Pellow Vimco Configuration File Version 1.00";
    const unsigned char v35[] = "Pellow Vimco Configuration File Version 3.50";
    const unsigned char vx[] = "Pellow Vimco Configuration File Version x.00";
    const unsigned char v10[] = "Pellow Vimco Configuration File Version 10.0";
    // The text before the number is 40 characters long. Digits are read up to the point: "3.50"
    // gives 3, "10.0" gives 10, and a letter in their place gives 0, which a load refuses.
    EXPECT_EQ(CConfigFile::VersionOf(v1, sizeof v1), 1);
    EXPECT_EQ(CConfigFile::VersionOf(v35, sizeof v35), 3);
    EXPECT_EQ(CConfigFile::VersionOf(vx, sizeof vx), 0);
    EXPECT_EQ(CConfigFile::VersionOf(v10, sizeof v10), 10);

    // "3.5" reads the current layout; "x.0" is refused and changes nothing.
    setOffline(3, "Tn_26DN", 4);
    Bytes bytes = savedFile(*this, *file, path("v.qv"));
    // Byte 40 is the digit before the point and 42 the first one after it, so "2.00" becomes
    // "3.50". The rest of the file stays as it was saved.
    bytes[40] = '3';
    bytes[42] = '5';
    writeFile(dir.filePath("v35.qv"), bytes);
    restart();
    ASSERT_TRUE(file->Load(path("v35.qv")));
    // The file saved again equals the one from before the change, so the version written is the
    // program's own and not the one that was loaded.
    EXPECT_EQ(readFile(dir.filePath("v.qv")), savedFile(*this, *file, path("again.qv")));

    bytes[40] = 'x';
    writeFile(dir.filePath("vx.qv"), bytes);
    const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(image->Offline());
    // A successful load clears this flag. Setting it beforehand shows that a refused one leaves it
    // alone, just like the image compared above.
    imageHost.offlineModified = true;
    EXPECT_FALSE(file->Load(path("vx.qv")));
    EXPECT_FALSE(file->LastError().IsEmpty());
    EXPECT_EQ(std::memcmp(before.get(), &image->Offline(), sizeof *before), 0);
    EXPECT_TRUE(imageHost.offlineModified);
}

// Version-1 Tarn files, built from their rows (tests/support/TarnVersion1File.h).
Bytes tarnVersion1(TarnVersion1Layout layout, const std::vector<std::int32_t>& tourSlots = {})
{
    return testsupport::TarnVersion1File(layout, tourSlots);
}

TEST_F(ConfigFileTest, Version1TarnFilesSelectTheirLayoutByLength)
{
    struct Row
    {
        TarnVersion1Layout layout;
        std::size_t length;
    };
    // The lengths count the whole file, header included, and grow by 16, 4 and 37 bytes from one
    // layout to the next. That is what TarnVersion1LayoutFor goes by.
    for (const Row& row : {Row{TarnVersion1Layout::A, 3547}, Row{TarnVersion1Layout::B, 3563},
                           Row{TarnVersion1Layout::C, 3567}, Row{TarnVersion1Layout::D, 3604}}) {
        SCOPED_TRACE(int(row.layout));
        const Bytes bytes = tarnVersion1(row.layout);
        ASSERT_EQ(bytes.size(), row.length);
        EXPECT_EQ(TarnVersion1LayoutFor(bytes.size()), row.layout);
        writeFile(dir.filePath("v1.qv"), bytes);
        restart();
        ASSERT_TRUE(file->Load(path("v1.qv"))) << file->LastError().c_str();
        const TARN_SETTINGS_STRUCT& b = image->Offline().Settings.Tarn;
        EXPECT_EQ(b.WhiteBalance, 1);
        EXPECT_EQ(b.LineLockDelay, 0);
        // The comparison relies on the enumerators standing in the order A, B, C, D. A setting
        // that the older layouts do not have is left at 0 by the load.
        EXPECT_EQ(b.ShutterMode, row.layout >= TarnVersion1Layout::C ? 1 : 0);
        EXPECT_EQ(textOf(b.SceneTitle[0]), "SCENE 0");
        EXPECT_EQ(textOf(b.SceneTitle[98]), "SCENE 98");
        EXPECT_EQ(textOf(b.SectorTitle[15]), "SECTOR 15");
        // Layout D alone brings the language name. AudioVarrel is there from B on and
        // SeekroTimeoutPeriod in D, so together these checks tell the four layouts apart.
        EXPECT_EQ(textOf(b.CustomLanguageName), row.layout == TarnVersion1Layout::D ? "CUSTOM" : "");
        EXPECT_EQ(b.CustomTourCount, 0);
        EXPECT_EQ(b.AudioVarrel != 0, row.layout != TarnVersion1Layout::A);
        EXPECT_EQ(b.SeekroTimeoutPeriod != 0, row.layout == TarnVersion1Layout::D);
        EXPECT_EQ(b.NoiseReductionLevel, 0);  // not in version 1
        // A Tarn model's register groups are recorded with its configuration.
        EXPECT_TRUE(image->IsServerListed(0x60, false));
        EXPECT_TRUE(image->IsServerListed(0xA0, false));
    }
    // With custom-tour slots the lengths move on by 4 bytes a slot: each layout still loads
    // whole, also where its length is another layout's without slots (1B with one slot is as
    // long as 1C). (A file that another layout reads whole too is read in its own layout or
    // refused: tests/binding/tarn/TarnVersion1FilesTest.cpp.)
    for (TarnVersion1Layout layout :
         {TarnVersion1Layout::A, TarnVersion1Layout::B, TarnVersion1Layout::C, TarnVersion1Layout::D}) {
        // One slot turns the 3563 bytes of B into 3567, the length of C. Two different single
        // slots and a longer list are tried on each layout.
        for (const std::vector<std::int32_t>& tourSlots : {std::vector<std::int32_t>{7}, std::vector<std::int32_t>{1},
                                                      std::vector<std::int32_t>{5, 9, 12, 40}}) {
            SCOPED_TRACE(testing::Message() << int(layout) << " slots " << tourSlots.size() << " first " << tourSlots[0]);
            writeFile(dir.filePath("v1t.qv"), tarnVersion1(layout, tourSlots));
            restart();
            ASSERT_TRUE(file->Load(path("v1t.qv"))) << file->LastError().c_str();
            const TARN_SETTINGS_STRUCT& b = image->Offline().Settings.Tarn;
            EXPECT_EQ(b.CustomTourCount, int(tourSlots.size()));
            EXPECT_EQ(std::vector<std::int32_t>(b.CustomTourSlot, b.CustomTourSlot + tourSlots.size()), tourSlots);
            // Shows which layout was really used: a B file with one slot is as long as a C file,
            // but its ShutterMode must come out as 0.
            EXPECT_EQ(b.ShutterMode, layout >= TarnVersion1Layout::C ? 1 : 0);
            EXPECT_EQ(textOf(b.SectorTitle[15]), "SECTOR 15");
            EXPECT_EQ(b.AudioVarrel != 0, layout != TarnVersion1Layout::A);
        }
    }
    // Between the lengths of 1C and 1D no layout fits: the file is refused, not read as zeros.
    Bytes bytes = tarnVersion1(TarnVersion1Layout::B);
    // One byte makes 3563 into 3564. That is 17 more than A and 1 more than B, and as neither is a
    // multiple of 4, no number of tour slots explains it.
    bytes.push_back(0);
    writeFile(dir.filePath("v1x.qv"), bytes);
    EXPECT_EQ(TarnVersion1LayoutFor(3564), TarnVersion1Layout::None);
    EXPECT_FALSE(file->Load(path("v1x.qv")));
}

// What every family's layouts hold of the settings its uploads send: a load names as gaps (never
// selected, never uploaded) the settings whose fields the file did not carry, and only those.
TEST_F(ConfigFileTest, ALoadNamesAsGapsTheSettingsItsLayoutLacks)
{
    namespace cs = CameraSelect;
    // The flags of the given settings for each mode from first to last, both included. Two flags
    // over modes 1 to 6 make twelve entries.
    auto perMode = [](std::initializer_list<int> flags, int first, int last) {
        std::vector<int> out;
        for (int mode = first; mode <= last; ++mode)
            for (int flag : flags)
                out.push_back(cs::ModeFlag(mode, flag));
        return out;
    };
    // Neighbouring masks lie four flags apart: masks(base, 7, 14) starts at base + 28 and ends at
    // base + 56.
    auto masks = [](int base, int first, int last) {
        std::vector<int> out;
        for (int mask = first; mask <= last; ++mask)
            out.push_back(base + 4 * mask);
        return out;
    };
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    // The dome settings of the current layout's last row, which no version-1 file has.
    const std::vector<int> lastRow = {TarnFlag::RGain, TarnFlag::BGain, TarnFlag::Wiper, TarnFlag::Illuminator,
                                      TarnFlag::IRFocusCorrection, TarnFlag::IlluminatorSetup,
                                      TarnFlag::MultiAlarmIOSupprt, TarnFlag::ThermalImage, TarnFlag::Brightness,
                                      TarnFlag::HolmContrast, TarnFlag::SpotMeterDisplay, TarnFlag::DisplayTestPattern,
                                      TarnFlag::ThermalAddress, TarnFlag::SecondaryVideoChannel, TarnFlag::AGCType,
                                      TarnFlag::NoiseReductionMode, TarnFlag::NoiseReductionLevel};
    // These three lists hold what each layout added to the one before it. An older file lacks the
    // lists of all later layouts, so the gaps of 1B are lastRow, version1D and version1C joined.
    const std::vector<int> version1D = {TarnFlag::WideDynamicRange, TarnFlag::SeekroSensitivity,
                                        TarnFlag::SeekroTimeout, TarnFlag::SeekroTimeoutPeriod,
                                        TarnFlag::CustomLanguage, TarnFlag::CustomLanguageName};
    const std::vector<int> version1C = {TarnFlag::ShutterMode};
    const std::vector<int> version1B = {TarnFlag::PreComp, TarnFlag::CropVideo, TarnFlag::FreezeFrame,
                                        TarnFlag::AudioVarrel};
    // A choice of the settings found in all the version-1 layouts. Entries such as + 98, + 15 and
    // + 11 pick high elements, so a range that is marked too short is noticed.
    const std::vector<int> everyDomeRow = {TarnFlag::WhiteBalance, TarnFlag::Sharpness, TarnFlag::Shutter,
                                           TarnFlag::BackLightComp, TarnFlag::AutoSlowShutterMin, TarnFlag::AutoFocus,
                                           TarnFlag::CameraHeight, TarnFlag::Orientation, TarnFlag::SceneTitle,
                                           TarnFlag::SceneTitle + 98, TarnFlag::SectorTitle + 15,
                                           TarnFlag::SectorBlanking, TarnFlag::CustomTour, TarnFlag::CustomTourPeriod,
                                           TarnFlag::InputAlarmType + 11, TarnFlag::AlarmRuleOutputPeriod + 11,
                                           TarnFlag::Password, TarnFlag::BaudRate};
    // The gaps must be reported as missing from the file, the held ones must not. The lists need
    // not name all settings of a family; with both empty, only the check for no gaps at all is
    // left.
    struct Case
    {
        const char* file;
        Bytes bytes;
        std::vector<int> gaps;
        std::vector<int> held;
    };
    const QString golden = VIMCO_CONFIGFILE_GOLDEN_DIR;
    auto goldenFile = [&](const char* name) { return readFile(golden + "/" + name + ".qv"); };
    // The version-1 rows are built in memory and the others come from the golden files, so a
    // layout is judged by files that really have it.
    const Case cases[] = {
        {"tarn_fixed", goldenFile("tarn_fixed"),
         {TarnFlag::WideDynamicRange, TarnFlag::SeekroSensitivity, TarnFlag::MotionDetection},
         {TarnFlag::WhiteBalance, TarnFlag::Sharpness, TarnFlag::Shutter, TarnFlag::ShutterMode, TarnFlag::ALCLevel,
          TarnFlag::CameraNightModeThreshold, TarnFlag::DynamicRange, TarnFlag::CameraHeight, TarnFlag::CropVideo,
          TarnFlag::AudioVarrel, TarnFlag::InputAlarmType, TarnFlag::AlarmRuleOutputPeriod, TarnFlag::BaudRate}},
        {"tarn_dome", goldenFile("tarn_dome"), {},
         join({everyDomeRow, lastRow, version1D, version1C, version1B})},
        {"tarn version 1D", tarnVersion1(TarnVersion1Layout::D), lastRow,
         join({everyDomeRow, version1D, version1C, version1B})},
        {"tarn version 1C", tarnVersion1(TarnVersion1Layout::C), join({lastRow, version1D}),
         join({everyDomeRow, version1C, version1B})},
        {"tarn version 1B", tarnVersion1(TarnVersion1Layout::B), join({lastRow, version1D, version1C}),
         join({everyDomeRow, version1B})},
        {"tarn version 1A", tarnVersion1(TarnVersion1Layout::A), join({lastRow, version1D, version1C, version1B}),
         everyDomeRow},
        // The platform layout keeps neither a mode's BLC level nor its window.
        {"platform", goldenFile("platform"), perMode({cs::BLCLevel, cs::BLCArea}, 1, 6),
         join({perMode({cs::ModeId, cs::ALCLevel, cs::WDRBLCMode, cs::QMXR, cs::VMDSensitivity, cs::VMDArea,
                        cs::IlluminatorIntensity},
                       1, 6),
               {cs::CameraIdQuarn, cs::CameraIdPositionQuarn, cs::ButtonsModeQuarn, cs::OSDFeedbackQuarn,
                cs::Language, cs::AlarmOutContact, cs::PrivacyZonePatterns},
               masks(cs::PrivacyMask, 0, 3), masks(cs::PrivacyMaskOutline, 0, 3)})},
        // The Rux layout's privacy runs start at mask 7: the outlines and patterns of masks 0 to 6
        // are not in it.
        {"rux", goldenFile("rux"),
         join({masks(cs::PrivacyMaskOutline, 0, 6), masks(cs::PrivacyZonePatternsArea, 0, 6)}),
         join({perMode({cs::ALCLevel, cs::DayNightSwitchDelay, cs::NoiseReduction3D, cs::ZoomStabilization,
                        cs::DigitalRate, cs::VMDArea + 3},
                       1, 6),
               masks(cs::PrivacyMaskOutline, 7, 14), masks(cs::PrivacyZonePatternsArea, 7, 14),
               masks(cs::PrivacyMask, 0, 14), {cs::PrivacyMosaic, cs::CombiFlip, cs::CameraIdQuarn}})},
        // The first series' mode records have none of the day/night extras of the later models.
        {"first_series", goldenFile("first_series"),
         perMode({cs::Illuminator, cs::IlluminatorIntensity, cs::DayNightSwitchLevelPhoto}, 1, 3),
         join({perMode({cs::ALCLevel, cs::Lunex, cs::BLCLevel, cs::BLCArea, cs::VMDAreaState + 3, cs::VMDArea,
                        cs::DayNightMonoBurst},
                       0, 3),
               {cs::CameraId, cs::CameraIdPosition, cs::ButtonsMode, cs::SyncIn, cs::AlarmOutContact}})},
        {"krm0465", goldenFile("krm0465"), {},
         join({perMode({cs::ALCLevel, cs::Shutter, cs::BLCMode, cs::VMDAreaState, cs::VMDArea, cs::HoldBluePaint}, 0,
                       0),
               {cs::OSDFeedback, cs::ButtonsMode, cs::AlarmOutContact}})},
        {"zephra", goldenFile("zephra"), {}, {}},
        {"calyx", goldenFile("calyx"), {}, {}},
        {"plexa", goldenFile("plexa"), {},
         [] {
             std::vector<int> out;
             for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode)
                 for (int flag : {PlexaSelect::ModeId, PlexaSelect::ALCLevel, PlexaSelect::WDRBLCMode,
                                  PlexaSelect::VMDSensitivity, PlexaSelect::VMDArea + 3, PlexaSelect::OSDAlarmText})
                     out.push_back(PlexaSelect::ModeFlag(mode, flag));
             for (int flag : {PlexaSelect::Language, PlexaSelect::CameraId, PlexaSelect::PrivacyMask + 3,
                              PlexaSelect::PrivacyMaskPosition + 3, PlexaSelect::OSDFeedback})
                 out.push_back(flag);
             return out;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A golden file that is not found reads as empty. Stopping here names the missing file
        // instead of reporting a refused load.
        ASSERT_FALSE(c.bytes.empty());
        writeFile(dir.filePath("gaps.qv"), c.bytes);
        restart();
        ASSERT_TRUE(file->Load(path("gaps.qv"))) << file->LastError().c_str();
        for (int flag : c.gaps)
            EXPECT_TRUE(image->IsFileGap(flag)) << "not in the file, flag " << flag;
        for (int flag : c.held)
            EXPECT_FALSE(image->IsFileGap(flag)) << "in the file, flag " << flag;
        // Select All ticks what the file holds and leaves its gaps.
        image->SetAllSelectFlags(true);
        // The load has just cleared the selection, so a 0 here means that Select All passed the
        // setting over. The held flags below must have turned to 1.
        for (int flag : c.gaps)
            EXPECT_EQ(image->Offline().Select[flag], 0) << flag;
        for (int flag : c.held)
            EXPECT_EQ(image->Offline().Select[flag], 1) << flag;
        if (std::string(c.file) == "zephra" || std::string(c.file) == "calyx") {
            EXPECT_FALSE(image->HasFileGaps()) << "the layout holds every setting of the family";
        }
    }
}

// Each row: a value that earlier field lists lost or corrupted on every save and load, set, saved,
// loaded in another run, checked. Where the layout could not be mended without changing what
// existing files mean, the row checks what the file keeps.
TEST_F(ConfigFileTest, FaultsOfTheOldFieldListsAreMended)
{
    // The set function puts the values into the area before the save, and check looks at the area
    // after the load. With migration true both work on the online settings and a migration file,
    // otherwise on the offline ones.
    struct Row
    {
        const char* fault;
        int type;
        const char* model;
        bool migration;
        std::function<void(CONFIG_SETTINGS_AREA&)> set;
        std::function<void(const CONFIG_SETTINGS_AREA&)> check;
    };
    const Row rows[] = {
        {"platform alarm texts travel as their first 10 bytes and move no field", 9, "KRM0495", false,
         [](CONFIG_SETTINGS_AREA& a) {
             // Modes 1 to 6 are the records this file has; record 0 is not in it.
             for (int m = 1; m <= 6; ++m) {
                 setText(a.Camera.Mode[m].OSDAlarmText[0], "MOTION DETECTED");
                 // A witness: were the text given more room in the file than its 10 bytes, the
                 // fields behind it would come back shifted.
                 a.Camera.Mode[m].AnalougueSystem = 1;
             }
             a.Camera.CableCompLevel = 2;
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             for (int m = 1; m <= 6; ++m) {
                 // "MOTION DETECTED" has 15 characters, of which the file holds the first 10.
                 EXPECT_EQ(textOf(a.Camera.Mode[m].OSDAlarmText[0]), "MOTION DET") << m;
                 EXPECT_EQ(a.Camera.Mode[m].AnalougueSystem, 1) << m;
             }
             EXPECT_EQ(a.Camera.CableCompLevel, 2);
         }},
        {"Rux alarm texts: the file keeps areas 1 and 2 and 4 characters of area 3", 9, "RUX-5085", false,
         [](CONFIG_SETTINGS_AREA& a) {
             setText(a.Camera.Mode[2].OSDAlarmText[0], "MOTION DETECT 1");
             setText(a.Camera.Mode[2].OSDAlarmText[1], "MOTION DETECT 2");
             setText(a.Camera.Mode[2].OSDAlarmText[2], "MOTION DETECT 3");
             setText(a.Camera.Mode[2].OSDAlarmText[3], "MOTION DETECT 4");
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             EXPECT_EQ(textOf(a.Camera.Mode[2].OSDAlarmText[0]), "MOTION DETECT 1");
             EXPECT_EQ(textOf(a.Camera.Mode[2].OSDAlarmText[1]), "MOTION DETECT 2");
             // Four characters of the third text are in the file and nothing of the fourth. The
             // two texts before them come back whole.
             EXPECT_EQ(textOf(a.Camera.Mode[2].OSDAlarmText[2]), "MOTI");
             EXPECT_EQ(textOf(a.Camera.Mode[2].OSDAlarmText[3]), "");
         }},
        {"Rux privacy: no live readings or bytes beyond the block in the file", 9, "KHS-5085", false,
         [](CONFIG_SETTINGS_AREA& a) {
             CAMERA_SETTINGS_STRUCT& c = a.Camera;
             // Each element gets a number of its own, so a value that lands in the wrong mask
             // shows. Outline word 5 of mask 3, for one, is 1000 + 8 x 3 + 5 = 1029.
             for (int i = 0; i < kCameraPrivacyMasks; ++i) {
                 c.PrivacyZonePatternsArea[i] = 100 + i;
                 c.PrivacyMosaic[i] = 200 + i;
                 c.PrivacyMask[i] = 300 + i;
                 for (int k = 0; k < 8; ++k)
                     c.PrivacyMaskOutline[i][k] = 1000 + 8 * i + k;
             }
             c.ActualShutter = 77;
             c.ActualAGC = 78;
             c.Heater = 2;
             c.CombiFlip = 3;
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             const CAMERA_SETTINGS_STRUCT& c = a.Camera;
             for (int i = 0; i < kCameraPrivacyMasks; ++i) {
                 EXPECT_EQ(c.PrivacyZonePatternsArea[i], i >= 7 ? 100 + i : 0) << i;
                 EXPECT_EQ(c.PrivacyMosaic[i], 200 + i);
                 EXPECT_EQ(c.PrivacyMask[i], 300 + i);
                 for (int k = 0; k < 8; ++k) {
                     // The file has the outlines from mask 7 on and, of mask 0, the first seven
                     // words. Word 7 of mask 0 and masks 1 to 6 come back as zeros.
                     const bool kept = i >= 7 || (i == 0 && k < 7);
                     EXPECT_EQ(c.PrivacyMaskOutline[i][k], kept ? 1000 + 8 * i + k : 0) << i << "," << k;
                 }
             }
             // Set to 77 and 78 before the save: live readings that are not part of the file and
             // so come back as 0. Heater and CombiFlip behind them are kept.
             EXPECT_EQ(c.ActualShutter, 0);
             EXPECT_EQ(c.ActualAGC, 0);
             EXPECT_EQ(c.Heater, 2);
             EXPECT_EQ(c.CombiFlip, 3);
         }},
        {"Tarn fixed-camera migration keeps whole privacy-mask records", 3, "Tn_500_FIXED_DN", true,
         [](CONFIG_SETTINGS_AREA& a) {
             // Each record is filled with a byte of its own over its full size, so a record saved
             // too short, or read from its neighbour's place, differs in at least one byte.
             for (int i = 0; i < tarn::kPrivacyMasks; ++i)
                 std::memset(a.Tarn.PrivacyMaskData[i], 0x10 + i, tarn::kPrivacyMaskDataSize);
             for (int i = 0; i < tarn::kVirtualMasks; ++i)
                 std::memset(a.Tarn.VirtualMaskData[i], 0x80 + i, tarn::kMaskDataSize);
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             for (int i = 0; i < tarn::kPrivacyMasks; ++i)
                 for (int k = 0; k < tarn::kPrivacyMaskDataSize; ++k)
                     ASSERT_EQ(a.Tarn.PrivacyMaskData[i][k], 0x10 + i) << i << "," << k;
             for (int i = 0; i < tarn::kVirtualMasks; ++i)
                 for (int k = 0; k < tarn::kMaskDataSize; ++k)
                     ASSERT_EQ(a.Tarn.VirtualMaskData[i][k], 0x80 + i) << i << "," << k;
         }},
        {"Tessel layout (64 scenes, no blanking) follows the file, not the view", 27, "Holm_Z41_TESSEL", false,
         [](CONFIG_SETTINGS_AREA& a) {
             setText(a.Tarn.SceneTitle[63], "LAST TESSEL SCENE");
             setText(a.Tarn.SectorTitle[15], "LAST SECTOR");
             a.Tarn.Password = 4321;
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             EXPECT_EQ(textOf(a.Tarn.SceneTitle[63]), "LAST TESSEL SCENE");
             // Scene 64 is the first one beyond this layout. setOffline had filled it from the
             // seed, so finding it empty shows that it was not carried by the file.
             EXPECT_EQ(textOf(a.Tarn.SceneTitle[64]), "");
             EXPECT_EQ(textOf(a.Tarn.SectorTitle[15]), "LAST SECTOR");
             EXPECT_EQ(a.Tarn.Password, 4321);
         }},
        {"KJN-9095 layout (no cable compensation) follows the file", 9, "KJN-9095", false,
         [](CONFIG_SETTINGS_AREA& a) {
             a.Camera.ShowCameraID = 5;
             a.Camera.AlarmOutSelect = 6;
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             EXPECT_EQ(a.Camera.ShowCameraID, 5);
             EXPECT_EQ(a.Camera.AlarmOutSelect, 6);
         }},
        {"a custom tour of 50 slots keeps every slot", 17, "Holm_Z41_36X_E", false,
         [](CONFIG_SETTINGS_AREA& a) {
             // 50 is the largest count a file may have; 51 is refused in the test of the damaged
             // counts. The last slot holds 50, which shows that the list is not cut short.
             a.Tarn.CustomTourCount = 50;
             for (int i = 0; i < 50; ++i)
                 a.Tarn.CustomTourSlot[i] = i + 1;
         },
         [](const CONFIG_SETTINGS_AREA& a) {
             EXPECT_EQ(a.Tarn.CustomTourCount, 50);
             EXPECT_EQ(a.Tarn.CustomTourSlot[49], 50);
         }},
        {"the platform OSD feedback travels in the platform field", 10, "KRM0620", false,
         [](CONFIG_SETTINGS_AREA& a) { a.Camera.OSDFeedbackQuarn = 0; },
         [](const CONFIG_SETTINGS_AREA& a) { EXPECT_EQ(a.Camera.OSDFeedbackQuarn, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        restart();
        fileHost.messages.clear();
        if (row.migration) {
            setOnline(row.type, row.model);
            // Starts from zeros so that the row's own values are the ones at work. The offline
            // rows start from a block filled by the seed instead.
            std::memset(&image->Online().Settings, 0, sizeof image->Online().Settings);
            row.set(image->Online().Settings);
            ASSERT_TRUE(file->SaveMigration(path("row.qvm"), true));
            restart();
            // A migration file is taken only by a connected device of the same type and model, so
            // the new image needs its identity before the load.
            setOnline(row.type, row.model);
            ASSERT_TRUE(file->LoadMigration(path("row.qvm"))) << file->LastError().c_str();
            row.check(image->Online().Settings);
        } else {
            setOffline(row.type, row.model, 9);
            // After setOffline, which fills the whole block and would overwrite the row's values.
            row.set(image->Offline().Settings);
            ASSERT_TRUE(file->Save(path("row.qv"), false));
            restart();
            ASSERT_TRUE(file->Load(path("row.qv"))) << file->LastError().c_str();
            row.check(image->Offline().Settings);
        }
    }
}

// The camera-platform layout read by its own offsets, as any reader of these files does: each
// mode record's alarm text is its first 10 bytes at the record's end, and every field after it
// (the common part, the privacy masks, the 42 single bytes taken at a stride of one alarm text
// beyond each record's alarm-text area, the photo-cell and illuminator fields, the contact) is
// where the layout puts it, and loads back into the field it came from.
TEST_F(ConfigFileTest, PlatformFilesHoldTheAlarmTextsAndEveryFieldAfterThemWhereTheLayoutSays)
{
    // The parts in order: the name, 34 words, three groups of 4, 4 and 16 words, and the alarm
    // text. Together 10 + 136 + 16 + 16 + 64 + 10 = 252 bytes a mode.
    constexpr std::size_t kModeBytes = 10 + 34 * 4 + 4 * 4 + 4 * 4 + 16 * 4 + 10;
    // The offsets build on each other: 428 + 6 x 252 = 1940 for the common part, 2050 for the
    // privacy masks, 2130 for the single bytes and 2172 for what follows. They are written out
    // here and not taken from the writer, so that the test checks it independently.
    constexpr std::size_t kCommon = 428 + 6 * kModeBytes;
    constexpr std::size_t kPrivacy = kCommon + 17 * 4 + 18 + 6 * 4;
    constexpr std::size_t kStride = kPrivacy + 4 * 5 * 4;
    constexpr std::size_t kAfter = kStride + 6 * 7;
    for (const Family& family : {kFamilies[4], kFamilies[5]}) {
        SCOPED_TRACE(family.name);
        restart();
        setOffline(family.type, family.model, 12);
        CAMERA_SETTINGS_STRUCT& c = image->Offline().Settings.Camera;
        for (int m = 1; m <= 6; ++m) {
            // "ALARM ", the three letters and the next blank are exactly 10 bytes, so the file
            // holds the same text for all six modes; the number is beyond the cut. The accented
            // letters show that it is cut by bytes of Windows-1252.
            const std::string alarm = "ALARM \xC9T\xC9 " + std::to_string(m) + " OF SIX";
            setText(c.Mode[m].OSDAlarmText[0], alarm.c_str());
            c.Mode[m].AnalougueSystem = 1;
        }
        setText(c.CameraIdQuarn, "CAMERA IDENTITY 1");
        c.AlarmOutContact = 1;
        // A copy, because c refers into the image that the restart below replaces.
        const auto source = std::make_unique<CAMERA_SETTINGS_STRUCT>(c);
        const auto* raw = reinterpret_cast<const unsigned char*>(source.get());
        const Bytes bytes = savedFile(*this, *file, path("p.qv"));
        // 2172 + 6 x 12 + 4 = 2248 bytes. Stops here if the length is wrong, since the reads below
        // do not check their offsets.
        ASSERT_EQ(bytes.size(), kAfter + 6 * 3 * 4 + 4);
        // Puts the word together from single bytes, low byte first. Many words of this file are
        // not aligned to 4, and the result does not depend on the byte order of the machine.
        auto at = [&](std::size_t offset) {
            return std::int32_t(std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                                std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24);
        };
        for (int m = 1; m <= 6; ++m) {
            const CAMERA_MODE_STRUCT& mode = source->Mode[m];
            // Mode 1 is the first record in the file: mode 1 starts at 428, mode 2 at 680.
            const std::size_t record = 428 + std::size_t(m - 1) * kModeBytes;
            std::string name = textOf(mode.ModeId).substr(0, 10);
            name.resize(10, '\0');  // the name up to its zero, the rest of its 10 bytes zero
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record]), 10), name) << m;
            EXPECT_EQ(at(record + 10), mode.ALCLevel) << m;
            EXPECT_EQ(at(record + 10 + 33 * 4), mode.VMDMode) << m;
            // The last word of the record ends where the 10 bytes of the alarm text begin, hence 4
            // + 10 = 14 before the record's end.
            EXPECT_EQ(at(record + kModeBytes - 14), mode.VMDArea[3][3]) << m;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record + kModeBytes - 10]), 10),
                      std::string(mode.OSDAlarmText[0], 10)) << m;
        }
        EXPECT_EQ(at(kCommon), source->Language);
        EXPECT_EQ(at(kCommon + 13 * 4), source->CableCompLevel);
        EXPECT_EQ(at(kCommon + 16 * 4), source->TPGActivate);
        // The 17 common words take 68 bytes. The name has an 18-byte field, and this text of 17
        // characters fills it but for its zero, so the next word is at 68 + 18 = 86.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[kCommon + 68]), 17), "CAMERA IDENTITY 1");
        EXPECT_EQ(at(kCommon + 86), source->CameraIdPositionQuarn);
        EXPECT_EQ(at(kCommon + 86 + 16), source->OSDFeedbackQuarn);
        EXPECT_EQ(at(kCommon + 86 + 20), source->PrivacyZonePatterns);
        for (int mask = 0; mask < 4; ++mask) {
            // 20 bytes a mask: its own word and then the four words of its outline.
            EXPECT_EQ(at(kPrivacy + 20 * std::size_t(mask)), source->PrivacyMask[mask]) << mask;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(at(kPrivacy + 20 * std::size_t(mask) + 4 + 4 * std::size_t(k)), source->PrivacyMaskOutline[mask][k]);
        }
        for (int m = 1; m <= 6; ++m)
            for (std::size_t j = 10; j <= 16; ++j) {
                // Where the byte lies in the settings struct. The alarm texts are 18 bytes each,
                // so for j = 10 it is 180 bytes past the start of mode m's texts, and each further
                // j moves it on by 18. The file holds these bytes side by side, seven a mode.
                const std::size_t position = offsetof(CAMERA_SETTINGS_STRUCT, Mode) + std::size_t(m) * sizeof(CAMERA_MODE_STRUCT) +
                                             offsetof(CAMERA_MODE_STRUCT, OSDAlarmText) + 18 * j;
                EXPECT_EQ(bytes[kStride + std::size_t(m - 1) * 7 + (j - 10)], raw[position]) << m << "," << j;
            }
        // The first of them is the low byte of the next record's analogue-system field, 1 here:
        // the byte that loaded into an alarm text as "MOTION DET\x01" when it was taken for one.
        EXPECT_EQ(bytes[kStride], 1);
        for (int m = 1; m <= 6; ++m) {
            // Three words a mode, 12 bytes. After the six of them, 72 bytes on, stands the contact
            // as the last word of the file.
            const std::size_t row = kAfter + 12 * std::size_t(m - 1);
            EXPECT_EQ(at(row), source->Mode[m].DayNightSwitchLevelPhoto) << m;
            EXPECT_EQ(at(row + 4), source->Mode[m].Illuminator) << m;
            EXPECT_EQ(at(row + 8), source->Mode[m].IlluminatorIntensity) << m;
        }
        EXPECT_EQ(at(kAfter + 72), 1);

        restart();
        ASSERT_TRUE(file->Load(path("p.qv"))) << file->LastError().c_str();
        const CAMERA_SETTINGS_STRUCT& loaded = image->Offline().Settings.Camera;
        for (int m = 1; m <= 6; ++m) {
            // Compared with the first 10 bytes of the saved text, as the rest did not travel. The
            // fields below are taken from before and behind the texts and must come back
            // unchanged.
            EXPECT_EQ(textOf(loaded.Mode[m].OSDAlarmText[0]), std::string(source->Mode[m].OSDAlarmText[0], 10)) << m;
            EXPECT_EQ(loaded.Mode[m].AnalougueSystem, 1) << m;
            EXPECT_EQ(loaded.Mode[m].Contour, source->Mode[m].Contour) << m;
            EXPECT_EQ(loaded.Mode[m].ColorSpeed, source->Mode[m].ColorSpeed) << m;
            EXPECT_EQ(loaded.Mode[m].DayNightSwitchLevelPhoto, source->Mode[m].DayNightSwitchLevelPhoto) << m;
            EXPECT_EQ(loaded.Mode[m].IlluminatorIntensity, source->Mode[m].IlluminatorIntensity) << m;
        }
        EXPECT_EQ(textOf(loaded.CameraIdQuarn), "CAMERA IDENTITY 1");
        EXPECT_EQ(loaded.CableCompLevel, source->CableCompLevel);
        EXPECT_EQ(loaded.SyncIn, source->SyncIn);
        EXPECT_EQ(loaded.TPGActivate, source->TPGActivate);
        EXPECT_EQ(loaded.CameraIdPositionQuarn, source->CameraIdPositionQuarn);
        EXPECT_EQ(loaded.OSDFeedbackQuarn, source->OSDFeedbackQuarn);
        EXPECT_EQ(loaded.AlarmOutContact, 1);
    }
}

// The golden files of every family, as they lie in the tests, load into the block they were
// written from: every byte the file carries as it was, every other byte zero, every text bounded
// by its zero; and saved again they give the same bytes.
TEST_F(ConfigFileTest, GoldenFilesOfEveryFamilyLoadTheValuesTheyWereWrittenFrom)
{
    const QString golden = VIMCO_CONFIGFILE_GOLDEN_DIR;
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        const QString name = QString(family.name) + ".qv";
        const Bytes bytes = readFile(golden + "/" + name);
        ASSERT_FALSE(bytes.empty());
        writeFile(dir.filePath(name), bytes);
        restart();
        ASSERT_TRUE(file->Load(CString(dir.filePath(name)))) << file->LastError().c_str();
        EXPECT_EQ(image->Offline().Header.DeviceType, family.type);
        EXPECT_EQ(textOf(image->Offline().Header.Model), family.model);
        EXPECT_EQ(textOf(image->Offline().Header.Serial), "SN-0042");

        auto source = std::make_unique<CONFIG_SETTINGS_AREA>();
        // The same seed as the test that writes the golden files, so this is the block they were
        // made from.
        fillBlock(*source, family.type, 3);
        ConfigFileLayout layout;
        layout.deviceType = family.type;
        layout.model = family.model;
        const Bytes base = encode(*source, layout);
        const std::size_t size = blockSize(family.type);
        auto probe = std::make_unique<CONFIG_SETTINGS_AREA>(*source);
        int wrong = 0;
        // The same search as in the test of the carried bytes, one changed bit at a time, here
        // used to judge a file that was not written in this run.
        for (std::size_t i = 0; i < size; ++i) {
            probe->Raw[i] ^= 0x01;
            const bool carried = encode(*probe, layout) != base;
            probe->Raw[i] ^= 0x01;
            const unsigned char expected = carried ? source->Raw[i] : 0;
            if (image->Offline().Settings.Raw[i] != expected && ++wrong <= 5)
                ADD_FAILURE() << "byte " << i << " of the block: " << int(image->Offline().Settings.Raw[i])
                              << ", expected " << int(expected);
        }
        ASSERT_TRUE(file->Save(CString(dir.filePath("again.qv")), false));
        EXPECT_EQ(readFile(dir.filePath("again.qv")), bytes);
    }
}

TEST_F(ConfigFileTest, ADeviceOrAPipeChosenAsAConfigurationIsRefusedAtOnce)
{
    // A device never ends and a pipe without a writer never opens: neither is read.
    const QString fifo = dir.filePath("pipe.qv");
    // Opening a pipe for reading waits until somebody opens it for writing. Nobody does so here,
    // so a load that opened it in the plain way would hang the test and not merely fail it.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    setOffline(2, "KRM0435", 3);
    const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(image->Offline());
    for (const QString& chosen : {QString("/dev/zero"), fifo}) {
        SCOPED_TRACE(chosen.toStdString());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(file->Load(CString(chosen)));
        EXPECT_FALSE(file->LastError().IsEmpty());
        // Both ways of loading are tried on each path, and each has to leave a reason in
        // LastError.
        EXPECT_FALSE(file->LoadMigration(CString(chosen)));
        EXPECT_FALSE(file->LastError().IsEmpty());
        // The limit covers both loads of the path. It catches a reader that gives up only after
        // having read a great deal from the endless device.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(std::memcmp(before.get(), &image->Offline(), sizeof *before), 0);
    }
}

TEST_F(ConfigFileTest, AlarmOutputContactIsTakenFromTheFileLength)
{
    for (const Family& family : {kFamilies[1], kFamilies[4]}) {
        SCOPED_TRACE(family.name);
        restart();
        setOffline(family.type, family.model, 2);
        image->Offline().Settings.Camera.AlarmOutContact = 1;
        // A witness: with the contact missing at the end, SyncIn must still be read from its own
        // place.
        image->Offline().Settings.Camera.SyncIn = 9;
        Bytes bytes = savedFile(*this, *file, path("c.qv"));
        restart();
        ASSERT_TRUE(file->Load(path("c.qv")));
        EXPECT_EQ(image->Offline().Settings.Camera.AlarmOutContact, 1);

        // The same file from a camera without the contact is 4 bytes shorter.
        bytes.resize(bytes.size() - 4);
        writeFile(dir.filePath("short.qv"), bytes);
        restart();
        ASSERT_TRUE(file->Load(path("short.qv"))) << file->LastError().c_str();
        // The contact is the last word of these files. Cutting it off gives a valid file of the
        // other layout, which loads with the contact at 0.
        EXPECT_EQ(image->Offline().Settings.Camera.AlarmOutContact, 0);
        EXPECT_EQ(image->Offline().Settings.Camera.SyncIn, 9);
    }
}

TEST_F(ConfigFileTest, LoadReplacesTheOfflineConfigurationAndClearsSelectAndModified)
{
    setOffline(8, "ORVIN_DN", 6);
    ASSERT_TRUE(file->Save(path("p.qv"), false));
    EXPECT_FALSE(imageHost.offlineModified);
    const auto saved = std::make_unique<CONFIG_SETTINGS_AREA>(image->Offline().Settings);

    restart();
    // Another family and another seed are in place before the load, so the Plexa type and values
    // found afterwards are those of the file.
    setOffline(1, "KRM0720", 8);
    // Every flag is set first, so the zeros found at the first and the last place afterwards were
    // written by the load.
    std::memset(image->Offline().Select, 1, kConfigSelectFlagCount);
    imageHost.offlineModified = true;
    ASSERT_TRUE(file->Load(path("p.qv")));
    EXPECT_EQ(image->Offline().Header.DeviceType, 8);
    EXPECT_EQ(std::string(image->Offline().Header.FileText), kConfigFileText);
    EXPECT_EQ(image->Offline().Select[0], 0);
    EXPECT_EQ(image->Offline().Select[kConfigSelectFlagCount - 1], 0);
    EXPECT_FALSE(imageHost.offlineModified);
    EXPECT_EQ(image->Offline().Settings.CalyxFamily.Plexa.Common.TickerBar, saved->CalyxFamily.Plexa.Common.TickerBar);
}

TEST_F(ConfigFileTest, SavingTheConnectedDeviceLeavesTheOfflineConfigurationAlone)
{
    setOffline(4, "KRM147X", 1);
    imageHost.offlineModified = true;
    setOnline(9, "KRM0495");
    CAMERA_SETTINGS_STRUCT& live = image->Online().Settings.Camera;
    // Before the single values below, as fillBlock clears and refills the whole area.
    fillBlock(image->Online().Settings, 9, 12);
    // Says that mode 4 is the active one. Record 0 has the live values, here 555, and record 4 an
    // older 1, so the file must have the 555 in record 4.
    live.CurrentModeQuarn = 4;
    live.Mode[0].ALCLevel = 555;
    live.Mode[4].ALCLevel = 1;
    const auto offlineBefore = std::make_unique<OFFLINE_CONFIG_IMAGE>(image->Offline());
    // The live mode goes into its record in the file only; the online image itself must not show
    // it afterwards.
    const auto onlineBefore = std::make_unique<ONLINE_CONFIG_IMAGE>(image->Online());

    ASSERT_TRUE(file->Save(path("online.qv"), true));
    EXPECT_EQ(std::memcmp(offlineBefore.get(), &image->Offline(), sizeof *offlineBefore), 0);
    EXPECT_EQ(std::memcmp(onlineBefore.get(), &image->Online(), sizeof *onlineBefore), 0);
    EXPECT_TRUE(imageHost.offlineModified) << "saving the device's configuration is not saving the offline one";

    const Bytes bytes = readFile(dir.filePath("online.qv"));
    EXPECT_EQ(bytes[100], 9);
    EXPECT_EQ(bytes[104], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[108])), "KRM0495");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[408])), "") << "no MAC address for a device";

    restart();
    ASSERT_TRUE(file->Load(path("online.qv")));
    EXPECT_EQ(image->Offline().Settings.Camera.Mode[4].ALCLevel, 555) << "the live mode goes into its record";
}

TEST_F(ConfigFileTest, NothingToSaveIsAFailureAndLeavesThePreviousFile)
{
    // A recognisable old file: the refusal has to come before the target is opened for writing, or
    // these three bytes would be gone.
    writeFile(dir.filePath("old.qv"), Bytes{1, 2, 3});
    EXPECT_FALSE(file->Save(path("old.qv"), false));  // device type 0
    EXPECT_FALSE(file->LastError().IsEmpty());
    EXPECT_EQ(readFile(dir.filePath("old.qv")), (Bytes{1, 2, 3}));

    setOffline(4, "KRM147X", 1);
    // This time there is a configuration to save but the folder does not exist. The posted line
    // must name the file.
    EXPECT_FALSE(file->Save(path("missing-folder/x.qv"), false));
    EXPECT_FALSE(file->LastError().IsEmpty());
    pump();
    ASSERT_FALSE(lines.empty()) << "the reason goes to the status log";
    EXPECT_NE(std::string(lines.back().c_str()).find("x.qv"), std::string::npos);
}

// Damaged files: every shorter cut of a valid file, random bytes, a file whose header names
// another family, and random changes to valid files. None may be taken, none may change the
// configuration, none may crash the reader.
TEST_F(ConfigFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    // A fixed seed, so a failure comes back with the same cuts and the same bytes in the next run.
    std::mt19937 rng(2024);
    // Each case in a file of its own: truncating one file over and over is slow on some disks.
    int serial = 0;
    auto freshPath = [&] { return dir.filePath(QString("case-%1.qv").arg(++serial)); };
    // Refused means three things here: Load answers false, LastError holds a reason, and the whole
    // offline image is byte for byte what it was.
    auto expectRefused = [&](const Bytes& bytes, const char* what) {
        const QString name = freshPath();
        writeFile(name, bytes);
        const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(image->Offline());
        EXPECT_FALSE(file->Load(CString(name))) << what << ", " << bytes.size() << " bytes";
        EXPECT_FALSE(file->LastError().IsEmpty());
        EXPECT_EQ(std::memcmp(before.get(), &image->Offline(), sizeof *before), 0) << what;
        pump();
    };
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        restart();
        setOffline(family.type, family.model, 13);
        const Bytes valid = savedFile(*this, *file, path("valid.qv"));
        // In these families the contact is recognised by the length of the file. A file 4 bytes
        // shorter is then a valid one and must not be counted among the damaged cuts.
        const bool contactByLength = family.type == 2 && std::string(family.model) != "KRM0465";
        const bool platform = (family.type == 9 || family.type == 10) && std::string(family.model).find("5085") ==
                                                                            std::string::npos &&
                              std::string(family.model) != "KJN-9095";
        // Every cut inside the header once, then cuts across the block and at its end.
        const bool first = &family == &kFamilies[0];
        std::vector<std::size_t> cuts;
        // For the first family each length from 0 to 439, for the others from 420 on. Both ranges
        // cross the end of the header at 428.
        for (std::size_t cut = first ? 0 : 420; cut < 440; ++cut)
            cuts.push_back(cut);
        // Steps of 97 to 160 bytes, changing each time, so the cuts do not keep hitting the same
        // place within a word or a record.
        for (std::size_t cut = 440; cut < valid.size(); cut += 97 + rng() % 64)
            cuts.push_back(cut);
        for (std::size_t back : {1, 2, 3, 5, 8})
            cuts.push_back(valid.size() - back);
        for (std::size_t cut : cuts) {
            if ((contactByLength || platform) && cut == valid.size() - 4)
                continue;  // the layout without the contact
            expectRefused(Bytes(valid.begin(), valid.begin() + std::ptrdiff_t(cut)), "cut");
        }
        Bytes longer = valid;
        longer.push_back(0);
        expectRefused(longer, "one byte more");
    }

    // The header of one family over the block of another.
    restart();
    setOffline(4, "KRM147X", 1);
    Bytes calyx = savedFile(*this, *file, path("calyx.qv"));
    for (int type : {0, 1, 2, 3, 6, 8, 9, 27, 99, -1}) {
        // The type is written as four bytes, low byte first; -1 becomes four times 0xFF. Besides
        // types of other families the list has some that no family uses, such as 0, 6 and 99.
        calyx[100] = static_cast<unsigned char>(type);
        calyx[101] = calyx[102] = calyx[103] = type < 0 ? 0xFF : 0;
        expectRefused(calyx, "another family's header");
    }

    for (int i = 0; i < 100; ++i) {
        Bytes noise(rng() % 6000);
        for (auto& b : noise)
            b = static_cast<unsigned char>(rng());
        // Every other sample gets the right opening text, 44 characters without a zero, so that
        // the reader goes on to the random fields behind it and does not stop at the text.
        if (noise.size() > 44 && i % 2)
            std::memcpy(noise.data(), "Pellow Vimco Configuration File Version 2.00", 44);
        const QString name = freshPath();
        writeFile(name, noise);
        file->Load(CString(name));  // must not crash; random headers rarely name a family
        pump();
    }
    // Random changes to valid files of every family: taken or refused, never a crash, and a
    // taken file is a configuration of the header's family.
    for (const Family& family : kFamilies) {
        restart();
        setOffline(family.type, family.model, 17);
        const Bytes valid = savedFile(*this, *file, path("valid.qv"));
        for (int i = 0; i < 12; ++i) {
            Bytes changed = valid;
            // Eight places a file, anywhere in it, the header included. A draw may repeat the old
            // value, so a changed file can still be a valid one; that is why both outcomes are
            // allowed.
            for (int k = 0; k < 8; ++k)
                changed[rng() % changed.size()] = static_cast<unsigned char>(rng());
            const QString name = freshPath();
            writeFile(name, changed);
            if (file->Load(CString(name)))
                EXPECT_NE(fileBlocks().BlockFor(image->Offline().Header.DeviceType), nullptr);
            pump();
        }
    }
}

TEST_F(ConfigFileTest, ACustomTourCountBeyondItsSlotsIsRefused)
{
    setOffline(3, "Tn_26DN", 1);
    // A small known count makes the place in the file recognisable: the period, the count of 2 and
    // the two slots stand there as four words in a row.
    image->Offline().Settings.Tarn.CustomTourCount = 2;
    const Bytes valid = savedFile(*this, *file, path("tour.qv"));
    // Find the count: the only place where a count of 2 followed by the two slots can be read.
    CONFIG_SETTINGS_AREA& b = image->Offline().Settings;
    std::int32_t period = b.Tarn.CustomTourPeriod;
    std::size_t at = 0;
    for (std::size_t i = 428; i + 8 <= valid.size(); ++i) {
        std::int32_t p, c;
        std::memcpy(&p, &valid[i], 4);
        std::memcpy(&c, &valid[i + 4], 4);
        std::int32_t s0, s1;
        std::memcpy(&s0, &valid[i + 8], 4);
        std::memcpy(&s1, &valid[i + 12], 4);
        if (p == period && c == 2 && s0 == b.Tarn.CustomTourSlot[0] && s1 == b.Tarn.CustomTourSlot[1]) {
            // The match begins at the period, so the count is one word further on.
            at = i + 4;
            break;
        }
    }
    // 0 means that the place was not found. It cannot be a real result, as the search starts
    // behind the header at 428.
    ASSERT_NE(at, 0u);
    // One more than the 50 slots, a count far beyond the file, and a negative one that a check of
    // the upper limit alone would let through.
    for (std::int32_t count : {51, 1000000, -1}) {
        Bytes damaged = valid;
        std::memcpy(&damaged[at], &count, 4);
        writeFile(dir.filePath("tour-bad.qv"), damaged);
        EXPECT_FALSE(file->Load(path("tour-bad.qv"))) << count;
    }
}

TEST_F(ConfigFileTest, MigrationFilesRoundTripWithTheirTours)
{
    for (const Family& family : {kFamilies[11], kFamilies[12], kFamilies[13], kFamilies[16], kFamilies[17]}) {
        SCOPED_TRACE(family.name);
        restart();
        setOnline(family.type, family.model);
        fillBlock(image->Online().Settings, family.type, 21);
        // Each record is filled with its own number. 0 to 249 fit in a byte, so the order and the
        // content of the tours can be checked from a single byte.
        for (int i = 0; i < 250; ++i) {
            BYTE* record = new BYTE[kTourRecordSize];
            std::memset(record, i, kTourRecordSize);
            image->BlobListA().push_back(record);
        }
        BYTE* b = new BYTE[kTourRecordSize];
        std::memset(b, 0xEE, kTourRecordSize);
        image->BlobListB().push_back(b);
        const auto saved = std::make_unique<CONFIG_SETTINGS_AREA>(image->Online().Settings);
        ASSERT_TRUE(file->SaveMigration(path("first.qvm"), true)) << file->LastError().c_str();
        const bool fixed = std::string(family.name) == "tarn_fixed";
        // The tours stay with the image: a second save holds them as the first did.
        EXPECT_EQ(image->BlobListA().size(), 250u);
        EXPECT_EQ(image->BlobListB().size(), 1u);
        ASSERT_TRUE(file->SaveMigration(path("m.qvm"), true)) << file->LastError().c_str();
        // The second save is compared with the first, so a save that changed or emptied the tours
        // would show in the file and not only in the sizes of the lists.
        EXPECT_EQ(readFile(dir.filePath("first.qvm")), readFile(dir.filePath("m.qvm")));
        const Bytes bytes = readFile(dir.filePath("m.qvm"));
        EXPECT_EQ(bytes[0], family.type);
        // This header has no opening text, so each field stands 100 bytes earlier than in a
        // configuration file: the type at 0, the model at 8, the address at 308, and the data from
        // 328 on.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), family.model);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[308])), "AA:BB");

        restart();
        // The load compares the file with the connected device, so the new image needs the same
        // identity first.
        setOnline(family.type, family.model);
        std::memset(image->Online().Select, 1, kConfigSelectFlagCount);
        ASSERT_TRUE(file->LoadMigration(path("m.qvm"))) << file->LastError().c_str();
        EXPECT_EQ(image->Online().Select[5], 0);
        const TARN_SETTINGS_STRUCT& t = image->Online().Settings.Tarn;
        EXPECT_EQ(t.WhiteBalance, saved->Tarn.WhiteBalance);
        EXPECT_EQ(t.AudioVarrel, saved->Tarn.AudioVarrel);
        EXPECT_EQ(t.AlarmRuleOutputPeriod[11][3], saved->Tarn.AlarmRuleOutputPeriod[11][3]);
        EXPECT_EQ(std::memcmp(t.PrivacyMaskData, saved->Tarn.PrivacyMaskData, sizeof t.PrivacyMaskData), 0);
        // Scenes, pan limits and tours are checked for the domes alone. The fixed camera is
        // checked by its own fields, the dynamic range and the virtual masks.
        if (!fixed) {
            EXPECT_EQ(t.SceneFocusPosition[20], saved->Tarn.SceneFocusPosition[20]);
            EXPECT_EQ(textOf(t.SceneTitle[30]), textOf(saved->Tarn.SceneTitle[30]));
            EXPECT_EQ(std::memcmp(t.AutoPanRightLimit, saved->Tarn.AutoPanRightLimit, 32), 0);
            EXPECT_EQ(std::memcmp(t.TourAStartingPosition, saved->Tarn.TourAStartingPosition, 32), 0);
            ASSERT_EQ(image->BlobListA().size(), 250u);
            // Byte 15 of the last record and the record's number: both the length of a record and
            // the order of the list must have been kept.
            EXPECT_EQ(image->BlobListA()[249][15], 249);
            ASSERT_EQ(image->BlobListB().size(), 1u);
            EXPECT_EQ(image->BlobListB()[0][0], 0xEE);
        } else {
            EXPECT_EQ(t.DynamicRange, saved->Tarn.DynamicRange);
            EXPECT_EQ(std::memcmp(t.VirtualMaskData, saved->Tarn.VirtualMaskData, sizeof t.VirtualMaskData), 0);
        }
    }
}

TEST_F(ConfigFileTest, MigrationFilesForAnotherDeviceAreRefusedWith815)
{
    setOnline(3, "Tn_26DN");
    fillBlock(image->Online().Settings, 3, 1);
    ASSERT_TRUE(file->SaveMigration(path("m.qvm"), true));

    struct Row
    {
        const char* what;
        int type;
        const char* model;
        bool online;
    };
    // Each row differs from the saved device in one point, the model, the type or the connection,
    // so each of the three checks is seen to refuse by itself.
    for (const Row& row : {Row{"other model", 3, "Tn_18DN", true}, Row{"other Tarn type", 17, "Tn_26DN", true},
                           Row{"not connected", 3, "Tn_26DN", false}}) {
        SCOPED_TRACE(row.what);
        restart();
        setOnline(row.type, row.model);
        fileHost.online = row.online;
        fileHost.messages.clear();
        const auto before = std::make_unique<ONLINE_CONFIG_IMAGE>(image->Online());
        EXPECT_FALSE(file->LoadMigration(path("m.qvm")));
        // Exactly one message for each refused load; the list was emptied just before.
        EXPECT_EQ(fileHost.messages, std::vector<UINT>{815});
        EXPECT_EQ(std::memcmp(before.get(), &image->Online(), sizeof *before), 0);
    }
    // The fake host is kept by a restart, so the last row's false would otherwise decide the cases
    // below.
    fileHost.online = true;

    // A damaged tour count or a cut file: refused without allocating the count's buffers.
    restart();
    setOnline(3, "Tn_26DN");
    Bytes valid = readFile(dir.filePath("m.qvm"));
    // An empty file, a cut within the header, the header alone, half of the file, and all but the
    // last byte.
    for (std::size_t cut : {std::size_t(0), std::size_t(100), std::size_t(328), valid.size() / 2, valid.size() - 1}) {
        writeFile(dir.filePath("cut.qvm"), Bytes(valid.begin(), valid.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(file->LoadMigration(path("cut.qvm"))) << cut;
    }
    // Tour A's count follows the scenes, the privacy masks, the virtual masks and the ROIs.
    const std::size_t tourA = 328 + 99 * 21 + 11 * 99 * 4 + 9 * 24 * 4 + 24 * 46 + 24 * 4 + 24 * 46 + 10 * 4 + 10 * 46;
    std::int32_t count;
    // The sum comes to 10431, an odd offset, so the word is copied out and not read through a
    // pointer.
    std::memcpy(&count, &valid[tourA], 4);
    // No tours were added before the save, so a 0 must stand here. It confirms the offset before
    // the count is damaged.
    ASSERT_EQ(count, 0);
    // The largest value the field can have. The file has no data for so many tours, so the count
    // has to be checked against what is left before anything is reserved for it.
    count = 0x7FFFFFFF;
    std::memcpy(&valid[tourA], &count, 4);
    writeFile(dir.filePath("tour.qvm"), valid);
    EXPECT_FALSE(file->LoadMigration(path("tour.qvm")));
    EXPECT_TRUE(image->BlobListA().empty());

    // Another family's configuration is not written as a migration file.
    restart();
    setOnline(1, "KRM0720");
    EXPECT_FALSE(file->SaveMigration(path("dome.qvm"), true));
    // The refusal comes before the file is created, so not even an empty one is left.
    EXPECT_FALSE(QFile::exists(dir.filePath("dome.qvm")));
}

TEST_F(ConfigFileTest, TheBindingsRegisterTheirBlocks)
{
    // A registry of its own, filled by the complete bindings; fileBlocks() registers the file
    // blocks alone. This shows that the bindings bring them along.
    CDeviceRegistry registry;
    RegisterZephraBinding(registry);
    RegisterFixedCameraBinding(registry);
    RegisterCalyxBinding(registry);
    RegisterTarnBinding(registry);
    // The device types used in kFamilies. Type 6 has no block, and the migration block is
    // registered apart from the types.
    for (int type : {1, 2, 3, 4, 5, 8, 9, 10, 13, 17, 22, 23, 27})
        EXPECT_NE(registry.BlockFor(type), nullptr) << type;
    EXPECT_EQ(registry.BlockFor(6), nullptr);
    EXPECT_NE(registry.MigrationBlock(), nullptr);
}

// A Tarn file names its model as identification wrote it: the model's register groups come
// with it, so the offline pages a group carries are there (the Holm Z41 Tessel by both its names).
TEST_F(ConfigFileTest, ATarnFileLoadsTheRegisterGroupsOfItsModel)
{
    struct Case
    {
        const char* model;
        int type;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {"Holm_Z41_Tessel_36X_E", 27, {0x20, 0x40, 0x60, 0xA0}},
        {"Holm_Z41_Tessel_28X_E", 27, {0x20, 0x40, 0x60, 0xA0}},
        {"Holm_Z41_Vezodod_36X_E", 27, {0x20, 0x40, 0x60, 0xA0}},
        {"Tn_Lumo_H8", 13, {0x20, 0x40, 0x60, 0xA0}},
        {"DeZ_26DN", 3, {0x20, 0x40, 0x60, 0x80, 0xA0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // A new session for each model, so the groups listed come from this file and not from the
        // one before. The fixture's image only serves to write the file.
        CDeviceSession session{app.Services(), nullptr, &fileBlocks()};
        setOffline(c.type, c.model, 3);
        ASSERT_TRUE(file->Save(path("t.qv"), false)) << file->LastError().c_str();
        ASSERT_TRUE(session.ConfigFile().Load(path("t.qv"))) << session.ConfigFile().LastError().c_str();
        // All five groups are asked for and those present collected, so a group too many fails
        // just as a missing one does. DeZ_26DN is the one case here with 0x80.
        std::vector<int> listed;
        for (int g : {0x20, 0x40, 0x60, 0x80, 0xA0})
            if (session.IsServerAvailable(g, false))
                listed.push_back(g);
        EXPECT_EQ(listed, c.groups);
    }
}

// The session's own file object: a loaded file is the session's offline identity, a migration
// file is checked against the connected device, and the 815 message goes to the message dialog.
TEST_F(ConfigFileTest, TheSessionsFileWorksOnTheSessionsImage)
{
    // The file is written by the fixture's own file object and loaded by the session's. The values
    // read back below are asked of the session, which must find them in its own image.
    CDeviceSession session{app.Services(), nullptr, &fileBlocks()};
    CConfigImage& own = session.Image();
    setOffline(4, "KRM147X", 1);
    ASSERT_TRUE(file->Save(path("s.qv"), false));
    ASSERT_TRUE(session.ConfigFile().Load(path("s.qv")));
    EXPECT_EQ(session.GetOfflineDeviceType(), 4);
    EXPECT_EQ(session.GetOfflineModel(), CString("KRM147X"));
    EXPECT_EQ(session.GetOfflineSerial(), CString("SN-0042"));
    EXPECT_EQ(session.GetOfflineVideoType(), 1);

    session.Identity(true).deviceType = 3;
    session.Identity(true).model = "Tn_26DN";
    session.Identity(true).serial = "DOME-1";
    session.SetConnectionState(1);
    fillBlock(own.Online().Settings, 3, 2);
    ASSERT_TRUE(session.ConfigFile().SaveMigration(path("s.qvm"), true));
    // The serial stands at 108 in a migration file. It was set through the session's identity, so
    // the file object works on that same identity.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&readFile(dir.filePath("s.qvm"))[108])), "DOME-1");

    session.Identity(true).model = "Tn_18DN";
    // Forgets earlier dialogs, so the single one expected below belongs to this load.
    app.ClearRecordedMessageDialogs();
    EXPECT_FALSE(session.ConfigFile().LoadMigration(path("s.qvm")));
    const auto shown = app.RecordedMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].captionId, 815u);
    EXPECT_EQ(shown[0].kind, 0);

    session.SetConnectionState(2);
    // The model matches the file again, so the connection state is the only reason left to refuse
    // it.
    session.Identity(true).model = "Tn_26DN";
    EXPECT_FALSE(session.ConfigFile().LoadMigration(path("s.qvm"))) << "no device connected";
}

} // namespace
