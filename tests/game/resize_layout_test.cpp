// A resize lays out the whole screen again: every element ends where a game started at the new size
// puts it at the same moment, and every backdrop covers the stage.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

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

TEST(ResizeLayout, EveryScreenMatchesAGameStartedAtTheNewSize) {
    for (const Size size : kSizes) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            GameHarness fresh({.width = size.width, .height = size.height});
            screen.reach(fresh);
            GameHarness resized({.width = 540, .height = 960});
            screen.reach(resized);
            resized.runtime().stage().resize(size.width, size.height);

            const auto expected = boundsOfAll(fresh), actual = boundsOfAll(resized);
            ASSERT_EQ(actual.size(), expected.size());
            int misplaced = 0;
            for (const auto& [path, want] : expected) {
                auto found = actual.find(path);
                ASSERT_NE(found, actual.end()) << path;
                const Rect& got = found->second;
                const bool same = std::abs(got.x - want.x) < 0.01 && std::abs(got.y - want.y) < 0.01 &&
                                  std::abs(got.width - want.width) < 0.01 &&
                                  std::abs(got.height - want.height) < 0.01;
                if (!same && ++misplaced <= 5)
                    ADD_FAILURE() << path << " at " << got.x << "," << got.y << " " << got.width << "x"
                                  << got.height << ", a fresh start has " << want.x << "," << want.y << " "
                                  << want.width << "x" << want.height;
            }
            EXPECT_EQ(misplaced, 0);
        }
    }
}

TEST(ResizeLayout, BackdropsCoverTheStage) {
    const std::pair<const Screen*, const char*> backdrops[] = {
        {&kScreens[0], "popup_terms_services_ftux/bg_black_transparent"},
        {&kScreens[3], "POPUP_OUT_OF_STARS/bg_black_transparent"},
        {&kScreens[4], "POPUP_CHALLENGE_FINISH/bg_black_transparent"},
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
