// Screen layout: one uniform scale from the stage size, the tall-screen rule, the seven zone guides,
// and the layout pass that places every element on the root by its own rule.
#include <algorithm>
#include <vector>

#include "shell/ComingScreen.hpp"
#include "shell/EditorPlaced.hpp"
#include "shell/GameElement.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr double kTallIdealRatio = 1920.0 / 1080.0;
constexpr double kNotchHeight = 60;
}  // namespace

void Shell::RATIO_DEVICE() {
    const double W = stageRef().stageWidth(), H = stageRef().stageHeight();
    DEVICE_RATIO = H / MASTER_REZ_H;
    NATIVE_RATIO = H / W;
    DEVICE_RATIO_H = H / MASTER_REZ_H;
}

void Shell::layoutPass() {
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
    auto zone = [this](Zone z) { return getChildByName(zoneGuideName(z)); };
    Element* notch = zone(Zone::Notch);
    Element* hud = zone(Zone::TopBar);
    Element* board = zone(Zone::Board);
    Element* deck = zone(Zone::Deck);
    Element* boosters = zone(Zone::BoostersBottom);
    Element* safeBottom = zone(Zone::SafeAreaBottom);
    Element* table = zone(Zone::Table);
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

void Shell::firstLayoutPass() {
    layoutPass();
    for (const char* zoneName : kZoneGuides)
        if (Element* z = getChildByName(zoneName)) z->visible = false;
    layOutMessageBand();
}

void Shell::redrawScreen() {
    layoutPass();
    layOutMessageBand();
    layOutDebugHolder();
    // Every element follows its own rule; the ones others are placed from go first.
    std::vector<ElementRef> anchors, others;
    for (size_t i = 0; i < numChildren(); ++i) {
        auto* e = dynamic_cast<GameElement*>(getChildAt(i));
        if (!e) continue;
        (e->anchorsOthers() ? anchors : others).push_back(e->ref());
    }
    for (auto* list : {&anchors, &others})
        for (ElementRef& e : *list)
            if (e) layOutOne(*e.get());
    // The hidden copies too, or the screens built for real would find nothing painted for them.
    for (size_t i = 0; i < numChildren(); ++i)
        if (auto* coming = dynamic_cast<ComingScreen*>(getChildAt(i))) coming->layOut();
}

void Shell::layOutDebugHolder() {
    Element* debug = getChildByName(kDebugHolder);
    if (!debug) return;
    debug->scaleX = debug->scaleY = 1.5;
    debug->x = stageRef().stageWidth() - debug->width();
    debug->y = 200;
}

void GameRoot::layOutOne(Element& e) {
    // An element on its way out keeps where it is until it is gone.
    if (auto* element = dynamic_cast<GameElement*>(&e); element && !element->leaving()) element->layout();
}

void Shell::REFRESH_POSING_TOP_FREEBAR_INFOS() {
    // The top-bar blocks and the challenge header, each by its own rule; the coin block first, as
    // the others sit beside and below it.
    std::vector<GameElement*> blocks;
    for (size_t i = 0; i < numChildren(); ++i) {
        auto* e = dynamic_cast<GameElement*>(getChildAt(i));
        if (!e) continue;
        switch (e->layer()) {
            case Layer::Coins:
            case Layer::Level:
            case Layer::StarGauge:
            case Layer::Score:
            case Layer::Timer:
                blocks.push_back(e);
                break;
            default:
                break;
        }
    }
    std::stable_partition(blocks.begin(), blocks.end(),
                          [](GameElement* e) { return e->layer() == Layer::Coins; });
    for (GameElement* e : blocks) layOutOne(*e);
}

void Shell::fitDesignFrame(Element& e) {
    e.scaleX = e.scaleY = DEVICE_RATIO;
    e.x = (stageRef().stageWidth() - MASTER_REZ_W * DEVICE_RATIO) / 2;
    e.y = (stageRef().stageHeight() - MASTER_REZ_H * DEVICE_RATIO) / 2;
}

double Shell::zoneY(Zone zone) {
    Element* z = getChildByName(zoneGuideName(zone));
    return z ? z->y : 0;
}

double Shell::zoneHeight(Zone zone) {
    Element* z = getChildByName(zoneGuideName(zone));
    return z ? z->height() : 0;
}

}  // namespace vimble
