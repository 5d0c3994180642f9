// The simulated store's own record of the purchases it delivered and that were not consumed yet,
// which it hands back at every billing start, as a phone's store does.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/extensions/BillingExtension.hpp"

namespace vimble {

// Kept in memory, or in a file of its own when one is given: the store's side of a purchase lives
// apart from the game's save folder, as a store's servers do, so it outlasts the game's process
// and a full or damaged save folder.
class StoreLedger {
public:
    // A file that cannot be read as a ledger is told to `report` and starts an empty one.
    StoreLedger(std::optional<std::filesystem::path> file,
                const std::function<void(const std::string&)>& report);

    void add(const PurchaseRecord& purchase);
    // True when the token was delivered and not consumed yet; it is consumed now.
    bool consume(const std::string& token);
    // In the order they were bought.
    const std::vector<PurchaseRecord>& unconsumed() const { return unconsumed_; }

private:
    void save();

    std::optional<std::filesystem::path> file_;
    std::function<void(const std::string&)> report_;
    std::vector<PurchaseRecord> unconsumed_;
};

}  // namespace vimble
