// The 3-2-1 countdown that opens every challenge.
#pragma once

#include <functional>

#include "challenge/DimmedPopup.hpp"

namespace vimble {

class POPUP_starting_block : public DimmedPopup {
public:
    explicit POPUP_starting_block(GAME_root& root) : DimmedPopup(root, "POPUP_starting_block") {}

    void COUNT_DOWN_3();
    void COUNT_DOWN_2();
    void COUNT_DOWN_1();
    void kill() override { shrinkAway(); }

protected:
    void onFirstShown() override;

private:
    // Shows one digit alone and pops the panel from twice its size back to rest, then goes on.
    void beat(const char* digit, std::function<void()> then);
};

}  // namespace vimble
