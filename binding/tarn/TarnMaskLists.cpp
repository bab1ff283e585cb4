// The Tarn privacy masks, virtual masks and regions of interest: their list transfers, one walk
// over the records of each kind (its values and shapes are records of the register map: CTarnSteps).
// Privacy masks live in register group 0x60, the other two in the analytics group 0x80.
#include "binding/tarn/TarnListTransfers.h"

#include "binding/tarn/TarnListPass.h"

#include "adapters/TarnAdapter.h"
#include "platform/Clock.h"

// A mask list: the model's count of it (the built-in count without one, never more), its register
// group, the dome's settling time after each step of an upload, and its records (a mask's value or
// shape) in the order of each direction with their Select flags.
struct TarnMaskList
{
    struct Item
    {
        tarn::OptionKey key;
        int flag;
    };
    const char* countName;
    int builtIn;
    int group;
    unsigned pauseMs;
    int items;
    Item up[3];
    Item down[3];
};

namespace {

using Key = tarn::OptionKey;
constexpr int kGroupPtz = 0x60;
constexpr int kGroupAnalytics = 0x80;

constexpr TarnMaskList kPrivacyMasks{
    "PrivacyMasks", tarn::kPrivacyMasks, kGroupPtz, CTarnListTransfers::kPrivacyMaskStepPauseMs, 3,
    {{Key::PrivacyMaskData, TarnFlag::PrivacyMaskData}, {Key::PrivacyMaskStyle, TarnFlag::PrivacyMaskStyle},
     {Key::PrivacyMaskStored, TarnFlag::PrivacyMaskStored}},
    {{Key::PrivacyMaskData, TarnFlag::PrivacyMaskData}, {Key::PrivacyMaskStored, TarnFlag::PrivacyMaskStored},
     {Key::PrivacyMaskStyle, TarnFlag::PrivacyMaskStyle}}};
constexpr TarnMaskList kVirtualMasks{
    "VirtualMasks", tarn::kVirtualMasks, kGroupAnalytics, CTarnListTransfers::kMaskStepPauseMs, 2,
    {{Key::VirtualMaskData, TarnFlag::VirtualMaskData}, {Key::VirtualMaskStored, TarnFlag::VirtualMaskStored}},
    {{Key::VirtualMaskStored, TarnFlag::VirtualMaskStored}, {Key::VirtualMaskData, TarnFlag::VirtualMaskData}}};
constexpr TarnMaskList kRegions{
    "ROI", tarn::kRegions, kGroupAnalytics, CTarnListTransfers::kMaskStepPauseMs, 2,
    {{Key::ROIData, TarnFlag::ROIData}, {Key::ROIStored, TarnFlag::ROIStored}},
    {{Key::ROIStored, TarnFlag::ROIStored}, {Key::ROIData, TarnFlag::ROIData}}};

} // namespace

// --- Lists ---------------------------------------------------------------------------------------

bool CTarnListTransfers::maskStep(const TarnOptionRecord& r, bool upload, TARN_SETTINGS_STRUCT& b, int i)
{
    if (r.getBytes)
        return upload ? options().UploadBytes(r, i, r.bytes(b, i)) : options().DownloadBytes(r, i, r.bytes(b, i));
    return upload ? options().Upload(r, i, *r.field(b, i)) : downloadInto(r, i, r.field(b, i));
}

bool CTarnListTransfers::masks(const TarnMaskList& list, bool upload, bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, upload, all);
    const int count = ListCount(list.countName, list.builtIn, list.builtIn);
    if (!s || !s->IsServerAvailable(list.group, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    const TarnMaskList::Item* items = upload ? list.up : list.down;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < list.items; ++k) {
            if (pass.Selected(items[k].flag + i))
                pass.Add(maskStep(tarn::Option(items[k].key), upload, b, i));
            // Each step of an upload is followed by the dome's settling time, whether it ran or not.
            if (upload)
                ::Sleep(list.pauseMs);
        }
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::UploadTarnPrivacyMasks(bool all) { return masks(kPrivacyMasks, true, all); }
bool CTarnListTransfers::DownloadTarnPrivacyMasks(bool all) { return masks(kPrivacyMasks, false, all); }
bool CTarnListTransfers::UploadTarnVirtualMasks(bool all) { return masks(kVirtualMasks, true, all); }
bool CTarnListTransfers::DownloadTarnVirtualMasks(bool all) { return masks(kVirtualMasks, false, all); }
bool CTarnListTransfers::UploadTarnROIs(bool all) { return masks(kRegions, true, all); }
bool CTarnListTransfers::DownloadTarnROIs(bool all) { return masks(kRegions, false, all); }
