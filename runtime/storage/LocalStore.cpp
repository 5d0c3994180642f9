// One named local store: typed reads that give "absent" on a missing or differently typed key.
#include "runtime/storage/LocalStore.hpp"

#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {

LocalStore::LocalStore(StoreDatabase& database, std::string name)
    : database_(database), name_(std::move(name)) {}

template <class T>
std::optional<T> LocalStore::getAs(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<std::int32_t> LocalStore::getInt(std::string_view key) const {
    return getAs<std::int32_t>(key);
}
std::optional<double> LocalStore::getReal(std::string_view key) const {
    return getAs<double>(key);
}
std::optional<bool> LocalStore::getBool(std::string_view key) const {
    return getAs<bool>(key);
}
std::optional<std::string> LocalStore::getText(std::string_view key) const {
    return getAs<std::string>(key);
}
std::optional<nlohmann::json> LocalStore::getJson(std::string_view key) const {
    return getAs<nlohmann::json>(key);
}

std::optional<std::int64_t> LocalStore::getDate(std::string_view key) const {
    const auto date = getAs<DateValue>(key);
    return date ? std::optional<std::int64_t>(date->ms) : std::nullopt;
}

std::optional<StoreValue> LocalStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<StoreValue>(it->second);
}

void LocalStore::set(std::string_view key, StoreValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    changed();
}

bool LocalStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::string> LocalStore::keys() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [key, value] : values_) names.push_back(key);
    return names;
}

void LocalStore::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed();
}

void LocalStore::clear() {
    values_.clear();
    changed();
}

StorageResult LocalStore::flush() {
    if (!dirty_) return StorageResult::success();
    return database_.save(*this);
}

}  // namespace vimble
