// The recordings of what a bulk transfer puts on the wire and leaves in a settings block, kept as
// text files beside a test: a line a request (group, then the message in hex), the block's words
// that are not zero, and the check of a case's text against its file. A change that moves, adds
// or drops a request, or stores a value elsewhere, shows as a readable difference; the text the
// test got is written beside the file as .got. VIMCO_RECORD_WIRE=1 writes the recordings anew
// (only when the order is meant to change).
#pragma once

#include "device-link/AppMessages.h"
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One request: its group and its message's bytes in hex, indented, one a line.
template <class Bytes>
std::string WireLine(int group, const Bytes& message)
{
    std::string out = "  ";
    char b[4];
    std::snprintf(b, sizeof b, "%02X", unsigned(group));
    out += b;
    out += ' ';
    for (const auto v : message) {
        std::snprintf(b, sizeof b, "%02X", unsigned(std::uint8_t(v)));
        out += b;
    }
    return out + "\n";
}

// The status lines, one a line, then the progress requests: each as it came but the steps, which
// are counted (a step is one stop check passed). Both lists are emptied.
inline std::string TakeLinesAndProgress(std::vector<CString>& lines, std::vector<std::pair<int, int>>& progress)
{
    std::ostringstream out;
    for (const CString& line : lines)
        out << "  line " << line.c_str() << "\n";
    lines.clear();
    int steps = 0;
    for (const auto& p : progress) {
        if (p.first == ProgressStep)
            ++steps;
        else
            out << "  progress " << p.first << " " << p.second << "\n";
    }
    out << "  progress steps " << steps << "\n";
    progress.clear();
    return out.str();
}

// The progress a transfer that ran to its end posted: one range, set before its first step, and
// exactly that many steps, so the bar fills at the last step (a range below the steps stands full
// while work goes on, one above never fills).
inline void ExpectProgressEndsAtRange(const std::vector<std::pair<int, int>>& progress, const std::string& what)
{
    int ranges = 0, range = -1, steps = 0, early = 0;
    for (const auto& p : progress) {
        if (p.first == ProgressSetRange) {
            ++ranges;
            range = p.second;
        } else if (p.first == ProgressStep) {
            ++steps;
            early += ranges == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(ranges, 1) << what << ": the range is set once";
    EXPECT_EQ(early, 0) << what << ": a step before the range";
    EXPECT_GT(steps, 0) << what;
    EXPECT_EQ(steps, range) << what << ": the steps run against the bar's range";
}

// A distinct value in every 32-bit word of a block, counted from base.
template <class Block>
void FillWords(Block& block, int base = 0)
{
    auto* words = reinterpret_cast<std::int32_t*>(&block);
    for (std::size_t i = 0; i < sizeof block / 4; ++i)
        words[i] = std::int32_t((base + i) % 30000);
}

// The 32-bit words of a block that are not zero, one a line.
template <class Block>
std::string NonZeroWords(const Block& block)
{
    std::ostringstream out;
    const auto* words = reinterpret_cast<const std::int32_t*>(&block);
    for (std::size_t i = 0; i < sizeof block / 4; ++i)
        if (words[i] != 0)
            out << "  word " << i << " = " << words[i] << "\n";
    return out.str();
}

// Compares what a case got with its recording dir/name.wire (or writes it when asked to).
inline void CheckWireRecording(const std::string& dir, const std::string& name, const std::string& got)
{
    const std::string path = dir + "/" + name + ".wire";
    if (std::getenv("VIMCO_RECORD_WIRE") != nullptr) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream want;
    want << in.rdbuf();
    if (got != want.str()) {
        std::ofstream(path + ".got", std::ios::binary) << got;
        ADD_FAILURE() << name << ": the wire differs from the recording (written beside it as .got)";
    }
}

} // namespace testsupport
