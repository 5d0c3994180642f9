// Monetisation's face: advertising and purchases.
#pragma once

#include "shell/GameRoot.hpp"

namespace vimble {

class Monetisation : public virtual GameRoot {
public:
    // --- advertising (monetisation/Advertising.cpp)
    void INIT_AD_SDK();
    void LAUNCH_ROUTINES_CLOCK();

    // --- purchases (monetisation/Purchases.cpp)
    void INIT_GLB_ARRAY_IAP_DICTIONNARY();
    void INIT_INAPP_PAYMENT();
};

}  // namespace vimble
