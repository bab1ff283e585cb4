// The Tarn preposition list with its positions and picture settings, the recorded tours, the
// auto-pan limits and the sector lists; worker operations 15 and 16 and the list items of the
// complete Tarn transfers.
#include "binding/tarn/TarnListTransfers.h"

#include "binding/tarn/TarnListPass.h"
#include "binding/tarn/TarnMigration.h"

#include "adapters/TarnAdapter.h"
#include "session/DeviceRegistry.h"
#include "session/WorkerThread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Moves the dome's prepositions, recorded tours, auto-pan limits and sectors between the
// configuration image and the connected device. A transfer builds a Pass for its direction and
// selection, takes the settings block from current(), runs one step per element and hands the
// results to the pass. Pass::Check() is asked between steps, and a false answer ends the transfer
// with false. Tours differ: their records live in the image's blob lists, and the list is replaced
// or cleared only after a complete run. RegisterTarnListOperations ties the transfers to the
// worker operations and to the items of a complete transfer.
constexpr int kFamilyType = 3;
// Prepositions, tours and auto-pan limits ask the session for this group first; the sector
// transfers do not.
constexpr int kGroupPtz = 0x60;
constexpr int kEightSectors = 8;

// The rows and records of one recorded tour (its starting position is a record of its own).
struct TourInfo
{
    int recordCaption;
    TarnReg records;
    tarn::Key size;
    // A pointer to member, so that one download routine can store the count of either tour.
    std::int32_t TARN_SETTINGS_STRUCT::*sizeField;
};

// Index 0 must stay tour A and index 1 tour B: the code below picks the blob list and the starting
// position with tour == 0, not from this table.
const TourInfo kTours[2] = {
    {CTarnListTransfers::kCaptionTourA, TarnReg::TourARecord, tarn::Key::TourASize, &TARN_SETTINGS_STRUCT::TourASize},
    {CTarnListTransfers::kCaptionTourB, TarnReg::TourBRecord, tarn::Key::TourBSize, &TARN_SETTINGS_STRUCT::TourBSize},
};

} // namespace

// --- Indexed value steps -------------------------------------------------------------------------

TARN_SETTINGS_STRUCT& CTarnListTransfers::current()
{
    // Only an unset choice falls back to the device's block. A block that was already chosen is
    // kept, so the items of a complete transfer go on working on the same one.
    if (!m_image.CurrentSettings())
        m_image.PointCurrentAt(true);
    return m_image.CurrentSettings()->Tarn;
}

// --- Prepositions --------------------------------------------------------------------------------

