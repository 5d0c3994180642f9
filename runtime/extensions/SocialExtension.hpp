// The social-sharing extension as the game calls it: Facebook's share-link dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vimble {

struct ShareLinkContent {
    std::string quote;       // the text the player shares
    std::string contentUrl;  // the address the post links to
};

// Cancelled or not, and an error when the dialog failed; an error wins over the cancelled flag.
struct ShareResult {
    bool cancelled = false;
    std::optional<std::string> error;
};

class SocialExtension {
public:
    virtual ~SocialExtension() = default;

    // Nothing is answered.
    virtual void init(const std::string& appId) = 0;
    // Shows the dialog over the game; its result comes once to the share listeners, later, in the
    // extension phase of a frame. A dialog asked for while one is open waits its turn.
    virtual void showShareLinkDialog(const ShareLinkContent& content) = 0;

    virtual bool addShareListener(std::string key, std::function<void(const ShareResult&)> fn) = 0;
    virtual void removeShareListener(const std::string& key) = 0;
};

}  // namespace vimble
