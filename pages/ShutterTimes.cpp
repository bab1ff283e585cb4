/*
 * Builds the nine shutter choices of each video standard on the first call and afterwards hands
 * out the same two lists by reference.
 */
#include "pages/ShutterTimes.h"

#include <string>

namespace shuttertimes {

namespace {
// Both tables need all nine times: a missing one would be filled with 0 and listed as "1/0".
constexpr std::array<int, kPositions> kNtsc = {60, 100, 120, 250, 500, 1000, 2000, 5000, 10000};
constexpr std::array<int, kPositions> kPal = {50, 100, 120, 250, 500, 1000, 2000, 5000, 10000};
const std::array<int, kPositions>& Times(int videoType) { return videoType == 0 ? kNtsc : kPal; }
} // namespace

const std::vector<PageChoice>& Choices(int videoType)
{
    // The choices point into the texts: both are built once and never change.
    static const std::array<std::array<std::string, kPositions>, 2> texts = [] {
        std::array<std::array<std::string, kPositions>, 2> built;
        for (int standard = 0; standard < 2; ++standard)
            for (int p = 0; p < kPositions; ++p)
                built[size_t(standard)][size_t(p)] = "1/" + std::to_string(Times(standard)[size_t(p)]);
        return built;
    }();
    // Has to follow texts, whose strings stand at their final address by now; pointers taken from
    // the local array above could dangle.
    static const std::array<std::vector<PageChoice>, 2> lists = [] {
        std::array<std::vector<PageChoice>, 2> built;
        for (int standard = 0; standard < 2; ++standard)
            for (int p = 0; p < kPositions; ++p)
                built[size_t(standard)].push_back(
                    {Times(standard)[size_t(p)], 0, texts[size_t(standard)][size_t(p)].c_str()});
        return built;
    }();
    // Any non-zero type gives list 1, as in Times: type 2 also starts at "1/50".
    return lists[videoType == 0 ? 0 : 1];
}

} // namespace shuttertimes
