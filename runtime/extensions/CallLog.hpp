// How a call the game makes into an extension becomes known: recorded for observers (the driver's
// events, the window's log), and reported as a problem when the extension is not on this platform.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/Settings.hpp"

namespace vimble {

class Runtime;

class CallLog {
public:
    // kind names the extension in problem reports ("advertising"); absent: it is not on this platform.
    CallLog(Runtime& runtime, std::string kind, bool absent);

    // Records {"type":"extension","call":call,"args":args}, plus "answer" for a call answered at once
    // and "absent":true where the extension is missing, which is also reported.
    void note(const std::string& call, std::initializer_list<nlohmann::json> args = {},
              nlohmann::json answer = nullptr);

private:
    Runtime& runtime_;
    std::string kind_;
    bool absent_;
};

// The value with every key or link setting that appears in its texts replaced by the setting's name
// in angle brackets ("<ad_app_key>"), so keys never reach a log while a test can still see which was
// passed.
nlohmann::json maskSettings(nlohmann::json value, const Settings& settings);

}  // namespace vimble
