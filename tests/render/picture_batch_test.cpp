// Large pictures painted in bands of rows on the paint threads: the same pixels as painted whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/PictureBatch.hpp"

namespace vimble::test {
namespace {

// A backdrop's kind of art: gradients, curves crossing the bands' edges, a stroke, an edge between pixels.
Graphics backdrop(double width, double height) {
    Graphics g;
    g.beginFill(Paint::linear({0, 0}, {width * 0.3, height},
                              {{0, Colour::hex(0x203a5c)}, {1, Colour::hex(0xe0a040)}}));
    g.drawRect(0, 0, width, height);
    g.endFill();
    g.beginFill(Paint::radial({width / 2, height / 3}, width / 2,
                              {{0, Colour::hex(0xffffff, 0.8)}, {1, Colour::hex(0x00ff00, 0.1)}}));
    g.drawCircle(width / 2, height / 3, width / 2.5);
    g.endFill();
    g.lineStyle(7.5, 0x7f1f3f, 0.6);
    g.drawEllipse(width / 3, height * 0.6, width / 4, height / 5);
    g.lineStyle(0);
    g.beginFill(0x336699, 0.5);
    g.drawRoundRect(10.25, height * 0.45 + 0.5, width - 20.5, 40.3, 12);
    g.endFill();
    return g;
}

const PictureBatch::Shown everything = [](const Bitmap&) { return true; };
const PictureBatch::SeenRows everyRow = [](const Bitmap&, int, int) { return true; };

void expectSameRect(const Rect& r, const Rect& s) {
    EXPECT_EQ(r.x, s.x);
    EXPECT_EQ(r.y, s.y);
    EXPECT_EQ(r.width, s.width);
    EXPECT_EQ(r.height, s.height);
}

int largestDifference(const Bitmap& x, const Bitmap& y) {
    int most = 0;
    for (size_t i = 0; i < x.pixels.size(); ++i)
        most = std::max(most, std::abs(int(x.pixels[i]) - int(y.pixels[i])));
    return most;
}

TEST(PictureBatch, BandsPaintWhatTheWholePictureShowsWithinOneLevel) {
    struct Case {
        int width, height;
        Matrix toDevice;
        unsigned threads;
    };
    const Case cases[] = {
        {600, 900, Matrix{}, 3},                                     // several bands, upright
        {700, 1100, Matrix{1.37, 0, 0, 1.37, 0.4, -12.7}, 3},        // scaled, fractional offset
        {800, 800, Matrix{0.96, 0.28, -0.28, 0.96, 230.3, 5.5}, 2},  // turned
        {600, 900, Matrix{}, 0},                                     // no paint threads: painted whole
        {300, 300, Matrix{}, 3},                                     // below the banding size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " threads " << c.threads);
        Graphics art = backdrop(c.width, c.height);
        auto whole = makeBitmap(c.width, c.height);
        paintRows(*whole, art, c.toDevice, 0, c.height);

        PaintWorkers workers(c.threads);
        auto first = bitmapWithoutPixels(c.width, c.height), second = bitmapWithoutPixels(c.width, c.height);
        PictureBatch batch;
        batch.add(first, art, c.toDevice);
        batch.add(second, art, c.toDevice);
        batch.paint(workers, everything, everyRow, 0);

        ASSERT_EQ(first->pixels.size(), whole->pixels.size());
        EXPECT_LE(largestDifference(*first, *whole), 1);
        EXPECT_EQ(first->pixels, second->pixels) << "the same bands whatever the thread timing";
        expectSameRect(first->opaquePart, opaquePart(*whole));
    }
}

// A picture whose bands are all painted in one frame gets its memory as it was and each band clears
// its own rows: nothing the memory held before shows through the art's clear parts.
// Its memory given uncleared, each band clearing its own rows: painted at once or ahead over the
// frames that follow, the picture shows nothing of what that memory held.
TEST(PictureBatch, APicturePaintedInBandsShowsNothingOfWhatItsMemoryHeld) {
    Graphics art;
    art.beginFill(0x336699, 0.5);
    art.drawCircle(300, 450, 200);
    art.endFill();
    auto whole = makeBitmap(600, 900);
    paintRows(*whole, art, Matrix{}, 0, 900);

    const auto nothingShown = [](const Bitmap&) { return false; };
    const auto nothingSeen = [](const Bitmap&, int, int) { return false; };
    PaintWorkers workers(3);
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "painted ahead" : "painted at once");
        auto b = bitmapWithoutPixels(600, 900);
        b->pixels.assign(whole->pixels.size(), 0xAB);  // memory an earlier picture painted...
        b->pixels.clear();                             // ...handed back, kept by the vector
        PictureBatch batch;
        batch.add(b, art, Matrix{});
        if (ahead) {
            for (int frame = 0; frame < 20 && batch.unfinished(*b); ++frame)
                batch.paint(workers, nothingShown, nothingSeen, PictureBatch::kAheadPixels);
        } else {
            batch.paint(workers, everything, everyRow, 0);
        }
        EXPECT_FALSE(batch.unfinished(*b));
        EXPECT_EQ(b->pixels, whole->pixels);
    }
}

