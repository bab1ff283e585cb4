// Damaged copies of honest version-1 Tarn dome files: bytes cut or inserted at every field, the
// custom tour's count one off. A damaged copy is refused unless every field of its one reading is
// what a dome holds; a copy that loads with other values than its source is then, byte for byte,
// the honest file of those values in some version-1 layout (a cut of a whole field that turns a 1C
// file into a 1B one, the count's field cut where the first slot is the count less one, a field of
// zeros inserted among the sectors' on/off values of a file whose period is its slot count plus
// one): no reader can tell such a copy from a file a dome wrote.
#include "TarnVersion1File.h"

#include "binding/tarn/TarnBinding.h"
#include "session/ConfigFile.h"
#include "session/ConfigFileStream.h"
#include "session/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Layout = TarnVersion1Layout;
constexpr std::size_t kHeader = 428;

// The settings a user sets on the pages, with the custom tour's period and another baud rate.
std::unique_ptr<TARN_SETTINGS_STRUCT> HonestValues(int period)
{
    auto block = tarnfiles::PageValues();
    block->CustomTourPeriod = period;
    block->BaudRate = 3;
    block->SeekroTimeout = 0, block->SeekroTimeoutPeriod = 0;
    return block;
}

class TarnDamagedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTarnBinding(registry);
        codec = registry.BlockFor(3);
        ASSERT_NE(codec, nullptr);
    }

    // The file's block read as a load reads it; nullptr when refused.
    std::unique_ptr<CONFIG_SETTINGS_AREA> Read(const std::vector<unsigned char>& file)
    {
        auto area = std::make_unique<CONFIG_SETTINGS_AREA>();
        std::memset(area.get(), 0, sizeof *area);
        if (file.size() < kHeader)
            return nullptr;
        ConfigFileLayout layout;
        layout.deviceType = 3;
        layout.model = "Tn_26DN";
        layout.version = 1;
        layout.fileLength = file.size();
        CConfigFileReader in(file.data() + kHeader, file.size() - kHeader);
        if (!codec->read(in, *area, layout) || !in.Ok())
            return nullptr;
        return area;
    }

    CDeviceRegistry registry;
    const ConfigFileBlockCodec* codec = nullptr;
};

} // namespace

TEST_F(TarnDamagedFiles, NoDamagedCopyLoadsWithItsSettingsShifted)
{
    std::vector<std::int32_t> fifty;
    for (int k = 0; k < 50; ++k)
        fifty.push_back((k * 37) % 97 + 1);
    struct Case
    {
        const char* what;
        Layout layout;
        std::vector<std::int32_t> tour;
        int period;
    };
    std::vector<Case> cases;
    for (Layout layout : {Layout::A, Layout::B, Layout::C})
        for (const std::vector<std::int32_t>& tour :
             {std::vector<std::int32_t>{}, {7, 3}, {4, 40, 77, 17, 54}, fifty})
            cases.push_back({"", layout, tour, 5});
    // A period of the slot count plus one: 4 bytes inserted before the tour read the period as
    // the count.
    cases.push_back({"period 6", Layout::C, {4, 40, 77, 17, 54}, 6});
    cases.push_back({"period 3", Layout::C, {7, 3}, 3});

    int copies = 0, refused = 0, loadedOther = 0;
    std::vector<std::string> shifted;
    for (const Case& c : cases) {
        const char name = c.layout == Layout::A ? 'A' : c.layout == Layout::B ? 'B' : 'C';
        const auto values = HonestValues(c.period);
        const std::vector<unsigned char> honest = tarnfiles::Version1File(*values, c.layout, "Tn_26DN", 3, 1, c.tour);
        const auto reference = Read(honest);
        ASSERT_NE(reference, nullptr) << "the honest 1" << name << " file of " << c.tour.size() << " slots loads";
        ASSERT_EQ(reference->Tarn.CustomTourCount, int(c.tour.size()));

        auto check = [&](const std::vector<unsigned char>& damaged, const std::string& what) {
            ++copies;
            const auto read = Read(damaged);
            if (!read) {
                ++refused;
                return;
            }
            if (std::memcmp(&read->Tarn, &reference->Tarn, sizeof read->Tarn) == 0)
                return;
            ++loadedOther;
            const TARN_SETTINGS_STRUCT& r = read->Tarn;
            const std::vector<std::int32_t> slots(r.CustomTourSlot, r.CustomTourSlot + r.CustomTourCount);
            for (Layout l : {Layout::A, Layout::B, Layout::C, Layout::D})
                if (tarnfiles::Version1File(r, l, "Tn_26DN", 3, 1, slots) == damaged)
                    return;
            shifted.push_back(std::string("1") + name + ", " + std::to_string(c.tour.size()) + " slots, period " +
                              std::to_string(c.period) + ": " + what);
        };
        // Cuts and insertions (zeros, the likeliest bytes of a damaged sector) at every field start.
        for (std::size_t at = kHeader; at < honest.size(); at += 4) {
            for (std::size_t n = 1; n <= 16; ++n) {
                if (at + n <= honest.size()) {
                    std::vector<unsigned char> cut(honest);
                    cut.erase(cut.begin() + std::ptrdiff_t(at), cut.begin() + std::ptrdiff_t(at + n));
                    check(cut, "cut " + std::to_string(n) + " at " + std::to_string(at));
                }
                std::vector<unsigned char> grown(honest);
                grown.insert(grown.begin() + std::ptrdiff_t(at), n, 0);
                check(grown, "insert " + std::to_string(n) + " at " + std::to_string(at));
            }
        }
        // The tour's count one off.
        const std::size_t countAt = honest.size() - 4 * (12 * 7 + 12 * 4 + 4) - 4 * c.tour.size() - 4 -
                                    (c.layout != Layout::A ? 4 : 0);
        for (int off : {-1, 1}) {
            std::vector<unsigned char> wrong(honest);
            const std::int32_t count = std::int32_t(c.tour.size()) + off;
            std::memcpy(&wrong[countAt], &count, 4);
            check(wrong, "count " + std::to_string(count));
        }
    }
    EXPECT_GT(copies, 100000);
    // How many copies are honest files of other values (62 of 356,244 when this was written).
    EXPECT_LT(loadedOther, 100) << loadedOther;
    EXPECT_TRUE(shifted.empty()) << shifted.size() << " of " << copies << " damaged copies loaded shifted ("
                                 << refused << " refused), e.g. " << (shifted.empty() ? "" : shifted.front())
                                 << ::testing::PrintToString(std::vector<std::string>(
                                        shifted.begin(), shifted.begin() + std::min<std::size_t>(shifted.size(), 40)));
}
