// GAME_root: the one root object. It composes the subsystems' faces, so every operation is callable on
// the root under its own name, and owns the record and every element on screen.
#pragma once

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "game/GameRecord.hpp"
#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

class GAME_root final : public Shell,
                        public Challenge,
                        public Data,
                        public Monetisation,
                        public Services,
                        public Presentation {
public:
    explicit GAME_root(Runtime& runtime);

    // --- start-up (game/StartUp.cpp)
    void APP_START();
    void timer_onlaunch_loadbdd_Listener(int tick);
    void CHECK_FIRSTUX() override;
    bool CHECK_APP_VERSION();
    void firstRun();
    void RUN_APP_GOOD_CASE();
    TimerHandle OnlaunchApp_Loadbdd;

    // --- what the shell asks of the subsystems above it (game/ComingScreens.cpp, GAME_root.cpp)
    void prepareComingScreens() override;
    void bandWoosh() override;

    Shell& shell() override { return *this; }
    Challenge& challenge() override { return *this; }
    Data& data() override { return *this; }
    Monetisation& monetisation() override { return *this; }
    Services& services() override { return *this; }
    Presentation& presentation() override { return *this; }
};

}  // namespace vimble
