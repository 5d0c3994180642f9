// A hidden copy of a screen the player may open next, whose pictures are painted while the menu
// idles, so the screen itself shows without a hitch.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/display/Element.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

// Built from the same art and laid out by the same rules as the screen it stands for, it is never
// shown and takes no presses, and no look-up of the root finds its parts. The renderer paints its
// pictures in the frames' spare time; once it is dropped they wait in the renderer's pool, where
// the real screen, built in the same frame, takes them instead of drawing its own.
class ComingScreen : public Element {
public:
    explicit ComingScreen(std::string screenName);

    // Builds a part under the name it has on the root and lays it out; its set-up runs as on the
    // root, so it must be a part whose set-up only builds and places art.
    template <class T, class... Args>
    T& add(std::string instanceName, Args&&... args) {
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        part->name = std::move(instanceName);
        T& placed = addChild(std::move(part));
        placed.layout();
        return placed;
    }
    // Every part again by its own rule, the ones others are placed from first (a resize).
    void layOut();
    // Whether the element is a part of a coming screen: a copy, whose set-up only places its art.
    static bool holds(const Element& part);
};

}  // namespace vimble
