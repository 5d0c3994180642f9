// Reading sounds.json and checking the names the game plays.
#include "runtime/sound/SoundList.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/core/RegularFile.hpp"

namespace vimble {

SoundList SoundList::load(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "sounds.json";
    std::string text;
    try {
        text = readRegularFile(file, kSmallFileCap);
    } catch (const FileReadError& e) {
        throw SoundError("sound list " + file.string() + " cannot be read (" + e.what() + ")");
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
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
    if (auto music = j.find("music"); music != j.end()) {
        if (!music->is_array())
            throw SoundError("sound list " + file.string() + ": \"music\" must be an array of sound names");
        for (const nlohmann::json& name : *music) {
            if (!name.is_string() || std::find(list.names_.begin(), list.names_.end(),
                                               name.get<std::string>()) == list.names_.end())
                throw SoundError("sound list " + file.string() + ": every music must be one of the sounds");
            list.music_.push_back(name.get<std::string>());
        }
    }
    return list;
}

bool SoundList::isMusic(const std::string& name) const {
    return std::find(music_.begin(), music_.end(), name) != music_.end();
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
