// Changes of the player's values that other parts of the game hear of or ask for.
#include "data/Data.hpp"

namespace vimble {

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

void Data::countRewardedVideo() {
    ++GLB_TOTAL_ADS_REWARDED;
}

}  // namespace vimble
