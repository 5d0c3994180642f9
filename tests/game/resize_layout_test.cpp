// A resize lays out the whole screen again: every element ends where a game started at the new size
// puts it at the same moment, and every backdrop covers the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"
#include "presentation/Fireflies.hpp"

namespace vimble {
namespace {

using testing::GameHarness;

struct Screen {
    const char* name;
    std::function<void(GameHarness&)> reach;
};

const Screen kScreens[] = {
    {"terms", [](GameHarness& g) { g.advance(testing::kBootDone); }},
    {"main menu", [](GameHarness& g) { testing::passTermsScreen(g); }},
    {"shop",
     [](GameHarness& g) {
         testing::passTermsScreen(g);
         g.tap("BLOCK_HC_SC/BTN_iap");
         g.advance(testing::kPanelsSettled);
     }},
    {"question",
     [](GameHarness& g) {
         testing::passTermsScreen(g);
         testing::startChallenge(g);
         g.advance(500);
     }},
    {"out of stars",
     [](GameHarness& g) {
         testing::passTermsScreen(g);
         testing::startChallenge(g);
         testing::loseAllStars(g);
         g.advance(testing::kPanelsSettled);
     }},
    {"finish",
     [](GameHarness& g) {
         testing::passTermsScreen(g);
         testing::startChallenge(g);
         testing::loseAllStars(g);
         g.advance(testing::kPanelsSettled);
         g.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit");
         g.advance(testing::kPanelsSettled);
     }},
};

struct Size {
    int width, height;
};
const Size kSizes[] = {{900, 700}, {360, 640}, {1080, 1920}};

// Every element under the root by its path (names with their place among siblings), with its
// stage bounds; the fireflies and the finger trail drift by themselves and are left out.
std::map<std::string, Rect> boundsOfAll(GameHarness& game) {
    std::map<std::string, Rect> out;
    const Stage& stage = game.runtime().stage();
    std::function<void(Element&, const std::string&)> walk = [&](Element& e, const std::string& path) {
        for (size_t i = 0; i < e.numChildren(); ++i) {
            Element& child = *e.getChildAt(i);
            if (child.name == Particle_flying_rand::kInstanceName || child.name.empty()) continue;
            const std::string childPath = path + "/" + child.name + "#" + std::to_string(i);
            out[childPath] = child.getBounds(&stage);
            walk(child, childPath);
        }
    };
    walk(game.root(), "");
    return out;
}

// Every element of `actual` stands where it stands in `expected`, a game started at that size.
void expectSameLayout(GameHarness& expected, GameHarness& actual) {
    const auto want = boundsOfAll(expected), got = boundsOfAll(actual);
    ASSERT_EQ(got.size(), want.size());
    int misplaced = 0;
    for (const auto& [path, w] : want) {
        auto found = got.find(path);
        ASSERT_NE(found, got.end()) << path;
        const Rect& g = found->second;
        const bool same = std::abs(g.x - w.x) < 0.01 && std::abs(g.y - w.y) < 0.01 &&
                          std::abs(g.width - w.width) < 0.01 && std::abs(g.height - w.height) < 0.01;
        if (!same && ++misplaced <= 5)
            ADD_FAILURE() << path << " at " << g.x << "," << g.y << " " << g.width << "x" << g.height
                          << ", a fresh start has " << w.x << "," << w.y << " " << w.width << "x" << w.height;
    }
    EXPECT_EQ(misplaced, 0);
}

std::string sizeName(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST(ResizeLayout, EveryScreenMatchesAGameStartedAtTheNewSize) {
    for (const Size size : kSizes) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + sizeName(size));
            GameHarness fresh({.width = size.width, .height = size.height});
            screen.reach(fresh);
            GameHarness resized({.width = 540, .height = 960});
            screen.reach(resized);
            resized.runtime().stage().resize(size.width, size.height);
            expectSameLayout(fresh, resized);
        }
    }
}

