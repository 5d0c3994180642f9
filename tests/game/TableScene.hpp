// A challenge screen built straight from its constructors, with the first question's boxes on the table,
// and a finger that swipes through the boxes by their on-screen centres.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble::testing {

class TableScene {
public:
    explicit TableScene(GameOptions options = {}) : game(withoutLaunch(options)), root(game.root()) {
        root.firstLayoutPass();
        root.CONSTRUCT_SPRITE_ZONE_PLATE();
        root.CONSTRUCT_BLOCK_DECK();
        root.CONSTRUCT_BLOCK_CHRONO_TIMER();
        root.CONSTRUCT_BLOCK_SCORE_AP();
        root.CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE();
        root.CONSTRUCT_BLOCK_FREEBAR_LEVEL();
        root.listenForFingers();
        // In play, as after the countdown: answers are judged and questions launched.
        root.GLB_STEP_ACTION_PHASE = true;
        root.INIT_EQUATION_SELECTOR();
        root.CHALLENGE_LAUNCHER();
        game.runtime().settle();
        game.advance(250);
        game.backend().platform().takeEvents();
    }

    Element* box(int n) { return game.find("THUMB_woodbox_big_" + std::to_string(n)); }
    Point centreOf(int n) {
        Element* b = box(n);
        EXPECT_NE(b, nullptr) << "no box " << n;
        if (!b) return {};
        Rect r = b->getBounds(&game.runtime().stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The finger goes down on a box, or moves onto one, and stays there for a frame.
    void pressOn(int n) {
        Point p = centreOf(n);
        game.press(p.x, p.y);
        game.backend().step();
    }
    void moveOnto(int n) {
        Point p = centreOf(n);
        game.move(p.x, p.y);
        game.backend().step();
    }
    // Press on the first box, one frame over each box in turn, release on the last.
    void swipe(const std::vector<int>& boxes) {
        pressOn(boxes.front());
        for (size_t i = 1; i < boxes.size(); ++i) moveOnto(boxes[i]);
        Point p = centreOf(boxes.back());
        game.release(p.x, p.y);
    }
    // Boxes that spell the expected answer, each used once, in order.
    std::vector<int> answerPath() {
        std::vector<int> path;
        std::vector<bool> used(4, false);
        for (char ch : *root.GLB_GOOD_ANSWER_STR) {
            for (int n = 0; n < 4; ++n) {
                if (!used[n] && root.GLB_ARRAY_SUFFLED_ANSWER[n] == std::string(1, ch)) {
                    used[n] = true;
                    path.push_back(n);
                    break;
                }
            }
        }
        return path;
    }
    // A path that spells something else: the answer's boxes reversed, or one box more.
    std::vector<int> wrongPath() {
        std::vector<int> path = answerPath();
        if (path.size() > 1 &&
            root.GLB_ARRAY_SUFFLED_ANSWER[path.front()] != root.GLB_ARRAY_SUFFLED_ANSWER[path.back()])
            return {path.rbegin(), path.rend()};
        for (int n = 0; n < 4; ++n)
            if (std::find(path.begin(), path.end(), n) == path.end()) {
                path.push_back(n);
                break;
            }
        return path;
    }
    // Puts a question of our own on the table and waits for its boxes.
    void pose(const std::string& answer, std::vector<std::string> boxes) {
        root.GLB_GOOD_ANSWER_STR = answer;
        root.GLB_ARRAY_SUFFLED_ANSWER = std::move(boxes);
        root.PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
        game.advance(250);
    }
    // Times within a scenario, from a moment the test marks.
    void mark() { mark_ = game.runtime().now().count(); }
    void advanceToMark(int ms) {
        const std::int64_t left = mark_ + ms - game.runtime().now().count();
        if (left > 0) game.advance(static_cast<int>(left));
    }
    std::string text(const std::string& path) {
        auto* field = dynamic_cast<TextField*>(game.find(path));
        EXPECT_NE(field, nullptr) << path;
        return field ? field->text() : "";
    }
    int deckBoxes() {
        int count = 0;
        for (int k = 0; k < 8; ++k)
            count += game.find("BLOCK_DECK/WOOD_BOX_DECK_" + std::to_string(k)) != nullptr;
        return count;
    }
    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> sounds;
        for (auto& e : game.backend().platform().takeEvents())
            if (e["type"] == "sound") sounds.push_back(e["asset"]);
        return sounds;
    }

    GameHarness game;
    GAME_root& root;

private:
    std::int64_t mark_ = 0;
    static GameOptions withoutLaunch(GameOptions o) {
        o.launch = false;
        return o;
    }
};

}  // namespace vimble::testing
