// The Tarn migration transfers: which items run for which model, the progress range, and worker
// operations 13 and 14.
#include "../../support/ConnectedIdentity.h"
#include "tests/support/TestServices.h"
#include "binding/tarn/TarnMigration.h"
#include "session/DeviceRegistry.h"
#include "session/WorkerThread.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using I = TarnMigrationItem;

std::vector<I> g_calls;
std::vector<bool> g_alls;

template <I Item>
bool record(CConfigImage&, bool all)
{
    g_calls.push_back(Item);
    g_alls.push_back(all);
    return true;
}

template <I Item>
bool failing(CConfigImage&, bool all)
{
    g_calls.push_back(Item);
    g_alls.push_back(all);
    return false;
}

template <I... Items>
void registerAll(CDeviceRegistry& registry, bool upload)
{
    (SetTarnMigrationTransfer(registry, Items, upload, &record<Items>), ...);
}

class TarnMigration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image.SetHost(nullptr);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        RegisterTarnMigrationOperations(image.Registry());
        g_calls.clear();
        g_alls.clear();
    }
    void TearDown() override
    {
        for (int i = 0; i < int(I::Count); ++i)
            for (bool upload : {false, true})
                SetTarnMigrationTransfer(image.Registry(), I(i), upload, nullptr);
    }

    // Runs a worker operation on this thread and answers the result it posted.
    int runOperation(int code, int argument)
    {
        CWorkerThread worker(&session, &image);
        worker.OnOperation(WPARAM(code), LPARAM(argument));
        int result = -1;
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_APP_WORKER)
                result = int(msg.lParam);
            else
                app.DispatchThreadMessage(msg);
        }
        return result;
    }

    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    CConfigImage image{&session};
    std::vector<CString> lines;
};

