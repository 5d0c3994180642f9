// What a player does on the way through the menu and a challenge, for scenario tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.hpp"
#include "challenge/WoodBoxes.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble::testing {

constexpr int kBootDone = 700;        // the boot timer decides at 600 ms
constexpr int kCountdown = 2600;      // from the PLAY click to the first expression
constexpr int kBoxesBuilt = 250;      // a question's boxes come 0.2 s after its expression
constexpr int kQuestionTime = 8000;   // the question timer
constexpr int kPanelsSettled = 1500;  // every slide-in of the menu and the popups is over

inline std::string textOf(GameHarness& game, const std::string& path) {
    auto* field = dynamic_cast<TextField*>(game.find(path));
    return field ? field->text() : "<no text field " + path + ">";
}

inline Point centreOf(GameHarness& game, const std::string& path) {
    Element* e = game.find(path);
    if (!e) {
        ADD_FAILURE() << "no element " << path;
        return {};
    }
    Rect b = e->getBounds(&game.runtime().stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// First start: accept the terms and the personalised ads; the main menu follows.
inline void passTermsScreen(GameHarness& game) {
    game.advance(kBootDone);
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    game.advance(kPanelsSettled);
}

// From the main menu to the first question, boxes built.
inline void startChallenge(GameHarness& game) {
    game.tap("BTN_start_challenge");
    game.advance(kCountdown + kBoxesBuilt);
}

// One swipe through the boxes that spell the entry, a frame on each, then the release.
inline void swipe(GameHarness& game, const std::string& entry) {
    std::vector<bool> used(4, false);
    bool pressed = false;
    Point at;
    for (char ch : entry) {
        int found = -1;
        for (int n = 0; n < 4 && found < 0; ++n) {
            auto* box =
                dynamic_cast<CLASS_big_woodbox_table*>(game.find("THUMB_woodbox_big_" + std::to_string(n)));
            if (box && !used[n] && box->Value_num == std::string(1, ch)) found = n;
        }
        ASSERT_GE(found, 0) << "no box left showing " << ch;
        used[found] = true;
        at = centreOf(game, "THUMB_woodbox_big_" + std::to_string(found));
        if (pressed) {
            game.move(at.x, at.y);
        } else {
            game.press(at.x, at.y);
            pressed = true;
        }
        game.backend().step();
    }
    game.release(at.x, at.y);
}

inline void answerRight(GameHarness& game) {
    swipe(game, *game.root().GLB_GOOD_ANSWER_STR);
    game.advance(500 + kBoxesBuilt);  // the next question and its boxes
}

// A press and release on a box within one frame: an empty entry, judged wrong.
inline void answerEmpty(GameHarness& game) {
    Point c = centreOf(game, "THUMB_woodbox_big_0");
    game.press(c.x, c.y);
    game.release(c.x, c.y);
    game.backend().step();
}

inline void loseAllStars(GameHarness& game) {
    while (game.root().GLB_STAR_CHANCE > 0) answerEmpty(game);
    game.advance(kPanelsSettled);
}

inline std::vector<std::string> soundsIn(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["type"] == "sound") out.push_back(e["asset"]);
    return out;
}

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace vimble::testing
