// A game composited by changed areas frame after frame shows exactly the frames composited whole.
#include <gtest/gtest.h>

#include <cstring>

#include "PlayerMoves.hpp"
#include "backends/render/Compositor.hpp"
#include "challenge/OutOfStarsPopup.hpp"

namespace vimble::testing {
namespace {

class EveryFrameChecked {
public:
    explicit EveryFrameChecked(GameHarness& game) : game_(game) {}

    void run(int ms) {
        for (Ms until = game_.backend().now() + Ms{ms}; game_.backend().now() < until;) step();
    }
    void step() {
        game_.backend().step();
        const DrawList& list = game_.backend().frameList();
        const Bitmap& changed = changed_.composite(list);
        const Bitmap& whole = whole_.composite(list, Compositor::Redraw::Whole);
        ASSERT_EQ(changed.pixels.size(), whole.pixels.size());
        ASSERT_EQ(std::memcmp(changed.pixels.data(), whole.pixels.data(), whole.pixels.size()), 0)
            << "frame " << game_.backend().frames() << " at " << game_.backend().now().count() << " ms";
        const auto& areas = changed_.changedAreas();
        if (areas.empty()) ++unchanged_;
        if (areas.size() >= 1 && areas[0].width * areas[0].height < list.width * list.height) ++partial_;
    }
    // A swipe through the boxes of the entry, a few moves between boxes, each one frame.
    void swipe(const std::string& entry) {
        std::vector<bool> used(4, false);
        std::optional<Point> from;
        for (char ch : entry) {
            for (int n = 0; n < 4; ++n) {
                auto* box = dynamic_cast<CLASS_big_woodbox_table*>(
                    game_.find(CLASS_big_woodbox_table::instanceName(n)));
                if (!box || used[n] || box->Value_num != std::string(1, ch)) continue;
                used[n] = true;
                Point to = centreOf(game_, CLASS_big_woodbox_table::instanceName(n));
                if (!from) {
                    game_.press(to.x, to.y);
                    step();
                } else {
                    for (int i = 1; i <= 4; ++i) {
                        game_.move(from->x + (to.x - from->x) * i / 4, from->y + (to.y - from->y) * i / 4);
                        step();
                    }
                }
                from = to;
                break;
            }
        }
        ASSERT_TRUE(from);
        game_.release(from->x, from->y);
    }
    int unchanged() const { return unchanged_; }
    int partial() const { return partial_; }

private:
    GameHarness& game_;
    Compositor changed_, whole_;
    int unchanged_ = 0, partial_ = 0;
};

TEST(ChangedAreas, AGameFromTheTermsToOutOfStarsMatchesEveryFrameCompositedWhole) {
    GameHarness game({.width = 360, .height = 640});
    EveryFrameChecked frames(game);
    frames.run(kBootDone);
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    frames.run(300);
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    frames.run(kPanelsSettled);
    game.tap("BTN_start_challenge");
    frames.run(kCountdown + kBoxesBuilt);
    for (int question = 0; question < 2; ++question) {
        frames.swipe(*game.root().GLB_GOOD_ANSWER_STR);
        frames.run(500 + kBoxesBuilt);
    }
    frames.run(kQuestionTime);  // a star lost to the timer
    while (game.root().GLB_STAR_CHANCE > 0) {
        Point c = centreOf(game, CLASS_big_woodbox_table::instanceName(0));
        game.press(c.x, c.y);
        game.release(c.x, c.y);
        frames.step();
        frames.run(700);
    }
    frames.run(kPanelsSettled);
    ASSERT_NE(game.find(POPUP_out_of_stars::kInstanceName), nullptr);
    EXPECT_GT(frames.partial(), 300) << "most frames composite only part of the stage";
    EXPECT_GT(frames.unchanged(), 0) << "a frame without changes composites nothing";
}

}  // namespace
}  // namespace vimble::testing
