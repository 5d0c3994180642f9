// The settings file: any content loads, or fails with a SettingsError that names the file and
// says no more than which entry is wrong and how: never a value it was given.
#include <set>

#include "runtime/core/Settings.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// Every message there is after the file's name, but for the system's reason a file cannot be read.
std::set<std::string> allowedMessages() {
    const std::pair<const char*, const char*> entries[] = {
        {"analytics_host", "an http(s) address"},   {"analytics_api_key", "32 hexadecimal characters"},
        {"ad_app_key", "8 hexadecimal characters"}, {"facebook_app_id", "16 decimal digits"},
        {"store_link", "an http(s) address"},       {"probe_site", "an http(s) address"},
        {"maker_site", "an http(s) address"},
    };
    std::set<std::string> messages = {" is not a JSON object"};
    for (const auto& [entry, form] : entries) {
        messages.insert(std::string(": entry \"") + entry + "\" is missing");
        messages.insert(std::string(": entry \"") + entry + "\" must be " + form);
    }
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vimble::test::TempFolder folder(vimble::fuzz::workBase());
    static const std::set<std::string> allowed = allowedMessages();
    const std::filesystem::path file = folder.path() / "settings.json";
    vimble::fuzz::writeFile(file, vimble::fuzz::asText(data, size));
    try {
        vimble::loadSettings(file);
    } catch (const vimble::SettingsError& e) {
        const std::string message = e.what();
        const std::string naming = "settings file " + file.string();
        vimble::fuzz::expect(message.rfind(naming, 0) == 0, "the message names the file", message);
        const std::string rest = message.substr(naming.size());
        vimble::fuzz::expect(allowed.contains(rest) || rest.rfind(" cannot be read (", 0) == 0,
                             "the message shows no value", message);
    }
    return 0;
}
