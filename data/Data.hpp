// Player data's face: the named stores, the version file and the player identifier.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/GUID.hpp"
#include "data/PlayerRecord.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

class Data : public virtual GameRoot, public PlayerRecord {
public:
    // --- the version file (data/VersionFile.cpp)
    void saveFile();
    // The version file's whole content, or nothing when it is missing or unreadable.
    std::optional<std::string> readVersionFile();

    // --- the stores (data/Stores.cpp)
    std::optional<std::int32_t> storedTutoStep();
    // The first-run step storage: step 1 when no step is stored.
    void storeFirstTutoStep();
    void SO_SAVE_TUTO_STEP();
    void INIT_or_COLLECT_FREEBARVALUES();
    void SO_SAVE_FREEBAR_VALUES();
    void SO_GET_STATS();
    void SO_SAVE_STATS();
    void SO_GET_CORE_DATES();
    void SO_SAVE_CORE_DATES();
    void SO_GET_DATE_FIRST_LAUNCH();
    void SO_SAVE_DATE_FIRST_LAUNCH();

    // --- purchases whose goods are saved (data/DeliveredPurchases.cpp). The store hands a purchase
    // back until it is consumed; its token is saved with the coins it brought, so one handed back
    // after the game stopped between the two is not paid out twice.
    bool purchaseDelivered(const std::string& token);
    // Saves the player store and, unless it is empty, the purchase's token, in one transaction:
    // both reach the disk or neither does.
    StorageResult saveDeliveredPurchase(const std::string& token, const std::string& productId);
    // After a failed saveDeliveredPurchase, once the coins are taken back out of the record: what
    // a later save writes is the player store as before the purchase, without its token.
    void withdrawDeliveredPurchase(const std::string& token);
    // The store consumed it and will not hand it back: its token is no longer needed.
    void forgetDeliveredPurchase(const std::string& token);

    // --- the player identifier (data/PlayerId.cpp)
    std::string Generate_User_ID();

    // --- changes of the player's values (data/PlayerValues.cpp)
    // The coins changed (a purchase delivered them): whoever shows coins listens, under its own key
    // (a second listener under the same key replaces the first).
    void listenToCoins(const std::string& key, std::function<void()> fn);
    void coinsChanged();
    // Coins in (a purchase) or back out (its save failed).
    void addHardCurrency(std::int32_t coins);
    void countRewardedVideo();
    void countInterstitial();
    // Set by a purchase, cleared once the analytics have it.
    void setPurchaseToReport(bool purchased);
    void setPersonalizedAds(bool personalized);
    void gainExperience(std::int32_t xp);
    // The next level, its experience from zero.
    void levelUp();
    // Keeps the score when it beats the best; answers whether it did.
    bool beatBestScore(std::int32_t score);
    // The first launch is now (a first start, or one more than 12 days after the last), and saved.
    void firstLaunchNow();

    // Store handles, opened on first use.
    LocalStore* SO_TutoStep = nullptr;
    LocalStore* SO_FREEBAR_VALUES = nullptr;
    LocalStore* SO_STATS = nullptr;
    LocalStore* SO_CORE_DATES = nullptr;
    LocalStore* SO_FIRST_LAUNCH_DATE = nullptr;
    LocalStore* SO_IAP_DELIVERED = nullptr;

private:
    LocalStore& openStore(LocalStore*& handle, const char* storeName);
    void writeFreebarValues(LocalStore& store);

    std::vector<std::pair<std::string, std::function<void()>>> coinListeners_;
    GUID guid_;
    bool versionWriteReported_ = false;
    bool versionReadReported_ = false;
};

}  // namespace vimble
