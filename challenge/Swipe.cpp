// The swipe's per-frame hit test: every big box under the pointer is entered once, in the order passed.
#include "challenge/AnswerDeck.hpp"
#include "challenge/Challenge.hpp"
#include "challenge/WoodBoxes.hpp"

namespace vimble {

namespace {

constexpr const char* kHitTestKey = "HIT_TEST_VIMBLE_TABLE";

// Hit flag n + 1 marks box n as entered in the current swipe.
bool& enteredFlag(ChallengeRecord& r, int box) {
    switch (box) {
        case 0:
            return r.GLB_VIMBLETABLE_WOODBOX_1_HITTED;
        case 1:
            return r.GLB_VIMBLETABLE_WOODBOX_2_HITTED;
        case 2:
            return r.GLB_VIMBLETABLE_WOODBOX_3_HITTED;
        default:
            return r.GLB_VIMBLETABLE_WOODBOX_4_HITTED;
    }
}

}  // namespace

void Challenge::INIT_HITTEST_VIMBLETABLE_CHECKER() {
    stageRef().addEventListener(EventType::EnterFrame, kHitTestKey,
                                [this](Event&) { HIT_TEST_VIMBLE_TABLE(); });
}

void Challenge::STOP_HITTEST_VIMBLETABLE_CHECKER() {
    stageRef().removeEventListener(EventType::EnterFrame, kHitTestKey);
    if (auto* deck = find<BLOCK_deck>()) deck->REMOVER_ALL_WOOD_BOXES();
    for (int n = 0; n < 4; ++n) enteredFlag(*this, n) = false;
}

void Challenge::HIT_TEST_VIMBLE_TABLE() {
    const Point pointer = stageRef().pointer();
    for (int n = 0; n < 4; ++n) {
        auto* box = find<CLASS_big_woodbox_table>(n);
        bool& entered = enteredFlag(*this, n);
        if (!box || entered || !box->hitTestPoint(pointer, true)) continue;
        GLB_ARRAY_SLOT_VALUE_DECK.push_back(box->Value_num);
        entered = true;
        if (auto* deck = find<BLOCK_deck>()) deck->CREATE_SPRITE_WOOD_BOX();
    }
}

void Challenge::endSwipeUnjudged() {
    for (int n = 0; n < 4; ++n)
        if (auto* box = find<CLASS_big_woodbox_table>(n)) box->forgetRelease();
    STOP_HITTEST_VIMBLETABLE_CHECKER();
    GLB_ARRAY_SLOT_VALUE_DECK.clear();
    stopdraw();
}

}  // namespace vimble
