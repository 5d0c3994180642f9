// Screen composition: the fixed layering order, play kept behind popups and the press bounce.
#include <vector>

#include "shell/EditorPlaced.hpp"
#include "shell/GameElement.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

// Back to front; the editor-placed layers keep their own visibility.
constexpr Layer kLayeringOrder[] = {
    Layer::TermsScreen,  Layer::BoardContainer, Layer::TopShade,    Layer::Shop,
    Layer::Coins,        Layer::Level,          Layer::StarGauge,   Layer::Score,
    Layer::BoardShadow,  Layer::Board,          Layer::Timer,       Layer::Countdown,
    Layer::NetworkBadge, Layer::OutOfStars,     Layer::DebugHolder, Layer::ZoneGuides,
};

}  // namespace

void Shell::Make_sure_UI_layers_well_ordered() {
    std::vector<Element*> lifted;
    for (Layer layer : kLayeringOrder) {
        switch (layer) {
            case Layer::BoardContainer:
                if (Element* e = getChildByName(kBoardContainer)) lifted.push_back(e);
                break;
            case Layer::DebugHolder:
                if (Element* e = getChildByName(kDebugHolder)) lifted.push_back(e);
                break;
            case Layer::ZoneGuides:
                for (const char* zone : kZoneGuides)
                    if (Element* e = getChildByName(zone)) lifted.push_back(e);
                break;
            default:
                for (size_t i = 0; i < numChildren(); ++i) {
                    auto* e = dynamic_cast<GameElement*>(getChildAt(i));
                    if (e && e->layer() == layer) {
                        e->visible = true;
                        lifted.push_back(e);
                        break;  // names are unique on the root: the backmost one is meant
                    }
                }
                break;
        }
    }
    for (Element* e : lifted) bringToFront(*e);
}

void GameRoot::reapplyLayeringOrder() {
    shell().Make_sure_UI_layers_well_ordered();
}

Element& GameRoot::addBehindPopups(std::unique_ptr<Element> e) {
    size_t at = numChildren();
    for (size_t i = 0; i < numChildren(); ++i) {
        auto* child = dynamic_cast<GameElement*>(getChildAt(i));
        if (child && child->isPopup()) {
            at = i;
            break;
        }
    }
    Element& placed = addChildAt(std::move(e), at);
    layOutOne(placed);
    return placed;
}

void Shell::Bounce_motion_effect(Element& target) {
    target.scaleX = target.scaleY = 0.8;
    motion().to(target, Ms{200}, {{Prop::Scale, 1}}, {.ease = Ease::QuartOut});
}

}  // namespace vimble
