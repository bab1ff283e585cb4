// The Tarn privacy masks, virtual masks and regions of interest: their list transfers (their
// values and shapes are records of the register map: CTarnSteps). Privacy masks live in register group 0x60, the other two in the analytics
// group 0x80.
#include "binding/tarn/TarnListTransfers.h"

#include "binding/tarn/TarnListPass.h"

#include "adapters/TarnAdapter.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGroupPtz = 0x60;
constexpr int kGroupAnalytics = 0x80;

} // namespace

// --- Lists ---------------------------------------------------------------------------------------

bool CTarnListTransfers::UploadTarnPrivacyMasks(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    const int count = ListCount("PrivacyMasks", tarn::kPrivacyMasks, tarn::kPrivacyMasks);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        // Each step is followed by the dome's settling time, whether it ran or not.
        if (pass.Selected(TarnFlag::PrivacyMaskData + i))
            pass.Add(UploadTarnPrivacyMaskData(i, b.PrivacyMaskData[i]));
        ::Sleep(kPrivacyMaskStepPauseMs);
        if (pass.Selected(TarnFlag::PrivacyMaskStyle + i))
            pass.Add(UploadTarnPrivacyMaskStyle(i, b.PrivacyMaskStyle[i]));
        ::Sleep(kPrivacyMaskStepPauseMs);
        if (pass.Selected(TarnFlag::PrivacyMaskStored + i))
            pass.Add(UploadTarnPrivacyMaskStored(i, b.PrivacyMaskStored[i]));
        ::Sleep(kPrivacyMaskStepPauseMs);
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::DownloadTarnPrivacyMasks(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, all);
    const int count = ListCount("PrivacyMasks", tarn::kPrivacyMasks, tarn::kPrivacyMasks);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        if (pass.Selected(TarnFlag::PrivacyMaskData + i))
            pass.Add(DownloadTarnPrivacyMaskData(i, b.PrivacyMaskData[i]));
        if (pass.Selected(TarnFlag::PrivacyMaskStored + i))
            pass.Add(DownloadTarnPrivacyMaskStored(i, &b.PrivacyMaskStored[i]));
        if (pass.Selected(TarnFlag::PrivacyMaskStyle + i))
            pass.Add(DownloadTarnPrivacyMaskStyle(i, &b.PrivacyMaskStyle[i]));
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::UploadTarnVirtualMasks(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    const int count = ListCount("VirtualMasks", tarn::kVirtualMasks, tarn::kVirtualMasks);
    if (!s || !s->IsServerAvailable(kGroupAnalytics, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        if (pass.Selected(TarnFlag::VirtualMaskData + i))
            pass.Add(UploadTarnVirtualMaskData(i, b.VirtualMaskData[i]));
        ::Sleep(kMaskStepPauseMs);
        if (pass.Selected(TarnFlag::VirtualMaskStored + i))
            pass.Add(UploadTarnVirtualMaskStored(i, b.VirtualMaskStored[i]));
        ::Sleep(kMaskStepPauseMs);
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::DownloadTarnVirtualMasks(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, all);
    const int count = ListCount("VirtualMasks", tarn::kVirtualMasks, tarn::kVirtualMasks);
    if (!s || !s->IsServerAvailable(kGroupAnalytics, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        if (pass.Selected(TarnFlag::VirtualMaskStored + i))
            pass.Add(DownloadTarnVirtualMaskStored(i, &b.VirtualMaskStored[i]));
        if (pass.Selected(TarnFlag::VirtualMaskData + i))
            pass.Add(DownloadTarnVirtualMaskData(i, b.VirtualMaskData[i]));
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::UploadTarnROIs(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    const int count = ListCount("ROI", tarn::kRegions, tarn::kRegions);
    if (!s || !s->IsServerAvailable(kGroupAnalytics, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        if (pass.Selected(TarnFlag::ROIData + i))
            pass.Add(UploadTarnROIData(i, b.ROIData[i]));
        ::Sleep(kMaskStepPauseMs);
        if (pass.Selected(TarnFlag::ROIStored + i))
            pass.Add(UploadTarnROIStored(i, b.ROIStored[i]));
        ::Sleep(kMaskStepPauseMs);
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

bool CTarnListTransfers::DownloadTarnROIs(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, all);
    const int count = ListCount("ROI", tarn::kRegions, tarn::kRegions);
    if (!s || !s->IsServerAvailable(kGroupAnalytics, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        if (pass.Selected(TarnFlag::ROIStored + i))
            pass.Add(DownloadTarnROIStored(i, &b.ROIStored[i]));
        if (pass.Selected(TarnFlag::ROIData + i))
            pass.Add(DownloadTarnROIData(i, b.ROIData[i]));
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}
