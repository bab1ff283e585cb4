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
};
// The download asks the Holm predicates about the current view, the upload about the connected
// device.
TarnMigrationModel ClassifyTarnMigrationModel(const CDeviceSession& session, bool download);

// The items in the order they run.
std::vector<TarnMigrationItem> TarnMigrationItems(const TarnMigrationModel& model);

// The progress bar's range. maximum(name, fallback) answers a configuration entry's MaximumValue
// or the fallback without one; tours and custom-tour count are those of the current block.
using TarnMaximumLookup = std::function<int(const char* settingName, int fallback)>;
int TarnMigrationProgressRange(const TarnMigrationModel& model, const TarnMaximumLookup& maximum, int tourASize,
                               int tourBSize, int customTourCount);

// Runs the migration in one direction. Answers true when every item ran and succeeded; an item
// without a transfer, a failed step or a stopped transfer makes it false.
bool RunTarnMigration(CConfigImage& image, CDeviceSession& session, bool upload, bool all);

// Registers worker operations 13 (download) and 14 (upload); part of RegisterTarnBinding.
void RegisterTarnMigrationOperations(CDeviceRegistry& registry);
