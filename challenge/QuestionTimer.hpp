// The question timer: a chalk clock whose bar drains over the question's seconds and ends the question.
#pragma once

#include "runtime/motion/Motion.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

class CHRONO_timer : public GameElement {
public:
    explicit CHRONO_timer(GAME_root& root);

    // Full time again: the number, the full bar, and both clocks restarted.
    void RESET_INIT_CHRONO_TIMER();
    // The once-a-second count down of the number; it only shows, the bar decides the timeout.
    void UPDATE_CHRONO_AMOUNT();
    void TIME_OVER();
    void STOP_CHRONO();
    void kill() override;

protected:
    void onFirstShown() override;

private:
    void showTimeLeft();

    TweenHandle bar_;
};

}  // namespace vimble
