// The question timer: the seconds left and a bar that drains over the question's time.
#pragma once

#include "runtime/motion/Motion.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

class CHRONO_timer : public GameElement {
public:
    static constexpr const char* kInstanceName = "CHRONO_TIMER";
    explicit CHRONO_timer(GameRoot& root);

    // Full time again: the number, the full bar, and both clocks restarted.
    void RESET_INIT_CHRONO_TIMER();
    // The once-a-second count down of the number; it only shows, the bar decides the timeout.
    void UPDATE_CHRONO_AMOUNT();
    void TIME_OVER();
    void STOP_CHRONO();
    void kill() override;
    // In the blackboard's top-left corner.
    void layout() override;

protected:
    void onFirstShown() override;

private:
    void showTimeLeft();

    TweenHandle bar_;
};

}  // namespace vimble
