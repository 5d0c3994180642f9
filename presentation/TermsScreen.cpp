// The terms and consent screen: two panels, three buttons that act on release, and links to the maker's
// pages.
#include "presentation/TermsScreen.hpp"

#include "data/Data.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/display/RichText.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

// The address comes from the settings file: escaped, it stays inside the link whatever it holds.
std::string link(const std::string& href, const std::string& label) {
    return "<a href=\"" + escapeRichText(href) + "\"><font size=\"19\" color=\"#0066FF\"><b>" + label +
           "</b></font></a>";
}

}  // namespace

POPUP_terms_services_ftux::POPUP_terms_services_ftux(GameRoot& root)
    : GameElement(root, "POPUP_terms_services_ftux", Layer::TermsScreen) {
    const std::string& site = root.runtime().settings().makerSite;
    partAs<TextField>("popup_term_service_FTUX/Term_of_Service_txt")
        .setHtmlText("<p>By tapping ACCEPT, you agree with Norvane " +
                     link(site + "/Terms_of_services.html", "Terms of Services") +
                     " and additionally acknowledge Norvane's " +
                     link(site + "/privacy_policy.html", "Privacy") + " Policy applies.</p>");
    partAs<TextField>("popup_ads_consent_FTUX/Ads_info_txt")
        .setHtmlText(
            "<p>At Norvane we care about your information and your privacy.</p>"
            "<p>We would like your consent to show you relevant, personalised advertising in this game. "
            "It helps us deliver a better free-to-play experience.</p>"
            "<p><br>By pressing \u201CAgree\u201D you confirm that you are 16 or older and agree to receive "
            "personalised "
            "advertising from Norvane and its advertising partners. If you press \u201CDecline\u201D you "
            "will still "
            "see advertising, only less relevant, unless our partners already hold your consent from other "
            "apps, "
            "games or web sites. For more information, tap " +
            link(site + "/ads_consent.html", "Here") + "</p>");
}

void POPUP_terms_services_ftux::layout() {
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth(), H = root_.stageRef().stageHeight();
    root_.shell().fitDesignFrame(*this);

    Element& backdrop = part("bg_black_transparent");
    coverStage(backdrop);
    backdrop.alpha = 0.6;

    for (const char* panel : {"popup_term_service_FTUX", "popup_ads_consent_FTUX"}) {
        part(panel).x = (W / 2 - x) / ratio;
        part(panel).y = (H / 2 - y) / ratio;
    }
}

void POPUP_terms_services_ftux::onFirstShown() {
    part("popup_term_service_FTUX").visible = true;
    // The consent panel waits behind the terms painted ahead, so accepting them shows it without
    // drawing its panel and buttons.
    part("popup_ads_consent_FTUX").visible = false;
    part("popup_ads_consent_FTUX").paintAhead = true;

    part("popup_term_service_FTUX/btn_accept_terms")
        .addEventListener(EventType::Release, "Term_of_service_accepted",
                          [this](Event&) { Term_of_service_accepted(); });
    part("popup_ads_consent_FTUX/btn_agree_ads_perso")
        .addEventListener(EventType::Release, "Ads_consent_Accepted",
                          [this](Event&) { Ads_consent_Accepted(); });
    part("popup_ads_consent_FTUX/btn_decline_ads_perso")
        .addEventListener(EventType::Release, "Ads_consent_Decline",
                          [this](Event&) { Ads_consent_Decline(); });
    openLinksOf(partAs<TextField>("popup_term_service_FTUX/Term_of_Service_txt"));
    openLinksOf(partAs<TextField>("popup_ads_consent_FTUX/Ads_info_txt"));
}

void POPUP_terms_services_ftux::openLinksOf(TextField& text) {
    text.addEventListener(EventType::Click, "open_link", [this, &text](Event& e) {
        std::string href = text.linkAtStagePoint(e.stage);
        if (!href.empty()) root_.runtime().openLink(href);
    });
}

const char* POPUP_terms_services_ftux::defaultButton() const {
    return consentShown() ? nullptr : "popup_term_service_FTUX/btn_accept_terms";
}

const char* POPUP_terms_services_ftux::cancelButton() const {
    return consentShown() ? "popup_ads_consent_FTUX/btn_decline_ads_perso" : nullptr;
}

bool POPUP_terms_services_ftux::consentShown() const {
    const Element* consent = getChildByName("popup_ads_consent_FTUX");
    return consent && consent->visible;
}

void POPUP_terms_services_ftux::Term_of_service_accepted() {
    part("popup_term_service_FTUX").visible = false;
    part("popup_ads_consent_FTUX").visible = true;
}

void POPUP_terms_services_ftux::Ads_consent_Accepted() {
    root_.data().setPersonalizedAds(true);
    End_Disclaimer_step();
}

void POPUP_terms_services_ftux::Ads_consent_Decline() {
    End_Disclaimer_step();
}

void POPUP_terms_services_ftux::End_Disclaimer_step() {
    root_.shell().setTutoStep(3);
    root_.data().SO_SAVE_TUTO_STEP();
    root_.shell().CHECK_FIRSTUX();
    Kill_popup_app_presentation_slides();
}

void Presentation::CONSTRUCT_TERMS_SERVICES_FTUX() {
    if (find<POPUP_terms_services_ftux>()) {
        shell().Make_sure_UI_layers_well_ordered();
        return;
    }
    auto popup = std::make_unique<POPUP_terms_services_ftux>(*this);
    popup->name = POPUP_terms_services_ftux::kInstanceName;
    // Directly behind whatever is frontmost now, so that stays above it.
    Element& placed = addChildAt(std::move(popup), numChildren() > 0 ? numChildren() - 1 : 0);
    layOutOne(placed);
}

}  // namespace vimble
