// The Tarn privacy masks, virtual masks and regions of interest: their value and record steps and
// their list transfers. Privacy masks live in register group 0x60, the other two in the analytics
// group 0x80.
#include "binding/tarn/TarnListTransfers.h"

#include "binding/tarn/TarnListPass.h"

#include "adapters/TarnAdapter.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFamilyType = 3;
constexpr int kNoIndex = -1;
constexpr int kGroupPtz = 0x60;
constexpr int kGroupAnalytics = 0x80;

// A record kind: its setting name (one row for every mask of the kind), caption, element count
// and size, and where the online block keeps it.
struct RecordKind
{
    const char* setting;
    int caption;
    int count;
    int size;
    bool (CTarnAdapter::*set)(int, const BYTE*);
    bool (CTarnAdapter::*get)(int, BYTE*);
    unsigned char* (*field)(TARN_SETTINGS_STRUCT&, int index);
};

const RecordKind kPrivacyRecord{"PrivacyMaskData", CTarnListTransfers::kCaptionPrivacyMaskData, tarn::kPrivacyMasks,
                                tarn::kPrivacyMaskDataSize, &CTarnAdapter::SetPrivacyMaskData,
                                &CTarnAdapter::GetPrivacyMaskData,
                                [](TARN_SETTINGS_STRUCT& b, int i) { return b.PrivacyMaskData[i]; }};
const RecordKind kVirtualRecord{"VirtualMaskData", CTarnListTransfers::kCaptionVirtualMaskData, tarn::kVirtualMasks,
                                tarn::kMaskDataSize, &CTarnAdapter::SetVirtualMaskData,
                                &CTarnAdapter::GetVirtualMaskData,
                                [](TARN_SETTINGS_STRUCT& b, int i) { return b.VirtualMaskData[i]; }};
const RecordKind kRegionRecord{"ROIData", CTarnListTransfers::kCaptionROIData, tarn::kRegions, tarn::kMaskDataSize,
                               &CTarnAdapter::SetROIData, &CTarnAdapter::GetROIData,
                               [](TARN_SETTINGS_STRUCT& b, int i) { return b.ROIData[i]; }};

} // namespace

// --- Record steps --------------------------------------------------------------------------------

namespace {

struct RecordAccess
{
    CTarnAdapter* adapter;
    CConfigImage& image;
    TARN_SETTINGS_STRUCT& online;
};

bool uploadRecord(const RecordKind& kind, const RecordAccess& a, int index, const unsigned char* record)
{
    if (index < 0 || index >= kind.count || !record)
        return false;
    // The adapter sends both parts of the record and succeeds only when the dome took both.
    const bool ok = a.adapter && (a.adapter->*kind.set)(index, record);
    if (ok)
        std::memcpy(kind.field(a.online, index), record, std::size_t(kind.size));
    a.image.ReportStepResult(kFamilyType, kind.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool downloadRecord(const RecordKind& kind, const RecordAccess& a, int index, unsigned char* record)
{
    if (index < 0 || index >= kind.count)
        return false;
    BYTE read[tarn::kPrivacyMaskDataSize] = {};
    const bool ok = a.adapter && (a.adapter->*kind.get)(index, read);
    if (ok && record)
        std::memcpy(record, read, std::size_t(kind.size));
    a.image.ReportStepResult(kFamilyType, kind.caption, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

} // namespace

#define VIMCO_TARN_DEFINE_RECORD_STEP(Name, Kind)                                                     \
    bool CTarnListTransfers::UploadTarn##Name(int index, const unsigned char* record)                 \
    {                                                                                                 \
        if (!enabled(Kind.setting))                                                                   \
            return true;                                                                              \
        return uploadRecord(Kind, {adapter(), m_image, online()}, index, record);                     \
    }                                                                                                 \
    bool CTarnListTransfers::DownloadTarn##Name(int index, unsigned char* record)                     \
    {                                                                                                 \
        if (!enabled(Kind.setting))                                                                   \
            return true;                                                                              \
        return downloadRecord(Kind, {adapter(), m_image, online()}, index, record);                   \
    }
VIMCO_TARN_DEFINE_RECORD_STEP(PrivacyMaskData, kPrivacyRecord)
VIMCO_TARN_DEFINE_RECORD_STEP(VirtualMaskData, kVirtualRecord)
VIMCO_TARN_DEFINE_RECORD_STEP(ROIData, kRegionRecord)
#undef VIMCO_TARN_DEFINE_RECORD_STEP

// --- Lists ---------------------------------------------------------------------------------------

int CTarnListTransfers::MaskListCount(const char* settingName, int builtIn)
{
    int count = builtIn;
    ConfigEntry entry;
    if (CDeviceSession* s = session(); s && s->GetConfigEntry(settingName, entry))
        count = int(entry.MaximumValue);
    // A larger database value would reach into the members after the array.
    return std::clamp(count, 0, builtIn);
}

bool CTarnListTransfers::UploadTarnPrivacyMasks(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    const int count = MaskListCount("PrivacyMasks", tarn::kPrivacyMasks);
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
    const int count = MaskListCount("PrivacyMasks", tarn::kPrivacyMasks);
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
    const int count = MaskListCount("VirtualMasks", tarn::kVirtualMasks);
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
    const int count = MaskListCount("VirtualMasks", tarn::kVirtualMasks);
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
    const int count = MaskListCount("ROI", tarn::kRegions);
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
    const int count = MaskListCount("ROI", tarn::kRegions);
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
