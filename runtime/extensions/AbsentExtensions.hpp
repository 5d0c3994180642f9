// The extensions of a platform that has none (the desktop build): the game's platform tests keep
// every call away, and a call that slips through is reported and recorded, and answers nothing.
#pragma once

#include "runtime/extensions/CallLog.hpp"
#include "runtime/extensions/Extensions.hpp"

namespace vimble {

class AbsentAdvertising : public AdvertisingExtension {
public:
    explicit AbsentAdvertising(Runtime& runtime) : calls_(runtime, "advertising", true) {}
    void init(const std::string& appKey, AdUnit unit) override;
    void setConsent(bool personalised) override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo() override;
    void loadInterstitial() override;
    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void onResume() override;
    void onPause() override;
    bool addListener(AdEvent event, std::string key, AdListener fn) override;
    void removeListener(AdEvent event, const std::string& key) override;

private:
    CallLog calls_;
};

class AbsentBilling : public BillingExtension {
public:
    explicit AbsentBilling(Runtime& runtime) : calls_(runtime, "billing", true) {}
    void init(const ProductIdLists& ids) override;
    void setParentalGate(bool on) override;
    std::vector<StoreProduct> products() override;
    void purchase(BillingType type, const std::string& productId, const std::string& extraData) override;
    void consume(const std::string& token) override;
    void continuePreventedPurchase() override;
    bool addInitListener(std::string key, std::function<void(const BillingInitResult&)> fn) override;
    bool addPurchaseListener(std::string key, std::function<void(const PurchaseResult&)> fn) override;
    bool addConsumeListener(std::string key, std::function<void(const ConsumeResult&)> fn) override;
    bool addEventListener(BillingEvent event, std::string key,
                          std::function<void(const std::string& payload)> fn) override;
    void removeListeners(const std::string& key) override;

private:
    CallLog calls_;
};

class AbsentSocial : public SocialExtension {
public:
    explicit AbsentSocial(Runtime& runtime) : calls_(runtime, "social", true) {}
    void init(const std::string& appId) override;
    void showShareLinkDialog(const ShareLinkContent& content) override;
    bool addShareListener(std::string key, std::function<void(const ShareResult&)> fn) override;
    void removeShareListener(const std::string& key) override;

private:
    CallLog calls_;
};

class AbsentExtensions : public Extensions {
public:
    explicit AbsentExtensions(Runtime& runtime)
        : advertising_(runtime), billing_(runtime), social_(runtime) {}
    AdvertisingExtension& advertising() override { return advertising_; }
    BillingExtension& billing() override { return billing_; }
    SocialExtension& social() override { return social_; }

private:
    AbsentAdvertising advertising_;
    AbsentBilling billing_;
    AbsentSocial social_;
};

}  // namespace vimble
