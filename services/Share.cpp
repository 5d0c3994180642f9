// Challenging a friend: Facebook's share-link dialog with the best score on a phone; on the desktop,
// where there is no dialog, the text and link go to the clipboard and the web share page opens.
#include "data/Data.hpp"
#include "runtime/net/HttpRequest.hpp"
#include "services/Services.hpp"
#include "services/ShareText.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kListenerKey = "GAME_root.share";
constexpr const char* kWebSharePage = "https://www.facebook.com/sharer/sharer.php";
}  // namespace

void Services::FACEBOOK_INIT_SDK() {
    if (shell().isWin()) return;
    SocialExtension& social = runtime().social();
    social.init(runtime().settings().facebookAppId);
    social.addShareListener(kListenerKey, [this](const ShareResult& r) {
        shell().Tracing_trigger(shareResultText(r.cancelled, r.error.has_value()));
    });
}

void Services::SHARE_DIALOG_FACEBOOK_NO_REWARD() {
    const std::string text = bestScoreShareText(data().GLB_BEST_SCORE_CHALLENGE);
    const std::string& link = runtime().settings().storeLink;
    if (!shell().isWin()) {
        runtime().social().showShareLinkDialog({.quote = text, .contentUrl = link});
        return;
    }
    // The desktop cannot know whether the player posts: it says what it did, never "sent".
    const bool copied = runtime().platform().copyToClipboard(text + "\n" + link);
    runtime().openLink(std::string(kWebSharePage) + "?" + formEncode({{"u", link}, {"quote", text}}));
    shell().Tracing_trigger(copied ? "Copied! Paste it in your post" : "Share it from your browser");
}

}  // namespace vimble
