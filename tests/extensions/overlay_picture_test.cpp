// The device's own screens as the window draws them: rendered headless through the same drawing
// code over a plain game frame, and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DeviceFixture.hpp"
#include "backends/render/OverlayPainter.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble::test {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Bitmap& frame, Point p) {
    std::uint32_t v;
    std::memcpy(
        &v, frame.pixels.data() + static_cast<size_t>(p.y) * frame.stride + static_cast<size_t>(p.x) * 4, 4);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

bool near(Rgb a, std::uint32_t hex, int tolerance = 6) {
    Rgb b{static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)};
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Pixels of the box much darker than white: drawn text on a white card.
int inkIn(const Bitmap& frame, Rect box) {
    int ink = 0;
    for (int y = static_cast<int>(box.y); y < box.bottom(); ++y)
        for (int x = static_cast<int>(box.x); x < box.right(); ++x) {
            Rgb c = pixel(frame, {double(x), double(y)});
            if (c.r + c.g + c.b < 3 * 140) ++ink;
        }
    return ink;
}

struct PictureStage {
    const char* name;
    int width, height;
};

// A plain green game under the device's screens.
class OverlayPictureTest : public DeviceFixture, public ::testing::TestWithParam<PictureStage> {
public:
    static constexpr std::uint32_t kGame = 0x3a8c3a;

    OverlayPictureTest() : DeviceFixture(SimulationMode::Interactive, GetParam().width, GetParam().height) {
        auto game = std::make_unique<Element>();
        game->graphics().beginFill(kGame);
        game->graphics().drawRect(0, 0, GetParam().width, GetParam().height);
        game->graphics().endFill();
        runtime.stage().addChild(std::move(game));
    }
    const SystemOverlay& overlay() { return *runtime.extensions().overlay(); }
    SheetLayout layout() { return overlay().layout(); }
    // A point inside a button, clear of its label.
    static Point inside(const SheetButton& b, double unit) {
        return {b.area.x + 10 * unit, b.area.y + b.area.height / 2};
    }
};

TEST_P(OverlayPictureTest, TheStoreSheetIsAWhiteCardWithTheProductOverTheDimmedGame) {
    runtime.billing().init(gameProductIds());
    frames(1);
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
    frames(1);
    const SheetLayout l = layout();
    const double u = l.unit;
    const Bitmap& frame = backend.drawFrame();
    EXPECT_TRUE(near(pixel(frame, {5, 5}), 0x1a3f1a)) << "the game is dimmed";
    EXPECT_TRUE(near(pixel(frame, inside(l.buttons[0], u)), 0xffffff)) << "Cancel";
    EXPECT_TRUE(near(pixel(frame, inside(l.buttons[1], u)), 0x1a73e8)) << "Buy";
    EXPECT_TRUE(near(pixel(frame, {l.panel.x + 5 * u, l.panel.y + 95 * u}), 0xffffff)) << "the card";
    EXPECT_GT(inkIn(frame, {l.panel.x + 78 * u, l.panel.y + 102 * u, 110 * u, 24 * u}), 40 * u * u)
        << "the title";
    EXPECT_GT(inkIn(frame, {l.panel.right() - 120 * u, l.panel.y + 102 * u, 100 * u, 24 * u}), 40 * u * u)
        << "the price";
}

TEST_P(OverlayPictureTest, TheShareSheetShowsThePostAndItsButtons) {
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog(
        {"MY NEW BEST SCORE: 45\nTry to beat me", "https://store.example/vimble"});
    const SheetLayout l = layout();
    const double u = l.unit;
    const Bitmap& frame = backend.drawFrame();
    EXPECT_TRUE(near(pixel(frame, inside(l.buttons[1], u)), 0x1877f2)) << "Share";
    EXPECT_TRUE(near(pixel(frame, inside(l.buttons[0], u)), 0xffffff)) << "Cancel";
    EXPECT_GT(inkIn(frame, {l.panel.x + 34 * u, l.panel.y + 114 * u, 200 * u, 44 * u}), 80 * u * u)
        << "the post";
}

TEST_P(OverlayPictureTest, TheVideoCoversTheGameWithItsCountdownAndCloseButton) {
    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    runtime.advertising().showRewardedVideo();
    frames(1);
    const SheetLayout l = layout();
    const Bitmap& frame = backend.drawFrame();
    for (Point p : {Point{2, 2}, Point{GetParam().width - 3.0, GetParam().height - 3.0}})
        EXPECT_FALSE(near(pixel(frame, p), kGame, 60)) << "no game shows at " << p.x << "," << p.y;
    auto white = [&](Rect box) {
        int n = 0;
        for (int y = int(box.y); y < box.bottom(); ++y)
            for (int x = int(box.x); x < box.right(); ++x)
                n += near(pixel(frame, {double(x), double(y)}), 0xffffff, 30);
        return n;
    };
    EXPECT_GT(white(l.buttons[0].area), 20 * l.unit) << "the close cross";
    EXPECT_GT(white({12 * l.unit, 18 * l.unit, 130 * l.unit, 32 * l.unit}), 60 * l.unit) << "the countdown";
}

TEST_P(OverlayPictureTest, ABannerAloneCoversOnlyItsStrip) {
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    runtime.advertising().displayBanner();
    backend.advance(SimulatedAdvertising::kBannerLoadTime);
    const Rect strip = *overlay().banner();
    const Bitmap& frame = backend.drawFrame();
    EXPECT_TRUE(near(pixel(frame, {5, strip.y - 2}), kGame, 2));
    EXPECT_FALSE(near(pixel(frame, {5, strip.y + strip.height / 2}), kGame, 40));
    EXPECT_FALSE(near(pixel(frame, {GetParam().width / 2.0, strip.y + strip.height / 2}), kGame, 40));
}

INSTANTIATE_TEST_SUITE_P(Stages, OverlayPictureTest,
                         ::testing::Values(PictureStage{"Phone", 360, 780},
                                           PictureStage{"FullHd", 1080, 1920}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(InteractiveDeviceTest, ThePictureIsDrawnAgainOnlyWhenWhatIsShownChanges) {
    OverlayLayer layer(gameFilesDir() / "fonts");
    const DrawList game{360, 780};
    EXPECT_EQ(&layer.over(game, runtime.extensions().overlay()), &game);  // nothing shown: the game alone

    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    runtime.advertising().showRewardedVideo();
    auto picture = [&] { return layer.over(game, runtime.extensions().overlay()).quads.back().bitmap; };
    auto first = picture();
    frames(30);  // still "5 s"
    EXPECT_EQ(picture(), first);
    backend.advance(Ms{1000});  // "4 s"
    EXPECT_NE(picture(), first);
}

}  // namespace
}  // namespace vimble::test
