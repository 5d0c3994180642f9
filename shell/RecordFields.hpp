// How a subsystem declares its part of the game record: one list of (kind, name, start-up value),
// from which both the fields and their listing for the driver are generated.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Element.hpp"
#include "runtime/sound/Sound.hpp"
// Before the record's Date, whose name the stored values' kind of the same name would shadow.
#include "runtime/storage/StoreValue.hpp"

namespace vimble {

// Texts that were never set read as absent.
using OptionalText = std::optional<std::string>;
using TextList = std::vector<std::string>;
using OptionalJson = std::optional<nlohmann::json>;
// An instant in ms since 1970-01-01 00:00 UTC.
using Date = std::int64_t;
// Integers of the record are 32-bit signed; reals never set read NaN.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// A real stored into an integer field truncates toward zero and wraps at 32 bits.
std::int32_t toInteger(double value);

// The listing of one field: absent texts, unset reals and idle handles as null.
inline nlohmann::json fieldJson(const OptionalText& t) {
    return t ? nlohmann::json(*t) : nlohmann::json(nullptr);
}
inline nlohmann::json fieldJson(double v) {
    return std::isnan(v) ? nlohmann::json(nullptr) : nlohmann::json(v);
}
inline nlohmann::json fieldJson(Playback p) {
    return p ? nlohmann::json(p.id) : nlohmann::json(nullptr);
}
inline nlohmann::json fieldJson(const OptionalJson& j) {
    return j ? *j : nlohmann::json(nullptr);
}
inline nlohmann::json fieldJson(const ElementRef& drawing) {
    return drawing ? nlohmann::json("drawing") : nlohmann::json(nullptr);
}
template <class T>
nlohmann::json fieldJson(const T& value) {
    return nlohmann::json(value);
}

}  // namespace vimble

// Inside a struct: declares every field of a list with its start-up value.
#define VIMBLE_DECLARE_FIELD(kind, name, initial) kind name = initial;
// Inside a function with `json j` and `const auto& r`: lists every field of a list.
#define VIMBLE_LIST_FIELD(kind, name, initial) j[#name] = ::vimble::fieldJson(r.name);
