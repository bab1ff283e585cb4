// The nine-position shutter lists of the camera exposure pages (default and fixed shutter): the
// times N of 1/N s by the video standard, the first 60 for NTSC (video type 0) and 50 for any other
// standard, and the list items "1/N" made of them.
#pragma once

#include "pages/engine/PageRow.h"

#include <array>
#include <vector>

namespace shuttertimes {

constexpr int kPositions = 9;

// The list's items: the value is the time; the texts live as long as the program.
const std::vector<PageChoice>& Choices(int videoType);

} // namespace shuttertimes
