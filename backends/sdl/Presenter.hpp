// Puts one frame's draw list on the window's renderer; the backend presents it afterwards.
#pragma once

#include <string_view>

#include "backends/render/DrawList.hpp"

namespace vimble {

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void draw(const DrawList& list) = 0;
    virtual std::string_view name() const = 0;
    // How much of the last list's stage was drawn again (1 for a presenter that draws it all).
    virtual double compositedShare(const DrawList&) const { return 1; }
};

}  // namespace vimble
