// The keys the game can hear, whatever keyboard layer reports them, and their names in scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimble {

enum class Key { Left, Right, Up, Down, Enter, Space, Escape, M, F11 };

// "left", "right", "up", "down", "enter", "space", "escape", "m", "f11".
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
// Every name, "left, right, ...", for messages.
std::string keyNameList();

}  // namespace vimble
