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
};

}  // namespace vimble