bool CTarnListTransfers::UploadTarnPrepositions(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    const int count = PrepositionListCount();
    // No session, or a device without this group, counts as nothing to do and gives true, so it
    // does not look like a failed transfer.
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    const int type = s->GetOnlineDeviceType();
    // Both halves must hold: the device type is 3 or 22, and the session also reports one of the
    // two model families. Type 3 alone does not switch the analytics values on.
    const bool analytics = (type == 3 || type == 22) && (s->IsTarnISeries() || s->IsFennModel());
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        // The Select bytes of an array lie one after another, so the flag of element i is the
        // array's first flag plus i. For i = 2 and ScenePanPosition it tests ScenePanPosition + 2
        // and sends member[2]. The step is a member pointer, hence the call through this.
        auto value = [&](int flag, auto step, const std::int32_t* member) {
            if (pass.Selected(flag + i))
                pass.Add((this->*step)(i, member[i]));
        };
        // Titles are texts and cannot go through the lambda, which takes arrays of 32-bit
        // integers.
        if (pass.Selected(TarnFlag::SceneTitle + i))
            pass.Add(UploadTarnSceneTitle(i, b.SceneTitle[i]));
        value(TarnFlag::ScenePanPosition, &CTarnListTransfers::UploadTarnScenePanPosition, b.ScenePanPosition);
        value(TarnFlag::SceneTiltPosition, &CTarnListTransfers::UploadTarnSceneTiltPosition, b.SceneTiltPosition);
        value(TarnFlag::SceneZoomPosition, &CTarnListTransfers::UploadTarnSceneZoomPosition, b.SceneZoomPosition);
        value(TarnFlag::SceneGainSetting, &CTarnListTransfers::UploadTarnSceneGainSetting, b.SceneGainSetting);
        value(TarnFlag::SceneBLC, &CTarnListTransfers::UploadTarnSceneBLC, b.SceneBLC);
        value(TarnFlag::SceneManualFocus, &CTarnListTransfers::UploadTarnSceneManualFocus, b.SceneManualFocus);
        // Lower prepositions never send these two values, even when their Select bytes are set.
        if (analytics && i >= kFirstAnalyticsScene) {
            value(TarnFlag::SceneVCAMode, &CTarnListTransfers::UploadTarnSceneVCAMode, b.SceneVCAMode);
            value(TarnFlag::SceneROI, &CTarnListTransfers::UploadTarnSceneROI, b.SceneROI);
        }
        value(TarnFlag::SceneFocusPosition, &CTarnListTransfers::UploadTarnSceneFocusPosition, b.SceneFocusPosition);
        value(TarnFlag::SceneStored, &CTarnListTransfers::UploadTarnSceneStored, b.SceneStored);
        if (pass.Selected(TarnFlag::SceneInTour + i))
            pass.Add(UploadTarnSceneInTour(i, b.SceneInTour[i]));
        value(TarnFlag::SceneIrisPosition, &CTarnListTransfers::UploadTarnSceneIrisPosition, b.SceneIrisPosition);
        // Asked once per preposition, after all its values. When the transfer stops here, the
        // prepositions already written stay on the dome.
        if (!pass.Check())
            return false;
    }
    // A failed step does not leave the loop; its result went into the pass and the following
    // values were still tried.
    return pass.Ok();
}

// Mirrors the upload with the same gates and the same flag arithmetic, but reads the stored mark,
// the title and the tour mark before the values. Results go straight into the current block, so a
// stopped download leaves the prepositions read so far in the image.
bool CTarnListTransfers::DownloadTarnPrepositions(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, all);
    const int count = PrepositionListCount();
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    const int type = s->GetOnlineDeviceType();
    const bool analytics = (type == 3 || type == 22) && (s->IsTarnISeries() || s->IsFennModel());
    TARN_SETTINGS_STRUCT& b = current();
    for (int i = 0; i < count; ++i) {
        // Takes a writable array here, because the step receives the address of element i and
        // fills it in.
        auto value = [&](int flag, auto step, std::int32_t* member) {
            if (pass.Selected(flag + i))
                pass.Add((this->*step)(i, &member[i]));
        };
        if (pass.Selected(TarnFlag::SceneStored + i))
            pass.Add(DownloadTarnSceneStored(i, &b.SceneStored[i]));
        if (pass.Selected(TarnFlag::SceneTitle + i))
            pass.Add(DownloadTarnSceneTitle(i, b.SceneTitle[i]));
        if (pass.Selected(TarnFlag::SceneInTour + i))
            pass.Add(DownloadTarnSceneInTour(i, &b.SceneInTour[i]));
        value(TarnFlag::ScenePanPosition, &CTarnListTransfers::DownloadTarnScenePanPosition, b.ScenePanPosition);
        value(TarnFlag::SceneTiltPosition, &CTarnListTransfers::DownloadTarnSceneTiltPosition, b.SceneTiltPosition);
        value(TarnFlag::SceneZoomPosition, &CTarnListTransfers::DownloadTarnSceneZoomPosition, b.SceneZoomPosition);
        value(TarnFlag::SceneGainSetting, &CTarnListTransfers::DownloadTarnSceneGainSetting, b.SceneGainSetting);
        value(TarnFlag::SceneBLC, &CTarnListTransfers::DownloadTarnSceneBLC, b.SceneBLC);
        value(TarnFlag::SceneManualFocus, &CTarnListTransfers::DownloadTarnSceneManualFocus, b.SceneManualFocus);
        // Has to match the condition in the upload, otherwise one direction would move values that
        // the other leaves out.
        if (analytics && i >= kFirstAnalyticsScene) {
            value(TarnFlag::SceneVCAMode, &CTarnListTransfers::DownloadTarnSceneVCAMode, b.SceneVCAMode);
            value(TarnFlag::SceneROI, &CTarnListTransfers::DownloadTarnSceneROI, b.SceneROI);
        }
        value(TarnFlag::SceneFocusPosition, &CTarnListTransfers::DownloadTarnSceneFocusPosition, b.SceneFocusPosition);
        value(TarnFlag::SceneIrisPosition, &CTarnListTransfers::DownloadTarnSceneIrisPosition, b.SceneIrisPosition);
        if (!pass.Check())
            return false;
    }
    return pass.Ok();
}

