// Puts one frame's draw list on the window, then shows it.
#pragma once

#include <string_view>

#include "backends/render/DrawList.hpp"

namespace vimble {

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void draw(const DrawList& list) = 0;
    // Shows what draw() put on the window; a presenter may show nothing when nothing changed.
    virtual void present() = 0;
    // The window lost its pixels (uncovered, shown again): the next frame is shown whole.
    virtual void showWholeNextFrame() {}
    virtual std::string_view name() const = 0;
    // How much of the last list's stage was drawn again (1 for a presenter that draws it all).
    virtual double compositedShare(const DrawList&) const { return 1; }
};

}  // namespace vimble
