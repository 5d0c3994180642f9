// Both start-up screens fill the design frame, centred on the stage.
#include "shell/LoadingScreens.hpp"

#include "shell/GAME_root.hpp"

namespace vimble {

popup_splash_loading_screen::popup_splash_loading_screen(GAME_root& root)
    : GameElement(root, "popup_splash_loading_screen") {}

void popup_splash_loading_screen::onFirstShown() {
    root_.fitDesignFrame(*this);
}

Popup_loading_BRANDING::Popup_loading_BRANDING(GAME_root& root)
    : GameElement(root, "Popup_loading_BRANDING") {}

void Popup_loading_BRANDING::onFirstShown() {
    root_.fitDesignFrame(*this);
}

}  // namespace vimble
