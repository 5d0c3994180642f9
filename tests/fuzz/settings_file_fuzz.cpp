// The settings file: any content loads, or fails with a SettingsError that names the file and
// says no more than which entry is wrong and how: never a value it was given.
#include <nlohmann/json.hpp>
#include <set>

#include "runtime/core/Settings.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// Every message there is after the file's name, but for the system's reason a file cannot be read:
// for each entry of the shipped file, missing or not of one of the forms.
std::set<std::string> allowedMessages() {
    const char* const forms[] = {"an http(s) address", "32 hexadecimal characters",
                                 "8 hexadecimal characters", "16 decimal digits"};
    const nlohmann::json shipped =
        nlohmann::json::parse(vimble::fuzz::readFile(vimble::defaultSettingsPath()), nullptr, false);
    std::set<std::string> messages = {" is not a JSON object"};
    for (const auto& [entry, value] : shipped.items()) {
        messages.insert(": entry \"" + entry + "\" is missing");
        for (const char* form : forms) messages.insert(": entry \"" + entry + "\" must be " + form);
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
