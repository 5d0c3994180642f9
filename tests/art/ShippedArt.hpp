// The art library shipped with the game, loaded once for the tests that look at it.
#pragma once

#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble::testing_art {

inline const ArtLibrary& shipped() {
    static const ArtLibrary lib = ArtLibrary::load(gameFilesDir());
    return lib;
}

}  // namespace vimble::testing_art
