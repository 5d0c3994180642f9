// Recording and reporting extension calls, with setting values masked.
#include "runtime/extensions/CallLog.hpp"

#include <utility>

#include "runtime/core/Runtime.hpp"

namespace vimble {

namespace {

void maskText(std::string& text, const std::string& value, const std::string& name) {
    if (value.empty()) return;
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + name.size()))
        text.replace(at, value.size(), name);
}

}  // namespace

CallLog::CallLog(Runtime& runtime, std::string kind, bool absent)
    : runtime_(runtime), kind_(std::move(kind)), absent_(absent) {}

void CallLog::note(const std::string& call, std::initializer_list<nlohmann::json> args,
                   nlohmann::json answer) {
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& arg : args) list.push_back(maskSettings(arg, runtime_.settings()));
    nlohmann::json record = {{"type", "extension"}, {"call", call}, {"args", std::move(list)}};
    if (!answer.is_null()) record["answer"] = std::move(answer);
    if (absent_) {
        record["absent"] = true;
        runtime_.reportProblem("the game called " + call + ", but there is no " + kind_ +
                               " extension on this platform");
    }
    runtime_.platform().record(std::move(record));
}

nlohmann::json maskSettings(nlohmann::json value, const Settings& settings) {
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        // The settings a call into an extension can carry.
        const std::pair<const std::string*, const char*> secrets[] = {
            {&settings.analyticsApiKey, "<analytics_api_key>"},
            {&settings.adAppKey, "<ad_app_key>"},
            {&settings.facebookAppId, "<facebook_app_id>"},
            {&settings.storeLink, "<store_link>"},
        };
        for (const auto& [setting, name] : secrets) maskText(text, *setting, name);
    } else if (value.is_structured()) {
        for (auto& item : value) item = maskSettings(std::move(item), settings);
    }
    return value;
}

}  // namespace vimble
