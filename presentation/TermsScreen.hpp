// The first-run screen: the terms panel, then the advertising-consent panel.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class TextField;

class POPUP_terms_services_ftux : public GameElement {
public:
    explicit POPUP_terms_services_ftux(GAME_root& root);

    void Term_of_service_accepted();
    void Ads_consent_Accepted();
    void Ads_consent_Decline();
    void End_Disclaimer_step();
    void Kill_popup_app_presentation_slides() { removeallchild(); }
    void kill() override { Kill_popup_app_presentation_slides(); }

protected:
    void onFirstShown() override;

private:
    // A tap on a link of the text opens its page in the browser.
    void openLinksOf(TextField& text);
};

}  // namespace vimble
