// The first-run screen: the terms panel, then the advertising-consent panel.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class TextField;

class POPUP_terms_services_ftux : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_terms_services_ftux";
    explicit POPUP_terms_services_ftux(GameRoot& root);

    void Term_of_service_accepted();
    void Ads_consent_Accepted();
    void Ads_consent_Decline();
    void End_Disclaimer_step();
    void Kill_popup_app_presentation_slides() { removeallchild(); }
    void kill() override { Kill_popup_app_presentation_slides(); }
    // The design frame fitted to the stage, the backdrop over all of it, the panels in its middle.
    void layout() override;
    bool isPopup() const override { return true; }
    // Enter accepts the terms; the consent question has no default answer, and Esc declines it.
    const char* defaultButton() const override;
    const char* cancelButton() const override;

protected:
    void onFirstShown() override;

private:
    bool consentShown() const;
    // A tap on a link of the text opens its page in the browser.
    void openLinksOf(TextField& text);
};

}  // namespace vimble
