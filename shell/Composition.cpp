// Screen composition: the fixed layering order, the challenge teardown and the press bounce.
#include <array>

#include "shell/GAME_root.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

namespace {

struct Layer {
    const char* name;
    bool editorPlaced;  // editor-placed children keep their own visibility
};

// Back to front.
constexpr std::array<Layer, 22> kLayeringOrder{{
    {"popup_terms_services_ftux", false},
    {"BOARD_CONTAINER", true},
    {"BG_FREEBAR_TOP_GRADIENT", false},
    {"POPUP_IAP", false},
    {"BLOCK_HC_SC", false},
    {"BLOCK_FREEBAR_LEVEL", false},
    {"BLOCK_STAR_CHANCE_GAUGE", false},
    {"BLOCK_SCORE_AP", false},
    {"SHADOW_BLACKBOARD", false},
    {"BLACK_BOARD", false},
    {"CHRONO_TIMER", false},
    {"POPUP_STARTING_BLOCK", false},
    {"popup_IC_btn_notifier", false},
    {"POPUP_OUT_OF_STARS", false},
    {"Debug_stats_memory_fps", true},
    {"ZONING_SAFE_ZONE_NOTCH", true},
    {"ZONING_HUD_AP_FREEBAR", true},
    {"ZONING_BOARD", true},
    {"ZONING_DECK", true},
    {"ZONING_BOOSTERS_BOTTOM", true},
    {"ZONING_SAFE_AREA_BOTTOM", true},
    {"ZONING_VIMBLE_TABLE", true},
}};

}  // namespace

void GAME_root::Make_sure_UI_layers_well_ordered() {
    for (const Layer& layer : kLayeringOrder) {
        Element* e = getChildByName(layer.name);
        if (!e) continue;
        bringToFront(*e);
        if (!layer.editorPlaced) e->visible = true;
    }
}

bool GAME_root::killNamed(const std::string& instanceName) {
    auto* e = dynamic_cast<GameElement*>(getChildByName(instanceName));
    if (!e) return false;
    e->kill();
    return true;
}

void GAME_root::detachNamed(const std::string& instanceName) {
    if (Element* e = getChildByName(instanceName)) removeChild(*e);
}

void GAME_root::REMOVE_ALL_ACTION_PHASE() {
    // A question still on its way would build its boxes on the main menu.
    motion().cancelCalls("CHALLENGE_LAUNCHER");
    motion().cancelCalls("CONSTRUCT_WOOD_BOX_PLATE");
    GLB_NEW_QUESTION_LAUNCHED = false;
    killNamed("BLACK_BOARD");
    killNamed("CHRONO_TIMER");
    killNamed("SPRITE_VIMBLE_TABLE");
    killNamed("BG_BOARD_n_DECK");
    detachNamed("SHADOW_BLACKBOARD");
    killNamed("BLOCK_DECK");
    killNamed("BLOCK_SCORE_AP");
    killNamed("BLOCK_STAR_CHANCE_GAUGE");
    for (int i = 0; i < 4; ++i) {
        detachNamed("THUMB_woodbox_big_" + std::to_string(i));
        detachNamed("SHADOW_BIG_WOODBOX" + std::to_string(i));
    }
}

void GAME_root::Bounce_motion_effect(Element& target) {
    target.scaleX = target.scaleY = 0.8;
    motion().to(target, Ms{200}, {{Prop::Scale, 1}}, {.ease = Ease::QuartOut});
}

}  // namespace vimble
