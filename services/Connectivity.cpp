// Connectivity: the internet flag from one-shot probes (at start-up, and after every network change
// the device reports), the badge while the internet is missing, and the no-network message.
#include "services/ConnectivityNotices.hpp"
#include "services/Services.hpp"

namespace vimble {

namespace {
constexpr Ms kStartUpPollInterval{500};
}  // namespace

void Services::startProbe(const std::string& address, const char* settingName, Ms pollInterval,
                          void (Services::*onFirstStatus)(bool)) {
    HttpRequest probe = HttpRequest::head(address);
    probe.logUrl = std::string("<") + settingName + ">";
    // The probe before, if still waiting, goes with its monitor: it can no longer set the flag or
    // the badge, nor stop this one.
    monitor = std::make_unique<ReachabilityMonitor>(runtime().http(), motion(), std::move(probe));
    ReachabilityMonitor* current = monitor.get();
    if (pollInterval != ReachabilityMonitor::kNoPolling) current->setPollInterval(pollInterval);
    current->onStatus([this, current, onFirstStatus](bool available) {
        if (monitor.get() == current) (this->*onFirstStatus)(available);
    });
    current->start();
}

void Services::checkInternetConnection_INIT_BOOT() {
    startProbe(runtime().settings().probeHttps, "probe_https", kStartUpPollInterval, &Services::IsConnexion_APPINIT);
}

void Services::IsConnexion_APPINIT(bool available) {
    monitor->stop();
    I_C = available;
    if (!I_C) IC_Notifier_process();
}

void Services::onNetworkChange() {
    startProbe(runtime().settings().probeHttp, "probe_http", ReachabilityMonitor::kNoPolling, &Services::netConnectivity);
}

void Services::netConnectivity(bool /*available*/) {
    IC_checker();
}

void Services::IC_checker() {
    IsConnexion();
}

bool Services::IsConnexion() {
    I_C = monitor->available();
    monitor->stop();
    IC_Notifier_process();
    return I_C;
}

void Services::IC_Notifier_process() {
    auto* badge = find<popup_IC_notifier>();
    if (!I_C && !badge) {
        addNamed(std::make_unique<popup_IC_notifier>(*this), popup_IC_notifier::kInstanceName);
    } else if (I_C && badge) {
        badge->kill_popup_up_IC_notifier();
    }
}

void Services::popup_IC_msg_launcher() {
    constructNamed<popup_msg_IC_status>(WhenPresent::Nothing);
}

}  // namespace vimble
