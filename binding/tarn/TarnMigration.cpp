/*
 * Moves a Tarn device's whole configuration to or from the online image as an ordered series of
 * item transfers. Two worker operations check their context and call RunTarnMigration, which
 * classifies the model, sizes the progress bar and runs each item the model has. The transfers are
 * looked up in the registry by item and direction, so they must be registered before a migration
 * starts. The item list and the progress range are worked out separately from the same model
 * flags, and a change to one needs the matching change in the other.
 */
#include "binding/tarn/TarnMigration.h"

#include "binding/tarn/TarnListTransfers.h"
#include "binding/tarn/TarnTransfers.h"

#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <algorithm>

namespace {

constexpr int kItemCount = int(TarnMigrationItem::Count);
// Each item takes two keys, even for download and odd for upload. Twelve items use keys 0 to 23;
// TourA, item 4, has 8 and 9. A new item must still fit into the registry's table.
static_assert(2 * kItemCount <= CDeviceRegistry::kHandOffCount);

// The registry's hand-off key of one direction of one item.
int transferKey(int item, bool upload) { return 2 * item + (upload ? 1 : 0); }

constexpr int kGroupPtz = 0x60;
constexpr int kGroupAnalytics = 0x80;

constexpr int kOpDownloadMigration = 13;
constexpr int kOpUploadMigration = 14;

int clampTo(int value, int low, int high) { return std::clamp(value, low, high); }

// Refuses to run without an image or session, or when the connected device is not a Tarn type. A
// nonzero operation argument becomes the all flag handed to each transfer.
bool migrationOperation(const CWorkerThread::Context& context, bool upload)
{
    if (!context.image || !context.session)
        return false;
    if (!CConfigImage::IsTarnType(context.session->GetOnlineDeviceType()))
        return false;
    return RunTarnMigration(*context.image, *context.session, upload, context.argument != 0);
}

} // namespace

void SetTarnMigrationTransfer(CDeviceRegistry& registry, TarnMigrationItem item, bool upload, TarnMigrationTransfer transfer)
{
    const int i = int(item);
    // An item outside the enumeration, Count included, is ignored, as its key would belong to no
    // item.
    if (i < 0 || i >= kItemCount)
        return;
    registry.SetHandOffTransfer(transferKey(i, upload), transfer);
}

// These names appear in the report line for an item that has no transfer.
const char* TarnMigrationItemName(TarnMigrationItem item)
{
    switch (item) {
    case TarnMigrationItem::Prepositions: return "prepositions";
    case TarnMigrationItem::PrivacyMasks: return "privacy masks";
    case TarnMigrationItem::VirtualMasks: return "virtual masks";
    case TarnMigrationItem::ROIs: return "regions of interest";
    case TarnMigrationItem::TourA: return "tour A";
    case TarnMigrationItem::TourB: return "tour B";
    case TarnMigrationItem::CustomTour: return "custom tour";
    case TarnMigrationItem::AutoPanLimits: return "auto-pan limits";
    case TarnMigrationItem::EightSectors: return "eight sectors";
    case TarnMigrationItem::SixteenSectors: return "sixteen sectors";
    case TarnMigrationItem::FixedCameraSettings: return "camera settings";
    case TarnMigrationItem::Settings: return "settings";
    default: return "";
    }
}

TarnMigrationModel ClassifyTarnMigrationModel(const CDeviceSession& session, bool download)
{
    TarnMigrationModel m;
    m.iSeries = session.IsTarnISeries();
    m.midSeries = session.IsTarnMidSeries();
    m.lumo = session.IsTarnLumo();
    // Only the two Holm predicates depend on the view; an upload always asks them about the online
    // device.
    const bool view = download ? bool(session.IsCurrentViewOnline()) : true;
    m.holmZ41 = session.IsHolmZ41(view);
    m.holmZ17 = session.IsHolmZ17(view);
    m.fenn = session.IsFennModel();
    m.tessel = session.IsHolmZ41Tessel();
    m.fixedCamera = session.IsTarnFixedCamera(true);
    m.ptz = session.IsServerAvailable(kGroupPtz, true);
    m.analytics = session.IsServerAvailable(kGroupAnalytics, true);
    return m;
}

