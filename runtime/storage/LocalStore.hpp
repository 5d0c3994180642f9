// One named local store: typed keys held in memory, written to the device by flush().
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/StorageResult.hpp"
#include "runtime/storage/StoreValue.hpp"

namespace vimble {

class StoreDatabase;

// Reads never fail: a key that was never written, or that holds another kind of value, reads as
// absent. Changes (set, remove, clear) stay in memory until flush(), which writes the whole store
// in one transaction, so the device holds either the previous save or this one, never a mix.
class LocalStore {
public:
    using Values = std::map<std::string, StoreValue, std::less<>>;

    LocalStore(StoreDatabase& database, std::string name);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return name_; }

    std::optional<std::int32_t> getInt(std::string_view key) const;
    std::optional<double> getReal(std::string_view key) const;
    std::optional<bool> getBool(std::string_view key) const;
    std::optional<std::string> getText(std::string_view key) const;
    // Milliseconds since 1970-01-01 UTC.
    std::optional<std::int64_t> getDate(std::string_view key) const;
    // Lists and records, such as the purchase catalogue.
    std::optional<nlohmann::json> getJson(std::string_view key) const;
    std::optional<StoreValue> get(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value) { set(key, value); }
    void setReal(std::string_view key, double value) { set(key, value); }
    void setBool(std::string_view key, bool value) { set(key, value); }
    void setText(std::string_view key, std::string value) { set(key, std::move(value)); }
    void setDate(std::string_view key, std::int64_t msSinceEpoch) { set(key, DateValue{msSinceEpoch}); }
    void setJson(std::string_view key, nlohmann::json value) { set(key, std::move(value)); }
    void set(std::string_view key, StoreValue value);

    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;
    void remove(std::string_view key);
    // Removes every key; the device loses them at the next flush, together with the new keys.
    void clear();

    // Writes this store's keys to the device now, replacing what was saved before. A store with
    // no change since its last save or load is not written again. A flush that fails keeps its
    // keys to be written with the next save of any store of the database.
    StorageResult flush();
    bool hasUnsavedChanges() const { return dirty_; }

    const Values& values() const { return values_; }

private:
    friend class StoreDatabase;
    void loadValue(const std::string& key, const StoreValue& value) {
        values_.insert_or_assign(key, value);
        saved_.insert_or_assign(key, value);
    }
    // Counts changes, so a save written later knows whether it still holds the latest keys.
    std::uint64_t revision() const { return revision_; }
    void markSaved(std::uint64_t savedRevision, Values written) {
        saved_ = std::move(written);
        if (savedRevision == revision_) dirty_ = false;
    }
    // The keys as the file holds them: read at open or written by the last save.
    const Values& savedValues() const { return saved_; }
    void changed() {
        dirty_ = true;
        ++revision_;
    }

    template <class T>
    std::optional<T> getAs(std::string_view key) const;

    StoreDatabase& database_;
    std::string name_;
    Values values_;
    Values saved_;
    bool dirty_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace vimble