// --- Tours ---------------------------------------------------------------------------------------

bool CTarnListTransfers::downloadTourSize(int tour, int* size) { return downloadInto(tarn::Record(kTours[tour].size), size); }

// Has two results. The return value is false only when the pass was stopped, and *recordsOk is
// then left untouched; otherwise *recordsOk tells whether the dome took all the records. An empty
// list with an adapter counts as taken; without an adapter the result is a failure and each listed
// record is reported as failed.
bool CTarnListTransfers::uploadTourData(int tour, Pass& pass, bool* recordsOk)
{
    const TourInfo& t = kTours[tour];
    std::vector<BYTE*>& list = tour == 0 ? m_image.BlobListA() : m_image.BlobListB();
    CTarnAdapter* tarn = adapter();
    bool written = tarn != nullptr;
    if (tarn)
        tarn->BeginTourWrite(t.records);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // A null entry in the list fails like a refused record. The index stays 0 because the
        // order of the writes, not an index, tells the records apart.
        const bool ok = tarn && list[k] && tarn->SetData(t.records, 0, list[k]);
        // One failure keeps the result false for the rest of the loop, while the later records are
        // still sent and reported.
        written = ok && written;
        m_image.ReportStepResult(kFamilyType, t.recordCaption, ok ? StepUploaded : StepUploadFailed, int(k) + 1);
        // k starts at 0, so the first check comes right after the first record and the next ones
        // after each further kTourRecordsPerStep records.
        if (k % kTourRecordsPerStep == 0 && !pass.Check())
            return false;
    }
    if (tarn)
        tarn->EndTourTransfer(t.records);
    *recordsOk = written;
    return true;
}

// Sends the starting position first and then the records. The pass is built for everything, since
// a tour has no Select bytes for its single records.
bool CTarnListTransfers::uploadTour(int tour)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, true);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    // A failed starting position does not hold back the records; it only turns the final result
    // false.
    const bool started = tour == 0 ? UploadTarnTourAStartingPosition(b.TourAStartingPosition)
                                   : UploadTarnTourBStartingPosition(b.TourBStartingPosition);
    bool recordsOk = false;
    // A stopped transfer keeps the records, so the tour can be sent again.
    if (!uploadTourData(tour, pass, &recordsOk))
        return false;
    pass.Progress().Step();
    // The records are let go only when the dome took every one of them; otherwise a retry would
    // send an empty tour.
    if (recordsOk) {
        if (tour == 0)
            m_image.ClearBlobListA();
        else
            m_image.ClearBlobListB();
    }
    return started && recordsOk;
}