namespace {

// A Holm Z41 has privacy masks unless it is also a Tessel. Such a Tessel still has tours, because
// hasTours does not look at that flag.
bool hasPrivacyMasks(const TarnMigrationModel& m)
{
    return m.midSeries || m.iSeries || m.lumo || m.fenn || m.holmZ17 || (m.holmZ41 && !m.tessel);
}
bool hasVirtualMasks(const TarnMigrationModel& m) { return m.iSeries || m.fenn; }
bool hasTours(const TarnMigrationModel& m)
{
    return m.midSeries || m.iSeries || m.lumo || m.fenn || m.holmZ41 || m.holmZ17;
}

} // namespace

// The server groups are not considered here. An item whose group is absent stays in the list, and
// TarnMigrationProgressRange counts no steps for it.
std::vector<TarnMigrationItem> TarnMigrationItems(const TarnMigrationModel& m)
{
    using I = TarnMigrationItem;
    std::vector<I> items;
    // A fixed camera has no prepositions, tours, pan limits or sectors, so its list ends here,
    // with camera settings in place of the general settings.
    if (m.fixedCamera) {
        if (m.midSeries || m.iSeries)
            items.push_back(I::PrivacyMasks);
        if (m.iSeries)
            items.push_back(I::VirtualMasks);
        items.push_back(I::FixedCameraSettings);
        return items;
    }
    items.push_back(I::Prepositions);
    if (hasPrivacyMasks(m))
        items.push_back(I::PrivacyMasks);
    if (hasVirtualMasks(m)) {
        items.push_back(I::VirtualMasks);
        items.push_back(I::ROIs);
    }
    if (hasTours(m)) {
        items.push_back(I::TourA);
        items.push_back(I::TourB);
        // A Lumo has no custom tour and has eight sectors instead of sixteen. It therefore runs
        // prepositions, privacy masks, tours A and B, auto-pan limits, eight sectors and settings.
        if (!m.lumo)
            items.push_back(I::CustomTour);
    }
    items.push_back(I::AutoPanLimits);
    items.push_back(m.lumo ? I::EightSectors : I::SixteenSectors);
    items.push_back(I::Settings);
    return items;
}

// Follows the branches of TarnMigrationItems and adds up steps instead of items. A Lumo with
// neither server group and 40 settings steps gets 8 for its sectors plus 40, a range of 48.
int TarnMigrationProgressRange(const TarnMigrationModel& m, const TarnMaximumLookup& maximum, int tourRecordSteps,
                               int customTourSteps, int settingsSteps)
{
    // Counts from the model database only size the bar, but never beyond the arrays they count.
    auto count = [&](const char* name, int fallback, int limit) { return clampTo(maximum(name, fallback), 0, limit); };
    // A maximum above the array size is cut to that size and a negative one counts as 0.
    const int privacy = m.ptz ? count("PrivacyMasks", tarn::kPrivacyMasks, tarn::kPrivacyMasks) : 0;
    const int virtualMasks = m.analytics ? count("VirtualMasks", tarn::kVirtualMasks, tarn::kVirtualMasks) : 0;
    if (m.fixedCamera) {
        int range = settingsSteps;
        if (m.midSeries || m.iSeries)
            range += privacy;
        if (m.iSeries)
            range += virtualMasks;
        return range;
    }
    // The Tessel flag changes only the fallback used when there is no configuration entry; the
    // upper limit is the same for all models.
    int range = m.ptz ? count("Prepositions", m.tessel ? tarn::kVezododScenes : tarn::kScenes, tarn::kScenes) : 0;
    if (hasPrivacyMasks(m))
        range += privacy;
    if (hasVirtualMasks(m) && m.analytics)
        range += virtualMasks + count("ROI", tarn::kRegions, tarn::kRegions);
    const bool tours = hasTours(m);
    if (tours) {
        // Each tour: its records, then its end.
        if (m.ptz)
            range += std::max(tourRecordSteps, 0) + 2;
        if (!m.lumo)
            range += clampTo(customTourSteps, 0, 1 + tarn::kCustomTourSlots);
    }
    // One step for each of the two auto-pan limits.
    if (m.ptz)
        range += 2;
    // The sectors are counted without asking for a server group.
    range += m.lumo ? 8 : 16;
    return range + settingsSteps;
}

