// Names of the store value kinds in the store file.
#include "runtime/storage/StoreValue.hpp"

#include <array>

namespace vimble {

namespace {
constexpr std::array<std::string_view, 6> kTypeNames = {"integer", "real", "boolean", "text", "date", "json"};
}

std::string_view typeName(StoreType type) {
    return kTypeNames.at(static_cast<std::size_t>(type));
}

std::optional<StoreType> typeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) return static_cast<StoreType>(i);
    }
    return std::nullopt;
}

}  // namespace vimble
