// The store's unconsumed purchases, and their file: {"unconsumed":[{"product","token","type"}]}.
#include "runtime/extensions/StoreLedger.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/storage/ReplaceFile.hpp"

namespace vimble {

using nlohmann::json;

namespace {

std::optional<std::vector<PurchaseRecord>> parseLedger(const json& j) {
    if (!j.is_object() || !j.contains("unconsumed") || !j["unconsumed"].is_array()) return std::nullopt;
    std::vector<PurchaseRecord> purchases;
    for (const json& p : j["unconsumed"]) {
        if (!p.is_object()) return std::nullopt;
        const auto product = p.find("product"), token = p.find("token"), type = p.find("type");
        if (product == p.end() || !product->is_string() || token == p.end() || !token->is_string() ||
            type == p.end() || !type->is_string())
            return std::nullopt;
        const std::optional<BillingType> kind = billingTypeFromName(type->get<std::string>());
        if (!kind) return std::nullopt;
        purchases.push_back({product->get<std::string>(), token->get<std::string>(), *kind});
    }
    return purchases;
}

}  // namespace

StoreLedger::StoreLedger(std::optional<std::filesystem::path> file,
                         const std::function<void(const std::string&)>& report)
    : file_(std::move(file)), report_(report) {
    std::error_code ec;
    if (!file_ || !std::filesystem::exists(*file_, ec)) return;
    std::ifstream in(*file_);
    const json j = in ? json::parse(in, nullptr, false) : json(json::value_t::discarded);
    if (auto purchases = parseLedger(j))
        unconsumed_ = std::move(*purchases);
    else
        report_("the simulated store's ledger " + file_->string() + " cannot be read; it starts empty");
}

void StoreLedger::add(const PurchaseRecord& purchase) {
    unconsumed_.push_back(purchase);
    save();
}

bool StoreLedger::consume(const std::string& token) {
    auto it = std::find_if(unconsumed_.begin(), unconsumed_.end(),
                           [&](const PurchaseRecord& p) { return p.token == token; });
    if (it == unconsumed_.end()) return false;
    unconsumed_.erase(it);
    save();
    return true;
}

void StoreLedger::save() {
    if (!file_) return;
    json list = json::array();
    for (const PurchaseRecord& p : unconsumed_)
        list.push_back({{"product", p.productId}, {"token", p.token}, {"type", billingTypeName(p.type)}});
    const StorageResult saved = replaceFile(*file_, json{{"unconsumed", list}}.dump() + "\n");
    if (!saved)
        report_("the simulated store's ledger " + file_->string() + " cannot be written: " + saved.error());
}

}  // namespace vimble
