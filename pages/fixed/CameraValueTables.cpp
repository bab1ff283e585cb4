/*
 * Conversions between stored camera codes and displayed positions or texts, with out-of-range
 * input handled separately in each function: some fall back to a first entry or 0, and
 * PhasePosition clamps. For shutters, ShutterList picks the stored values, ShutterText turns each
 * into its label, and ShutterChoices keeps the finished choices for list controls. Only the static
 * tables and the per-thread choice cache outlive a call.
 */
#include "pages/fixed/CameraValueTables.h"

#include "pages/engine/SettingsPage.h"
#include "platform/DeviceText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace camtables {

int SyncTextId(int code)
{
    static constexpr int kTexts[] = {IDS_LINE_LOCK, IDS_INTERNAL, IDS_GENLOCK, IDS_HV_LOCK};
    return code >= 0 && code <= 3 ? kTexts[code] : 0;
}

PhaseList BuildPhaseList(bool everyDegree)
{
    PhaseList list;
    const int count = everyDegree ? 360 : 180;
    list.phaseTable.reserve(count);
    list.texts.reserve(count);
    for (int p = 0; p < count; ++p) {
        const int value = everyDegree ? p : 2 * p;
        list.phaseTable.push_back(value);
        list.texts.push_back(CString(std::to_string(value).c_str()));
    }
    return list;
}

int PhasePosition(int value, bool everyDegree)
{
    const int count = everyDegree ? 360 : 180;
    // With even phases only, a stored 359 gives 179, which PhaseValue turns back into 358. The
    // clamp takes a stored 400 to the last entry.
    const int position = everyDegree ? value : value / 2;
    return std::clamp(position, 0, count - 1);
}

int PhaseValue(const PhaseList& list, int position)
{
    if (position < 0 || position >= int(list.phaseTable.size()))
        return 0;
    return list.phaseTable[std::size_t(position)];
}

const char* const kSwitchDelayTexts[10] = {"1", "2", "3", "5", "10", "20", "30", "60", "120", "240"};

int SwitchDelayValue(int position) { return position <= 2 ? position : position + 1; }

// Undoes SwitchDelayValue: position 3 is stored as 4, and 4 comes back as 3. A stored 3 would
// share position 2 with a stored 2. Neither function checks its range.
int SwitchDelayPosition(int value) { return value <= 2 ? value : value - 1; }

int CableTypeTextId(int type)
{
    static constexpr int kTexts[] = {IDS_OFF_6, IDS_DEFAULT, IDS_RG59, IDS_COAX_12, IDS_COAX_6};
    return kTexts[type >= 1 && type <= 4 ? type : 0];
}

int CameraIdPositionTextId(int position)
{
    static constexpr int kTexts[] = {IDS_OFF_19, IDS_TOP, IDS_BOTTOM};
    return kTexts[position == 1 || position == 2 ? position : 0];
}

const std::vector<int>& ShutterList(bool flickerless, int videoStandard)
{
    static const std::vector<int> ntsc{60, 120, 250, 500, 1000, 2000, 4000, 10000, kShutter100000Code};
    static const std::vector<int> pal{50, 100, 250, 500, 1000, 2000, 4000, 10000, kShutter100000Code};
    static const std::vector<int> fl{100, 120};
    if (flickerless)
        return fl;
    return videoStandard == 0 ? ntsc : pal;
}

// For display only: ShutterIndex compares stored values, so it must be given the code and not
// 100000.
int ShutterDisplayNumber(int value) { return value == kShutter100000Code ? 100000 : value; }

CString ShutterText(int value)
{
    return CString(("1/" + std::to_string(ShutterDisplayNumber(value))).c_str());
}

const std::vector<PageChoice>& ShutterChoices(bool flickerless, int videoStandard)
{
    // Each list's choices are made once per thread (the pages' thread); their texts live as long as
    // they do.
    static thread_local std::vector<std::string> texts[3];
    static thread_local std::vector<PageChoice> choices[3];
    const int list = flickerless ? 2 : (videoStandard == 0 ? 0 : 1);
    if (choices[list].empty()) {
        const std::vector<int>& values = ShutterList(flickerless, videoStandard);
        // All texts go in before any pointer is taken, because a growing vector moves its strings
        // and would leave earlier c_str pointers dangling.
        for (int v : values)
            texts[list].push_back(ShutterText(v).str());
        for (size_t i = 0; i < values.size(); ++i)
            choices[list].push_back({values[i], 0, texts[list][i].c_str()});
    }
    return choices[list];
}

int ShutterIndex(const std::vector<int>& list, int value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : int(it - list.begin());
}

bool ShutterDefault(int shutterMode, int videoStandard, int cameraMode, int& value)
{
    const bool ntsc = videoStandard == 0;
    switch (shutterMode) {
    case 0: value = ntsc ? 60 : 50; return true;
    case 1:
        // In AES, camera mode 2 starts one entry further down the standard's list, 120 instead of
        // 60 for NTSC.
        if (cameraMode == 2)
            value = ntsc ? 120 : 100;
        else
            value = ntsc ? 60 : 50;
        return true;
    case 2: value = ntsc ? 100 : 120; return true;
    // The caller's value stays untouched here.
    default: return false;
    }
}


} // namespace camtables