// As in the upload, false means stopped, while *whole tells whether a complete tour arrived.
// Without an adapter it returns true with *whole false, so callers must look at both.
bool CTarnListTransfers::downloadTourData(int tour, Pass& pass, bool* whole)
{
    const TourInfo& t = kTours[tour];
    CTarnAdapter* tarn = adapter();
    *whole = false;
    if (!tarn)
        return true;
    tarn->BeginTourRead(t.records);
    TARN_SETTINGS_STRUCT& b = current();
    int size = 0;
    // The count is asked for before any record, because it is the bound of the loop below.
    const bool sizeOk = downloadTourSize(tour, &size);
    // The dome's count bounds the read: a dome that kept answering would otherwise grow the list
    // without end. Every record up to the count must come: the dome moves on to the next record
    // with each read, so a record whose read failed (no answer, a late one, an error reply) is
    // gone from this pass, and a tour without it is another tour. Only a whole tour replaces the
    // records and the count the image held.
    std::vector<std::unique_ptr<BYTE[]>> records;
    // Starts false when the count could not be read. The bound is then 0, no record is asked for
    // and the image keeps its old tour.
    bool complete = sizeOk;
    // A negative count gives a bound of 0, so the loop never runs on it.
    const int bound = sizeOk ? std::max(size, 0) : 0;
    for (int n = 0; n < bound; ++n) {
        // Each record gets its own buffer, since the image's list later holds them one by one.
        // Until then the local vector owns them, and a stop or a failed read frees them without
        // touching the image.
        auto record = std::make_unique<BYTE[]>(CTarnAdapter::kTourRecordSize);
        if (!tarn->GetData(t.records, 0, record.get())) {
            m_image.ReportStepResult(kFamilyType, t.recordCaption, StepDownloadFailed, n + 1);
            complete = false;
            break;
        }
        m_image.ReportStepResult(kFamilyType, t.recordCaption, StepDownloaded, n + 1);
        records.push_back(std::move(record));
        // Counts from 1, so the check comes after each full group of records and not after the
        // first one, unlike the upload.
        if ((n + 1) % kTourRecordsPerStep == 0 && !pass.Check())
            return false;
    }
    tarn->EndTourTransfer(t.records);
    if (complete) {
        // From here on the image changes: count, old records and new records are exchanged
        // together. A dome that reports 0 records is a complete tour too and empties the image's
        // list.
        b.*t.sizeField = size;
        if (tour == 0)
            m_image.ClearBlobListA();
        else
            m_image.ClearBlobListB();
        std::vector<BYTE*>& list = tour == 0 ? m_image.BlobListA() : m_image.BlobListB();
        // The image's list holds raw pointers, so release() hands over ownership; without it the
        // buffers would be freed with the local vector.
        for (auto& record : records)
            list.push_back(record.release());
    }
    *whole = complete;
    return true;
}

bool CTarnListTransfers::downloadTour(int tour)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, true);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    // The starting position is a byte array in the block, so it is passed without an address
    // operator and filled in place.
    const bool started = tour == 0 ? DownloadTarnTourAStartingPosition(b.TourAStartingPosition)
                                   : DownloadTarnTourBStartingPosition(b.TourBStartingPosition);
    bool whole = false;
    if (!downloadTourData(tour, pass, &whole))
        return false;
    // By now a whole tour is already in the image, so false from here does not mean that the old
    // records were kept.
    if (pass.Exceeded()) {
        pass.Stop();
        return false;
    }
    pass.Progress().Step();
    return started && whole;
}

// These four move the records alone: no starting position and no test of the session. The two
// results become one, so a stopped transfer and an incomplete one both give false. The uploads
// here leave the image's list filled, where uploadTour clears it on success.
bool CTarnListTransfers::UploadTarnTourAData()
{
    Pass pass(m_image, true, true);
    bool ok = false;
    return uploadTourData(0, pass, &ok) && ok;
}
bool CTarnListTransfers::UploadTarnTourBData()
{
    Pass pass(m_image, true, true);
    bool ok = false;
    return uploadTourData(1, pass, &ok) && ok;
}
bool CTarnListTransfers::DownloadTarnTourAData()
{
    Pass pass(m_image, false, true);
    bool ok = false;
    return downloadTourData(0, pass, &ok) && ok;
}
bool CTarnListTransfers::DownloadTarnTourBData()
{
    Pass pass(m_image, false, true);
    bool ok = false;
    return downloadTourData(1, pass, &ok) && ok;
}