// The opaque part found from the bands' rows is the one found in the picture painted whole.
TEST(PictureBatch, APictureInBandsHasTheOpaquePartOfThePictureWhole) {
    PaintWorkers workers(3);
    struct Case {
        double holeAt;  // a row left empty, or none
        Rect part;
    };
    for (const Case& c : {Case{-1, {1, 1, 599, 899}}, Case{5, {1, 7, 599, 893}}, Case{450, {1, 1, 599, 450}},
                          Case{895, {1, 1, 599, 895}}}) {
        SCOPED_TRACE(c.holeAt);
        Graphics art;
        art.beginFill(0x884422);
        if (c.holeAt < 0) {
            art.drawRect(0, 0, 600, 900);
        } else {
            art.drawRect(0, 0, 600, c.holeAt);
            art.drawRect(0, c.holeAt + 1, 600, 899 - c.holeAt);
        }
        art.endFill();
        auto b = bitmapWithoutPixels(600, 900);
        PictureBatch batch;
        batch.add(b, art, Matrix::translate(1, 1));
        batch.paint(workers, everything, everyRow, 0);
        expectSameRect(b->opaquePart, c.part);
        auto whole = makeBitmap(600, 900);
        paintRows(*whole, art, Matrix::translate(1, 1), 0, 900);
        expectSameRect(b->opaquePart, opaquePart(*whole));
    }
}

TEST(PictureBatch, RowsNoOneSeesArePaintedAheadWithinTheBudgetOrAtOnceWhenSeen) {
    PaintWorkers workers(3);
    const std::size_t band = PictureBatch::kBandPixels;
    const int width = 512, bandRows = static_cast<int>(band / width), height = 4 * bandRows;
    Graphics art = backdrop(width, height);
    auto whole = makeBitmap(width, height);
    paintRows(*whole, art, Matrix{}, 0, height);

    auto b = bitmapWithoutPixels(width, height);
    PictureBatch batch;
    batch.add(b, art, Matrix{});
    int seenFrom = height;  // the rows from here down show
    auto seen = [&](const Bitmap&, int, int y1) { return y1 > seenFrom; };
    auto shown = [](const Bitmap&) { return false; };

    // Hidden whole: nothing allocated, and nothing painted without a budget.
    EXPECT_TRUE(batch.paint(workers, shown, seen, band - 1).empty());
    EXPECT_TRUE(b->pixels.empty());
    EXPECT_TRUE(batch.unfinished(*b));
    // One band ahead a frame: the top one first.
    EXPECT_EQ(batch.paint(workers, shown, seen, band), std::vector<Bitmap*>{b.get()});
    ASSERT_EQ(b->pixels.size(), whole->pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(b->stride) * bandRows;
    EXPECT_TRUE(std::equal(b->pixels.begin(), b->pixels.begin() + rowBytes, whole->pixels.begin()));
    // The rows below hold whatever the memory held until their bands clear and paint them.
    // The bottom band comes into view: painted now, whatever the budget, and nothing more.
    seenFrom = height - bandRows / 2;
    batch.paint(workers, shown, seen, 0);
    EXPECT_TRUE(std::equal(b->pixels.end() - rowBytes, b->pixels.end(), whole->pixels.end() - rowBytes));
    EXPECT_TRUE(batch.unfinished(*b));
    // The rest ahead, two bands at once.
    batch.paint(workers, shown, seen, 2 * band);
    EXPECT_FALSE(batch.unfinished(*b));
    EXPECT_EQ(b->pixels, whole->pixels);
    expectSameRect(b->opaquePart, opaquePart(*whole));
}

// A frame's budget ahead is spent whole, a band to a thread, at the widths of the stages the game
// runs at: bands a row over a band's pixels once left all but one band of the budget unused.
TEST(PictureBatch, AFrameAheadPaintsItsWholeBudgetInBandsOfAtMostABand) {
    PaintWorkers workers(3);
    const auto nothingShown = [](const Bitmap&) { return false; };
    const auto nothingSeen = [](const Bitmap&, int, int) { return false; };
    for (int width : {1080, 1079, 720, 608, 1366, 2160}) {
        SCOPED_TRACE(width);
        Graphics art;
        art.beginFill(0x884422);
        art.drawRect(0, 0, width, 1920);
        art.endFill();
        PictureBatch batch;
        auto b = bitmapWithoutPixels(width, 1920);
        batch.add(b, art, Matrix{});
        batch.paint(workers, nothingShown, nothingSeen, PictureBatch::kBandPixels);
        EXPECT_GT(batch.paintedPixels(), 0u);
        EXPECT_LE(batch.paintedPixels(), PictureBatch::kBandPixels);
        batch.paint(workers, nothingShown, nothingSeen, PictureBatch::kAheadPixels);
        EXPECT_LE(batch.paintedPixels(), PictureBatch::kAheadPixels);
        EXPECT_GT(batch.paintedPixels(), PictureBatch::kAheadPixels - 4 * static_cast<std::size_t>(width));
    }
}

TEST(PictureBatch, APictureWaitingThatNoOneElseHoldsIsLetGo) {
    PaintWorkers workers(1);
    Graphics art = backdrop(512, 1024);
    auto b = bitmapWithoutPixels(512, 1024);
    PictureBatch batch;
    batch.add(b, art, Matrix{});
    batch.paint(
        workers, everything, [](const Bitmap&, int, int) { return false; }, 0);
    ASSERT_TRUE(batch.unfinished(*b));
    std::weak_ptr<Bitmap> waiting = b;
    b.reset();  // its element went, or was drawn anew
    EXPECT_TRUE(batch.paint(workers, everything, everyRow, 1 << 30).empty());
    EXPECT_TRUE(waiting.expired());
}

}  // namespace
}  // namespace vimble::test
