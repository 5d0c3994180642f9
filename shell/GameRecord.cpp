// The record as JSON, field by field.
#include "shell/GameRecord.hpp"

namespace vimble {

nlohmann::json recordToJson(const GameRecord& r) {
    auto text = [](const Text& t) { return t ? nlohmann::json(*t) : nlohmann::json(nullptr); };
    return {
        {"GLB_OS", text(r.GLB_OS)},
        {"currentVersion", text(r.currentVersion)},
    };
}

}  // namespace vimble
