// Coming screens: their parts laid out as the root lays out its own, and the root's one of each name.
#include "shell/ComingScreen.hpp"

#include <vector>

#include "shell/Shell.hpp"

namespace vimble {

ComingScreen::ComingScreen(std::string screenName) {
    name = std::move(screenName);
    visible = false;
    paintAhead = true;
    mouseEnabled = mouseChildren = false;
}

void ComingScreen::layOut() {
    std::vector<GameElement*> anchors, others;
    for (size_t i = 0; i < numChildren(); ++i)
        if (auto* part = dynamic_cast<GameElement*>(getChildAt(i)))
            (part->anchorsOthers() ? anchors : others).push_back(part);
    for (auto* list : {&anchors, &others})
        for (GameElement* part : *list) part->layout();
}

bool ComingScreen::holds(const Element& part) {
    return dynamic_cast<const ComingScreen*>(part.parent()) != nullptr;
}

ComingScreen& Shell::comingScreen(const std::string& screenName) {
    if (auto* coming = dynamic_cast<ComingScreen*>(getChildByName(screenName))) return *coming;
    // Hidden, so where it stands among the root's children changes nothing shown.
    return addChild(std::make_unique<ComingScreen>(screenName));
}

void Shell::dropComingScreen(const std::string& screenName) {
    if (auto* coming = dynamic_cast<ComingScreen*>(getChildByName(screenName))) removeChild(*coming);
}

}  // namespace vimble
