// The 3-2-1 countdown that opens every challenge.
#pragma once

#include <functional>

#include "shell/DimmedPopup.hpp"

namespace vimble {

class POPUP_starting_block : public DimmedPopup {
public:
    static constexpr const char* kInstanceName = "POPUP_STARTING_BLOCK";
    explicit POPUP_starting_block(GameRoot& root)
        : DimmedPopup(root, "POPUP_starting_block", Layer::Countdown) {}

    void COUNT_DOWN_3();
    void COUNT_DOWN_2();
    void COUNT_DOWN_1();
    void kill() override { shrinkAway(); }
    // The countdown is part of play: what the challenge builds may come in front of it.
    bool isPopup() const override { return false; }

protected:
    void onFirstShown() override;

private:
    // Shows one digit alone and pops the panel from twice its size back to rest, then goes on.
    void beat(const char* digit, std::function<void()> then);
    // A hidden copy of the panel as the beat of that digit pops it, painted before the beat (the
    // first while the panel rises): the beat starts from its pictures instead of drawing the disc,
    // the box and their words at twice their size.
    void paintPopAhead(const char* digit);
    Element* popAhead_ = nullptr;
};

}  // namespace vimble
