// Key names, one table for both directions.
#include "runtime/input/Keys.hpp"

#include <array>
#include <utility>

namespace vimble {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 9> kNames = {{
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Escape, "escape"},
    {Key::M, "m"},
    {Key::F11, "f11"},
}};

}  // namespace

std::string keyNameList() {
    std::string list;
    for (const auto& [k, name] : kNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string_view keyName(Key key) {
    for (const auto& [k, name] : kNames)
        if (k == key) return name;
    return "?";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace vimble
