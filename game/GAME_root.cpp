// Construction of the root.
#include "game/GAME_root.hpp"

namespace vimble {

GAME_root::GAME_root(Runtime& runtime) : GameRoot(runtime) {
    name = "GAME_root";
    className = "GAME_root";
    buildEditorPlacedChildren();
}

void GAME_root::bandWoosh() {
    PLAYSOUND_FX_WOOSH();
}

}  // namespace vimble
