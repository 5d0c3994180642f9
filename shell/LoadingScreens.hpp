// The loading screen (which stays as the backdrop for the whole run) and the maker's branding screen.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class popup_splash_loading_screen : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_loading_screen";
    explicit popup_splash_loading_screen(GameRoot& root);
    void Kill_Splash_LoadingScreen() { removeallchild(); }
    void kill() override { Kill_Splash_LoadingScreen(); }
    void layout() override;
};

class Popup_loading_BRANDING : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_loading_BRANDING";
    explicit Popup_loading_BRANDING(GameRoot& root);
    void Kill_BrandingScreen() { removeallchild(); }
    void kill() override { Kill_BrandingScreen(); }
    void layout() override;
};

}  // namespace vimble
