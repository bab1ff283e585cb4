// The Tarn migration transfers (worker operations 13 and 14): everything a migration file carries,
// read from a connected Tarn device into the online configuration (download) or written from it
// to the device (upload), item by item with one progress bar. The items are the Tarn binding's
// list transfers and settings transfers; each registers here when it exists, and an item that has
// none is reported as not available and counts as failed.
#pragma once

#include <functional>
#include <vector>

class CConfigImage;
class CDeviceRegistry;
class CDeviceSession;

enum class TarnMigrationItem
{
    Prepositions,
    PrivacyMasks,
    VirtualMasks,
    ROIs,
    TourA,
    TourB,
    CustomTour,
    AutoPanLimits,
    EightSectors,
    SixteenSectors,
    FixedCameraSettings,
    Settings,
    Count
};

// One direction of one item, with the migration's all argument.
using TarnMigrationTransfer = bool (*)(CConfigImage& image, bool all);
void SetTarnMigrationTransfer(CDeviceRegistry& registry, TarnMigrationItem item, bool upload, TarnMigrationTransfer transfer);
const char* TarnMigrationItemName(TarnMigrationItem item);

// The model classes the migration chooses by.
struct TarnMigrationModel
{
    bool iSeries = false;     // I
    bool midSeries = false;   // M
    bool lumo = false;        // L
    bool holmZ41 = false;     // H41
    bool holmZ17 = false;     // H17
    bool fenn = false;        // F
    bool tessel = false;      // C
    bool fixedCamera = false;
    // The server groups the lists need: without them their transfers run no step.
    bool ptz = true;        // prepositions, privacy masks, tours, auto-pan limits
    bool analytics = true;  // virtual masks, regions of interest
};
// The download asks the Holm predicates about the current view, the upload about the connected
// device.
TarnMigrationModel ClassifyTarnMigrationModel(const CDeviceSession& session, bool download);

// The items in the order they run.
std::vector<TarnMigrationItem> TarnMigrationItems(const TarnMigrationModel& model);

// The progress bar's range, the count of the steps the items run. maximum(name, fallback) answers a
// configuration entry's MaximumValue or the fallback without one; tourRecordSteps are the steps
// of the two tours' records (the download's by the current block's sizes); customTourSteps and settingsSteps are the steps of the custom tour and of the
// settings (or camera settings) transfer in the migration's direction.
using TarnMaximumLookup = std::function<int(const char* settingName, int fallback)>;
int TarnMigrationProgressRange(const TarnMigrationModel& model, const TarnMaximumLookup& maximum, int tourRecordSteps,
                               int customTourSteps, int settingsSteps);

// Runs the migration in one direction. Answers true when every item ran and succeeded; an item
// without a transfer, a failed step or a stopped transfer makes it false.
bool RunTarnMigration(CConfigImage& image, CDeviceSession& session, bool upload, bool all);

// Registers worker operations 13 (download) and 14 (upload); part of RegisterTarnBinding.
void RegisterTarnMigrationOperations(CDeviceRegistry& registry);
