// A device's Facebook extension as the game sees it: calls recorded, the dialog's result sent later;
// interactive shares go through a share sheet.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "runtime/extensions/CallLog.hpp"
#include "runtime/extensions/DeviceContext.hpp"
#include "runtime/extensions/KeyedListeners.hpp"
#include "runtime/extensions/SocialExtension.hpp"

namespace vimble {

class SimulatedSocial : public SocialExtension {
public:
    explicit SimulatedSocial(DeviceContext& device);

    void init(const std::string& appId) override;
    void showShareLinkDialog(const ShareLinkContent& content) override;
    bool addShareListener(std::string key, std::function<void(const ShareResult&)> fn) override;
    void removeShareListener(const std::string& key) override;

    // Scripting, for the driver and tests: answers the oldest open dialog; "" or why none is open.
    std::string answerShare(const ShareResult& result);

    size_t dialogsOpen() const { return dialogs_.size(); }

private:
    // Interactive: the oldest dialog gets its share sheet, or fails at once.
    void presentDialog();
    void finishDialog(ShareResult result);

    DeviceContext& device_;
    CallLog calls_;
    bool initialised_ = false;
    std::deque<ShareLinkContent> dialogs_;
    std::optional<std::uint64_t> sheet_;  // the share sheet of the oldest dialog, while shown
    KeyedListeners<const ShareResult&> listeners_;
};

}  // namespace vimble
