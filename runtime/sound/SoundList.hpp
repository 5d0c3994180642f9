// The sounds the game ships, listed as data beside them (sounds.json), read by every backend.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vimble {

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundList {
public:
    // Reads dir/sounds.json, {"sounds": ["Song_main_menu", ...], "music": ["Song_main_menu"]}: each
    // name is the file dir/NAME.ogg (Ogg Vorbis); "music" names the sounds played as songs, which a
    // backend may stream instead of holding them decoded.
    // Throws SoundError naming the file when it is missing or malformed.
    static SoundList load(const std::filesystem::path& dir);

    const std::vector<std::string>& names() const { return names_; }
    std::filesystem::path file(const std::string& name) const { return dir_ / (name + ".ogg"); }
    bool isMusic(const std::string& name) const;
    // True for a shipped sound. An unknown name is a fault of the caller: it is reported on
    // standard error the first time it is asked for, and the sound is not played.
    bool accept(const std::string& name);

private:
    std::filesystem::path dir_;
    std::vector<std::string> names_;
    std::vector<std::string> music_;
    std::vector<std::string> reportedUnknown_;
};

}  // namespace vimble