namespace {

// The steps of a tour's records: the upload steps at the first of every hundred records it
// writes, the download after every hundred it read.
int tourRecordSteps(std::size_t records, bool upload)
{
    const int n = int(records);
    const int per = CTarnListTransfers::kTourRecordsPerStep;
    // With 100 records to a step, 250 records make 3 upload steps, as the last 50 begin a step of
    // their own, but 2 download steps, as those 50 never complete one. No records make no step in
    // either direction.
    return upload ? (n + per - 1) / per : n / per;
}

} // namespace

bool RunTarnMigration(CConfigImage& image, CDeviceSession& session, bool upload, bool all)
{
    const TarnMigrationModel model = ClassifyTarnMigrationModel(session, !upload);
    // Every item works on the online image: the download fills it and the main dialog saves it as
    // the migration file; the upload writes it after the file was read into it. Whatever block a
    // download or a page chose before must not receive half of a migration.
    image.PointCurrentAt(true);
    // Taken after PointCurrentAt, because CurrentSettings follows the block chosen there.
    const TARN_SETTINGS_STRUCT& block = image.CurrentSettings()->Tarn;
    // An upload counts the tour records in the image's blob lists. A download can only go by the
    // sizes the block holds before the transfer, so its range is an estimate. Negative sizes are
    // raised to 0 first, since converting them to size_t would give a huge count.
    const int range = TarnMigrationProgressRange(
        model,
        [&session](const char* name, int fallback) {
            ConfigEntry entry;
            return session.GetConfigEntry(name, entry) ? int(entry.MaximumValue) : fallback;
        },
        upload ? tourRecordSteps(image.BlobListA().size(), true) + tourRecordSteps(image.BlobListB().size(), true)
               : tourRecordSteps(std::size_t(std::max(block.TourASize, 0)), false)
                     + tourRecordSteps(std::size_t(std::max(block.TourBSize, 0)), false),
        CTarnTransfers(image).CustomTourSteps(upload, all),
        model.fixedCamera ? CTarnTransfers(image).FixedCameraSettingsSteps(upload)
                          : CTarnTransfers(image).SettingsSteps(upload, true));

    CProgressNotifier progress(image.Services());
    progress.SetRange(range);
    progress.Show(true);
    // The migration succeeded only when every item did: the main dialog saves a migration file
    // only then, and a file of half old, half new settings would be worse than none.
    bool ok = true;
    // A failed item does not end the loop: the remaining items still run, and only the result
    // records the failure.
    for (TarnMigrationItem item : TarnMigrationItems(model)) {
        const TarnMigrationTransfer transfer = image.Registry().HandOffTransfer(transferKey(int(item), upload));
        if (!transfer) {
            CString text;
            text.Format("%s of the migration: not available.", TarnMigrationItemName(item));
            image.ReportText(text);
            ok = false;
            continue;
        }
        // The transfer stands before && ok so that it is called even after an earlier item failed.
        ok = transfer(image, all) && ok;
    }
    progress.Show(false);
    return ok;
}

// Both operations share one body and differ only in the direction they pass.
void RegisterTarnMigrationOperations(CDeviceRegistry& registry)
{
    registry.RegisterOperation(kOpDownloadMigration,
                                     [](const CWorkerThread::Context& c) { return migrationOperation(c, false); });
    registry.RegisterOperation(kOpUploadMigration,
                                     [](const CWorkerThread::Context& c) { return migrationOperation(c, true); });
}
