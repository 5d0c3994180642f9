// The pool of pictures no longer shown: found only for the exact art and placement, within its budget.
#include <gtest/gtest.h>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/PicturePool.hpp"

namespace vimble::test {
namespace {

std::vector<Shape> square(double side) {
    Shape s;
    s.ops = path::rect({0, 0, side, side});
    s.fill = Paint::solid(Colour::hex(0x3366ff));
    return {s};
}

TEST(PicturePool, FindsAPictureOnlyForTheSameShapesRasterAndRegion) {
    PicturePool pool;
    pool.setBudget(1 << 20);
    const Matrix raster = Matrix::scale(2, 2);
    const Rect region{-1, -1, 22, 22};
    auto bitmap = makeBitmap(22, 22);
    pool.put(square(10), raster, region, bitmap);
    EXPECT_EQ(pool.take(square(11), raster, region), nullptr);
    EXPECT_EQ(pool.take(square(10), Matrix::scale(2, 2.5), region), nullptr);
    EXPECT_EQ(pool.take(square(10), raster, {0, -1, 22, 22}), nullptr);
    EXPECT_EQ(pool.take(square(10), raster, region), bitmap);
    EXPECT_EQ(pool.take(square(10), raster, region), nullptr) << "a picture is taken once";
    EXPECT_EQ(pool.bytes(), 0u);
}

// Past the budget the oldest frame's pictures go, smallest first, so a screen's backdrop stays.
TEST(PicturePool, LetsTheOldestAndSmallestGoBeyondItsBudget) {
    PicturePool pool;
    const size_t small = makeBitmap(10, 10)->pixels.size(), large = makeBitmap(30, 30)->pixels.size();
    pool.setBudget(large + small);
    auto olderKept = makeBitmap(10, 10);
    std::weak_ptr<Bitmap> older = olderKept;
    pool.put(square(1), Matrix{}, {0, 0, 10, 10}, olderKept);
    olderKept.reset();
    pool.setBudget(large + small);  // the next frame: a screen of one backdrop and one button goes
    pool.put(square(2), Matrix{}, {0, 0, 30, 30}, makeBitmap(30, 30));
    pool.put(square(3), Matrix{}, {0, 0, 10, 10}, makeBitmap(10, 10));
    EXPECT_FALSE(older.expired()) << "kept until the frame has taken what it shows";
    pool.trim();
    EXPECT_TRUE(older.expired());
    EXPECT_EQ(pool.bytes(), large + small);
    pool.setBudget(large);
    EXPECT_EQ(pool.take(square(3), Matrix{}, {0, 0, 10, 10}), nullptr) << "the small one goes first";
    EXPECT_NE(pool.take(square(2), Matrix{}, {0, 0, 30, 30}), nullptr);
    pool.put(square(4), Matrix{}, {0, 0, 40, 40}, makeBitmap(40, 40));  // larger than the budget
    EXPECT_EQ(pool.bytes(), 0u);
}

// A covered or hidden element still there will likely be shown again: past the budget the
// pictures of elements gone go first, however recent.
TEST(PicturePool, LetsThePicturesOfElementsGoneGoFirst) {
    PicturePool pool;
    const size_t bytes = makeBitmap(30, 30)->pixels.size();
    pool.setBudget(2 * bytes);
    auto covered = std::make_unique<Element>();
    auto removed = std::make_unique<Element>();
    pool.put(square(1), Matrix{}, {0, 0, 30, 30}, makeBitmap(30, 30), covered.get());
    pool.setBudget(2 * bytes);
    pool.put(square(2), Matrix{}, {0, 0, 30, 30}, makeBitmap(30, 30), removed.get());
    removed.reset();
    pool.setBudget(2 * bytes);
    pool.put(square(3), Matrix{}, {0, 0, 30, 30}, makeBitmap(30, 30));
    pool.trim();
    EXPECT_EQ(pool.take(square(2), Matrix{}, {0, 0, 30, 30}), nullptr);
    EXPECT_NE(pool.take(square(1), Matrix{}, {0, 0, 30, 30}), nullptr);
}

TEST(PicturePool, LetsAPictureGoOnceKeptForItsFrames) {
    PicturePool pool;
    pool.setBudget(1 << 20);
    pool.put(square(1), Matrix{}, {0, 0, 10, 10}, makeBitmap(10, 10));
    for (std::uint64_t i = 0; i < PicturePool::kKeptFrames; ++i) pool.setBudget(1 << 20);
    EXPECT_GT(pool.bytes(), 0u);
    pool.setBudget(1 << 20);
    EXPECT_EQ(pool.bytes(), 0u);
}

}  // namespace
}  // namespace vimble::test
