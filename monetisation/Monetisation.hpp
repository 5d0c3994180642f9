// Monetisation's face: advertising and purchases.
#pragma once

#include "shell/GameRoot.hpp"

namespace vimble {

class Monetisation : public virtual GameRoot {
public:
    // --- advertising (monetisation/Advertising.cpp)
    void INIT_AD_SDK();
    // One tick of the banner clock, which schedules the next.
    void LAUNCH_ROUTINES_CLOCK();
    // Cancels the clock's pending tick, so it stands still while the app is in the background.
    void STOP_ROUTINES_CLOCK();
    void onResume_AD_SDK();
    void onPause_AD_SDK();

    // --- purchases (monetisation/Purchases.cpp)
    void INIT_GLB_ARRAY_IAP_DICTIONNARY();
    void INIT_INAPP_PAYMENT();
};

}  // namespace vimble
