// The simulated share-link dialog: one at a time, shared or cancelled by the player or a script.
#include "runtime/extensions/SimulatedSocial.hpp"

#include <utility>

namespace vimble {

SimulatedSocial::SimulatedSocial(DeviceContext& device)
    : device_(device), calls_(device.runtime(), "social", false) {}

void SimulatedSocial::init(const std::string& appId) {
    calls_.note("social.init", {appId});
    initialised_ = true;
}

void SimulatedSocial::showShareLinkDialog(const ShareLinkContent& content) {
    calls_.note("social.showShareLinkDialog", {content.quote, content.contentUrl});
    dialogs_.push_back(content);
    if (device_.interactive()) presentDialog();
}

bool SimulatedSocial::addShareListener(std::string key, std::function<void(const ShareResult&)> fn) {
    calls_.note("social.addShareListener", {key});
    return listeners_.add(std::move(key), std::move(fn));
}

void SimulatedSocial::removeShareListener(const std::string& key) {
    calls_.note("social.removeShareListener", {key});
    listeners_.remove(key);
}

std::string SimulatedSocial::answerShare(const ShareResult& result) {
    if (dialogs_.empty()) return "no share dialog is open";
    finishDialog(result);
    return "";
}

void SimulatedSocial::finishDialog(ShareResult result) {
    dialogs_.pop_front();
    // A script may answer while the player still sees the sheet.
    if (sheet_) device_.overlay().dismiss(*std::exchange(sheet_, std::nullopt));
    device_.post([this, result = std::move(result)] { listeners_.dispatch(result); });
    if (device_.interactive()) presentDialog();
}

void SimulatedSocial::presentDialog() {
    if (sheet_ || dialogs_.empty()) return;
    if (!initialised_) {
        finishDialog({false, "the Facebook extension was not initialised"});
        return;
    }
    const ShareLinkContent& content = dialogs_.front();
    sheet_ = device_.overlay().open({.kind = SheetKind::Share,
                                     .title = "Share on Facebook",
                                     .detail = content.quote,
                                     .note = content.contentUrl,
                                     .onDone = [this](SheetChoice choice) {
                                         finishDialog({choice == SheetChoice::Cancel, std::nullopt});
                                     }});
}

}  // namespace vimble
