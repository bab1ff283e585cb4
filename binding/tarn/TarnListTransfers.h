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

class CTarnListTransfers : public CTarnTransfers
{
public:
    // Caption ids.
    static constexpr int kCaptionTourAStart = 2452;
    static constexpr int kCaptionTourASize = 2453;
    static constexpr int kCaptionTourBStart = 2454;
    static constexpr int kCaptionTourBSize = 2455;
    static constexpr int kCaptionTourA = 2456;
    static constexpr int kCaptionTourB = 2457;
    static constexpr int kCaptionPanLeftLimit = 2466;
    static constexpr int kCaptionPanRightLimit = 2467;
    static constexpr int kCaptionPrivacyMaskData = 2428;
    static constexpr int kCaptionVirtualMaskData = 2447;
    static constexpr int kCaptionROIData = 2449;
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
    // The prepositions a list transfer walks: 64 on a Holm Z41 Vezodod, else 99, or the model's
    // "Prepositions" maximum, never more than the block holds.
    int PrepositionListCount();

    // --- Recorded tours. The records live in the image's first (A) and second (B) data-block
    // list. An upload lets go of the records only when every one was handed to the dome; a
    // download replaces them with what the dome holds, at most as many as it reports.
    bool UploadTarnTourA();
    bool DownloadTarnTourA();
    bool UploadTarnTourB();
    bool DownloadTarnTourB();
    bool UploadTarnTourAStartingPosition(const unsigned char* position);
    bool DownloadTarnTourAStartingPosition(unsigned char* position);
    bool UploadTarnTourBStartingPosition(const unsigned char* position);
    bool DownloadTarnTourBStartingPosition(unsigned char* position);
    bool DownloadTarnTourASize(int* size);
    bool DownloadTarnTourBSize(int* size);
    bool UploadTarnTourAData();
    bool DownloadTarnTourAData();
    bool UploadTarnTourBData();
    bool DownloadTarnTourBData();

    // --- Auto-pan limits (32 bytes each).
    bool UploadTarnAutoPanLimits(bool all);
    bool DownloadTarnAutoPanLimits(bool all);
    bool UploadTarnAutoPanRightLimit(const unsigned char* limit);
    bool UploadTarnAutoPanLeftLimit(const unsigned char* limit);
    bool DownloadTarnAutoPanRightLimit(unsigned char* limit);
    bool DownloadTarnAutoPanLeftLimit(unsigned char* limit);

    // --- Sectors. part: inside a larger transfer, whose progress bar the transfer only steps.
    bool UploadTarnSixteenSectors(bool all);
    bool DownloadTarnSixteenSectors(bool all);
    bool UploadTarnEightSectors(bool part, bool all);
    bool DownloadTarnEightSectors(bool part, bool all);

    // --- The mask values are list records (CTarnSteps: UploadTarnPrivacyMaskStored(index, value),
    // the privacy geometry, UploadTarnVirtualMaskStored, UploadTarnROIStored ...).

    // --- Mask records (48 bytes for a privacy mask, 46 for a virtual mask or region). One
    // setting name enables the records of all masks of a kind; the status line has no number.
    bool UploadTarnPrivacyMaskData(int index, const unsigned char* record);
    bool DownloadTarnPrivacyMaskData(int index, unsigned char* record);
    bool UploadTarnVirtualMaskData(int index, const unsigned char* record);
    bool DownloadTarnVirtualMaskData(int index, unsigned char* record);
    bool UploadTarnROIData(int index, const unsigned char* record);
    bool DownloadTarnROIData(int index, unsigned char* record);

    // --- Whole mask lists.
    bool UploadTarnPrivacyMasks(bool all);
    bool DownloadTarnPrivacyMasks(bool all);
    bool UploadTarnVirtualMasks(bool all);
    bool DownloadTarnVirtualMasks(bool all);
    bool UploadTarnROIs(bool all);
    bool DownloadTarnROIs(bool all);
    // The masks a list transfer walks: the built-in count or the model's maximum under the given
    // name, never more than the block holds.
    int MaskListCount(const char* settingName, int builtIn);

    class Pass;

private:
    bool uploadTour(int tour);
    bool downloadTour(int tour);
    bool uploadTourData(int tour, Pass& pass, bool* recordsOk);
    bool downloadTourData(int tour, Pass& pass, bool* sizeOk);
    bool sectors(bool upload, int count, bool all, bool blankingEverywhere, bool part);
    TARN_SETTINGS_STRUCT& current();
};

// Registers worker operations 15 and 16 and the list items of the complete Tarn transfers; part
// of RegisterTarnBinding.
void RegisterTarnListOperations(CDeviceRegistry& registry);
