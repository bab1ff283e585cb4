#include "platform/res/Resources.h"
#include "ui-klt/control/KLTBitmapCache.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
constexpr QRgb kMagenta = 0xFFFF00FF;

// Test bitmaps live in a module of their own in front of the program's.
class KltBitmapCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = CreateResourceModule(nullptr, "bitmap-cache-test");
        PushResourceModule(module);
    }
    void TearDown() override
    {
        RemoveResourceModule(module);
        DestroyResourceModule(module);
    }
    // A bitmap from rows of '#' (opaque grey) and '.' (magenta).
    void AddRows(unsigned id, const std::vector<const char*>& rows)
    {
        QImage image(int(strlen(rows[0])), int(rows.size()), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, rows[std::size_t(y)][x] == '#' ? 0xFF808080 : kMagenta);
        AddResourceBitmap(module, id, image);
    }
    HINSTANCE module = nullptr;
    CKLTBitmapAllocator cache; // a cache of the test's own; the process-wide one is the same class
};
} // namespace

TEST_F(KltBitmapCache, KeyedBitmapGivesOneRectanglePerRunAndHitsOnlyOpaquePixels)
{
    AddRows(61001, {"##..##", "......", ".####.", "#....#"});
    ASSERT_TRUE(cache.AddBitmap(61001, TRUE));
    CSize size;
    ASSERT_TRUE(cache.GetBitmapSize(61001, &size));
    EXPECT_EQ(size, CSize(6, 4));
    cache.BuildRegion(61001, FALSE);
    ASSERT_TRUE(cache.Find(61001)->IsRegionBuilt());

    CRgn rgn;
    EXPECT_EQ(cache.GetRegion(61001, &rgn), COMPLEXREGION);
    const QRegion region = rgn.Region();
    // Runs at columns 0-1 and 4-5 of row 0, 1-4 of row 2, and the end columns of row 3.
    QRegion expected;
    for (QRect r : {QRect(0, 0, 2, 1), QRect(4, 0, 2, 1), QRect(1, 2, 4, 1), QRect(0, 3, 1, 1), QRect(5, 3, 1, 1)})
        expected += r;
    EXPECT_EQ(region, expected);

    const char* rows[] = {"##..##", "......", ".####.", "#....#"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(cache.PtInRegion(61001, POINT{x, y}), rows[y][x] == '#') << x << "," << y;
}

TEST_F(KltBitmapCache, AnIdIsEnteredOnceAndAFailedLoadIsNotRetried)
{
    AddRows(61002, {"#"});
    EXPECT_TRUE(cache.AddBitmap(61002, TRUE));
    CKLTBitmapEntry* first = cache.Find(61002);
    EXPECT_FALSE(cache.AddBitmap(61002, TRUE));
    EXPECT_EQ(cache.Find(61002), first);

    EXPECT_FALSE(cache.AddBitmap(0, TRUE)); // id 0 enters an empty entry
    ASSERT_NE(cache.Find(0), nullptr);
    EXPECT_FALSE(cache.HasBitmap(0));

    EXPECT_FALSE(cache.AddBitmap(61099, TRUE)); // no such resource
    EXPECT_FALSE(cache.HasBitmap(61099));
    CSize size;
    EXPECT_FALSE(cache.GetBitmapSize(61099, &size));
    AddRows(61099, {"#"});
    EXPECT_FALSE(cache.AddBitmap(61099, TRUE));
    EXPECT_FALSE(cache.HasBitmap(61099));
    // Without a bitmap the region is the first build's 50 x 50 square.
    cache.BuildRegion(61099, FALSE);
    CRgn rgn;
    cache.GetRegion(61099, &rgn);
    EXPECT_EQ(rgn.Region(), QRegion(0, 0, 50, 50));
}

TEST_F(KltBitmapCache, FullyTransparentBitmapKeepsTheRegionItHadAndCountsAsBuilt)
{
    AddRows(61003, {"...", "..."});
    cache.AddBitmap(61003, TRUE);
    cache.BuildRegion(61003, FALSE);
    EXPECT_TRUE(cache.Find(61003)->IsRegionBuilt());
    CRgn rgn;
    cache.GetRegion(61003, &rgn);
    EXPECT_EQ(rgn.Region(), QRegion(0, 0, 50, 50));
}

TEST_F(KltBitmapCache, OnlyAChangedKeyingColourMarksTheRegionForRebuilding)
{
    AddRows(61004, {"#.#"});
    cache.AddBitmap(61004, TRUE);
    cache.BuildRegion(61004, FALSE);
    CKLTBitmapEntry* e = cache.Find(61004);
    cache.SetKeyingColor(61004, 0xFF00FF);
    EXPECT_TRUE(e->IsRegionBuilt());
    cache.SetKeyingColor(61004, 0x808080); // now the grey pixels are the transparent ones
    EXPECT_FALSE(e->IsRegionBuilt());
    EXPECT_TRUE(cache.PtInRegion(61004, POINT{0, 0})); // answered from the old region
    cache.BuildRegion(61004, FALSE);
    EXPECT_FALSE(cache.PtInRegion(61004, POINT{0, 0}));
    EXPECT_TRUE(cache.PtInRegion(61004, POINT{1, 0}));
}

TEST_F(KltBitmapCache, UnknownIdAnswersNothingAndChangesNothing)
{
    CRgn rgn;
    CSize size(7, 7);
    EXPECT_EQ(cache.Find(61005), nullptr);
    EXPECT_EQ(cache.GetBitmap(61005), nullptr);
    EXPECT_FALSE(cache.GetBitmapSize(61005, &size));
    EXPECT_EQ(size, CSize(7, 7));
    EXPECT_FALSE(cache.HasBitmap(61005));
    EXPECT_FALSE(cache.PtInRegion(61005, POINT{0, 0}));
    EXPECT_EQ(cache.GetRegion(61005, &rgn), 0);
    cache.SetKeyingColor(61005, 0);
    cache.BuildRegion(61005, TRUE);
    EXPECT_EQ(cache.Find(61005), nullptr);
}

TEST(KltPixelReaders, ReadersAndTheReducedKeyAgree)
{
    // 5-6-5: 0xF81F is magenta as a 16-bit screen stores it.
    const BYTE px565[] = {0x1F, 0xF8, 0xE0, 0x07};
    EXPECT_EQ(KLTReadPixel565(px565, 0, 0, 2), 0xF800F8u);
    EXPECT_EQ(KLTReadPixel565(px565, 1, 0, 2), 0x00FC00u);
    EXPECT_EQ(KLTReduceKeyingColor(0xFF00FF, 16), 0xF800F8u);
    EXPECT_EQ(KLTReduceKeyingColor(0xFF00FF, 24), 0xFF00FFu);
    // 24-bit rows of odd width are padded to an even byte count: width 3 -> 10 bytes a row.
    BYTE px24[20] = {};
    px24[6] = 0x11, px24[7] = 0x22, px24[8] = 0x33;     // (2, 0) blue, green, red
    px24[10 + 6] = 0xFF, px24[10 + 8] = 0xFF;           // (2, 1) magenta
    EXPECT_EQ(KLTReadPixel24(px24, 2, 0, 3), 0x112233u);
    EXPECT_EQ(KLTReadPixel24(px24, 2, 1, 3), 0xFF00FFu);

    // A 16-bit magenta pixel is transparent for the default key.
    const BYTE row16[] = {0x00, 0x00, 0x1F, 0xF8, 0x00, 0x00};
    EXPECT_EQ(KLTRegionFromPixels(row16, 3, 1, 16, 0xFF00FF), QRegion(0, 0, 1, 1) + QRegion(2, 0, 1, 1));
}
