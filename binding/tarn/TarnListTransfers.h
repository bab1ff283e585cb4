// The Tarn position and mask lists: the prepositions with their positions and picture settings,
// the recorded tours A and B, the auto-pan limits, the sixteen and eight sectors, the privacy and
// virtual masks and the regions of interest. Each kind has its element steps (one value or record
// of one element) and a list transfer in each direction that walks all elements of the kind.
//
// The list transfers run on the worker thread inside the complete Tarn transfers (worker
// operations 13 and 14), which size and show the progress bar; the eight-sector transfers are also
// operations of their own (15 and 16, Tarn Lumo). They work on the image's current block and
// Select flags (the sector transfers first point them at the image in view), hold the image's
// transfer-running flag while they run, and stop like every Tarn transfer after more than five
// consecutive unanswered reads.
//
// Counts from the model database ("Prepositions", "PrivacyMasks", "VirtualMasks", "ROI") replace
// the built-in counts but never reach past the block's arrays.
#pragma once

#include "binding/tarn/TarnTransfers.h"

#include <cstdint>

class CDeviceRegistry;
struct TarnMaskList;

class CTarnListTransfers : public CTarnTransfers
{
public:
    // Caption ids.
    static constexpr int kCaptionTourA = 2456;
    static constexpr int kCaptionTourB = 2457;
    // Prepositions from this index on (91 to 99) carry the analytics mode and region.
    static constexpr int kFirstAnalyticsScene = 90;
    // The tour records are checked for a stop after every this many.
    static constexpr int kTourRecordsPerStep = 100;
    // Pauses after each step of a mask upload, whether the step ran or not.
    static constexpr unsigned kPrivacyMaskStepPauseMs = 500;
    static constexpr unsigned kMaskStepPauseMs = 300;

    using CTarnTransfers::CTarnTransfers;

    // --- The preposition values are list records (CTarnSteps: UploadTarnScenePanPosition(index,
    // value) ...); the stored flag goes to the dome in its own sense (CTarnTransfers).

    // --- Whole lists of prepositions. all: whatever the Select flags say.
    bool UploadTarnPrepositions(bool all);
    bool DownloadTarnPrepositions(bool all);

    // --- Recorded tours. The records live in the image's first (A) and second (B) data-block
    // list. An upload lets go of the records only when every one was handed to the dome; a
    // download replaces them with what the dome holds, at most as many as it reports. (The
    // starting positions and the sizes are records of the register map:
    // UploadTarnTourAStartingPosition(bytes), DownloadTarnTourASize(int*).)
    bool UploadTarnTourA();
    bool DownloadTarnTourA();
    bool UploadTarnTourB();
    bool DownloadTarnTourB();
    bool UploadTarnTourAData();
    bool DownloadTarnTourAData();
    bool UploadTarnTourBData();
    bool DownloadTarnTourBData();

    // --- Auto-pan limits (records of the register map: UploadTarnAutoPanLeftLimit(bytes) ...).
    bool UploadTarnAutoPanLimits(bool all);
    bool DownloadTarnAutoPanLimits(bool all);

    // --- Sectors. part: inside a larger transfer, whose progress bar the transfer only steps.
    bool UploadTarnSixteenSectors(bool all);
    bool DownloadTarnSixteenSectors(bool all);
    bool UploadTarnEightSectors(bool part, bool all);
    bool DownloadTarnEightSectors(bool part, bool all);

    // --- The mask values and shapes are records of the register map (CTarnSteps:
    // UploadTarnPrivacyMaskStored(index, value), the privacy geometry, UploadTarnVirtualMaskStored,
    // UploadTarnROIStored; the shapes UploadTarnPrivacyMaskData(index, bytes) ...: one setting
    // name enables the shapes of all masks of a kind, and their status line has no number).

    // --- Whole mask lists.
    bool UploadTarnPrivacyMasks(bool all);
    bool DownloadTarnPrivacyMasks(bool all);
    bool UploadTarnVirtualMasks(bool all);
    bool DownloadTarnVirtualMasks(bool all);
    bool UploadTarnROIs(bool all);
    bool DownloadTarnROIs(bool all);

    class Pass;

private:
    bool uploadTour(int tour);
    bool downloadTour(int tour);
    bool uploadTourData(int tour, Pass& pass, bool* recordsOk);
    bool downloadTourData(int tour, Pass& pass, bool* whole);
    bool downloadTourSize(int tour, int* size);
    bool masks(const TarnMaskList& list, bool upload, bool all);
    bool maskStep(const TarnOptionRecord& record, bool upload, TARN_SETTINGS_STRUCT& block, int index);
    bool sectors(bool upload, int count, bool all, bool blankingEverywhere, bool part);
    TARN_SETTINGS_STRUCT& current();
};

// Registers worker operations 15 and 16 and the list items of the complete Tarn transfers; part
// of RegisterTarnBinding.
void RegisterTarnListOperations(CDeviceRegistry& registry);
