// Changes of the player's values that other parts of the game hear of or ask for.
#include "data/Data.hpp"

namespace vimble {

// Keeps one listener per key: registering a key again swaps its function in place, so its turn in
// the calling order stays the same.
void Data::listenToCoins(const std::string& key, std::function<void()> fn) {
    for (auto& [k, listener] : coinListeners_)
        if (k == key) {
            listener = std::move(fn);
            return;
        }
    coinListeners_.emplace_back(key, std::move(fn));
}

void Data::coinsChanged() {
    auto snapshot = coinListeners_;  // a listener may register another
    for (auto& [key, listener] : snapshot) listener();
}

void Data::addHardCurrency(std::int32_t coins) {
    GLB_HARD_CURRENCY += coins;
}

void Data::countRewardedVideo() {
    ++GLB_TOTAL_ADS_REWARDED;
}

void Data::countInterstitial() {
    ++GLB_TOTAL_ADS_INTERSTITIAL;
}

void Data::setPurchaseToReport(bool purchased) {
    GLB_Stats_IAP_purchased = purchased ? 1 : 0;
}

void Data::setPersonalizedAds(bool personalized) {
    GLB_PERSONALIZED_ADS = personalized;
}

void Data::gainExperience(std::int32_t xp) {
    GLB_XP_AMOUNT += xp;
}

void Data::levelUp() {
    ++GLB_GENERAL_LEVEL_PLAYER;
    // Nothing is carried over to the next level: whatever amount was held, the count restarts at
    // 0.
    GLB_XP_AMOUNT = 0;
}

// A tie is no new best: with 40 held, a score of 40 returns false, while 41 is kept and returns
// true.
bool Data::beatBestScore(std::int32_t score) {
    if (score <= GLB_BEST_SCORE_CHALLENGE) return false;
    GLB_BEST_SCORE_CHALLENGE = score;
    return true;
}

void Data::firstLaunchNow() {
    // Set before the save, which writes the date from the record.
    GLB_DATE_FIRST_LAUNCH = runtime().clock().nowDateMs();
    SO_SAVE_DATE_FIRST_LAUNCH();
}

}  // namespace vimble
