// The services' face: connectivity, the app's lifecycle, analytics and sharing.
#pragma once

#include "shell/GameRoot.hpp"

namespace vimble {

class Services : public virtual GameRoot {
public:
    // --- connectivity (services/Connectivity.cpp)
    void onNetworkChange();
    void checkInternetConnection_INIT_BOOT();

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

    // --- sharing (services/Share.cpp)
    void FACEBOOK_INIT_SDK();
};

}  // namespace vimble
