// Reading sounds.json and checking the names the game plays.
#include "runtime/sound/SoundList.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace vimble {

SoundList SoundList::load(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "sounds.json";
    std::ifstream in(file);
    if (!in) throw SoundError("sound list " + file.string() + " cannot be read");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto sounds = j.is_object() ? j.find("sounds") : j.end();
    if (j.is_discarded() || !j.is_object() || sounds == j.end() || !sounds->is_array())
        throw SoundError("sound list " + file.string() + " must be an object with a \"sounds\" array");
    SoundList list;
    list.dir_ = dir;
    for (const nlohmann::json& name : *sounds) {
        if (!name.is_string() || name.get<std::string>().empty())
            throw SoundError("sound list " + file.string() + ": every sound must be a non-empty name");
        list.names_.push_back(name.get<std::string>());
    }
    return list;
}

bool SoundList::accept(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return true;
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
        std::fprintf(stderr, "vimble: no sound asset named \"%s\"\n", name.c_str());
        reportedUnknown_.push_back(name);
    }
    return false;
}

}  // namespace vimble
