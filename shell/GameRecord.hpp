// The game record: every field of session and stored player state, with its start-up value.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vimble {

// Texts that were never set read as absent.
using Text = std::optional<std::string>;

struct GameRecord {
    Text GLB_OS;
    Text currentVersion = "1.1.4";
};

// Every field under its own name, for the automation driver and tests.
nlohmann::json recordToJson(const GameRecord& r);

}  // namespace vimble
