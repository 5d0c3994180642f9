// Both start-up screens fill the design frame, centred on the stage.
#include "shell/LoadingScreens.hpp"

#include "shell/Shell.hpp"

namespace vimble {

popup_splash_loading_screen::popup_splash_loading_screen(GameRoot& root)
    : GameElement(root, "popup_splash_loading_screen") {}

void popup_splash_loading_screen::layout() {
    root_.shell().fitDesignFrame(*this);
}

Popup_loading_BRANDING::Popup_loading_BRANDING(GameRoot& root)
    : GameElement(root, "Popup_loading_BRANDING") {}

void Popup_loading_BRANDING::layout() {
    root_.shell().fitDesignFrame(*this);
}

}  // namespace vimble
