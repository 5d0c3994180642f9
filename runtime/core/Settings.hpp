// Addresses and keys of outside services, read from the settings file shipped with the game.
// Values are secrets or private links: nothing here is ever printed or logged.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vimble {

struct Settings {
    std::string analyticsHost;    // base address of the analytics service, "https://host"
    std::string analyticsApiKey;  // 32 hexadecimal characters
    std::string adAppKey;         // 8 hexadecimal characters
    std::string facebookAppId;    // 16 decimal digits
    std::string storeLink;        // the game's page in the store
    std::string probeHttps;       // the connectivity probe's site at start-up, "https://site"
    std::string probeHttp;        // the same site after a network change, "http://site"
    std::string makerSite;        // the maker's web site; terms and privacy pages hang under it
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SettingsError naming the file and the missing or malformed entry (never its value).
Settings loadSettings(const std::filesystem::path& file);
// The settings file that ships with the game.
std::filesystem::path defaultSettingsPath();

}  // namespace vimble
