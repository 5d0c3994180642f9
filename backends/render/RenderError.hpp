// The error the renderer raises when it cannot start: a font or its list is missing or unreadable.
#pragma once

#include <stdexcept>

namespace vimble {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vimble