TEST_F(TarnMigration, ItemsFollowTheModel)
{
    struct Row
    {
        const char* model;
        TarnMigrationModel m;
        std::vector<I> items;
    };
    TarnMigrationModel plain, lumo, tessel, iSeries, fixedI, fixedB, holm17;
    lumo.lumo = true;
    tessel.holmZ41 = tessel.tessel = true;
    iSeries.iSeries = true;
    fixedI.fixedCamera = fixedI.iSeries = true;
    fixedB.fixedCamera = true;
    holm17.holmZ17 = true;
    const Row rows[] = {
        {"other dome", plain, {I::Prepositions, I::AutoPanLimits, I::SixteenSectors, I::Settings}},
        {"Lumo",
         lumo,
         {I::Prepositions, I::PrivacyMasks, I::TourA, I::TourB, I::AutoPanLimits, I::EightSectors, I::Settings}},
        {"Holm Z41 Tessel",
         tessel,
         {I::Prepositions, I::TourA, I::TourB, I::CustomTour, I::AutoPanLimits, I::SixteenSectors, I::Settings}},
        {"I series",
         iSeries,
         {I::Prepositions, I::PrivacyMasks, I::VirtualMasks, I::ROIs, I::TourA, I::TourB, I::CustomTour,
          I::AutoPanLimits, I::SixteenSectors, I::Settings}},
        {"Holm Z17",
         holm17,
         {I::Prepositions, I::PrivacyMasks, I::TourA, I::TourB, I::CustomTour, I::AutoPanLimits, I::SixteenSectors,
          I::Settings}},
        {"fixed camera, I series", fixedI, {I::PrivacyMasks, I::VirtualMasks, I::FixedCameraSettings}},
        {"fixed camera, B series", fixedB, {I::FixedCameraSettings}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TarnMigrationItems(row.m), row.items) << row.model;
}

TEST_F(TarnMigration, ProgressRangeCountsEveryStep)
{
    const auto none = [](const char*, int fallback) { return fallback; };
    TarnMigrationModel plain, lumo, fixedI, tessel;
    lumo.lumo = true;
    fixedI.fixedCamera = fixedI.iSeries = true;
    tessel.holmZ41 = tessel.tessel = true;
    // The settings' steps come from the transfer itself (its own count, tested with it).
    EXPECT_EQ(TarnMigrationProgressRange(plain, none, 0, 0, 46), 99 + 2 + 16 + 46);
    EXPECT_EQ(TarnMigrationProgressRange(lumo, none, 3, 7, 82), 99 + 24 + 3 + 2 + 0 + 2 + 8 + 82);
    EXPECT_EQ(TarnMigrationProgressRange(fixedI, none, 0, 0, 67), 67 + 24 + 24);
    EXPECT_EQ(TarnMigrationProgressRange(tessel, none, 0, 5, 92), 64 + 2 + 5 + 2 + 16 + 92);
    // Without the PTZ group the prepositions, masks, tours and auto-pan limits run no step.
    TarnMigrationModel noPtz = tessel;
    noPtz.ptz = false;
    EXPECT_EQ(TarnMigrationProgressRange(noPtz, none, 4, 5, 92), 5 + 16 + 92);
    // Database maxima beyond the arrays only size the bar as far as the arrays go; the custom tour
    // counts at most its reset and every slot.
    const auto huge = [](const char*, int) { return 100000; };
    EXPECT_EQ(TarnMigrationProgressRange(plain, huge, 0, 0, 46), 99 + 2 + 16 + 46);
    EXPECT_EQ(TarnMigrationProgressRange(plain, huge, 0, 1000, 46), 99 + 2 + 16 + 46);
    EXPECT_EQ(TarnMigrationProgressRange(tessel, huge, 0, 1000, 92), 99 + 2 + 1 + tarn::kCustomTourSlots + 2 + 16 + 92);
}

TEST_F(TarnMigration, OperationsOnAnotherFamilyAnswerFalseWithoutTouchingTheDevice)
{
    registerAll<I::Prepositions, I::Settings, I::AutoPanLimits, I::SixteenSectors>(image.Registry(), false);
    testsupport::SetConnectedIdentity(session, image, 1, "KRM0720");
    EXPECT_EQ(runOperation(13, 1), 0);
    EXPECT_EQ(runOperation(14, 1), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(TarnMigration, DownloadRunsTheModelsItemsInOrderAndNamesTheMissingOnes)
{
    registerAll<I::Prepositions, I::PrivacyMasks, I::TourA, I::TourB, I::CustomTour, I::AutoPanLimits,
                I::SixteenSectors, I::Settings>(image.Registry(), false);
    testsupport::SetConnectedIdentity(session, image, 3, "Tn_26DN");  // mid series
    EXPECT_EQ(runOperation(13, 1), 1) << "every item succeeded";
    EXPECT_EQ(g_calls, (std::vector<I>{I::Prepositions, I::PrivacyMasks, I::TourA, I::TourB, I::CustomTour,
                                       I::AutoPanLimits, I::SixteenSectors, I::Settings}));
    EXPECT_EQ(g_alls, std::vector<bool>(8, true));

    // The upload has none of its items yet: each is named, the device is not touched.
    g_calls.clear();
    lines.clear();
    EXPECT_EQ(runOperation(14, 0), 0);
    EXPECT_TRUE(g_calls.empty());
    int named = 0;
    for (const CString& line : lines)
        named += line.Find("of the migration: not available.") >= 0;
    EXPECT_EQ(named, 8);
}

TEST_F(TarnMigration, OneFailedItemFailsTheMigrationAfterTheOthersRan)
{
    // The result is what the main dialog saves a migration file by: one failed item, in either
    // direction, and there is nothing to save or the dome holds a half-written migration.
    for (bool upload : {false, true}) {
        registerAll<I::Prepositions, I::PrivacyMasks, I::TourA, I::TourB, I::CustomTour, I::SixteenSectors,
                    I::Settings>(image.Registry(), upload);
        SetTarnMigrationTransfer(image.Registry(), I::AutoPanLimits, upload, &failing<I::AutoPanLimits>);
    }
    testsupport::SetConnectedIdentity(session, image, 3, "Tn_26DN");
    for (int operation : {13, 14}) {
        g_calls.clear();
        EXPECT_EQ(runOperation(operation, 1), 0) << operation;
        EXPECT_EQ(g_calls.size(), 8u) << "the items after the failed one still ran";
    }
}

} // namespace
