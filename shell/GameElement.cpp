// Building a game element from its art, and the two-step exit every element follows.
#include "shell/GameElement.hpp"

#include <cstdint>

#include "runtime/art/ArtLibrary.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

GameElement::GameElement(GameRoot& root, const std::string& artClass, Layer layer)
    : root_(root), stage_(root.stageRef()), layer_(layer) {
    root.runtime().art().buildInto(*this, artClass);
    className = artClass;
}

GameElement::~GameElement() {
    // Elements detached directly (not through removeallchild) still drop their stage listeners.
    for (const StageListener& l : stageListeners_) stage_.removeEventListener(l.type, l.key);
}

Element& GameElement::part(std::string_view path) {
    return requirePart(*this, path);
}

void GameElement::coverStage(Element& backdrop) {
    const Element& space = backdrop.parent() ? *backdrop.parent() : *this;
    const Point topLeft = space.globalToLocal({0, 0});
    const Point bottomRight =
        space.globalToLocal({double(stage_.stageWidth()), double(stage_.stageHeight())});
    backdrop.setWidth(bottomRight.x - topLeft.x);
    backdrop.setHeight(bottomRight.y - topLeft.y);
    // Its art need not start at its origin (the no-network card's backdrop waits behind the card).
    const Rect own = backdrop.getBounds(nullptr);
    backdrop.x = topLeft.x - own.x * backdrop.scaleX;
    backdrop.y = topLeft.y - own.y * backdrop.scaleY;
}

void GameElement::beginExit() {
    leaving_ = true;
}

std::string GameElement::stageKey(const std::string& what) const {
    // Unique per element, so two elements of one class never share a stage listener.
    return className + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "." + what;
}

void GameElement::listenOnStage(EventType type, const std::string& what, Listener fn) {
    std::string key = stageKey(what);
    // A detached element hears nothing, even before its listeners are swept.
    Listener guarded = [self = ref(), fn = std::move(fn)](Event& e) {
        if (self) fn(e);
    };
    if (stage_.addEventListener(type, key, std::move(guarded))) stageListeners_.push_back({type, key});
}

void GameElement::stopListeningOnStage(EventType type, const std::string& what) {
    std::string key = stageKey(what);
    stage_.removeEventListener(type, key);
    std::erase_if(stageListeners_, [&](const StageListener& l) { return l.type == type && l.key == key; });
}

bool GameElement::listeningOnStage(EventType type, const std::string& what) const {
    return stage_.hasEventListener(type, stageKey(what));
}

void GameElement::removeallchild() {
    leaving_ = true;
    for (const StageListener& l : stageListeners_) stage_.removeEventListener(l.type, l.key);
    stageListeners_.clear();
    root_.motion().cancelTweensOf(*this);
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
    if (Element* p = parent()) p->removeChild(*this);
}

}  // namespace vimble