// The argument is the index into kTours: 0 for tour A, 1 for tour B.
bool CTarnListTransfers::UploadTarnTourA() { return uploadTour(0); }
bool CTarnListTransfers::UploadTarnTourB() { return uploadTour(1); }
bool CTarnListTransfers::DownloadTarnTourA() { return downloadTour(0); }
bool CTarnListTransfers::DownloadTarnTourB() { return downloadTour(1); }

// --- Auto-pan limits -----------------------------------------------------------------------------

bool CTarnListTransfers::UploadTarnAutoPanLimits(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, true, all);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    if (pass.Selected(TarnFlag::AutoPanLeftLimit))
        pass.Add(UploadTarnAutoPanLeftLimit(b.AutoPanLeftLimit));
    // Runs whether or not the left limit was selected, so a stop takes effect before the right
    // limit is sent.
    if (!pass.Check())
        return false;
    if (pass.Selected(TarnFlag::AutoPanRightLimit))
        pass.Add(UploadTarnAutoPanRightLimit(b.AutoPanRightLimit));
    if (!pass.Check())
        return false;
    return pass.Ok();
}

// Reads the limits straight into the current block. A stop between the two leaves a new left limit
// beside the old right one.
bool CTarnListTransfers::DownloadTarnAutoPanLimits(bool all)
{
    CDeviceSession* s = session();
    Pass pass(m_image, false, all);
    if (!s || !s->IsServerAvailable(kGroupPtz, true))
        return true;
    TARN_SETTINGS_STRUCT& b = current();
    if (pass.Selected(TarnFlag::AutoPanLeftLimit))
        pass.Add(DownloadTarnAutoPanLeftLimit(b.AutoPanLeftLimit));
    if (!pass.Check())
        return false;
    if (pass.Selected(TarnFlag::AutoPanRightLimit))
        pass.Add(DownloadTarnAutoPanRightLimit(b.AutoPanRightLimit));
    if (!pass.Check())
        return false;
    return pass.Ok();
}

// --- Sectors -------------------------------------------------------------------------------------

bool CTarnListTransfers::sectors(bool upload, int count, bool all, bool blankingEverywhere, bool part)
{
    CDeviceSession* s = session();
    Pass pass(m_image, upload, all);
    // On its own the transfer works on the image in view; as part of a complete transfer on the
    // image that transfer chose, so that every item of a migration lands in the same image.
    if (!part)
        m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    // Must come after the choice above, because the reference stays bound to the block that was
    // current when it was taken.
    TARN_SETTINGS_STRUCT& b = current();
    // Blanking is left out only for the one model asked about here, and only when the caller did
    // not ask for it everywhere. Without a session it stays on.
    const bool blanking = blankingEverywhere || !(s && s->IsHolmZ41Vezodod());
    if (!part) {
        // A transfer on its own sets up and shows its own progress, one unit of range per sector;
        // as part of a complete transfer it leaves both alone.
        pass.Progress().SetRange(count);
        pass.Progress().Show(true);
    }
    for (int i = 0; i < count; ++i) {
        // The title and the blanking of a sector have separate Select bytes, so either can be
        // moved without the other.
        if (pass.Selected(TarnFlag::SectorTitle + i))
            pass.Add(upload ? UploadTarnSectorTitle(i, b.SectorTitle[i]) : DownloadTarnSectorTitle(i, b.SectorTitle[i]));
        if (blanking && pass.Selected(TarnFlag::SectorBlanking + i))
            pass.Add(upload ? UploadTarnSectorBlanking(i, b.SectorBlanking[i])
                            : DownloadTarnSectorBlanking(i, &b.SectorBlanking[i]));
        if (!pass.Check())
            return false;
    }
    if (!part)
        pass.Progress().Show(false);
    return pass.Ok();
}

// Passes part as true, so this pair neither chooses the image nor shows progress; it relies on the
// block chosen before the call.
bool CTarnListTransfers::UploadTarnSixteenSectors(bool all) { return sectors(true, tarn::kSectors, all, false, true); }
bool CTarnListTransfers::DownloadTarnSixteenSectors(bool all) { return sectors(false, tarn::kSectors, all, false, true); }
// Mind the order: this pair takes part before all, while sectors() takes all before part. They are
// all bools, so a swap would compile unnoticed.
bool CTarnListTransfers::UploadTarnEightSectors(bool part, bool all) { return sectors(true, kEightSectors, all, true, part); }
bool CTarnListTransfers::DownloadTarnEightSectors(bool part, bool all) { return sectors(false, kEightSectors, all, true, part); }