// A resize in the middle of a bounce: once it is over, everything stands where it stands in a game
// that made the same moves at the new size.
TEST(ResizeLayout, AResizeDuringABounceEndsAsAtTheNewSize) {
    auto toQuestion = [](GameHarness& g) {
        testing::passTermsScreen(g);
        testing::startChallenge(g);
    };
    auto toShop = [](GameHarness& g) {
        testing::passTermsScreen(g);
        g.tap("BLOCK_HC_SC/BTN_iap");
        g.advance(testing::kPanelsSettled);
    };
    auto answer = [](GameHarness& g) { testing::swipe(g, *g.root().GLB_GOOD_ANSWER_STR); };
    auto pressPrice = [](GameHarness& g) { g.tap("POPUP_IAP/draggerY_2/btn_iap_price1"); };
    struct Case {
        const char* bounce;
        std::function<void(GameHarness&)> reach, start;
        Size to;
    };
    const Case cases[] = {
        {"score block, same size", toQuestion, answer, {360, 780}},
        {"score block", toQuestion, answer, {900, 700}},
        {"price button", toShop, pressPrice, {900, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bounce) + " to " + sizeName(c.to));
        GameHarness resized({.width = 360, .height = 780});
        GameHarness fresh({.width = c.to.width, .height = c.to.height});
        for (GameHarness* g : {&resized, &fresh}) {
            c.reach(*g);
            c.start(*g);
            for (int frame = 0; frame < 4; ++frame) g->backend().step();
        }
        resized.runtime().stage().resize(c.to.width, c.to.height);
        // The answer burst, which keeps its place, is over too.
        for (GameHarness* g : {&resized, &fresh}) g->advance(1300);
        expectSameLayout(fresh, resized);
    }
}

// One window resized again and again with every frame drawn, as the window draws them: pictures
// painted ahead, flattened into a backdrop or halved at the old size meet the new one.
class ResizeWithFrames : public ::testing::TestWithParam<const Screen*> {};

TEST_P(ResizeWithFrames, EveryFrameDrawnThroughBigResizesAndBack) {
    const Screen& screen = *GetParam();
    const Size start{360, 780};
    const Size steps[] = {{90, 195}, {360, 780},   {1440, 3120}, {360, 780},  {200, 200},
                          {1, 1},    {4000, 4000}, {8192, 300},  {300, 8192}, start};
    constexpr int kStepMs = 250;
    GameHarness resized({.width = start.width, .height = start.height});
    resized.backend().traceFrames([](const FrameTiming&) {});
    screen.reach(resized);
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE("step " + std::to_string(k) + " to " + sizeName(steps[k]));
        resized.runtime().stage().resize(steps[k].width, steps[k].height);
        resized.advance(kStepMs);
        GameHarness fresh({.width = steps[k].width, .height = steps[k].height});
        screen.reach(fresh);
        for (size_t i = 0; i <= k; ++i) fresh.advance(kStepMs);
        expectSameLayout(fresh, resized);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ResizeWithFrames, ::testing::ValuesIn([] {
                             std::vector<const Screen*> all;
                             for (const Screen& s : kScreens) all.push_back(&s);
                             return all;
                         }()),
                         [](const ::testing::TestParamInfo<const Screen*>& param) {
                             std::string name = param.param->name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ResizeLayout, BackdropsCoverTheStage) {
    const std::pair<const Screen*, const char*> backdrops[] = {
        {&kScreens[0], "popup_terms_services_ftux/bg_black_transparent"},
        {&kScreens[2], "POPUP_IAP/bg_black_transparent"},
        {&kScreens[4], "POPUP_OUT_OF_STARS/bg_black_transparent"},
        {&kScreens[5], "POPUP_CHALLENGE_FINISH/bg_black_transparent"},
    };
    for (const Size size : kSizes) {
        for (const auto& [screen, path] : backdrops) {
            SCOPED_TRACE(std::string(path) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            GameHarness game({.width = 540, .height = 960});
            screen->reach(game);
            game.runtime().stage().resize(size.width, size.height);
            Element* dim = game.find(path);
            ASSERT_NE(dim, nullptr);
            const Rect b = dim->getBounds(&game.runtime().stage());
            EXPECT_LE(b.x, 0.01);
            EXPECT_LE(b.y, 0.01);
            EXPECT_GE(b.x + b.width, size.width - 0.01);
            EXPECT_GE(b.y + b.height, size.height - 0.01);
        }
    }
}

}  // namespace
}  // namespace vimble
