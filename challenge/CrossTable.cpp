// The cross table: the felt under the boxes, and the four tilted boxes with their shadows, replaced per
// question.
#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"
#include "challenge/WoodBoxes.hpp"

namespace vimble {

namespace {
constexpr Ms kBoxesAfterLaunch{200};
constexpr int kBoxes = 4;
}  // namespace

void Challenge::CONSTRUCT_SPRITE_ZONE_PLATE() {
    constructNamed<SPRITE_vimble_table_style_1>(WhenPresent::Reorder);
}

void Challenge::PROCESS_CONSTRUCT_WOOD_BOX_PLATE() {
    // A swipe still running on the old boxes ends here, unjudged: its pressed box goes, and the
    // new boxes must not be entered by a finger that pressed the old ones.
    if (stageRef().hasEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE"))
        STOP_HITTEST_VIMBLETABLE_CHECKER();
    for (int n = 0; n < kBoxes; ++n) {
        if (auto* box = find<CLASS_big_woodbox_table>(n)) box->kill();
        if (auto* shadow = find<SHADOW_big_woodbox>(n)) removeChild(*shadow);
    }
    for (int n = 0; n < kBoxes; ++n)
        motion().delayedCall(kBoxesAfterLaunch, "CONSTRUCT_WOOD_BOX_PLATE",
                             [this, n] { CONSTRUCT_WOOD_BOX_PLATE(n); });
}

void Challenge::CONSTRUCT_WOOD_BOX_PLATE(std::int32_t index) {
    GLB_NEW_QUESTION_LAUNCHED = false;
    auto box = std::make_unique<CLASS_big_woodbox_table>(*this, index);
    box->name = CLASS_big_woodbox_table::instanceName(index);
    box->rotation = draw(3, 10) * GLB_WOODBOX_ROTA_SIGN;
    GLB_WOODBOX_ROTA_SIGN = -GLB_WOODBOX_ROTA_SIGN;
    if (index >= 0 && static_cast<size_t>(index) < GLB_ARRAY_SUFFLED_ANSWER.size())
        box->Value_num = GLB_ARRAY_SUFFLED_ANSWER[static_cast<size_t>(index)];
    // Behind any popup that is up or coming up: a question on its way when the last star went must
    // not put its boxes over the popup.
    Element& placed = addBehindPopups(std::move(box));

    auto shadow = std::make_unique<SHADOW_big_woodbox>(*this, index);
    shadow->name = SHADOW_big_woodbox::instanceName(index);
    // Under its box.
    addChildAt(std::move(shadow), static_cast<size_t>(getChildIndex(placed)));
    layOutOne(*getChildByName(SHADOW_big_woodbox::instanceName(index)));
}

}  // namespace vimble