// --- Worker operations and the items of the complete transfers -----------------------------------

namespace {

bool onlineLumo(const CWorkerThread::Context& c)
{
    // The image and the session are tested before the type is asked, so a context without either
    // simply fails the operation.
    return c.image && c.session && c.session->GetOnlineDeviceType() == 13;
}

bool uploadEightSectors(const CWorkerThread::Context& c)
{
    // Runs on its own (part is false). A nonzero argument moves all eight sectors, zero only the
    // selected ones.
    return onlineLumo(c) && CTarnListTransfers(*c.image).UploadTarnEightSectors(false, c.argument != 0);
}

bool downloadEightSectors(const CWorkerThread::Context& c)
{
    return onlineLumo(c) && CTarnListTransfers(*c.image).DownloadTarnEightSectors(false, c.argument != 0);
}

} // namespace

void RegisterTarnListOperations(CDeviceRegistry& registry)
{
    // The numbers are how the worker finds the operations: 15 uploads, 16 downloads.
    registry.RegisterOperation(15, uploadEightSectors);
    registry.RegisterOperation(16, downloadEightSectors);

    using I = TarnMigrationItem;
    using L = CTarnListTransfers;
    // Here and below, true registers the upload and false the download of an item. The lambdas
    // capture nothing and build the transfer object anew from the image they are given.
    SetTarnMigrationTransfer(registry, I::Prepositions, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnPrepositions(all); });
    SetTarnMigrationTransfer(registry, I::Prepositions, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnPrepositions(all); });
    SetTarnMigrationTransfer(registry, I::PrivacyMasks, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnPrivacyMasks(all); });
    SetTarnMigrationTransfer(registry, I::PrivacyMasks, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnPrivacyMasks(all); });
    SetTarnMigrationTransfer(registry, I::VirtualMasks, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnVirtualMasks(all); });
    SetTarnMigrationTransfer(registry, I::VirtualMasks, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnVirtualMasks(all); });
    SetTarnMigrationTransfer(registry, I::ROIs, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnROIs(all); });
    SetTarnMigrationTransfer(registry, I::ROIs, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnROIs(all); });
    // The selection argument is ignored for both tours: a tour is moved whole or not at all.
    SetTarnMigrationTransfer(registry, I::TourA, true, [](CConfigImage& i, bool) { return L(i).UploadTarnTourA(); });
    SetTarnMigrationTransfer(registry, I::TourA, false, [](CConfigImage& i, bool) { return L(i).DownloadTarnTourA(); });
    SetTarnMigrationTransfer(registry, I::TourB, true, [](CConfigImage& i, bool) { return L(i).UploadTarnTourB(); });
    SetTarnMigrationTransfer(registry, I::TourB, false, [](CConfigImage& i, bool) { return L(i).DownloadTarnTourB(); });
    SetTarnMigrationTransfer(registry, I::AutoPanLimits, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnAutoPanLimits(all); });
    SetTarnMigrationTransfer(registry, I::AutoPanLimits, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnAutoPanLimits(all); });
    // Passes true for part, unlike the worker operations, so the block chosen by the complete
    // transfer stays in use.
    SetTarnMigrationTransfer(registry, I::EightSectors, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnEightSectors(true, all); });
    SetTarnMigrationTransfer(registry, I::EightSectors, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnEightSectors(true, all); });
    SetTarnMigrationTransfer(registry, I::SixteenSectors, true, [](CConfigImage& i, bool all) { return L(i).UploadTarnSixteenSectors(all); });
    SetTarnMigrationTransfer(registry, I::SixteenSectors, false, [](CConfigImage& i, bool all) { return L(i).DownloadTarnSixteenSectors(all); });
}
