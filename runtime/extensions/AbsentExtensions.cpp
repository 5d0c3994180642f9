// Absent extensions: each call is reported and recorded under the same name a device would record.
#include "runtime/extensions/AbsentExtensions.hpp"

namespace vimble {

void AbsentAdvertising::init(const std::string& appKey, AdUnit unit) {
    calls_.note("ads.init", {appKey, adUnitName(unit)});
}
void AbsentAdvertising::setConsent(bool personalised) {
    calls_.note("ads.setConsent", {personalised});
}
bool AbsentAdvertising::isRewardedVideoAvailable() {
    calls_.note("ads.isRewardedVideoAvailable", {}, false);
    return false;
}
void AbsentAdvertising::showRewardedVideo() {
    calls_.note("ads.showRewardedVideo");
}
void AbsentAdvertising::loadInterstitial() {
    calls_.note("ads.loadInterstitial");
}
void AbsentAdvertising::loadBanner(BannerSize size, BannerPosition position) {
    calls_.note("ads.loadBanner", {bannerSizeName(size), bannerPositionName(position)});
}
void AbsentAdvertising::displayBanner() {
    calls_.note("ads.displayBanner");
}
void AbsentAdvertising::hideBanner() {
    calls_.note("ads.hideBanner");
}
void AbsentAdvertising::onResume() {
    calls_.note("ads.onResume");
}
void AbsentAdvertising::onPause() {
    calls_.note("ads.onPause");
}
bool AbsentAdvertising::addListener(AdEvent event, std::string key, AdListener) {
    calls_.note("ads.addListener", {adEventName(event), key});
    return false;
}
void AbsentAdvertising::removeListener(AdEvent event, const std::string& key) {
    calls_.note("ads.removeListener", {adEventName(event), key});
}

void AbsentBilling::init(const ProductIdLists& ids) {
    calls_.note("billing.init", {ids[0], ids[1], ids[2], ids[3]});
}
void AbsentBilling::setParentalGate(bool on) {
    calls_.note("billing.setParentalGate", {on});
}
std::vector<StoreProduct> AbsentBilling::products() {
    calls_.note("billing.products", {}, nlohmann::json::array());
    return {};
}
void AbsentBilling::purchase(BillingType type, const std::string& productId, const std::string& extraData) {
    calls_.note("billing.purchase", {billingTypeName(type), productId, extraData});
}
void AbsentBilling::consume(const std::string& token) {
    calls_.note("billing.consume", {token});
}
void AbsentBilling::continuePreventedPurchase() {
    calls_.note("billing.continuePreventedPurchase");
}
bool AbsentBilling::addInitListener(std::string key, std::function<void(const BillingInitResult&)>) {
    calls_.note("billing.addInitListener", {key});
    return false;
}
bool AbsentBilling::addPurchaseListener(std::string key, std::function<void(const PurchaseResult&)>) {
    calls_.note("billing.addPurchaseListener", {key});
    return false;
}
bool AbsentBilling::addConsumeListener(std::string key, std::function<void(const ConsumeResult&)>) {
    calls_.note("billing.addConsumeListener", {key});
    return false;
}
bool AbsentBilling::addEventListener(BillingEvent event, std::string key,
                                     std::function<void(const std::string&)>) {
    calls_.note("billing.addEventListener", {billingEventName(event), key});
    return false;
}
void AbsentBilling::removeListeners(const std::string& key) {
    calls_.note("billing.removeListeners", {key});
}

void AbsentSocial::init(const std::string& appId) {
    calls_.note("social.init", {appId});
}
void AbsentSocial::showShareLinkDialog(const ShareLinkContent& content) {
    calls_.note("social.showShareLinkDialog", {content.quote, content.contentUrl});
}
bool AbsentSocial::addShareListener(std::string key, std::function<void(const ShareResult&)>) {
    calls_.note("social.addShareListener", {key});
    return false;
}
void AbsentSocial::removeShareListener(const std::string& key) {
    calls_.note("social.removeShareListener", {key});
}

}  // namespace vimble
