// The loading screen (which stays as the backdrop for the whole run) and the maker's branding screen.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class popup_splash_loading_screen : public GameElement {
public:
    explicit popup_splash_loading_screen(GAME_root& root);
    void Kill_Splash_LoadingScreen() { removeallchild(); }
    void kill() override { Kill_Splash_LoadingScreen(); }

protected:
    void onFirstShown() override;
};

class Popup_loading_BRANDING : public GameElement {
public:
    explicit Popup_loading_BRANDING(GAME_root& root);
    void Kill_BrandingScreen() { removeallchild(); }
    void kill() override { Kill_BrandingScreen(); }

protected:
    void onFirstShown() override;
};

}  // namespace vimble
