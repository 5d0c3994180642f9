// Reading and checking the settings file.
#include "runtime/core/Settings.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "runtime/core/GameFiles.hpp"
#include "runtime/core/RegularFile.hpp"

namespace vimble {

namespace {

bool allOf(const std::string& s, size_t length, int (*pred)(int)) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [&](char c) { return pred(static_cast<unsigned char>(c)); });
}

bool isAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// The whole file, or a SettingsError saying why not.
std::string readSettingsText(const std::filesystem::path& file) {
    try {
        return readRegularFile(file, kSmallFileCap);
    } catch (const FileReadError& e) {
        throw SettingsError("settings file " + file.string() + " cannot be read (" + e.what() + ")");
    }
}

}  // namespace

std::filesystem::path defaultSettingsPath() {
    return gameFilesDir() / "settings.json";
}

Settings loadSettings(const std::filesystem::path& file) {
    nlohmann::json j = nlohmann::json::parse(readSettingsText(file), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw SettingsError("settings file " + file.string() + " is not a JSON object");

    auto get = [&](const char* key, bool (*valid)(const std::string&), const char* expected) {
        auto it = j.find(key);
        if (it == j.end())
            throw SettingsError("settings file " + file.string() + ": entry \"" + key + "\" is missing");
        if (!it->is_string() || !valid(it->get<std::string>()))
            throw SettingsError("settings file " + file.string() + ": entry \"" + key + "\" must be " +
                                expected);
        return it->get<std::string>();
    };
    Settings s;
    s.analyticsHost = get("analytics_host", isAddress, "an http(s) address");
    s.analyticsApiKey = get(
        "analytics_api_key", [](const std::string& v) { return allOf(v, 32, isxdigit); },
        "32 hexadecimal characters");
    s.adAppKey = get(
        "ad_app_key", [](const std::string& v) { return allOf(v, 8, isxdigit); }, "8 hexadecimal characters");
    s.facebookAppId = get(
        "facebook_app_id", [](const std::string& v) { return allOf(v, 16, isdigit); }, "16 decimal digits");
    s.storeLink = get("store_link", isAddress, "an http(s) address");
    s.probeHttps = get("probe_https", isAddress, "an http(s) address");
    s.probeHttp = get("probe_http", isAddress, "an http(s) address");
    s.makerSite = get("maker_site", isAddress, "an http(s) address");
    return s;
}

}  // namespace vimble
