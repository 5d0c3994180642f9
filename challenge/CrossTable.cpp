// The cross table: the felt under the boxes, and the four tilted boxes with their shadows, replaced per
// question.
#include <string>

#include "challenge/WoodBoxes.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kBoxesAfterLaunch{200};
}  // namespace

void GAME_root::CONSTRUCT_SPRITE_ZONE_PLATE() {
    auto* table = constructNamed<GameElement>("SPRITE_VIMBLE_TABLE", WhenPresent::Reorder,
                                              "SPRITE_vimble_table_style_1");
    if (!table) return;
    table->scaleX = table->scaleY = DEVICE_RATIO;
    table->x = stageRef().stageWidth() / 2.0;
    table->y = zoneY("ZONING_VIMBLE_TABLE");
}

void GAME_root::PROCESS_CONSTRUCT_WOOD_BOX_PLATE() {
    // A swipe still running on the old boxes ends here, unjudged: its pressed box goes, and the
    // new boxes must not be entered by a finger that pressed the old ones.
    if (stageRef().hasEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE"))
        STOP_HITTEST_VIMBLETABLE_CHECKER();
    for (int n = 0; n < 4; ++n) {
        killNamed("THUMB_woodbox_big_" + std::to_string(n));
        detachNamed("SHADOW_BIG_WOODBOX" + std::to_string(n));
    }
    for (int n = 0; n < 4; ++n)
        motion().delayedCall(kBoxesAfterLaunch, "CONSTRUCT_WOOD_BOX_PLATE",
                             [this, n] { CONSTRUCT_WOOD_BOX_PLATE(n); });
}

void GAME_root::CONSTRUCT_WOOD_BOX_PLATE(std::int32_t index) {
    GLB_NEW_QUESTION_LAUNCHED = false;
    auto box = std::make_unique<CLASS_big_woodbox_table>(*this);
    const std::int32_t o = toInteger(50 * DEVICE_RATIO);
    const std::int32_t tilt = draw(3, 10) * GLB_WOODBOX_ROTA_SIGN;
    GLB_WOODBOX_ROTA_SIGN = -GLB_WOODBOX_ROTA_SIGN;

    box->name = "THUMB_woodbox_big_" + std::to_string(index);
    box->scaleX = box->scaleY = DEVICE_RATIO;
    box->rotation = tilt;
    const double W = stageRef().stageWidth(), w = box->width();
    const double Zy = zoneY("ZONING_VIMBLE_TABLE"), Zh = zoneHeight("ZONING_VIMBLE_TABLE");
    switch (index) {
        case 0:
            box->x = W / 2, box->y = o + Zy + Zh / 4;
            break;
        case 1:
            box->x = W / 2 + w, box->y = o + Zy + Zh / 2;
            break;
        case 2:
            box->x = W / 2, box->y = o + Zy + Zh * 3 / 4;
            break;
        default:
            box->x = W / 2 - w, box->y = o + Zy + Zh / 2;
            break;
    }
    if (index >= 0 && static_cast<size_t>(index) < GLB_ARRAY_SUFFLED_ANSWER.size())
        box->Value_num = GLB_ARRAY_SUFFLED_ANSWER[static_cast<size_t>(index)];
    auto& placed = addChild(std::move(box));

    auto shadow = std::make_unique<GameElement>(*this, "SHADOW_big_woodbox");
    shadow->name = "SHADOW_BIG_WOODBOX" + std::to_string(index);
    shadow->scaleX = shadow->scaleY = DEVICE_RATIO;
    shadow->rotation = tilt;
    shadow->x = placed.x;
    shadow->y = placed.y + placed.height() / 2;
    shadow->mouseEnabled = shadow->mouseChildren = false;
    swapChildren(placed, addChild(std::move(shadow)));
    // A question that was on its way when the last star went (a good answer, then a miss on the old
    // boxes within half a second) must not put its boxes over the out-of-stars popup.
    if (getChildByName("POPUP_OUT_OF_STARS")) Make_sure_UI_layers_well_ordered();
}

}  // namespace vimble
