// The services' face: connectivity, the app's lifecycle, analytics and sharing.
#pragma once

#include <memory>
#include <string>

#include "runtime/net/ReachabilityMonitor.hpp"
#include "services/ServicesRecord.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

class Services : public virtual GameRoot, public ServicesRecord {
public:
    // --- connectivity (services/Connectivity.cpp). Each probe is one monitor; starting a new one
    // replaces (and so stops) the one before, whose status can then never reach I_C or the badge.
    void checkInternetConnection_INIT_BOOT();
    void IsConnexion_APPINIT(bool available);
    void onNetworkChange();
    void netConnectivity(bool available);
    void IC_checker();
    bool IsConnexion();
    void IC_Notifier_process();
    void popup_IC_msg_launcher();
    std::unique_ptr<ReachabilityMonitor> monitor;

    // --- lifecycle (services/Lifecycle.cpp)
    void START_LISTEN_ENTER_QUIT_APP();
    void call_activate();
    void call_deactivate();
    void ACTIVATE_APP();
    void DESACTIVATE_APP();
    void ANDROID_FREEZE_APP();
    void ANDROID_RESUME_APP();

    // --- analytics (services/Analytics.cpp)
    void COLLECT_DATA_n_SEND_AMPLITUDE();
    // The event as the record stands now.
    nlohmann::json analyticsEvent();

    // --- sharing (services/Share.cpp)
    void FACEBOOK_INIT_SDK();
    void SHARE_DIALOG_FACEBOOK_NO_REWARD();

private:
    // Makes a probe of the address the current one; its first status goes to onFirstStatus. It is
    // shown in the event log by its setting's name only.
    void startProbe(const std::string& address, const char* settingName, Ms pollInterval,
                    void (Services::*onFirstStatus)(bool));
};

}  // namespace vimble
