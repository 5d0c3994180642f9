// The start-up screens: both fill the design frame, centred on the stage; launched and killed by the
// start-up sequence.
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

void Shell::Launch_Main_loading_screen() {
    // The backdrop of the whole run goes behind everything: built again after the first-run
    // screen, it must not cover what is already up (the no-connection badge).
    if (auto* backdrop = constructNamed<popup_splash_loading_screen>(WhenPresent::Nothing))
        setChildIndex(*backdrop, 0);
}

void Shell::Launch_Branding_screen() {
    constructNamed<Popup_loading_BRANDING>(WhenPresent::Nothing);
}

void Shell::Kill_Main_loading_screen() {
    if (auto* s = find<popup_splash_loading_screen>()) s->Kill_Splash_LoadingScreen();
}

void Shell::Kill_Branding_screen() {
    if (auto* s = find<Popup_loading_BRANDING>()) s->Kill_BrandingScreen();
}

}  // namespace vimble
