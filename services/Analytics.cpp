// The analytics upload: one event built from the record, sent as an array of one over a GET, the key
// in the query but never in a log; a completed upload clears the purchase marker.
#include "data/Data.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

nlohmann::json Services::analyticsEvent() {
    return {
        {"country", shell().GLB_Language.value_or("")},
        {"time", runtime().clock().nowDateMs()},
        {"event_type", "See_you_soon_vimble_math"},
        {"user_id", data().GLB_User_ID.value_or("")},
        {"platform", shell().GLB_OS.value_or("")},
        {"user_properties",
         {{"H_C", data().GLB_HARD_CURRENCY},
          {"S_C", data().GLB_SOFT_CURRENCY},
          {"Stars", data().GLB_TOTAL_STARS_CURRENCY},
          {"Total_time_played", data().GLB_TOTAL_TIME_PLAYED},
          {"IAP_purchased", data().GLB_Stats_IAP_purchased},
          {"Ads_total_rewarded", data().GLB_TOTAL_ADS_REWARDED},
          {"Ads_interstitial", data().GLB_TOTAL_ADS_INTERSTITIAL}}},
    };
}

void Services::COLLECT_DATA_n_SEND_AMPLITUDE() {
    const Settings& settings = runtime().settings();
    const std::string events = nlohmann::json::array({analyticsEvent()}).dump();
    const std::vector<FormField> fields{{"event", events}, {"api_key", settings.analyticsApiKey, true}};
    HttpRequest upload = HttpRequest::get(settings.analyticsHost + "/httpapi", fields);
    // Shown by the setting's name: neither the host nor the key reaches a log.
    upload.logUrl = "<analytics_host>/httpapi?" + formEncode(fields, true);
    // Only an answer clears the marker: after a failure the next upload reports the purchase again.
    runtime().http().send(
        std::move(upload),
        [this](const HttpResponse& r) {
            if (r.answered) data().setPurchaseToReport(false);
        },
        "COLLECT_DATA_n_SEND_AMPLITUDE", this);
}

}  // namespace vimble
