// Screen layout: one uniform scale from the stage size, the tall-screen rule, and the seven zone guides.
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr double kTallIdealRatio = 1920.0 / 1080.0;
constexpr double kNotchHeight = 60;
}  // namespace

void GAME_root::RATIO_DEVICE() {
    const double W = stageRef().stageWidth(), H = stageRef().stageHeight();
    DEVICE_RATIO = H / MASTER_REZ_H;
    NATIVE_RATIO = H / W;
    DEVICE_RATIO_H = H / MASTER_REZ_H;
}

void GAME_root::layoutPass() {
    const double W = stageRef().stageWidth(), H = stageRef().stageHeight();
    RATIO_DEVICE();
    // Taller than 2:1: scale as for a 16:9 stage of the same width.
    if (NATIVE_RATIO > 2) {
        BASE_RATIO = kTallIdealRatio;
        IDEAL_HEIGHT = W * 1920 / 1080;
        DEVICE_RATIO = IDEAL_HEIGHT / MASTER_REZ_H;
        PHONE_NEXTGEN = true;
    } else {
        PHONE_NEXTGEN = false;
    }

    for (const char* zoneName : kZoneGuides) {
        if (Element* z = getChildByName(zoneName)) {
            z->scaleX = DEVICE_RATIO;
            z->scaleY = DEVICE_RATIO_H;
        }
    }
    Element* notch = getChildByName("ZONING_SAFE_ZONE_NOTCH");
    Element* hud = getChildByName("ZONING_HUD_AP_FREEBAR");
    Element* board = getChildByName("ZONING_BOARD");
    Element* deck = getChildByName("ZONING_DECK");
    Element* boosters = getChildByName("ZONING_BOOSTERS_BOTTOM");
    Element* safeBottom = getChildByName("ZONING_SAFE_AREA_BOTTOM");
    Element* table = getChildByName("ZONING_VIMBLE_TABLE");
    if (!notch || !hud || !board || !deck || !boosters || !safeBottom || !table) return;

    notch->setHeight(PHONE_NEXTGEN ? kNotchHeight : 0);
    notch->x = 0;
    notch->y = 0;
    hud->y = notch->y + notch->height();
    safeBottom->y = H;
    deck->y = hud->y + hud->height() + board->height();
    boosters->y = H - boosters->height();
    board->y = hud->y + hud->height();
    table->y = H - boosters->height() - table->height();
}

void GAME_root::firstLayoutPass() {
    layoutPass();
    for (const char* zoneName : kZoneGuides)
        if (Element* z = getChildByName(zoneName)) z->visible = false;
}

void GAME_root::redrawScreen() {
    layoutPass();
    REFRESH_POSING_TOP_FREEBAR_INFOS();
    if (Element* band = getChildByName("Tracing_module")) band->scaleX = band->scaleY = DEVICE_RATIO;
    if (Element* debug = getChildByName("Debug_stats_memory_fps"))
        debug->x = stageRef().stageWidth() - debug->width();
    if (Element* loading = getChildByName("popup_loading_screen")) fitDesignFrame(*loading);
}

void GAME_root::fitDesignFrame(Element& e) {
    e.scaleX = e.scaleY = DEVICE_RATIO;
    e.x = (stageRef().stageWidth() - MASTER_REZ_W * DEVICE_RATIO) / 2;
    e.y = (stageRef().stageHeight() - MASTER_REZ_H * DEVICE_RATIO) / 2;
}

double GAME_root::zoneY(const char* zoneName) {
    Element* z = getChildByName(zoneName);
    return z ? z->y : 0;
}

double GAME_root::zoneHeight(const char* zoneName) {
    Element* z = getChildByName(zoneName);
    return z ? z->height() : 0;
}

void GAME_root::REFRESH_POSING_TOP_FREEBAR_INFOS() {
    Element* coins = getChildByName("BLOCK_HC_SC");
    if (!coins) return;
    const double m = (zoneY("ZONING_HUD_AP_FREEBAR") + zoneHeight("ZONING_HUD_AP_FREEBAR")) / 2;
    coins->y = m - coins->height();
    if (Element* level = getChildByName("BLOCK_FREEBAR_LEVEL")) level->y = coins->y + coins->height();
    if (Element* stars = getChildByName("BLOCK_STAR_CHANCE_GAUGE")) {
        stars->x = 10 * DEVICE_RATIO;
        stars->y = coins->y;
    }
    if (Element* score = getChildByName("BLOCK_SCORE_AP"))
        score->y = zoneY("ZONING_SAFE_ZONE_NOTCH") + zoneHeight("ZONING_SAFE_ZONE_NOTCH") +
                   (PHONE_NEXTGEN ? 10 * DEVICE_RATIO : 0);
    Element* chrono = getChildByName("CHRONO_TIMER");
    Element* board = getChildByName("BLACK_BOARD");
    if (chrono && board) {
        chrono->x = board->x + 30 * DEVICE_RATIO;
        chrono->y = board->y + 30 * DEVICE_RATIO;
    }
}

}  // namespace vimble
