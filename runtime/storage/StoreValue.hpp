// The kinds of value a named store keeps, and their names as written in the store file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vimble {

// A point in time: milliseconds since 1970-01-01 UTC, the same unit as the runtime's clock.
struct DateValue {
    std::int64_t ms = 0;
    bool operator==(const DateValue&) const = default;
};

// The alternatives are in the order of StoreType, so a value's index is its type.
using StoreValue = std::variant<std::int32_t, double, bool, std::string, DateValue, nlohmann::json>;

enum class StoreType { Integer, Real, Boolean, Text, Date, Json };

inline StoreType typeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}

// "integer", "real", "boolean", "text", "date", "json": the words in the file's type column.
std::string_view typeName(StoreType type);
std::optional<StoreType> typeFromName(std::string_view name);

}  // namespace vimble
