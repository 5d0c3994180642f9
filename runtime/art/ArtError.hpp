// The error raised for art that cannot be loaded or built; its message names the file, class and part.
#pragma once

#include <stdexcept>
#include <string>

namespace vimble {

class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vimble
